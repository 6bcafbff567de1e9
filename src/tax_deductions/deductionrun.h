#pragma once

#include "closing_final/causal.h"
#include "closing_final/finalrun.h"
#include "closing_final/finalscope.h"

#include "forms/selectors.h"
#include "shell/refusal.h"

#include "platform/database.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The deduction allocation run: the final-accounts allocation of what was paid in the tax year, with the
// summary rows of the deduction. What the window chose, the working set the phases extend, and the
// phases. Reads only; the hand-over writes.
namespace DeductionRun {

// The three windows of expenses paid that the tax year 2012 offers instead of the whole year.
enum class Period2012 { FirstHalf, SecondHalf, WholeYear };

struct Choice {
    FinalScope::Choice scope;  // condominium, supercondominium, staircase, year and linked year
    QString taxYear;           // as typed: any character, checked by the set-up
    Period2012 period = Period2012::FirstHalf;
    QString paymentsFrom;      // the two date boxes, dd/mm/yyyy or "__/__/____"
    QString paymentsTo;
};

struct Working {
    QString taxYear;
    QDate paidFrom, paidTo;          // expenses paid in this range count
    QDate paymentsFrom, paymentsTo;  // payments on account in this range count
    AdjustmentCausal::Causal handOver;  // the year's own adjustment causal, with its due date
    // Units, heading, scope label, the linked year's adjustment causal and the allocation table: the
    // accounts' rows, then the summary rows below.
    FinalRun::Run run;
    int totalRow = -1;  // indexes of the summary rows (-1 for none)
    int carriedRow = -1;
    int paymentsRow = -1;
    int balanceRow = -1;
};

// The deduction management years of a condominium (CONDO) or supercondominium, latest start first.
Choices deductionYears(platform::Database &db, bool condo, const QString &code);

// The range of expenses paid that a tax year counts.
std::pair<QDate, QDate> paidRange(const QString &taxYear, Period2012 period);

// Checks the choice; loads the units, the heading, the scope label and the linked year's adjustment
// causal as the final-accounts run does; and finds the year's own adjustment causal, refused without one
// or without its due date, before anything is written.
std::optional<Refusal> setUp(platform::Database &db, const Choice &choice, Working &work);

// The allocation of every account's expenses paid in the range, in chart order (an account with a
// millesimal table shared by it, one without by the units' personal expenses of movements paid in the
// range), the principal owners, then the summary rows: the total paid, "RIPORTO" (with a linked year),
// the payments on account and "SALDI". An information (a table's stored total differs from its values'
// sum) goes to `inform`.
std::optional<Refusal> compute(platform::Database &db, const Choice &choice, Working &work,
                               const std::function<void(const QString &)> &inform);

}  // namespace DeductionRun
