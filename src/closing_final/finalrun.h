#pragma once

#include "finalallocation.h"
#include "finalscope.h"

#include "shell/refusal.h"

#include "platform/database.h"

#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

// The frame of one final-accounts allocation run: the closing state of the year, the units and heading
// of the scope, and the allocation with each unit's balance. Everything here reads only.
namespace FinalRun {

// Where the year stands in its closing, read in its final-accounts chart.
enum class YearState {
    Missing,    // no final-accounts row at all
    Open,       // the allocation may run any number of times
    Generated,  // balances generated into it ("ZZ"/"000")
    Recovered,  // balance recovery done ("ZZ"/"999")
};
YearState yearState(platform::Database &db, const QString &codges);

struct Run {
    std::vector<FinalScope::Unit> units;
    QVariantMap heading;  // the condominium's or supercondominium's row, by upper-case field name
    QString label;        // the name column's label, 20 characters
    int nameWidth = 20;
    QString previousCausal;  // the linked year's adjustment causal, "" for none
    FinalAllocation::Table table;
};

// The heading, the units of the scope and the label; a scope without units is refused.
std::optional<Refusal> prepareScope(platform::Database &db, const FinalScope::Choice &choice, Run &run);

// The heading, the units of the scope, the label, the year's causals and the linked year's adjustment
// causal.
std::optional<Refusal> prepare(platform::Database &db, const FinalScope::Choice &choice, Run &run);

// The allocation of the accounts' balances, the owners and the summary rows: the last row holds the
// balances. A year without an account to allocate is refused.
std::optional<Refusal> compute(platform::Database &db, const FinalScope::Choice &choice, Run &run,
                               const std::function<void(const QString &)> &inform);

}  // namespace FinalRun
