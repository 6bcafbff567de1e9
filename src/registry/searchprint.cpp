/*
 * Turns a button's field group into one searchable SQL expression and stores the search as a named
 * query once a match is known.
 */
#include "searchprint.h"

#include "forms/likesearch.h"

QString SearchPrint::joined(const QStringList &fields)
{
    // Two fields give IFNULL(TRIM(A), '') || ' ' || IFNULL(TRIM(B), ''); without IFNULL one Null
    // would make the whole text Null.
    QStringList parts;
    for (const QString &f : fields)
        parts << QStringLiteral("IFNULL(TRIM(%1), '')").arg(f);
    return parts.join(QStringLiteral(" || ' ' || "));
}

QString SearchPrint::statement(const QString &table, const SearchButton &button)
{
    const QString expression = joined(button.group);
    return QStringLiteral("SELECT %1 AS CAMPO, %2 FROM %3 WHERE %4")
        .arg(expression, button.outputs.join(QStringLiteral(", ")), table, likeCondition(expression));
}

QString SearchPrint::pattern(const QString &text) { return likeContainsPattern(text); }

bool SearchPrint::prepare(platform::Database &db, const QString &queryName, const QString &table,
                          const SearchButton &button, const QString &text)
{
    const QString sql = statement(table, button);
    const platform::Params params{pattern(text)};
    // The limit serves this probe only; the query stored below has none.
    if (db.query(sql + QStringLiteral(" LIMIT 1"), params).next() == false)
        return false;
    db.removeNamedQuery(queryName);
    db.setNamedQuery(queryName, sql, params);
    return true;
}
