#pragma once

#include "deductionfiles.h"
#include "deductionrun.h"

#include "shell/refusal.h"

#include "platform/database.h"

#include <optional>

// The end of a deduction allocation run: its two print files, each unit's deduction data for the tax
// agency (ANDETRAZ) and each unit's balance for the transfer of excess payments (TMPKONS), all or nothing.
namespace HandOver {

// Each unit's expenses paid and payments on account of the tax year, as the euro file shows them,
// replacing the unit's row of the same year and tax year. Inside the caller's transaction.
void writeDeductionData(platform::Database &db, const FinalScope::Choice &choice, const DeductionRun::Working &work);

struct Outcome {
    std::optional<Refusal> refusal;
    bool deductionData = false;  // ANDETRAZ was written: the plain variant, neither box ticked
};

// Writes the files under temporary names, then the rows in one transaction (the balances as the
// final-accounts run hands its own over, into TMPKONS), and renames the files into place once the rows
// are committed. A failure before the commit leaves the earlier files and rows.
Outcome store(platform::Database &db, const FinalScope::Choice &choice, const DeductionFiles::ListTexts &texts,
              const DeductionRun::Working &work);

}  // namespace HandOver
