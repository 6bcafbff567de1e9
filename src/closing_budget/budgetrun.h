#pragma once

#include "allocation.h"
#include "allocationfile.h"
#include "plan.h"

#include <functional>
#include <optional>
#include <vector>

// One press of "&Ripartisci": the shares and their print file, the instalment plan, its print file and
// the requests; the database rows are written all together or not at all. With "solo millesimi" only the
// listing of the millesimal values is written.
namespace BudgetRun {

struct Result {
    std::optional<Refusal> refusal;  // the run stopped: no request written (print files written before stay)
    std::vector<InstalmentPlan::RequestChange> changes;
};

// Runs after Allocation::check has passed; `texts` name and head the print files. Informations met on
// the way go to `inform`, in their order.
Result run(platform::Database &db, const Allocation::Choice &choice, const AllocationFile::ListTexts &texts,
           bool olmeto, const std::function<void(const QString &)> &inform);

}  // namespace BudgetRun
