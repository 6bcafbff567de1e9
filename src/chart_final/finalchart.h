#pragma once

#include "chart_budget/budgetchart.h"

#include "platform/database.h"
#include "shell/refusal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <vector>

// One final-accounts chart row as the windows hand it to each other.
struct FinalRow : ChartRow {
    QString flag;  // "S" or "N", as every reader reads ACN_FLAG (ChartFlag)
    QString dettaglio;
    QVariant pcondut;  // null when the row has none
    QDate inicomp;
    QDate fincomp;
    QString contof;
    QString sottof;
    int quotaf = 0;
    double importod = 0;
    double importoa = 0;
    double saldo = 0;
};

// The data work on ANCONS: the final-accounts chart of a year with its allocation settings. The
// running totals belong to the postings: nothing here writes them. Messages are returned, never shown.
namespace FinalChart {

// Statements of the lists, bound with the year code (the split view twice).
extern const char *const kAccountsListSql;  // account rows but "$" and "%", with the table's description
// The sub-accounts list in the view held by the connection's temporary table COSOVISTA (0 "Tutti":
// every row but those of "$"; 1 "Frazionati": the split account and the rows linked to it, by target).
extern const char *const kSubAccountsListSql;
void setSubAccountsView(platform::Database &db, int view);

FinalRow rowFrom(const QVariantMap &values);

// A percentage typed in the workstation's format; blank text is 0; anything else that is not a
// number gives nothing.
std::optional<double> parsePercent(const QString &text);
// A percentage as the boxes show it: "100", "50,5"; empty for null.
QString percentText(const QVariant &value);

// Whether the millesimal table carries a meter flag ("N" or "S"), which asks for an accrual period.
bool tableHasMeterFlag(platform::Database &db, const QString &codtbm);

// --- Account record ---
struct AccountInput {
    ChartKey key;
    bool insert = true;
    QString code;
    QString loadedCode;
    QString descr;
    QString codtbm;   // empty for none
    QString daav = QStringLiteral("D");
    QString flag = QStringLiteral("S");
    QString percent;  // the box's text
    bool datesEnabled = false;
    QString start;    // the date fields' texts, "__/__/____" when empty
    QString end;
};
// Creates the account row, or changes it and carries table, flag and percentage onto every row of
// the account and re-marks the account's movements of the year, all in one transaction.
// A refusal's field is the date it concerns: 0 the start, 1 the end, -1 neither.
std::optional<Refusal> saveAccount(platform::Database &db, const AccountInput &in);

// --- Lists ---
// The message that forbids deleting the account, or empty text. Every row of the account goes
// through the checks a single sub-account goes through.
std::optional<Refusal> accountDeleteRefusal(platform::Database &db, const FinalRow &row);
void deleteAccount(platform::Database &db, const FinalRow &row);
std::optional<Refusal> subAccountDeleteRefusal(platform::Database &db, const FinalRow &row);
void deleteSubAccount(platform::Database &db, const FinalRow &row);
void updateDescription(platform::Database &db, const FinalRow &row, const QString &descr);

// --- Sub-account record ---
bool hasMovements(platform::Database &db, const QString &codges, const QString &conto, const QString &sotto);
// A sub-account keeps its code while a movement, a split link or a utility supply of the year names it.
bool subAccountCodeLocked(platform::Database &db, const FinalRow &row);
struct SplitTarget {
    QString conto;
    QString sotto;
    QString descr;
    QString text() const;  // "% 12 DESCR"
};
std::vector<SplitTarget> splitTargets(platform::Database &db, const QString &codges);
// The account and sub-account of a target list entry: "% 12 X" gives "%" and "12".
SplitTarget parseTargetEntry(const QString &entry);

struct SubAccountInput {
    ChartKey key;
    bool insert = true;
    QString conto;
    QString sotto;        // the code box
    QString loadedSotto;  // modify mode
    QString descr;
    QString daav = QStringLiteral("D");
    QString dettaglio = QStringLiteral("S");
    QString flag = QStringLiteral("S");
    QString codtbm;
    QString percent;      // the box's text
    QString contof;       // the split target, empty when none
    QString sottof;
    bool quotaEnabled = false;
    QString quota;        // the box's text
};
// Creates or changes the sub-account row; returns the first check that fails, nothing when written.
std::optional<Refusal> saveSubAccount(platform::Database &db, const SubAccountInput &in);

}  // namespace FinalChart

namespace FinalChart {
// Sets the stored query QSTPCC of the connection for the year: headings bound as values.
void preparePrint(platform::Database &db, bool supercondominium, const QString &ownerCode, const QString &yearCode,
                  const QString &yearDescr);
}  // namespace FinalChart

namespace FinalChart {

// --- Copy of an account ---
QStringList copyableAccounts(platform::Database &db, const QString &codges);  // all but "ZZ", "ZY", "$"
QString accountDescription(platform::Database &db, const QString &codges, const QString &conto);
// Copies the account row and its sub-accounts with their settings, without totals and split, under the
// new code (the account record's code rules), in one transaction.
ChartCopyResult copyAccount(platform::Database &db, const QString &codges, const QString &fromCode,
                                    const QString &newCodeTyped);

// --- Automatic generation ---
struct GenerationRequest : ChartGeneration {
    bool moveSupplies = false;
};
struct GenerationResult {
    QString message;
    bool written = false;
};
// The whole chart or nothing: a row already present in the target stops the run before any write.
GenerationResult generate(platform::Database &db, const GenerationRequest &request);

}  // namespace FinalChart
