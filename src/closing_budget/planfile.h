#pragma once

#include "allocationfile.h"
#include "plan.h"

#include <optional>
#include <vector>

// The print file of an instalment plan: what every unit (or owner) is asked under each instalment
// cause, with the totals of each cause.
namespace PlanFile {

// " RATE PREVENTIVO.TXT", or " RATE PREVENTIVO ACCORPATE.TXT" merged per owner.
QString suffix(const Allocation::Choice &choice);

// The listing of the plan's rows (unit after unit, cause after cause); merged per owner through
// TMPARATE when the choice asks it.
listingfile::Listing build(platform::Database &db, const Allocation::Choice &choice, const QString &yearText,
                           const Allocation::WorkingSet &set, const std::vector<InstalmentPlan::Cause> &causes,
                           const std::vector<InstalmentPlan::Row> &rows);

// Builds and writes the file into PREVENTIVI.
std::optional<Refusal> write(platform::Database &db, const Allocation::Choice &choice,
                             const AllocationFile::ListTexts &texts, const Allocation::WorkingSet &set,
                             const std::vector<InstalmentPlan::Cause> &causes,
                             const std::vector<InstalmentPlan::Row> &rows);

}  // namespace PlanFile
