/*
 * Decides whether a typed movement number may be allocated or previewed, and opens the print
 * previews of personal expenses. In the first half movementOf turns the typed text into a key,
 * loads the movement and tests it; forPreview stops there, while forAllocation goes on to the
 * accounting year and its dates. An Outcome carries the movement, a refusal or both, so callers
 * must look at the refusal first. In the second half each preview builds its SQL, registers it as
 * a named query and then opens the report template for the scope and currency.
 */
#include "expensedata.h"

#include "charts/chartflag.h"
#include "closing_final/unallocated.h"

#include "platform/report.h"
#include "platform/waitcursor.h"
#include "shell/funzioni.h"

#include <QRegularExpression>

namespace StartChecks {

namespace {

// Also the answer for a movement whose own date is missing or unreadable.
const QString kOutOfYear = QStringLiteral("Data movimento fuori gestione di oltre un anno!\r\n"
                                          "Modificare data movimento od ampliare il periodo di inizio e fine gestione.");

// Movements on these accounts are refused as not subject to allocation. The whole code must match,
// and the two made of letters match in either case.
bool reservedAccount(const QString &conto)
{
    return conto == QLatin1String("$") || conto.compare(QLatin1String("ZZ"), Qt::CaseInsensitive) == 0
           || conto == QLatin1String("%") || conto.compare(QLatin1String("xy"), Qt::CaseInsensitive) == 0;
}

// Steps shared by the allocation and the preview: the number, the movement, its flag and account.
Outcome movementOf(platform::Database &db, const QString &typed)
{
    // The tests run from cheap to specific and the first that fails sets the refusal. An empty
    // field has its own message; text that is no valid number is reported like a number that does
    // not exist. When the flag or the account fails the test, the movement stays in the outcome
    // beside the refusal.
    Outcome outcome;
    if (typed.trimmed().isEmpty()) {
        outcome.refusal = Refusal{kNoNumber};
        return outcome;
    }
    const QString key = movementKey(typed);
    if (!key.isEmpty())
        outcome.movement = Allocation::readMovement(db, key);
    if (!outcome.movement)
        outcome.refusal = Refusal{kNoMovement};
    else if (outcome.movement->rip.compare(QLatin1String("S"), Qt::CaseInsensitive) != 0
             || reservedAccount(outcome.movement->conto))
        outcome.refusal = Refusal{kNotSubject};
    return outcome;
}

}  // namespace

// Builds the form in which AMO_CODMOV is stored, so "42" becomes 42 aligned right in 7 characters.
// Blanks around the number are dropped; letters, signs, an empty text or more than 7 digits give
// an empty key, which movementOf does not look up.
QString movementKey(const QString &typed)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,7}$"));
    const QString number = typed.trimmed();
    if (!digits.match(number).hasMatch())
        return {};
    return AllineaDestra(number, 7);
}

Outcome forAllocation(platform::Database &db, const QString &typed)
{
    Outcome outcome = movementOf(db, typed);
    if (outcome.refusal)
        return outcome;
    const ExpenseMovement &m = *outcome.movement;
    const auto year = db.rows(QStringLiteral("SELECT AGE_CHIUSA, AGE_DTINI, AGE_DTFIN FROM ANGEST WHERE AGE_CODGES = ?"),
                              {m.codges});
    // A movement whose year is not on file gets the same refusal as a missing movement; the reads
    // of the first row below depend on this return.
    if (year.empty()) {
        outcome.refusal = Refusal{kNoMovement};
        return outcome;
    }
    // A closed year is only reported here, not refused; the decision is left to the caller.
    outcome.closedYear = year.front().value(0).toInt() != 0;
    const QDate start = QDate::fromString(year.front().value(1).toString().left(10), Qt::ISODate);
    const QDate end = QDate::fromString(year.front().value(2).toString().left(10), Qt::ISODate);
    // Both ends of the year must be valid before the movement's date is compared with them, so the
    // order of these branches matters. The margin is 365 days on each side, limits included: a
    // year from 1 January to 31 December 2023 accepts dates from 1 January 2022 to 30 December
    // 2024, as 2024 is a leap year.
    if (!start.isValid())
        outcome.refusal = Refusal{QStringLiteral("Inserire data inizio gestione!")};
    else if (!end.isValid())
        outcome.refusal = Refusal{QStringLiteral("Inserire data fine gestione!")};
    else if (!m.dtmov.isValid() || m.dtmov < start.addDays(-365) || m.dtmov > end.addDays(365))
        outcome.refusal = Refusal{kOutOfYear};
    return outcome;
}

// Checks neither the year nor its dates, so a movement that forAllocation would turn down for them
// can still be previewed.
Outcome forPreview(platform::Database &db, const QString &typed)
{
    return movementOf(db, typed);
}

bool hasRows(platform::Database &db, const QString &codmov)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANSPERS WHERE ASS_CODMOV = ?"), {codmov}, 0).toInt() > 0;
}

// Allocation::write refuses a movement that still has rows, so a new allocation needs the old ones
// removed first. Deletes every row of the movement, whichever unit or person it charges, and does
// nothing when there are none.
void removeRows(platform::Database &db, const QString &codmov)
{
    db.exec(QStringLiteral("DELETE FROM ANSPERS WHERE ASS_CODMOV = ?"), {codmov});
}

}  // namespace StartChecks

namespace ExpensePrints {

namespace {

// A unit's principal owner, the most recent one when the unit has changed hands.
const QString kPrincipalOf = QStringLiteral(
    "(SELECT APR_CODPER FROM ANPROP WHERE ANPROP.APR_CODINT = ANINTER.AIN_CODINT "
    "AND ANPROP.APR_CODCON = ANINTER.AIN_CODCON AND ANPROP.APR_CODSCA = ANINTER.AIN_CODSCA "
    "AND ANPROP.APR_PRISEC = 'P' ORDER BY ANPROP.APR_DTVEN IS NOT NULL, ANPROP.APR_DTVEN DESC, ANPROP.rowid LIMIT 1)");

// Both variants take one parameter, the movement code. The principal owner is found by a subquery
// that refers to ANINTER, so that table must be joined in the outer query. It prefers an ownership
// with no APR_DTVEN, then the latest APR_DTVEN, then the lowest rowid. Here it only serves as a
// filter: the names printed are those of the person charged, and the left join keeps a row whose
// person is not on file.
QString allocationSql(bool condominium)
{
    // Each row once, even where a unit had several principal owners over time.
    if (condominium)
        return QStringLiteral(
                   "SELECT ANCONDO.ACO_DESCRB, ANGEST.AGE_DESCR, ANMOVIME.AMO_CONTO, ANMOVIME.AMO_SOTTO, "
                   "ANMOVIME.AMO_CAUSALE, ANMOVIME.AMO_IMPORTO, ANMOVIME.AMO_DAAV, ANSPERS.ASS_CODMOV, "
                   "ANSCALE.ASC_DESCR, ANMOVIME.AMO_DTMOV, ANINTER.AIN_DESCB, ANPERS.APE_COGNOME, ANPERS.APE_NOME, "
                   "ANSPERS.ASS_IMPORTO, ANINTER.AIN_CODCON, ANINTER.AIN_CODSCA, ANINTER.AIN_CODINTORD "
                   "FROM ANSPERS INNER JOIN ANINTER ON ANSPERS.ASS_CODINT = ANINTER.AIN_CODINT "
                   "INNER JOIN ANCONDO ON ANINTER.AIN_CODCON = ANCONDO.ACO_CODCON "
                   "INNER JOIN ANGEST ON ANSPERS.ASS_CODGES = ANGEST.AGE_CODGES "
                   "INNER JOIN ANMOVIME ON ANSPERS.ASS_CODMOV = ANMOVIME.AMO_CODMOV "
                   "INNER JOIN ANSCALE ON ANSCALE.ASC_CODSCA = ANINTER.AIN_CODSCA "
                   "AND ANSCALE.ASC_CODCON = ANINTER.AIN_CODCON "
                   "LEFT JOIN ANPERS ON ANSPERS.ASS_CODPER = ANPERS.APE_CODPER "
                   "WHERE ANSPERS.ASS_CODMOV = ? AND ")
               + kPrincipalOf
               + QStringLiteral(" IS NOT NULL ORDER BY ANINTER.AIN_CODCON, ANINTER.AIN_CODSCA, ANINTER.AIN_CODINTORD");
    // For a supercondominium the names are those of the unit's principal owner, not of the person
    // stored in ASS_CODPER. The inner join on that owner drops units without one, as the IS NOT
    // NULL test does above. The supercondominium itself is reached through the year.
    return QStringLiteral("SELECT ANSUPER.ASU_DESCRB, ANGEST.AGE_DESCR, ANMOVIME.AMO_CONTO, ANMOVIME.AMO_SOTTO, "
                          "ANMOVIME.AMO_CAUSALE, ANMOVIME.AMO_IMPORTO, ANMOVIME.AMO_DAAV, ANSPERS.ASS_CODMOV, "
                          "ANMOVIME.AMO_DTMOV, ANCONDO.ACO_DESCRB, ANINTER.AIN_DESCB, ANPERS.APE_COGNOME, "
                          "ANPERS.APE_NOME, ANSPERS.ASS_IMPORTO, ANINTER.AIN_CODCON, ANINTER.AIN_CODSCA, "
                          "ANINTER.AIN_CODINTORD "
                          "FROM ANSPERS INNER JOIN ANINTER ON ANSPERS.ASS_CODINT = ANINTER.AIN_CODINT "
                          "INNER JOIN ANCONDO ON ANINTER.AIN_CODCON = ANCONDO.ACO_CODCON "
                          "INNER JOIN ANGEST ON ANSPERS.ASS_CODGES = ANGEST.AGE_CODGES "
                          "INNER JOIN ANMOVIME ON ANSPERS.ASS_CODMOV = ANMOVIME.AMO_CODMOV "
                          "INNER JOIN ANSUPER ON ANGEST.AGE_CODSUP = ANSUPER.ASU_CODSUP "
                          "INNER JOIN ANPERS ON ANPERS.APE_CODPER = ")
           + kPrincipalOf
           + QStringLiteral(" WHERE ANSPERS.ASS_CODMOV = ? "
                            "ORDER BY ANINTER.AIN_CODCON, ANINTER.AIN_CODSCA, ANINTER.AIN_CODINTORD");
}

// Covers a whole year, whose code is the one parameter. The rows carry the amount with its sign: a
// share of 50 with ASS_DAAV 'A' comes out as -50, any other as 50. ANCONS is joined twice, once
// for the description of the share's account and once, as ANCONS_1, for the main account of the
// movement, whose flag decides whether the movement takes part. The WHERE conditions on ANCONS_1
// discard movements without such an account row, despite the left join.
QString detailSql(bool supercondominium)
{
    const QString owner = supercondominium ? QStringLiteral("ANSUPER.ASU_DESCRB") : QStringLiteral("ANCONDO.ACO_DESCRB");
    const QString ownerJoin = supercondominium
                                  ? QStringLiteral("INNER JOIN ANSUPER ON ANMOVIME.AMO_CODSUP = ANSUPER.ASU_CODSUP ")
                                  : QStringLiteral("INNER JOIN ANCONDO ON ANMOVIME.AMO_CODCON = ANCONDO.ACO_CODCON ");
    return QStringLiteral("SELECT ANPERS.APE_NOMRIP, ") + owner
           + QStringLiteral(
               ", ANGEST.AGE_DESCR, ANSCALE.ASC_DESCR, ANINTER.AIN_DESCR, ANINTER.AIN_CODINT, ANCONS.ACN_DESCR, "
               "ANMOVIME.AMO_CODMOV, ANMOVIME.AMO_CONTO || ANMOVIME.AMO_SOTTO AS COSO, ANMOVIME.AMO_CONTO, "
               "ANMOVIME.AMO_SOTTO, ANMOVIME.AMO_DTMOV, ANMOVIME.AMO_CAUSALE, "
               "CASE WHEN ANSPERS.ASS_DAAV = 'A' THEN -1 ELSE 1 END AS Segno, "
               "(CASE WHEN ANSPERS.ASS_DAAV = 'A' THEN -1 ELSE 1 END) * ANSPERS.ASS_IMPORTO AS Importo "
               "FROM ANMOVIME LEFT JOIN ANSPERS ON ANMOVIME.AMO_CODMOV = ANSPERS.ASS_CODMOV ")
           + ownerJoin
           + QStringLiteral(
               "INNER JOIN ANGEST ON ANMOVIME.AMO_CODGES = ANGEST.AGE_CODGES "
               "LEFT JOIN ANINTER ON ANSPERS.ASS_CODINT = ANINTER.AIN_CODINT "
               "LEFT JOIN ANSCALE ON ANINTER.AIN_CODSCA = ANSCALE.ASC_CODSCA "
               "LEFT JOIN ANCONS ON ANSPERS.ASS_CONTO = ANCONS.ACN_CONTO AND ANSPERS.ASS_SOTTO = ANCONS.ACN_SOTTO "
               "AND ANSPERS.ASS_CODGES = ANCONS.ACN_CODGES "
               "LEFT JOIN ANCONS AS ANCONS_1 ON ANMOVIME.AMO_CODGES = ANCONS_1.ACN_CODGES "
               "AND ANMOVIME.AMO_CONTO = ANCONS_1.ACN_CONTO "
               "LEFT JOIN ANPERS ON ANSPERS.ASS_CODPER = ANPERS.APE_CODPER "
               "WHERE ANMOVIME.AMO_CODGES = ? AND ANMOVIME.AMO_RIP <> 'Z' AND ANCONS_1.ACN_SOTTO = '' AND ")
           + ChartFlag::takesPartSql(QStringLiteral("ANCONS_1.ACN_FLAG"))
           + QStringLiteral(" ORDER BY ANSCALE.ASC_DESCR, ANINTER.AIN_CODINT, ANMOVIME.AMO_CONTO || ANMOVIME.AMO_SOTTO, "
               "ANMOVIME.AMO_DTMOV");
}

// Counts over the very statement the report will use, with the same parameters, so the check and
// the print cannot disagree on the selection. The text is wrapped in parentheses and so must not
// end with a semicolon.
bool anyRow(platform::Database &db, const QString &sql, const platform::Params &params)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM (") + sql + QLatin1Char(')'), params, 0).toInt() > 0;
}

// The last letter of the template names, as in stRipmov04E for euro and stRipmov04L for lire.
QString currency(bool euro)
{
    return euro ? QStringLiteral("E") : QStringLiteral("L");
}

}  // namespace

void previewAllocation(platform::Database &db, const ExpenseMovement &movement, bool euro, QWidget *parent)
{
    platform::WaitCursor wait;
    const bool condo = movement.ofCondominium();
    const QString query = condo ? QStringLiteral("QSTRIPMOV04") : QStringLiteral("QSTRIPMOV05");
    // The query name and the template name go in pairs, 04 for a condominium and 05 for a
    // supercondominium, and must change together. There is no test for rows here, unlike in the
    // two previews below.
    db.setNamedQuery(query, allocationSql(condo), {movement.codmov});
    platform::Report::preview(
        db, platform::templatePath((condo ? QStringLiteral("stRipmov04") : QStringLiteral("stRipmov05")) + currency(euro)),
        kAllocationTitle, parent);
}

std::optional<Refusal> previewDetail(platform::Database &db, const DetailScope &scope, QWidget *parent)
{
    const QString sql = detailSql(scope.supercondominium);
    const platform::Params params{scope.yearCode};
    // Tested before the wait cursor is set, so an empty selection returns its message without it.
    if (!anyRow(db, sql, params))
        return Refusal{QStringLiteral("Nessun movimento ripartito!"), platform::Icon::Information};
    platform::WaitCursor wait;
    db.setNamedQuery(scope.supercondominium ? QStringLiteral("QSTDETRIP02") : QStringLiteral("QSTDETRIP01"), sql,
                     params);
    platform::Report::preview(
        db,
        platform::templatePath((scope.supercondominium ? QStringLiteral("stDetrip02") : QStringLiteral("stDetrip01"))
                               + currency(scope.euro)),
        kDetailTitle, parent);
    return std::nullopt;
}

std::optional<Refusal> previewUnallocated(platform::Database &db, const SearchScope &scope, QWidget *parent)
{
    QStringList conditions;
    // The placeholders are filled by position, with the year code first. Each condition below is
    // added together with its values, and keeping the two lists in step is what ties a value to
    // its column. With account 10, no subaccount and both dates, the parameters are the year, 10,
    // from and to.
    platform::Params params{scope.yearCode};
    // A subaccount counts only together with its account; given alone it is ignored.
    if (!scope.conto.isEmpty()) {
        conditions << QStringLiteral("ANMOVIME.AMO_CONTO = ?");
        params << scope.conto;
        if (!scope.sotto.isEmpty()) {
            conditions << QStringLiteral("ANMOVIME.AMO_SOTTO = ?");
            params << scope.sotto;
        }
    }
    // The period applies only when both dates are valid, and includes both; with a single date the
    // search is not limited by time.
    if (scope.from.isValid() && scope.to.isValid()) {
        conditions << QStringLiteral("ANMOVIME.AMO_DTMOV BETWEEN ? AND ?");
        params << scope.from << scope.to;
    }
    // With no filter set the joined text is empty and the year code is the only parameter.
    const QString sql = Unallocated::selectSql(scope.supercondominium, conditions.join(QStringLiteral(" AND ")));
    if (!anyRow(db, sql, params))
        return Refusal{QStringLiteral("Nessun movimento da ripartire!"), platform::Icon::Information};
    platform::WaitCursor wait;
    db.setNamedQuery(Unallocated::queryName(scope.supercondominium), sql, params);
    platform::Report::preview(db, platform::templatePath(Unallocated::templateName(scope.supercondominium, scope.euro)),
                              Unallocated::kTitle, parent);
    return std::nullopt;
}

}  // namespace ExpensePrints
