/*
 * Carries a final-accounts run from the user's choice to a complete allocation table, gathering
 * everything in one Run. Preparation loads heading and units and checks the causals; computation
 * then needs that same Run and choice, because it reads the units, name width and previous causal
 * left there. Every failed check returns a refusal at once, with the Run only partly filled.
 */
#include "finalrun.h"

#include "adjustment.h"
#include "causal.h"
#include "unitbalances.h"

#include "shell/funzioni.h"

using platform::Database;
using platform::Query;
using FinalScope::Scope;

namespace FinalRun {

namespace {

// Names are put in upper case so lookups don't depend on how the table declares its columns. A
// missing owner gives an empty map.
QVariantMap headingRow(Database &db, const FinalScope::Choice &c)
{
    Query q = c.supercondominium ? db.query(QStringLiteral("SELECT * FROM ANSUPER WHERE ASU_CODSUP = ?"), {c.codsup})
                                 : db.query(QStringLiteral("SELECT * FROM ANCONDO WHERE ACO_CODCON = ?"), {c.codcon});
    QVariantMap row;
    if (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            row.insert(q.columnName(i).toUpper(), q.value(i));
    return row;
}

// The order read here becomes the order of every per-unit vector and of the lines in an unmerged
// listing.
void loadUnits(Database &db, const FinalScope::Choice &c, Run &run)
{
    QString where;
    QString order = QStringLiteral(" ORDER BY AIN_CODSCA, AIN_CODINTORD");
    platform::Params params;
    switch (FinalScope::scopeOf(c)) {
    case Scope::Condominium:
        where = QStringLiteral("AIN_CODCON = ?");
        params << c.codcon;
        break;
    case Scope::Staircase:
        where = QStringLiteral("AIN_CODCON = ? AND AIN_CODSCA = ?");
        params << c.codcon << c.codsca;
        break;
    case Scope::Supercondominium:
        where = QStringLiteral("AIN_CODSUP = ?");
        // Staircase codes can repeat between condominiums, so the condominium must sort first to
        // keep its units together.
        order = QStringLiteral(" ORDER BY AIN_CODCON, AIN_CODSCA, AIN_CODINTORD");
        params << c.codsup;
        break;
    case Scope::CondominiumInSupercondominium:
        where = QStringLiteral("AIN_CODSUP = ? AND AIN_CODCON = ?");
        params << c.codsup << c.codcon;
        break;
    }
    Query q = db.query(QStringLiteral("SELECT AIN_CODINT, AIN_CODCON, AIN_CODSCA, AIN_CODINTORD, AIN_DESCB FROM ANINTER WHERE ")
                           + where + order,
                       params);
    while (q.next()) {
        FinalScope::Unit u;
        u.codint = q.text(0);
        u.codcon = q.text(1);
        u.codsca = q.text(2);
        u.ordinal = q.text(3);
        u.descb = q.value(4).isNull() ? QStringLiteral("") : q.text(4);
        run.units.push_back(u);
    }
}

QString labelOf(const FinalScope::Choice &c)
{
    switch (FinalScope::scopeOf(c)) {
    case Scope::Staircase:
        return AllineaSinistra(c.staircaseText, 20);
    case Scope::CondominiumInSupercondominium:
        return AllineaSinistra(c.condominiumText, 20);
    default:
        return AllineaSinistra(QStringLiteral("CONDOMINI"), 20);
    }
}

}  // namespace

// The order of the tests matters: a year with both the "000" and the "999" row of "ZZ" counts as
// Generated.
YearState yearState(Database &db, const QString &codges)
{
    auto count = [&](const QString &condition) {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANCONS WHERE ACN_CODGES = ?") + condition, {codges}, 0)
            .toLongLong();
    };
    if (count({}) == 0)
        return YearState::Missing;
    if (count(QStringLiteral(" AND ACN_CONTO = 'ZZ' AND ACN_SOTTO = '000'")) > 0)
        return YearState::Generated;
    if (count(QStringLiteral(" AND ACN_CONTO = 'ZZ' AND ACN_SOTTO = '999'")) > 0)
        return YearState::Recovered;
    return YearState::Open;
}

std::optional<Refusal> prepareScope(Database &db, const FinalScope::Choice &c, Run &run)
{
    // Clears units, table and previous causal of an earlier run; loadUnits only appends.
    run = Run();
    // These widths match the listing's label column: 24 for an owner alone, 20 after a unit's 3
    // characters and a blank.
    run.nameWidth = c.merged ? 24 : 20;
    run.heading = headingRow(db, c);
    loadUnits(db, c, run);
    run.label = labelOf(c);
    // A scope without units has nothing to allocate and would hand nothing over.
    if (run.units.empty())
        return Refusal{QStringLiteral("Nessun interno da ripartire!"), platform::Icon::Critical};
    return std::nullopt;
}

std::optional<Refusal> prepare(Database &db, const FinalScope::Choice &c, Run &run)
{
    if (auto refusal = prepareScope(db, c, run))
        return refusal;
    AdjustmentCausal::Owner owner = Adjustment::ownerOf(c);
    // Any causal of the year is enough here, not just one marked "C".
    if (!AdjustmentCausal::yearHasCausals(db, owner))
        return Refusal{QStringLiteral("Nessuna causale trovata!"), platform::Icon::Critical};
    if (!c.codgesLinked.isEmpty()) {
        // The owner is reused for the linked year, so this must follow the check of the current
        // year. A linked year without a "C" causal is no error.
        owner.codges = c.codgesLinked;
        if (const auto previous = AdjustmentCausal::ofYear(db, owner))
            run.previousCausal = previous->code;
    }
    return std::nullopt;
}

std::optional<Refusal> compute(Database &db, const FinalScope::Choice &c, Run &run,
                               const std::function<void(const QString &)> &inform)
{
    // The empty basis means the accounts' balances are shared, not the payments of a period.
    if (auto refusal = FinalAllocation::allocate(db, c, run.units, {}, run.table, inform))
        return refusal;
    // Tested before the summary rows are added, as these would hide that no account was allocated.
    if (run.table.rows.empty())
        return Refusal{QStringLiteral("Nessun conto da ripartire!"), platform::Icon::Critical};
    // loadUnits leaves codper and name unset, and the merged listing groups by them.
    if (auto refusal = UnitBalances::findOwners(db, run.units, run.nameWidth))
        return refusal;
    UnitBalances::addSummaryRows(db, {c.codges, c.codgesLinked, run.previousCausal}, run.units, run.table);
    return std::nullopt;
}

}  // namespace FinalRun
