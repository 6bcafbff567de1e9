#pragma once

#include "causal.h"
#include "finalallocation.h"
#include "finalscope.h"

#include "shell/refusal.h"

#include "platform/database.h"

#include <QDate>

#include <optional>
#include <vector>

// The hand-over of an allocation run: each unit's balance under the year's adjustment causal, in a work
// table that a later step consumes.
namespace Adjustment {

AdjustmentCausal::Owner ownerOf(const FinalScope::Choice &choice);

// The year's adjustment causal as the run needs it.
struct Found {
    std::optional<AdjustmentCausal::Causal> causal;  // none: the year has no adjustment causal yet
    std::optional<Refusal> refusal;                  // the causal has no due date: the run stops
};
Found findCausal(platform::Database &db, const FinalScope::Choice &choice);

// Where the balances wait: TMPCONS for the balance generation (the final accounts), TMPKONS for the
// transfer of excess payments (the deduction run). The two tables have the same columns.
enum class Target { Generation, Transfer };

// Replaces the year's rows of exactly the run's units by one row per unit (its balance on the table's
// last row, rounded to the cent), all together.
void writeBalances(platform::Database &db, const FinalScope::Choice &choice, const std::vector<FinalScope::Unit> &units,
                   const FinalAllocation::Table &table, const QString &codcau, const QDate &due,
                   Target target = Target::Generation);

}  // namespace Adjustment
