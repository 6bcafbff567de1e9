#pragma once

#include "charts/chartkey.h"
#include "charts/copyresult.h"

#include "platform/database.h"
#include "shell/refusal.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// One budget chart row as the windows hand it to each other.
struct BudgetRow : ChartRow {
    double importo = 0;
    double rifimp = 0;
};

// The data work on ANPREV: the two-level budget chart of a year. Messages are returned, never shown.
namespace BudgetChart {

// Statements of the two lists, bound with the year code. Each account row comes right before its
// sub-accounts because the order compares codes as text ("1", "1"/"001", "10").
extern const char *const kAccountsListSql;  // account rows with the table's description
extern const char *const kRowsListSql;      // every row of the year (single table: editable)

// A list row by upper-case field name (ChartListWindow::currentValues).
BudgetRow rowFrom(const QVariantMap &values);

// Codes that no window may create as a new account: the program's own postings. The owners'
// payments account of the final chart is the lower-case "xy", so "XY" is refused in any case too.
bool isReservedNewAccount(const QString &code);
// Accounts the generation never copies from a source chart.
bool isSkippedBySource(const QString &code, bool finalAccountsSource);

// --- Account record ---
// Inserts or changes the account row; returns the first check that fails, nothing when the row is
// written.
std::optional<Refusal> saveAccount(platform::Database &db, const ChartKey &key, bool insert, const QString &code,
                    const QString &loadedCode, const QString &descr, const QString &codtbm, const QString &daav);

// --- Sub-account record ---
struct SubAccountSave {
    std::optional<Refusal> refusal;  // nothing when written
    double storedAmount = 0; // the amount as stored (rounded to cents)
};
// `amountText` is the text of the amount box; `original` the row loaded in modify mode.
SubAccountSave saveSubAccount(platform::Database &db, const ChartKey &key, bool insert, const QString &conto,
                              const QString &sotto, const QString &descr, const QString &amountText,
                              const QString &daav, const std::optional<BudgetRow> &original);
// The signed sum of the account's sub-accounts ("D" adds, any other side subtracts), to cents.
double signedSubAccountSum(platform::Database &db, const ChartKey &key, const QString &conto);
// Writes that sum into the account row.
void updateAccountTotal(platform::Database &db, const ChartKey &key, const QString &conto);
// The budget total moved by a saved row: debit rows add, credit rows subtract.
double movedTotal(double total, const QString &daav, double previous, double stored);
// The year's budget total: the sum of its account rows.
double budgetTotal(platform::Database &db, const QString &codges);

// --- Lists ---
void deleteAccount(platform::Database &db, const BudgetRow &row);
void deleteYear(platform::Database &db, const ChartKey &key);
// The message that forbids deleting this list row (an account row, an amount not 0), or empty text.
std::optional<Refusal> subAccountDeleteRefusal(const BudgetRow &row);
void deleteSubAccount(platform::Database &db, const BudgetRow &row);
void updateDescription(platform::Database &db, const BudgetRow &row, const QString &descr);

// --- Automatic generation ---
// x raised by p percent, cut to whole euros, brought down to a multiple of the step, to cents.
double raisedAmount(double x, double percent, double step);

struct GenerationRequest : ChartGeneration {
    bool copyAmounts = true;
    bool amountsFromFinal = false;
    QString amountsYear;      // I_codges
    double percent = 0;
    double step = 1;
};
struct GenerationResult {
    QString message;          // the closing message or the message that stopped it
    bool written = false;
    double total = 0;
};
GenerationResult generate(platform::Database &db, const GenerationRequest &request);

// --- Copy of an account ---
// The account codes the copy offers for a year, in code order.
QStringList copyableAccounts(platform::Database &db, const QString &codges);
QString accountDescription(platform::Database &db, const QString &codges, const QString &conto);
using CopyResult = ChartCopyResult;
CopyResult copyAccount(platform::Database &db, const QString &codges, const QString &fromCode,
                       const QString &newCodeTyped);

// --- Print ---
// Sets the stored query QSTPCP of the connection for the year: headings bound as values.
void preparePrint(platform::Database &db, bool supercondominium, const QString &ownerCode,
                  const QString &yearCode, const QString &yearDescr);

}  // namespace BudgetChart
