/*
 * Asks the database for the largest numeric code and turns it into the next one: highestCode runs
 * the query, nextCodeNumber adds one or starts at `first`, and the text functions pad the result,
 * reserving nothing until the caller inserts its row.
 */
#include "newcode.h"

// The filter goes in parentheses, so that an OR inside it cannot let rows past the digit test.
std::optional<qint64> highestCode(platform::Database &db, const QString &table, const QString &codeField,
                                  const QString &filter, const platform::Params &params)
{
    // At most 18 digits: the value and the one after it fit in 64 bits.
    const QString sql = QStringLiteral("SELECT MAX(CAST(TRIM(%1) AS INTEGER)) FROM %2 WHERE LENGTH(TRIM(%1)) "
                                       "BETWEEN 1 AND 18 AND TRIM(%1) NOT GLOB '*[^0-9]*'")
                            .arg(codeField, table)
                        + (filter.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(filter));
    const QVariant highest = db.scalar(sql, params);
    // MAX over no rows gives Null, kept apart here from a highest code of 0.
    if (highest.isNull() || !highest.isValid())
        return std::nullopt;
    return highest.toLongLong();
}

qint64 nextCodeNumber(platform::Database &db, const QString &table, const QString &codeField, qint64 first,
                      const QString &filter, const platform::Params &params)
{
    const std::optional<qint64> highest = highestCode(db, table, codeField, filter, params);
    return highest && *highest >= first ? *highest + 1 : first;
}

QString nextCode(platform::Database &db, const QString &table, const QString &codeField, int width,
                 const QString &filter, const platform::Params &params)
{
    return QString::number(nextCodeNumber(db, table, codeField, 1, filter, params))
        .rightJustified(width, QLatin1Char('0'));
}

void checkCodesFit(qint64 next, qint64 count, int width, const QString &full)
{
    // The limit is 10 to the power `width`, which 64 bits hold up to a width of 18. With width 3
    // and next 998, a count of 2 ends at 999 and passes; a count of 3 throws.
    qint64 limit = 1;
    for (int i = 0; i < width; ++i)
        limit *= 10;
    if (next + count - 1 >= limit)
        throw platform::DbError(platform::DbError::Kind::General, full);
}

QString nextCodeWithin(platform::Database &db, const QString &table, const QString &codeField, int width,
                       const QString &full, const QString &filter, const platform::Params &params)
{
    const qint64 next = nextCodeNumber(db, table, codeField, 1, filter, params);
    // rightJustified only pads and would let a wider number through, so the check comes first.
    checkCodesFit(next, 1, width, full);
    return QString::number(next).rightJustified(width, QLatin1Char('0'));
}

