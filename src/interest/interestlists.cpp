/*
 * Builds the account lists and looks up the chart and year data behind the late-interest windows,
 * from ANTIPMOV, ANCONS and ANGEST with SELECT statements only. The functions are independent of
 * each other and keep no state between calls. A search that finds nothing gives an empty list, an
 * empty string or a null date, so callers have to test the result.
 */
#include "interestlists.h"

using platform::Database;

namespace InterestLists {

Choices bankAccounts(Database &db, bool supercondominium, const QString &owner)
{
    Choices out;
    // Appends one query's rows as description and code, so the order of the three calls below is
    // the order of the groups in the list.
    const auto add = [&](const QString &sql, const platform::Params &params) {
        for (const QVariantList &r : db.rows(sql, params))
            out.push_back({r.value(0).toString(), r.value(1).toString()});
    };
    add(QStringLiteral("SELECT ATI_DESCR, ATI_TIPMOV FROM ANTIPMOV WHERE ATI_BCA = 'C' ORDER BY ATI_DESCR"), {});
    add(supercondominium
            ? QStringLiteral("SELECT ATI_DESCR, ATI_TIPMOV FROM ANTIPMOV JOIN ANTIPSUP ON ATS_TIPMOV = ATI_TIPMOV "
                             "WHERE ATS_CODSUP = ? ORDER BY ATI_DESCR")
            : QStringLiteral("SELECT ATI_DESCR, ATI_TIPMOV FROM ANTIPMOV JOIN ANTIPCON ON ATC_TIPMOV = ATI_TIPMOV "
                             "WHERE ATC_CODCON = ? ORDER BY ATI_DESCR"),
        {owner});
    add(QStringLiteral("SELECT ATI_DESCR, ATI_TIPMOV FROM ANTIPMOV WHERE ATI_BCA = 'A' "
                       "AND ATI_TIPMOV NOT IN ('001', '002', '003', '005') ORDER BY ATI_DESCR"),
        {});
    return out;
}

std::vector<SubAccount> interestSubAccounts(Database &db, const QString &year)
{
    std::vector<SubAccount> out;
    // IFNULL turns a null description into an empty text, so the row stays listed with its two
    // codes.
    for (const QVariantList &r :
         db.rows(QStringLiteral("SELECT ACN_CONTO, ACN_SOTTO, IFNULL(ACN_DESCR, '') FROM ANCONS WHERE ACN_CODGES = ? "
                                "AND ACN_CONTO NOT IN ('ZZ', 'ZY', '$') AND ACN_CODTBM = '' "
                                "AND IFNULL(ACN_SOTTO, '') <> '' ORDER BY ACN_CONTO, ACN_SOTTO"),
                 {year})) {
        const QString account = r.value(0).toString();
        const QString sub = r.value(1).toString();
        out.push_back({account, sub, account + QStringLiteral(" ") + sub + QStringLiteral(" ") + r.value(2).toString()});
    }
    return out;
}

QString accountCaption(Database &db, const QString &year, const QString &account)
{
    const QVariant descr = db.scalar(QStringLiteral("SELECT IFNULL(ACN_DESCR, '') FROM ANCONS WHERE ACN_CODGES = ? "
                                                    "AND ACN_CONTO = ? AND IFNULL(ACN_SOTTO, '') = '' ORDER BY rowid LIMIT 1"),
                                     {year, account});
    // Only a missing row gives an invalid value. A row without a description still yields the
    // account and a blank.
    return descr.isValid() ? account + QStringLiteral(" ") + descr.toString() : QString();
}

QDate yearEnd(Database &db, const QString &year)
{
    const QString end = db.scalar(QStringLiteral("SELECT AGE_DTFIN FROM ANGEST WHERE AGE_CODGES = ?"), {year}).toString();
    // The first ten characters are the ISO date, so a time stored after it does not spoil the
    // conversion.
    return QDate::fromString(end.left(10), Qt::ISODate);
}

}  // namespace InterestLists
