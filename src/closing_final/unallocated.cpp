/*
 * Lists the movements of a year that no ANSPERS row allocates and lets the user decide whether a
 * run goes on without them. selectSql builds the one statement behind both the count and the
 * printed list; preview stores it under the name the template reads and opens the report, and
 * checkBeforeRun adds the question. The scope's supercondominium flag picks statement, query name
 * and template together, so the three have to stay in step.
 */
#include "unallocated.h"

#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/waitcursor.h"

namespace Unallocated {

QString queryName(bool supercondominium)
{
    return supercondominium ? QStringLiteral("QSTRIPMOV03") : QStringLiteral("QSTRIPMOV02");
}

QString templateName(bool supercondominium, bool euro)
{
    return (supercondominium ? QStringLiteral("stRipmov03") : QStringLiteral("stRipmov02"))
           + (euro ? QStringLiteral("E") : QStringLiteral("L"));
}

QString selectSql(bool supercondominium, const QString &moreConditions)
{
    // A movement is unallocated while no ANSPERS row names it, whatever owner codes its rows carry:
    // one charged to a single unit of a member condominium is allocated in the supercondominium too.
    const QString owner = supercondominium ? QStringLiteral("ANSUPER.ASU_DESCRB") : QStringLiteral("ANCONDO.ACO_DESCRB");
    const QString ownerJoin = supercondominium
                                  ? QStringLiteral("INNER JOIN ANSUPER ON ANMOVIME.AMO_CODSUP = ANSUPER.ASU_CODSUP ")
                                  : QStringLiteral("INNER JOIN ANCONDO ON ANMOVIME.AMO_CODCON = ANCONDO.ACO_CODCON ");
    // The inner joins mean that a movement is listed only if its type, its owner and its year all
    // have their rows.
    QString sql = QStringLiteral("SELECT ") + owner
                  + QStringLiteral(", ANGEST.AGE_DESCR, ANMOVIME.AMO_CODMOV, ANMOVIME.AMO_CONTO, ANMOVIME.AMO_SOTTO, "
                                   "ANMOVIME.AMO_DTMOV, ANMOVIME.AMO_CAUSALE, ANMOVIME.AMO_IMPORTO, ANTIPMOV.ATI_DESCR, "
                                   "ANMOVIME.AMO_DAAV "
                                   "FROM ANMOVIME INNER JOIN ANTIPMOV ON ANMOVIME.AMO_TIPMOV = ANTIPMOV.ATI_TIPMOV ")
                  + ownerJoin
                  + QStringLiteral("INNER JOIN ANGEST ON ANMOVIME.AMO_CODGES = ANGEST.AGE_CODGES "
                                   "WHERE ANMOVIME.AMO_CODGES = ? AND ANMOVIME.AMO_RIP <> 'Z' "
                                   "AND NOT EXISTS (SELECT 1 FROM ANSPERS WHERE ANSPERS.ASS_CODMOV = ANMOVIME.AMO_CODMOV)");
    // The brackets keep an OR inside the extra conditions from bypassing the year and allocation
    // tests.
    if (!moreConditions.isEmpty())
        sql += QStringLiteral(" AND (") + moreConditions + QLatin1Char(')');
    return sql + QStringLiteral(" ORDER BY ANMOVIME.AMO_DTMOV, ANMOVIME.AMO_CODMOV");
}

bool preview(platform::Database &db, const Scope &scope, QWidget *parent)
{
    const QString sql = selectSql(scope.supercondominium);
    const platform::Params params{scope.yearCode};
    // Counts over the very statement that is printed, with the same parameter, so the test and the
    // list cannot disagree on the conditions.
    if (db.rows(QStringLiteral("SELECT COUNT(*) FROM (") + sql + QLatin1Char(')'), params).front().value(0).toInt() == 0)
        return false;
    platform::WaitCursor wait;
    db.setNamedQuery(queryName(scope.supercondominium), sql, params);
    platform::Report::preview(db, platform::templatePath(templateName(scope.supercondominium, scope.euro)), kTitle,
                              parent);
    return true;
}

// With no movements to show, the answer is true and no question appears. Otherwise the preview
// comes first, and any answer other than Yes stops the run.
bool checkBeforeRun(platform::Database &db, const Scope &scope, QWidget *parent)
{
    if (!preview(db, scope, parent))
        return true;
    return platform::MsgBox(kQuestion, platform::Buttons::YesNo, platform::Icon::Question, platform::kHelpIndex)
           == platform::Answer::Yes;
}

}  // namespace Unallocated
