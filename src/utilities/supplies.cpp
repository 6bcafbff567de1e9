/*
 * Reads and writes the TBENEL rows and builds the SQL text behind their list. recordSource gives
 * the list's statement and searchField the column a prefix search uses, both chosen by the same
 * Order. The database functions run one statement each and keep nothing between calls. insert does
 * not look for a taken code itself; exists answers that beforehand.
 */
#include "supplies.h"

#include "shell/funzioni.h"

namespace Supplies {

using platform::Database;

namespace {

// The LEFT JOINs keep a supply in the list when one of its codes is blank or matches no row.
// searchField returns three of these aliases, so renaming one breaks the search.
const char *const kSupplySelect =
    "SELECT TBENEL.TEN_CODENE AS ten_codene, TBENEL.TEN_CODSUP AS ten_codsup, TBENEL.TEN_CODCON AS ten_codcon, "
    "TBENEL.TEN_CODGES AS ten_codges, TBENEL.TEN_CODFOR AS ten_codfor, TBENEL.TEN_TIPMOV AS ten_tipmov, "
    "TBENEL.TEN_CONTO AS ten_conto, TBENEL.TEN_SOTTO AS ten_sotto, ANSUPER.ASU_DESCRB AS asu_descrb, "
    "ANCONDO.ACO_DESCRB AS aco_descrb, ANGEST.AGE_DESCR AS age_descr, "
    "IFNULL(ANFORN.AFO_COGNOME, '') || ' ' || IFNULL(ANFORN.AFO_NOME, '') AS Denom, ANTIPMOV.ATI_DESCR AS ati_descr "
    "FROM TBENEL LEFT JOIN ANSUPER ON TBENEL.TEN_CODSUP = ANSUPER.ASU_CODSUP "
    "LEFT JOIN ANCONDO ON TBENEL.TEN_CODCON = ANCONDO.ACO_CODCON "
    "LEFT JOIN ANGEST ON TBENEL.TEN_CODGES = ANGEST.AGE_CODGES "
    "LEFT JOIN ANFORN ON TBENEL.TEN_CODFOR = ANFORN.AFO_CODFOR "
    "LEFT JOIN ANTIPMOV ON TBENEL.TEN_TIPMOV = ANTIPMOV.ATI_TIPMOV ";

// Must stay the same expression as the Denom column above, so that the sort follows the name
// shown.
const char *const kSupplyDenom = "(IFNULL(ANFORN.AFO_COGNOME, '') || ' ' || IFNULL(ANFORN.AFO_NOME, ''))";

QString supplyText(const QVariant &v) { return v.isNull() ? QString(QLatin1String("")) : v.toString(); }

}  // namespace

// Each order uses the same four keys and puts its own first, the rest breaking ties: two supplies
// of one supplier sort by supercondominium, condominium and then code.
QString recordSource(Order order)
{
    const QString denom = QLatin1String(kSupplyDenom);
    QString by;
    switch (order) {
    case ByCode:
        by = QStringLiteral("TBENEL.TEN_CODENE, %1, ANSUPER.ASU_DESCRB, ANCONDO.ACO_DESCRB").arg(denom);
        break;
    case ByCondominium:
        by = QStringLiteral("ANSUPER.ASU_DESCRB, ANCONDO.ACO_DESCRB, TBENEL.TEN_CODENE, %1").arg(denom);
        break;
    case BySupplier:
        by = QStringLiteral("%1, ANSUPER.ASU_DESCRB, ANCONDO.ACO_DESCRB, TBENEL.TEN_CODENE").arg(denom);
        break;
    }
    return QLatin1String(kSupplySelect) + QStringLiteral("ORDER BY ") + by;
}

QString searchField(Order order)
{
    switch (order) {
    case ByCondominium: return QStringLiteral("aco_descrb");
    case BySupplier: return QStringLiteral("Denom");
    case ByCode: break;
    }
    return QStringLiteral("ten_codene");
}

std::optional<Supply> find(Database &db, const QString &code)
{
    auto q = db.query(QStringLiteral("SELECT TEN_CODENE, TEN_CODSUP, TEN_CODCON, TEN_CODGES, TEN_CODFOR, TEN_TIPMOV, "
                                     "TEN_CONTO, TEN_SOTTO, TEN_IMPFAT, TEN_IMPMOV FROM TBENEL WHERE TEN_CODENE = ?"),
                      {code});
    if (!q.next())
        return std::nullopt;
    Supply s;
    // The pointers follow columns 0 to 7 of the SELECT one for one, so a column added or moved
    // there must move here too.
    QString *fields[] = {&s.code, &s.codsup, &s.codcon, &s.codges, &s.codfor, &s.tipmov, &s.conto, &s.sotto};
    for (int i = 0; i < 8; ++i)
        *fields[i] = supplyText(q.value(i));
    s.impfat = q.value(8);
    s.impmov = q.value(9);
    return s;
}

bool exists(Database &db, const QString &code)
{
    // Any match gives the valid value 1 and no match an invalid QVariant. Both sides are folded,
    // whereas find compares the code as given.
    return db.scalar(QStringLiteral("SELECT 1 FROM TBENEL WHERE fold(TEN_CODENE) = fold(?)"), {code}).isValid();
}

void insert(Database &db, const Supply &s)
{
    // TEN_IMPFAT and TEN_IMPMOV are left out here and in update, so saving a supply does not
    // overwrite the last bill.
    db.exec(QStringLiteral("INSERT INTO TBENEL (TEN_CODENE, TEN_CODSUP, TEN_CODCON, TEN_CODGES, TEN_CODFOR, "
                           "TEN_TIPMOV, TEN_CONTO, TEN_SOTTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {s.code, s.codsup, s.codcon, s.codges, s.codfor, s.tipmov, s.conto, s.sotto});
}

void update(Database &db, const Supply &s)
{
    // The code is bound last, as the key; it cannot be changed through this statement.
    db.exec(QStringLiteral("UPDATE TBENEL SET TEN_CODSUP = ?, TEN_CODCON = ?, TEN_CODGES = ?, TEN_CODFOR = ?, "
                           "TEN_TIPMOV = ?, TEN_CONTO = ?, TEN_SOTTO = ? WHERE TEN_CODENE = ?"),
            {s.codsup, s.codcon, s.codges, s.codfor, s.tipmov, s.conto, s.sotto, s.code});
}

std::optional<Refusal> remove(Database &db, const QString &code)
{
    // Nothing is checked first, so the result is empty in every case, also when no row has the
    // code.
    db.exec(QStringLiteral("DELETE FROM TBENEL WHERE TEN_CODENE = ?"), {code});
    return std::nullopt;
}

QStringList codes(Database &db)
{
    QStringList out;
    auto q = db.query(QStringLiteral("SELECT TEN_CODENE FROM TBENEL ORDER BY TEN_CODENE"));
    while (q.next())
        out << q.text(0);
    return out;
}

Choices suppliers(Database &db)
{
    return choicesFrom(db, QStringLiteral("SELECT IFNULL(AFO_COGNOME, '') || ' ' || IFNULL(AFO_NOME, '') AS D, "
                                          "AFO_CODFOR FROM ANFORN ORDER BY D"));
}

QString SubAccount::text() const { return account + QLatin1Char(' ') + subAccount + QLatin1Char(' ') + descr; }

std::vector<SubAccount> subAccounts(Database &db, const QString &year)
{
    std::vector<SubAccount> out;
    // Rows with a Null or empty ACN_SOTTO are dropped, and so is a Null ACN_CONTO, for which NOT
    // IN yields Null.
    auto q = db.query(QStringLiteral("SELECT ACN_CONTO, ACN_SOTTO, IFNULL(ACN_DESCR, '') FROM ANCONS "
                                     "WHERE ACN_CODGES = ? AND ACN_CONTO NOT IN ('ZZ', 'ZY', '$') "
                                     "AND IFNULL(ACN_SOTTO, '') <> '' ORDER BY ACN_CONTO, ACN_SOTTO"),
                      {year});
    while (q.next())
        out.push_back(SubAccount{q.text(0), q.text(1), q.text(2)});
    return out;
}

QString accountLine(Database &db, const QString &year, const QString &account)
{
    // IFNULL turns a missing description into empty text: account 60 then gives "60 " and not the
    // empty result of an absent row.
    const QVariant descr = db.scalar(QStringLiteral("SELECT IFNULL(ACN_DESCR, '') FROM ANCONS "
                                                    "WHERE ACN_CODGES = ? AND ACN_CONTO = ? AND ACN_SOTTO = ''"),
                                     {year, account});
    return descr.isValid() ? account + QLatin1Char(' ') + descr.toString() : QString();
}

bool yearClosed(Database &db, const QString &year)
{
    // An unknown year or a Null flag converts to 0 and counts as open.
    return db.scalar(QStringLiteral("SELECT AGE_CHIUSA FROM ANGEST WHERE AGE_CODGES = ?"), {year}).toInt() != 0;
}

}  // namespace Supplies
