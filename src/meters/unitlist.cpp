/*
 * Rebuilds the work table TMPASSMIN from the units, their principal links and the linked persons.
 * The old rows are deleted and the new ones inserted in one transaction, so other connections do
 * not see the table half filled. Flags changed in the table since the last fill are lost.
 */
#include "unitlist.h"

namespace MeterUnits {

void fill(platform::Database &db, bool super, const QString &owner)
{
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    db.exec(QStringLiteral("DELETE FROM TMPASSMIN"));
    // Explicit columns: the two fills select in different orders. The person is optional, so a link
    // whose person is missing still gives its unit, with empty names.
    if (super) {
        // Here ASC_CODCON and ASC_DESCR receive the condominium's code and description, and the
        // staircase code comes from the unit itself. A unit with two 'P' links gives two rows, and
        // one with none gives no row.
        db.exec(QStringLiteral(
                    "INSERT INTO TMPASSMIN (APR_SELEZ, ACO_CODSUP, ASC_CODCON, ASC_DESCR, AIN_CODINTORD, AIN_DESCB,"
                    " APE_COGNOME, APE_NOME, APR_CODPER, ASC_CODSCA, AIN_CODINT, APE_IMPQUO)"
                    " SELECT P.APR_SELEZ, C.ACO_CODSUP, C.ACO_CODCON, C.ACO_DESCRB, I.AIN_CODINTORD, I.AIN_DESCB,"
                    " E.APE_COGNOME, E.APE_NOME, P.APR_CODPER, I.AIN_CODSCA, I.AIN_CODINT, E.APE_IMPQUO"
                    " FROM ANINTER I JOIN ANCONDO C ON I.AIN_CODCON = C.ACO_CODCON"
                    " JOIN ANPROP P ON P.APR_CODINT = I.AIN_CODINT AND P.APR_PRISEC = 'P'"
                    " LEFT JOIN ANPERS E ON E.APE_CODPER = P.APR_CODPER"
                    " WHERE C.ACO_CODSUP = ? ORDER BY C.ACO_CODCON, I.AIN_CODINTORD"),
                {owner});
    } else {
        // ACO_CODSUP is not in this column list, so it takes the column's default. ASC_DESCR now
        // holds the staircase's description, and the inner join on ANSCALE leaves out units whose
        // condominium and staircase pair has no row there.
        db.exec(QStringLiteral(
                    "INSERT INTO TMPASSMIN (APR_SELEZ, ASC_CODCON, ASC_DESCR, AIN_CODINTORD, AIN_DESCB,"
                    " APE_COGNOME, APE_NOME, APR_CODPER, ASC_CODSCA, AIN_CODINT, APE_IMPQUO)"
                    " SELECT P.APR_SELEZ, S.ASC_CODCON, S.ASC_DESCR, I.AIN_CODINTORD, I.AIN_DESCB,"
                    " E.APE_COGNOME, E.APE_NOME, P.APR_CODPER, S.ASC_CODSCA, I.AIN_CODINT, E.APE_IMPQUO"
                    " FROM ANINTER I JOIN ANSCALE S ON S.ASC_CODCON = I.AIN_CODCON AND S.ASC_CODSCA = I.AIN_CODSCA"
                    " JOIN ANPROP P ON P.APR_CODINT = I.AIN_CODINT AND P.APR_PRISEC = 'P'"
                    " LEFT JOIN ANPERS E ON E.APE_CODPER = P.APR_CODPER"
                    " WHERE S.ASC_CODCON = ? ORDER BY S.ASC_CODSCA, I.AIN_CODINTORD"),
                {owner});
    }
    t.commit();
}

}  // namespace MeterUnits
