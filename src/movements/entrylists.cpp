/*
 * Reads the lists from which a movement's supplier, account, year and sub-account are chosen, and
 * answers small questions about them. The database functions return copies in vectors, and the
 * lookups work on those copies without querying again. isBank expects the list made by bankKinds,
 * where the description holds the account type. find returns pointers into the chart it is given,
 * so that chart must stay alive and unchanged while the result is in use.
 */
#include "entrylists.h"

#include "platform/database.h"

#include <algorithm>

namespace EntryLists {

using platform::Database;

std::vector<Supplier> suppliers(Database &db)
{
    // The work table is emptied and refilled in one transaction, so a failed refill does not leave
    // it half filled; the sorted reading follows after the commit.
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM TMPANFORN"));
    db.exec(QStringLiteral("INSERT INTO TMPANFORN (AFO_CODFOR) VALUES ('00000')"));
    // In SQL, joining text with NULL gives NULL, so without IFNULL a supplier with only a surname
    // would lose the whole name.
    db.exec(QStringLiteral("INSERT INTO TMPANFORN (AFO_CODFOR, AFO_TIPFAT, AFO_PROF, DENOM) "
                           "SELECT AFO_CODFOR, AFO_TIPFAT, AFO_PROF, IFNULL(AFO_COGNOME, '') || ' ' || IFNULL(AFO_NOME, '') "
                           "FROM ANFORN"));
    tx.commit();
    std::vector<Supplier> out;
    auto q = db.query(QStringLiteral("SELECT AFO_CODFOR, AFO_TIPFAT, AFO_PROF, DENOM FROM TMPANFORN ORDER BY DENOM COLLATE NAMES"));
    while (q.next())
        out.push_back({q.text(0), q.text(3), q.text(1) == QLatin1String("SI"), q.text(2) == QLatin1String("SI")});
    return out;
}

Choices banks(Database &db, const QString &codcon, const QString &codsup)
{
    // The three groups are appended in order and the first appearance of a code wins, so an 'A'
    // account linked to the owner stands in the second group and is not repeated in the third. The
    // excluded codes are filtered per query: "001" or "005" can still come in through a link. If
    // both owner codes are given, the condominium's is used.
    Choices out;
    // A cash account linked to the owner is listed once, with the cash accounts.
    const auto add = [&](const QString &sql, const platform::Params &params) {
        auto q = db.query(sql, params);
        while (q.next())
            if (std::none_of(out.begin(), out.end(), [&](const Choice &c) { return c.code == q.text(1); }))
                out.push_back({q.text(0), q.text(1)});
    };
    add(QStringLiteral("SELECT ATI_DESCR, ATI_TIPMOV FROM ANTIPMOV WHERE ATI_BCA = 'C' AND ATI_TIPMOV <> '004' "
                       "ORDER BY ATI_DESCR"),
        {});
    if (!codcon.isEmpty())
        add(QStringLiteral("SELECT ATI_DESCR, ATI_TIPMOV FROM ANTIPMOV JOIN ANTIPCON ON ATC_TIPMOV = ATI_TIPMOV "
                           "WHERE ATC_CODCON = ? ORDER BY ATI_DESCR"),
            {codcon});
    else
        add(QStringLiteral("SELECT ATI_DESCR, ATI_TIPMOV FROM ANTIPMOV JOIN ANTIPSUP ON ATS_TIPMOV = ATI_TIPMOV "
                           "WHERE ATS_CODSUP = ? ORDER BY ATI_DESCR"),
            {codsup});
    add(QStringLiteral("SELECT ATI_DESCR, ATI_TIPMOV FROM ANTIPMOV WHERE ATI_BCA = 'A' "
                       "AND ATI_TIPMOV NOT IN ('001', '005') ORDER BY ATI_DESCR"),
        {});
    return out;
}

Choices everyBank(Database &db)
{
    return choicesFrom(db, QStringLiteral("SELECT ATI_DESCR, ATI_TIPMOV FROM ANTIPMOV WHERE ATI_TIPMOV <> '001' "
                                          "ORDER BY ATI_DESCR"));
}

Choices bankKinds(Database &db)
{
    Choices out;
    // The type letter takes the place of the description, and a missing type becomes empty text.
    // The rows are unsorted because they are meant for lookup by code.
    auto q = db.query(QStringLiteral("SELECT IFNULL(ATI_BCA, ''), ATI_TIPMOV FROM ANTIPMOV"));
    while (q.next())
        out.push_back({q.text(0), q.text(1)});
    return out;
}

std::optional<Year> year(Database &db, const QString &codges)
{
    auto q = db.query(QStringLiteral("SELECT AGE_DTINI, AGE_DTFIN, AGE_CHIUSA FROM ANGEST WHERE AGE_CODGES = ?"),
                      {codges});
    if (!q.next())
        return std::nullopt;
    // A date that is not set becomes an invalid QDate, and an unset closed flag reads as open.
    return Year{q.value(0).toDate(), q.value(1).toDate(), q.value(2).toInt() != 0};
}

std::vector<ChartRow> chart(Database &db, const QString &codges)
{
    std::vector<ChartRow> out;
    auto q = db.query(QStringLiteral("SELECT ACN_CONTO, ACN_SOTTO, ACN_DESCR, ACN_DAAV, ACN_CODTBM, ACN_DETTAGLIO "
                                     "FROM ANCONS WHERE ACN_CODGES = ? ORDER BY ACN_CONTO, ACN_SOTTO"),
                      {codges});
    while (q.next())
        out.push_back({q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5)});
    return out;
}

ChartChoice find(const std::vector<ChartRow> &chart, const QString &account, const QString &subAccount)
{
    ChartChoice found;
    for (const ChartRow &row : chart) {
        if (row.account != account)
            continue;
        // The sub-account is compared first. For "10" and "01", the row ("10", "01") becomes
        // subAccount and ("10", "") becomes account. If the wanted sub-account is itself empty,
        // the account's own row lands in subAccount and account stays null, so accountLine is
        // empty.
        if (row.subAccount == subAccount)
            found.subAccount = &row;
        else if (row.subAccount.isEmpty())
            found.account = &row;
    }
    return found;
}

QString ChartChoice::accountLine() const
{
    return account ? account->account + QLatin1Char(' ') + account->descr : QString();
}

bool isBank(const Choices &kinds, const QString &code)
{
    // The first entry with the code decides; an unknown code counts as no bank.
    for (const Choice &k : kinds)
        if (k.code == code)
            return k.descr == QLatin1String("B");
    return false;
}

bool offered(const ChartRow &row)
{
    // The codes are compared whole, so an account that merely starts with "ZZ" is still offered.
    // Rows without a sub-account are the accounts' own heading rows and are left out.
    static const QStringList reserved{QStringLiteral("ZZ"), QStringLiteral("ZY"), QStringLiteral("$"), QStringLiteral("%")};
    return !reserved.contains(row.account) && !row.subAccount.isEmpty();
}

}  // namespace EntryLists
