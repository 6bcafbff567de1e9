#pragma once

#include "closing_final/finalscope.h"

#include "forms/selectors.h"
#include "shell/refusal.h"

#include "platform/database.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The deduction allocation run: what the window chose, the working set every phase extends, and the
// phases that fill it. Reads only; the writing phases keep their own transaction.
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

// One account column or summary column and its per-unit values.
struct Column {
    QString descr;
    QChar kind = QLatin1Char('N');  // 'S' allocated by millesimal table
    QString account;                // ACN_CONTO ("" for a summary column)
    QString side;                   // ACN_DAAV
    QString decimals;               // ATB_DECIM as text
    QString measure;                // ATB_MIS
    double divisor = 0.0;
    QString divisorText;
    double amount = 0.0;
    double amountLire = 0.0;
    QString amountText;
    QString amountLireText;
    std::vector<double> values;  // per unit (table columns only)
    std::vector<QString> valueTexts;
    std::vector<double> shares;
    std::vector<double> sharesLire;
    std::vector<QString> shareTexts;
    std::vector<QString> shareLireTexts;
};

struct Unit {
    QString codint;
    QString codcon;
    QString codsca;
    QString ordinal;
    QString descb;   // as stored
    QString name;    // principal owner's print name
    QString codper;  // principal owner
};

struct Working {
    QString taxYear;
    QDate paidFrom, paidTo;          // expenses paid in this range count
    QDate paymentsFrom, paymentsTo;  // payments on account in this range count
    QString adjustmentCausal;        // of the linked year, "" for none
    QString handOverCausal;          // the year's own adjustment causal, "" for none
    QDate handOverDue;               // its due date
    QString scopeLabel;              // 20 characters
    std::vector<Unit> units;
    std::vector<Column> columns;
    bool anyAccount = false;  // the chart has an account to allocate
    int totalColumn = -1;     // indexes of the summary columns (-1 for none)
    int carriedColumn = -1;
    int paymentsColumn = -1;
    int balanceColumn = -1;
};

// The deduction management years of a condominium (CONDO) or supercondominium, latest start first.
Choices deductionYears(platform::Database &db, bool condo, const QString &code);

// The range of expenses paid that a tax year counts.
std::pair<QDate, QDate> paidRange(const QString &taxYear, Period2012 period);

// Checks the choice and loads the units, the linked year's adjustment causal, the year's own adjustment
// causal (refused without a due date, before anything is written) and the scope label.
std::optional<Refusal> setUp(platform::Database &db, const Choice &choice, Working &work);

// Every account's expenses paid in the range, in chart order: an account with a millesimal table shared
// among the units by it, one without from the units' personal expenses of movements paid in the range.
// An information (a table's stored total differs from its values' sum) goes to `inform`.
std::optional<Refusal> deductibleAmounts(platform::Database &db, const Choice &choice, Working &work,
                                         const std::function<void(const QString &)> &inform);

// The summary columns after the accounts: the total paid, "RIPORTO" (with a linked year), the payments
// on account and "SALDI"; then the principal owners.
std::optional<Refusal> summaryColumns(platform::Database &db, const Choice &choice, Working &work);

// Each unit's principal owner: print name (20 characters) and person code.
std::optional<Refusal> principalOwners(platform::Database &db, Working &work);

}  // namespace DeductionRun
