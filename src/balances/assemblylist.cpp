/*
 * Supplies the assembly print with its choices and its data. tablesOf lists the millesimal tables
 * of one owner for the selection, and fill turns the table picked into a stored query with its
 * parameters. The rows themselves are not handled here: they come from the query when it is read
 * by its name.
 */
#include "assemblylist.h"

using platform::Database;

namespace AssemblyList {

// The flag decides whether the owner code is matched against ATB_CODCON or ATB_CODSUP. The
// description is selected before the code because each choice is built from the columns in that
// order.
Choices tablesOf(Database &db, bool condo, const QString &owner)
{
    Choices out;
    for (const QVariantList &r :
         db.rows(condo ? QStringLiteral("SELECT ATB_DESCR, ATB_CODTBM FROM ANTBMILL WHERE ATB_CODCON = ? ORDER BY ATB_DESCR")
                       : QStringLiteral("SELECT ATB_DESCR, ATB_CODTBM FROM ANTBMILL WHERE ATB_CODSUP = ? ORDER BY ATB_DESCR"),
                 {owner}))
        out.push_back({r.at(0).toString(), r.at(1).toString()});
    return out;
}

// Grouping by APE_CODPER as well as by name keeps two owners with the same name on separate rows.
// An owner of two units valued 30 and 12.5 gets one row with 42.5.
void fill(Database &db, const Choice &c)
{
    const auto headings = c.supercondominium
                              ? db.rows(QStringLiteral("SELECT ASU_DESCR1, ASU_DESCR2, ASU_DESCR3 FROM ANSUPER "
                                                       "WHERE ASU_CODSUP = ?"),
                                        {c.codsup})
                              : db.rows(QStringLiteral("SELECT ACO_DESCR1, ACO_DESCR2, ACO_DESCR3 FROM ANCONDO "
                                                       "WHERE ACO_CODCON = ?"),
                                        {c.codcon});
    // The parameters are bound by position: three headings, the table's line, then the table code
    // for the WHERE clause.
    platform::Params params;
    for (int i = 0; i < 3; ++i) {
        // A missing owner row or a null heading becomes an empty text, so the later parameters
        // keep their places.
        const QString line = headings.empty() ? QString() : headings.front().at(i).toString();
        params << (line.isNull() ? QStringLiteral("") : line);
    }
    params << QStringLiteral("TABELLA ") + c.tableDescription << c.codtbm;

    // One row per person, summing the units of which he is principal owner; a person who is only a
    // secondary owner is not listed, and the ownership dates do not limit the list.
    const QString sql = QStringLiteral(
        "SELECT ? AS D1, ? AS D2, ? AS D3, ? AS D4, "
        "IFNULL(ANPERS.APE_COGNOME, '') || ' ' || IFNULL(ANPERS.APE_NOME, '') AS DENOM, "
        "SUM(ANMILL.AMI_VALORE) AS TOTMILL "
        "FROM ANMILL "
        "INNER JOIN ANINTER ON ANINTER.AIN_CODSCA = ANMILL.AMI_CODSCA AND ANINTER.AIN_CODCON = ANMILL.AMI_CODCON "
        "AND ANINTER.AIN_CODINT = ANMILL.AMI_CODINT "
        "INNER JOIN ANPROP ON ANPROP.APR_CODSCA = ANINTER.AIN_CODSCA AND ANPROP.APR_CODCON = ANINTER.AIN_CODCON "
        "AND ANPROP.APR_CODINT = ANINTER.AIN_CODINT "
        "INNER JOIN ANPERS ON ANPERS.APE_CODPER = ANPROP.APR_CODPER "
        "WHERE ANMILL.AMI_CODTBM = ? AND ANPROP.APR_PRISEC = 'P' "
        "AND EXISTS (SELECT 1 FROM ANTBMILL WHERE ANTBMILL.ATB_CODTBM = ANMILL.AMI_CODTBM) "
        "GROUP BY ANPERS.APE_CODPER, DENOM "
        "ORDER BY DENOM COLLATE NAMES, ANPERS.APE_CODPER");
    db.removeNamedQuery(kQuery);
    db.setNamedQuery(kQuery, sql, params);
}

}  // namespace AssemblyList
