/*
 * Reads the final-accounts chart back, either as stored totals or checked against sums of the
 * movements.
 */
#include "ledger.h"

// Empty when the chart has no such row, which differs from "0|0|0".
QString chartTotals(platform::Database &db, const QString &year, const QString &account, const QString &subAccount)
{
    const auto rows = db.rows(QStringLiteral("SELECT ACN_IMPORTOD, ACN_IMPORTOA, ACN_SALDO FROM ANCONS "
                                             "WHERE ACN_CODGES = ? AND ACN_CONTO = ? AND ACN_SOTTO = ?"),
                              {year, account, subAccount});
    if (rows.empty())
        return {};
    QStringList fields;
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 reads "0.3"; a Null reads as
    // 0.
    for (const QVariant &v : rows.front())
        fields << QString::number(v.toDouble(), 'g', 15);
    return fields.join(QLatin1Char('|'));
}

QStringList rowsOffTheirMovements(platform::Database &db, const QString &year)
{
    // TOTAL gives 0 where SUM would give Null, and a comparison with Null would let a row without
    // movements pass unnoticed.
    const QString sum = QStringLiteral(
        "(SELECT ROUND(TOTAL(m.AMO_IMPORTO) * 100) FROM ANMOVIME m WHERE m.AMO_CODGES = c.ACN_CODGES "
        "AND m.AMO_CONTO = c.ACN_CONTO AND m.AMO_DAAV = '%1' AND (c.ACN_SOTTO = '' OR m.AMO_SOTTO = c.ACN_SOTTO))");
    QStringList wrong;
    for (const QVariantList &r :
         db.rows(QStringLiteral("SELECT c.ACN_CONTO, c.ACN_SOTTO FROM ANCONS c WHERE c.ACN_CODGES = ? AND ("
                                "ROUND(IFNULL(c.ACN_IMPORTOD, 0) * 100) <> %1 OR ROUND(IFNULL(c.ACN_IMPORTOA, 0) * 100) <> %2)")
                     .arg(sum.arg(QLatin1Char('D')), sum.arg(QLatin1Char('A'))),
                 {year}))
        wrong << r.value(0).toString() + QLatin1Char('/') + r.value(1).toString();
    return wrong;
}
