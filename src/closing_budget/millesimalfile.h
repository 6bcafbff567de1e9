#pragma once

#include "allocationfile.h"

#include <optional>

// The listing of the millesimal values ("solo millesimi"): every unit (or owner) with its value in the
// table of each account the allocation would share out, and each table's total.
namespace MillesimalFile {

// " RIP PREVENTIVO SOLO MILLESIMI.TXT", or " RIP PREVENTIVO ACCORPATO SOLO MILLESIMI.TXT" merged per owner.
QString suffix(const Allocation::Choice &choice);

// The listing of the loaded working set; merged per owner through TMPACONS when the choice asks it.
std::optional<Refusal> build(platform::Database &db, const Allocation::Choice &choice, const QString &yearText,
                             const Allocation::WorkingSet &set, std::optional<listingfile::Listing> &out);

// Builds and writes the file into PREVENTIVI.
std::optional<Refusal> write(platform::Database &db, const Allocation::Choice &choice,
                             const AllocationFile::ListTexts &texts, const Allocation::WorkingSet &set);

}  // namespace MillesimalFile
