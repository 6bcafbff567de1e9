/*
 * Moves a row between the database and a map, guided by the declared structure. Reading turns the
 * values into texts; on the way back `write` sends each field through columnValue, so a Null read
 * as empty text returns as the column's default. Names the declaration does not know are not
 * refused: they merely have no width and no default.
 */
#include "rowwriter.h"

#include "structure.h"
#include "textwidth.h"

#include <QDate>

namespace rowwriter {

namespace {

const schema::Column *declared(const QString &table, const QString &column)
{
    const schema::Table *t = schema::table(table);
    return t ? t->column(column) : nullptr;
}

// The declared default as a value: a quoted text, a number, or Null.
QVariant defaultValue(const schema::Column *c)
{
    if (!c || c->defaultSql.isEmpty())
        return {};
    const QString sql = c->defaultSql.trimmed();
    // The outer quotes go and doubled ones inside become single: 'L''Aquila' gives L'Aquila.
    if (sql.size() >= 2 && sql.startsWith(QLatin1Char('\'')) && sql.endsWith(QLatin1Char('\''))) {
        // A text, never Null: the database layer binds a null string as Null.
        QString text = QString(QLatin1String("")) + sql.mid(1, sql.size() - 2);
        return text.replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    // Whole numbers are tried first, so 22 stays an integer and 0.5 becomes a double. An
    // expression such as CURRENT_DATE is neither and ends as Null.
    bool ok = false;
    if (const qlonglong n = sql.toLongLong(&ok); ok)
        return n;
    if (const double d = sql.toDouble(&ok); ok)
        return d;
    return {};
}

}  // namespace

QVariant columnValue(const QString &table, const QString &column, const QVariant &value)
{
    const schema::Column *c = declared(table, column);
    if (value.metaType().id() == QMetaType::QDate) {
        const QDate d = value.toDate();
        return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : defaultValue(c);
    }
    const QString text = value.toString();
    if (text.isEmpty())
        return defaultValue(c);
    // Only Text columns are cut, since dropping digits would change a number. Values for other
    // types also leave as text, which SQLite converts by column affinity.
    if (c && c->type == schema::ColType::Text && c->width > 0)
        return cutToWidth(text, c->width);
    return text;
}

int width(const QString &table, const QString &column)
{
    const schema::Column *c = declared(table, column);
    return c && c->type == schema::ColType::Text ? c->width : 0;
}

QString cut(const QString &table, const QString &column, const QString &text)
{
    const int w = width(table, column);
    return w > 0 ? cutToWidth(text, w) : text;
}

QVariantMap load(platform::Database &db, const QString &table, const QString &codeField, const QString &code,
                 const QStringList &fields)
{
    QVariantMap record;
    platform::Query q = db.query(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, codeField), {code});
    // A found row has at least the code key, so an empty map can only mean that there is no row.
    if (!q.next())
        return record;
    record.insert(codeField, q.value(codeField).toString());
    for (const QString &f : fields) {
        const QVariant v = q.value(f);
        record.insert(f, v.isNull() ? QString() : v.toString());
    }
    return record;
}

void write(platform::Database &db, const QString &table, const QString &codeField, const QString &code,
           const QStringList &fields, const QVariantMap &record, bool insert)
{
    platform::Params values;
    // Values follow the order of `fields`, which both statements repeat. A field absent from the
    // record reads as empty, so an update resets it to its default.
    for (const QString &f : fields)
        values << columnValue(table, f, record.value(f));
    if (insert) {
        const QStringList marks(fields.size() + 1, QStringLiteral("?"));
        // The code is bound first here because its column leads the list; in the update it comes
        // last, for the WHERE.
        values.prepend(code);
        db.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)")
                    .arg(table, codeField, fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
    } else {
        QStringList assignments;
        for (const QString &f : fields)
            assignments << f + QStringLiteral(" = ?");
        values << code;
        db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                    .arg(table, assignments.join(QStringLiteral(", ")), codeField),
                values);
    }
}

}  // namespace rowwriter
