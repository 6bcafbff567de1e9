#pragma once

#include "platform/database.h"
#include "shell/refusal.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// The movement charged to single units, as the allocation windows read it.
struct ExpenseMovement {
    QString codmov;  // AMO_CODMOV, right-aligned in 7 characters
    QString codcon;  // empty for a supercondominium's movement
    QString codsup;
    QString codges;
    QString conto;
    QString sotto;
    QString daav;
    QString causale;
    QString rip;
    QDate dtmov;
    double importo = 0;  // euro

    bool ofCondominium() const { return !codcon.isEmpty(); }
};

// One line of the list to charge: a unit with the person charged, and the quota or amount typed for it.
struct ChargedLine {
    QString codint;
    QString codper;
    double typed = 0;
};

// One personal-expense row to write, in the order written.
struct ShareRow {
    QString codint;
    QString codper;
    double amount = 0;
};
using ShareRows = std::vector<ShareRow>;

// The splitting of a movement amount over the lines of the list, and the writing of the resulting
// ANSPERS rows. The computations are plain functions; `write` is the one place that stores them.
namespace Allocation {

inline const QString kEmptyList =
    QStringLiteral("Non ci sono dati selezionati impossibile effettuare la ripartizione!");
inline const QString kNotAllocated = QStringLiteral("Importo movimento non ripartito correttamente!");
inline const QString kNoQuota = QStringLiteral("Inserire almeno una quota!");
inline const QString kDone = QStringLiteral("Ripartizione effettuata.");
QString noValuesMessage(const QString &tableText);

// The movement with that AMO_CODMOV, if any.
std::optional<ExpenseMovement> readMovement(platform::Database &db, const QString &codmov);

// Adds or takes away single cents, walking the rows in order (wrapping at the end, passing over rows
// of 0), until they add up to `amount`; `total` is the sum of the rounded shares as computed. Ends when
// no row is left to take a cent, so shares that all rounded to 0 stay 0.
void correctCents(double amount, double total, std::vector<double> &shares);

// By millesimal table: each unit of the list counts once in the table's total over the list, and a
// unit listed with several persons has its part shared equally over its lines; a unit without a value
// gets 0. `values` holds the table's value of each unit (none: no value). Nothing when the units'
// values add up to 0. The cents are corrected.
struct UnitValue {
    QString codint;
    double value = 0;
};
// Every unit's value in the table.
std::vector<UnitValue> tableValues(platform::Database &db, const QString &codtbm);
std::optional<std::vector<double>> tableShares(double amount, const std::vector<QString> &unitOfLine,
                                               const std::vector<UnitValue> &values);
// In equal parts: every line the amount over the count, rounded to cents, then the cents corrected.
std::vector<double> equalShares(double amount, int lines);
// The share of one line in equal parts, as the question shows it: euro cents or whole lire.
double equalShare(double amount, int lines, bool euro);
// By quotas: each line with a quota its share of the amount, lines of no quota or a share that rounds
// to 0 left out (nullopt); the cents corrected over the lines kept. Nothing when the quotas add up to 0.
std::optional<std::vector<std::optional<double>>> quotaShares(double amount, const std::vector<double> &quotas);
// Typed amounts in euro (rounded to cents) or lire (turned into euro cents); lines of 0 left out.
std::vector<std::optional<double>> typedShares(const std::vector<double> &typed, bool euro);

// The checks of typed values before the question. Quotas against a declared count must use all of
// them; amounts in euro must add up, rounded to cents, to the movement; typed lire must leave no lira
// unallocated once the remainder is rounded to whole lire, as it shows.
bool quotasUseCount(const std::vector<double> &quotas, double count);
bool amountsAddUp(double amount, const std::vector<double> &typed, bool euro);

// Writes the rows of the movement in one transaction, after checking that the movement is still there
// with the same amount and has no rows yet (another workstation may have allocated it meanwhile).
std::optional<Refusal> write(platform::Database &db, const ExpenseMovement &movement, const ShareRows &rows);

// The rows to write for the lines: each line with a share, in the lines' order.
ShareRows rowsOf(const std::vector<ChargedLine> &lines, const std::vector<std::optional<double>> &shares);
ShareRows rowsOf(const std::vector<ChargedLine> &lines, const std::vector<double> &shares);

}  // namespace Allocation
