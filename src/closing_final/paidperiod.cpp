/*
 * Nets the movements of a period on one account of a year's chart. movementCondition and
 * movementParams belong together: three placeholders and three values, in the same order.
 */
#include "paidperiod.h"

#include "movements/posting.h"
#include "shell/funzioni.h"

namespace PaidInPeriod {

QString movementCondition()
{
    // Ten characters leave the date alone, so a movement stored as "2024-12-31T18:00" still falls
    // in a period ending 2024-12-31. With the flag at 1 the type does not matter; at 0 type "003"
    // drops out and a null type stays.
    return QStringLiteral("substr(M.AMO_DTMOV, 1, 10) BETWEEN ? AND ? AND (? OR IFNULL(M.AMO_TIPMOV, '') <> '003')");
}

platform::Params movementParams(const Period &period)
{
    return {period.from.toString(Qt::ISODate), period.to.toString(Qt::ISODate), period.supplierInvoices ? 1 : 0};
}

std::optional<double> net(platform::Database &db, const QString &year, const Period &period, const QString &account,
                          const std::optional<QString> &subAccount)
{
    QString sql = QStringLiteral("SELECT M.AMO_DAAV, M.AMO_IMPORTO FROM ANMOVIME M WHERE M.AMO_CODGES = ? "
                                 "AND M.AMO_CONTO = ? AND IFNULL(M.AMO_SOTTO, '') <> '' AND ")
                  + movementCondition()
                  + QStringLiteral(" AND EXISTS (SELECT 1 FROM ANCONS C WHERE C.ACN_CODGES = M.AMO_CODGES "
                                   "AND C.ACN_CONTO = M.AMO_CONTO AND C.ACN_SOTTO = M.AMO_SOTTO)");
    platform::Params params{year, account};
    // The values follow the placeholders: year, account, the period's three, then the sub-account
    // if one is given.
    params << movementParams(period);
    if (subAccount) {
        sql += QStringLiteral(" AND M.AMO_SOTTO = ?");
        params << *subAccount;
    }
    platform::Query q = db.query(sql, params);
    bool any = false;
    double debit = 0.0;
    double credit = 0.0;
    while (q.next()) {
        any = true;
        const double amount = Arrotonda(q.real(1), 2);
        if (Posting::sideOf(q.text(0)) == Posting::Side::Debit)
            debit += amount;
        else
            credit += amount;
    }
    // A net of zero is still a result: 100 debit and 100 credit give 0.0, not an empty value.
    if (!any)
        return std::nullopt;
    return Arrotonda(debit - credit, 2);
}

}  // namespace PaidInPeriod
