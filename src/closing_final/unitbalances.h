#pragma once

#include "finalallocation.h"
#include "finalscope.h"

#include "shell/refusal.h"

#include "platform/database.h"

#include <optional>
#include <vector>

// Each unit's balance of a final-accounts run: its principal owner, then the summary rows "TOTALE",
// "RIPORTO" (carried from the linked year), "ACCONTI" (paid) and "SALDI" after the account rows.
namespace UnitBalances {

// The principal owner of every unit and his allocation name, cut or padded to `nameWidth`. The first
// unit without one stops the run.
std::optional<Refusal> findOwners(platform::Database &db, std::vector<FinalScope::Unit> &units, int nameWidth);

// What the summary rows read: the year, its linked year and the linked year's adjustment causal.
struct Years {
    QString codges;
    QString codgesLinked;    // "" for none
    QString previousCausal;  // "" for none
};

// The pieces of the summary rows, for a run that lays its own out (the deduction run). Each row's euro
// texts are as wide as the widest of them or `minimum`, and its lire texts likewise.
// The sum per unit of the account rows, each share to the cent (lire whole); the row's amount is the sum
// of the accounts' amounts, which may differ from the sum of the units' shares.
FinalAllocation::Row totalRow(const FinalAllocation::Table &table, size_t units, const QString &descr, int minimum = 0);
// Amounts as read ("RIPORTO", "ACCONTI"), not rounded; lire derived from each; a null entry counts as none.
FinalAllocation::Row readRow(const QString &descr, const std::vector<std::optional<double>> &amounts, int minimum = 0);
// Total, plus what was carried (when given), less what was paid, per unit; the lire from the lire cells.
FinalAllocation::Row balanceRow(const FinalAllocation::Row &total, const FinalAllocation::Row *carried,
                                const FinalAllocation::Row &payments, int minimum = 0);

// Appends the summary rows to the account rows of the table. Reads only.
void addSummaryRows(platform::Database &db, const Years &years, const std::vector<FinalScope::Unit> &units,
                    FinalAllocation::Table &table);

// The same from amounts already read (one per unit; a null entry counts as none), for a row layout
// that does not depend on the database.
void addSummaryRows(bool linkedYear, const std::vector<std::optional<double>> &carried,
                    const std::vector<std::optional<double>> &paid, FinalAllocation::Table &table);

}  // namespace UnitBalances
