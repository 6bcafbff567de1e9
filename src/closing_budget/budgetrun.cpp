/*
 * Loads one working set inside an immediate transaction and hands it to the steps of the run, each
 * using what the earlier ones produced. The first refusal returns before the commit, so no later
 * step executes.
 */
#include "budgetrun.h"

#include "millesimalfile.h"
#include "planfile.h"

namespace BudgetRun {

Result run(platform::Database &db, const Allocation::Choice &choice, const AllocationFile::ListTexts &texts,
           bool olmeto, const std::function<void(const QString &)> &inform)
{
    Result result;
    platform::Transaction transaction(db, platform::Transaction::Mode::Immediate);
    Allocation::WorkingSet set;
    // The print files format their own numbers: the working set's per-unit texts would go unread.
    if ((result.refusal = Allocation::load(db, choice, olmeto, set, inform, false)))
        return result;
    // The listing needs no instalment plan, so this path commits here and leaves result.changes
    // empty.
    if (choice.valuesOnly) {
        if ((result.refusal = MillesimalFile::write(db, choice, texts, set)))
            return result;
        transaction.commit();
        return result;
    }
    if ((result.refusal = AllocationFile::write(db, choice, texts, set)))
        return result;
    std::vector<InstalmentPlan::Cause> causes;
    if ((result.refusal = InstalmentPlan::causes(db, choice.codges, causes)))
        return result;
    // compute receives bare numbers, so position is the only link back: totals[i] belongs to
    // set.units[i] and weights[j] to causes[j].
    std::vector<double> totals;
    for (const Allocation::Unit &u : set.units)
        totals.push_back(u.total);
    std::vector<double> weights;
    for (const InstalmentPlan::Cause &c : causes)
        weights.push_back(c.weight);
    const auto rows = InstalmentPlan::compute(totals, weights, set.rounding, set.grandTotal());
    InstalmentPlan::storeWorkTable(db, rows);
    if ((result.refusal = PlanFile::write(db, choice, texts, set, causes, rows)))
        return result;
    // The requests come last, so a refusal from the plan file leaves them untouched.
    result.changes = InstalmentPlan::writeRequests(db, choice, set, causes, rows);
    transaction.commit();
    return result;
}

}  // namespace BudgetRun
