/*
 * Binds parameters and reads values for the chart statements. The wrappers pass their parameters
 * through texts() before calling the database, and textOf() does the reverse on results, so
 * callers need not tell a null text from an empty one.
 */
#include "chartsql.h"

namespace chartsql {

QString trimRight(const QString &text)
{
    int n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

platform::Params texts(platform::Params params)
{
    // Acts on null strings alone: an invalid QVariant, such as isoOrNull() gives for a missing
    // date, has no string type and still binds as NULL.
    for (QVariant &p : params)
        if (p.typeId() == QMetaType::QString && p.toString().isNull())
            p = QStringLiteral("");
    return params;
}

int execN(platform::Database &db, const QString &sql, const platform::Params &params)
{
    return db.exec(sql, texts(params));
}

QVariant scalarN(platform::Database &db, const QString &sql, const platform::Params &params,
                 const QVariant &defaultValue)
{
    return db.scalar(sql, texts(params), defaultValue);
}

std::vector<QVariantList> rowsN(platform::Database &db, const QString &sql, const platform::Params &params)
{
    return db.rows(sql, texts(params));
}

bool exists(platform::Database &db, const QString &sql, const platform::Params &params)
{
    // The statement becomes a subquery, so it must not end with a semicolon.
    return db.scalar(QStringLiteral("SELECT EXISTS (") + sql + QLatin1Char(')'), texts(params), 0).toInt() != 0;
}

QString textOf(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

QVariant isoOrNull(const QDate &d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }

void readChartRow(ChartRow &row, const QVariantMap &values, const QString &prefix)
{
    // The prefix goes in front of each name, so "APV_" and "CONTO" look up "APV_CONTO"; a column
    // absent from the map reads as empty.
    auto get = [&](const char *name) { return textOf(values.value(prefix + QLatin1String(name))); };
    row.key = {get("CODSUP"), get("CODCON"), get("CODGES")};
    row.conto = get("CONTO");
    row.sotto = get("SOTTO");
    row.descr = get("DESCR");
    row.daav = get("DAAV");
    row.codtbm = get("CODTBM");
}

platform::Params keyParams(const ChartKey &key) { return {key.codsup, key.codcon, key.codges}; }

}  // namespace chartsql
