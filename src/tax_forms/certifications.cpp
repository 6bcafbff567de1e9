/*
 * Rebuilds the work table TMPCERTIF for one agent and one year with a single INSERT ... SELECT,
 * and names the report template to go with it. fill reads the city first, then deletes the old
 * rows and inserts the new ones in one transaction, so both changes are committed together. The
 * agent's kind decides the text of the statement, while the request's code, year and date travel
 * as bound values.
 */
#include "certifications.h"

#include "platform/database.h"

namespace Certifications {

namespace {

QString certificationInsert(bool super)
{
    // The agent's columns come from the supercondominium under the condominium's names.
    const QString agent = super ? QStringLiteral("ASU") : QStringLiteral("ACO");
    // Both variants end with a space, since %2 is followed directly by the next INNER JOIN.
    const QString join = super ? QStringLiteral("INNER JOIN ANSUPER AS AG ON AG.ASU_CODSUP = I.AMO_CODSUP ")
                               : QStringLiteral("INNER JOIN ANCONDO AS AG ON AG.ACO_CODCON = I.AMO_CODCON ");
    const QString key = super ? QStringLiteral("I.AMO_CODSUP") : QStringLiteral("I.AMO_CODCON");
    return QStringLiteral(
               "INSERT INTO TMPCERTIF (TBV_CITTA, DTCERTIF, AFO_PIVA, AFO_CODFOR, AFO_COGNOME, AFO_NOME, "
               "AFO_INDIRIZA, AFO_CAP, AFO_CITTA, AFO_PROV, AFO_NATOA, AFO_NATOPR, AFO_NATOIL, AFO_CODFISC, "
               "ACO_DESCR1, ACO_DESCR2, ACO_CITTA, ACO_CAP, ACO_CODFISC, TBC_CODNUM, AMO_DTMOV, AMO_IMPONIB, "
               "AMO_SPESPA, AMO_ALRITE, AMO_RITE, ANNO) "
               "SELECT ?, ?, F.AFO_PIVA, F.AFO_CODFOR, F.AFO_CFISC, F.AFO_NFISC, F.AFO_INDIRIZA, F.AFO_CAP, "
               "F.AFO_CITTA, F.AFO_PROV, F.AFO_NATOA, F.AFO_NATOPR, F.AFO_NATOIL, F.AFO_CODFISC, "
               "AG.%1_DESCR1, AG.%1_DESCR2, AG.%1_CITTA, AG.%1_CAP, AG.%1_CODFISC, C.TBC_CODNUM, P.AMO_DTMOV, "
               "I.AMO_IMPONIB, I.AMO_SPESPA, I.AMO_ALRITE, I.AMO_RITE, CAST(strftime('%Y', P.AMO_DTMOV) AS INTEGER) "
               "FROM ANMOVIME AS I "
               "INNER JOIN ANFORN AS F ON F.AFO_CODFOR = I.AMO_CODFOR "
               "INNER JOIN TBCAUSALI AS C ON C.TBC_CODICE = F.AFO_CODICE %2"
               "INNER JOIN ANMOVIME AS P ON P.AMO_PUNT = I.AMO_CODMOV "
               "INNER JOIN ANTIPMOV AS T ON T.ATI_TIPMOV = P.AMO_TIPMOV "
               "WHERE CAST(strftime('%Y', P.AMO_DTMOV) AS INTEGER) = ? AND %3 = ? AND I.AMO_TIPMOV = '001' "
               "AND substr(P.AMO_CAUSALE, 1, 3) = 'PAG' AND T.ATI_BCA IN ('B', 'C') "
               "ORDER BY F.AFO_CODFOR, P.AMO_DTMOV")
        .arg(agent, join, key);
}

}  // namespace

int fill(platform::Database &db, const Request &request)
{
    // The place printed with the receipts, copied as it stands (L'Aquila included).
    const QString city =
        db.scalar(QStringLiteral("SELECT TBV_CITTA FROM TBVERS ORDER BY rowid LIMIT 1"), {}, QString()).toString();
    platform::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM TMPCERTIF"));
    // The values follow the question marks: city and date in the SELECT list, then year and code
    // in the WHERE. An invalid date is bound as a null QVariant, leaving DTCERTIF without a value.
    const int written = db.exec(certificationInsert(request.super),
                                {city, request.date.isValid() ? QVariant(request.date) : QVariant(), request.year,
                                 request.code});
    tx.commit();
    return written;
}

QString templateName(bool lire) { return lire ? QStringLiteral("stCertifL") : QStringLiteral("stCertifE"); }

}  // namespace Certifications
