/*
 * Runs the queries behind the lists of the movement print windows, holding no state of its own:
 * the caller passes the database each time. The list queries select the text to show first and its
 * code second, and hand both to choicesFrom. The two chart lookups read the database directly, one
 * for rows and one for a single description. Codes from the caller are bound as parameters, never
 * written into the SQL.
 */
#include "printlists.h"

#include "forms/selectors.h"
#include "forms/yearchoice.h"

namespace PrintLists {

Choices condominiums(platform::Database &db)
{
    return choicesFrom(db, QStringLiteral("SELECT ACO_DESCRB, ACO_CODCON FROM ANCONDO ORDER BY ACO_DESCRB"));
}

Choices supercondominiums(platform::Database &db)
{
    return choicesFrom(db, QStringLiteral("SELECT ASU_DESCRB, ASU_CODSUP FROM ANSUPER ORDER BY ASU_DESCRB"));
}

Choices years(platform::Database &db, bool condominium, const QString &owner)
{
    // Both forms are run with the single value owner, so the condition from
    // supercondominiumYears() has to bring exactly one placeholder.
    return choicesFrom(db,
                     condominium ? QStringLiteral("SELECT AGE_DESCR, AGE_CODGES FROM ANGEST WHERE AGE_CODCON = ? "
                                                  "ORDER BY AGE_DTINI DESC")
                                 : QStringLiteral("SELECT AGE_DESCR, AGE_CODGES FROM ANGEST WHERE ")
                                       + supercondominiumYears() + QStringLiteral(" ORDER BY AGE_DTINI DESC"),
                     {owner});
}

std::vector<QStringList> chart(platform::Database &db, const QString &codges)
{
    std::vector<QStringList> out;
    // IFNULL keeps rows with a null account: in SQL, null NOT IN (...) is not true and would drop
    // them. Null or empty sub-accounts sort first, so an account's own row comes before its
    // sub-accounts.
    for (const QVariantList &r :
         db.rows(QStringLiteral("SELECT ACN_CONTO, ACN_SOTTO, ACN_DESCR FROM ANCONS WHERE ACN_CODGES = ? "
                                "AND IFNULL(ACN_CONTO, '') NOT IN ('ZY', '$') ORDER BY ACN_CONTO, ACN_SOTTO"),
                 {codges}))
        out.push_back({r.value(0).toString(), r.value(1).toString(), r.value(2).toString()});
    return out;
}

QString accountDescription(platform::Database &db, const QString &codges, const QString &conto)
{
    // An account's own row may hold its sub-account as null or as empty text; IFNULL matches both.
    return db.scalar(QStringLiteral("SELECT ACN_DESCR FROM ANCONS WHERE ACN_CODGES = ? AND ACN_CONTO = ? "
                                    "AND IFNULL(ACN_SOTTO, '') = ''"),
                     {codges, conto}, QString())
        .toString();
}

Choices bankAccounts(platform::Database &db)
{
    return choicesFrom(db, QStringLiteral("SELECT ATI_DESCR, ATI_TIPMOV FROM ANTIPMOV WHERE ATI_BCA = 'B' ORDER BY ATI_DESCR"));
}

Choices otherAccounts(platform::Database &db)
{
    return choicesFrom(db, QStringLiteral("SELECT ATI_DESCR, ATI_TIPMOV FROM ANTIPMOV WHERE ATI_BCA = 'A' "
                                        "AND ATI_TIPMOV NOT IN ('001', '002', '003', '004') ORDER BY ATI_DESCR"));
}

Choices condominiumsOfAccount(platform::Database &db, const QString &tipmov)
{
    return choicesFrom(db, QStringLiteral("SELECT C.ACO_DESCRB, C.ACO_CODCON FROM ANCONDO C "
                                        "INNER JOIN ANTIPCON L ON C.ACO_CODCON = L.ATC_CODCON "
                                        "WHERE L.ATC_TIPMOV = ? ORDER BY C.ACO_DESCRB"),
                     {tipmov});
}

Choices supercondominiumsOfAccount(platform::Database &db, const QString &tipmov)
{
    return choicesFrom(db, QStringLiteral("SELECT S.ASU_DESCRB, S.ASU_CODSUP FROM ANSUPER S "
                                        "INNER JOIN ANTIPSUP L ON S.ASU_CODSUP = L.ATS_CODSUP "
                                        "WHERE L.ATS_TIPMOV = ? ORDER BY S.ASU_DESCRB"),
                     {tipmov});
}

Choices suppliers(platform::Database &db)
{
    // Joining text with a null gives null, so each half is made empty first; a supplier with only
    // a surname keeps the trailing blank. NAMES is not a built-in collation: the connection must
    // have it registered or the query fails.
    return choicesFrom(db, QStringLiteral("SELECT IFNULL(AFO_COGNOME, '') || ' ' || IFNULL(AFO_NOME, '') AS DENOM, AFO_CODFOR "
                                        "FROM ANFORN ORDER BY DENOM COLLATE NAMES"));
}

}  // namespace PrintLists
