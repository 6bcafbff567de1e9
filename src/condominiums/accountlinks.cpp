/*
 * Builds and runs the SQL that ties a cash or bank account to the condominiums or
 * supercondominiums using it. An AccountLinkKind supplies table and field names, so one set of
 * statements serves both link tables: names go into the text through arg(), while the account and
 * the owner code travel as bound values. linkedSql() and ownersSql() only return text for a window
 * to run. add() and remove() check nothing themselves, so the caller asks exists() or
 * usedBySupply() first, as AccountUsers does.
 */
#include "accountlinks.h"

const AccountLinkKind &AccountLinkKind::condominiums()
{
    // The values fill the struct in its declaration order: a field moved in the header must move
    // here and in supercondominiums() too.
    static const AccountLinkKind k{QStringLiteral("ANTIPCON"), QStringLiteral("ATC_TIPMOV"),
                                   QStringLiteral("ATC_CODCON"), QStringLiteral("ANCONDO"),
                                   QStringLiteral("ACO_CODCON"), QStringLiteral("ACO_DESCRB"),
                                   QStringLiteral("TEN_CODCON"), 3};
    return k;
}

const AccountLinkKind &AccountLinkKind::supercondominiums()
{
    static const AccountLinkKind k{QStringLiteral("ANTIPSUP"), QStringLiteral("ATS_TIPMOV"),
                                   QStringLiteral("ATS_CODSUP"), QStringLiteral("ANSUPER"),
                                   QStringLiteral("ASU_CODSUP"), QStringLiteral("ASU_DESCRB"),
                                   QStringLiteral("TEN_CODSUP"), 2};
    return k;
}

QString AccountLinks::linkedSql(const AccountLinkKind &k)
{
    // The inner join leaves out a link whose owner row does not exist.
    return QStringLiteral("SELECT %1.%2, %1.%3, %4.%5 FROM %4 INNER JOIN %1 ON %4.%6 = %1.%3 "
                          "WHERE %1.%2 = ? ORDER BY %4.%5")
        .arg(k.linkTable, k.accountField, k.ownerField, k.ownerTable, k.ownerName, k.ownerCode);
}

QString AccountLinks::ownersSql(const AccountLinkKind &k)
{
    return QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1").arg(k.ownerName, k.ownerCode, k.ownerTable);
}

bool AccountLinks::exists(platform::Database &db, const AccountLinkKind &k, const QString &account,
                          const QString &code)
{
    // The query selects the constant 1, so a null result can only mean that no row matched.
    return !db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ? LIMIT 1")
                          .arg(k.linkTable, k.accountField, k.ownerField),
                      {account, code})
                .isNull();
}

void AccountLinks::add(platform::Database &db, const AccountLinkKind &k, const QString &account,
                       const QString &code)
{
    db.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(k.linkTable, k.accountField, k.ownerField),
            {account, code});
}

bool AccountLinks::usedBySupply(platform::Database &db, const AccountLinkKind &k, const QString &account,
                                const QString &code)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM TBENEL WHERE TEN_TIPMOV = ? AND %1 = ? LIMIT 1").arg(k.supplyField),
                      {account, code})
                .isNull();
}

void AccountLinks::remove(platform::Database &db, const AccountLinkKind &k, const QString &account,
                          const QString &code)
{
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 = ?").arg(k.linkTable, k.accountField, k.ownerField),
            {account, code});
}
