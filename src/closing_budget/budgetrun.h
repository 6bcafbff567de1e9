#pragma once

#include "allocation.h"
#include "plan.h"

#include <functional>
#include <optional>
#include <vector>

// One press of "&Ripartisci": the shares, the instalment plan and the requests, written all together or
// not at all.
namespace BudgetRun {

struct Result {
    std::optional<Refusal> refusal;  // the run stopped and wrote nothing
    std::vector<InstalmentPlan::RequestChange> changes;
};

// Runs after Allocation::check has passed. Informations met on the way go to `inform`, in their order.
Result run(platform::Database &db, const Allocation::Choice &choice, bool olmeto,
           const std::function<void(const QString &)> &inform);

}  // namespace BudgetRun
