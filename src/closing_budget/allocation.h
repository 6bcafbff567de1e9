#pragma once

#include "forms/selectors.h"
#include "shell/refusal.h"

#include "platform/database.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

// The budget allocation of one management year over the property units of a scope: what the
// allocation window chose, the checks of a run and the working set (units, columns, shares) that the
// later stages of the same run read.
namespace Allocation {

// The window's choices, codes padded as the tables hold them ("" for none).
struct Choice {
    QString codcon;            // chosen condominium
    QString codsup;            // chosen supercondominium
    QString codsca;            // chosen staircase
    QString codges;            // chosen management year
    bool supercondominium = false;  // the supercondominium list has a selected entry
    bool condominium = false;       // the condominium list has a selected entry
    bool staircase = false;         // the staircase list has a selected entry
    QString condominiumText;   // texts of the lists, for the scope's label
    QString staircaseText;
    QString roundingText;      // the "Arrotondamento" field as typed
    bool withoutValues = false;  // "senza millesimi"
    bool merged = false;         // "accorpato per proprietario"
    bool valuesOnly = false;     // "solo millesimi"
};

enum class Scope { Condominium, Staircase, CondominiumInSupercondominium, Supercondominium };
Scope scopeOf(const Choice &choice);

struct Unit {
    QString codint;
    QString codcon;
    QString codsca;
    QString descb;   // "" when none
    QString codper;  // the principal owner
    QString name;    // the owner's allocation name, cut or padded to the name width
    double total = 0.0;
};

// One allocated account, or the closing "TOTALE" column.
struct Column {
    QString descr;
    bool allocated = true;  // false for "TOTALE"
    double amount = 0.0;
    QString amountText;
    double divisor = 0.0;
    QString divisorText;
    int decimals = 0;
    QString measure;
    std::vector<double> values;  // per unit
    std::vector<QString> valueTexts;
    std::vector<double> shares;  // per unit; the unit totals in "TOTALE"
    std::vector<QString> shareTexts;
};

struct WorkingSet {
    std::vector<Unit> units;
    std::vector<Column> columns;  // the accounts in budget order, then "TOTALE"
    double rounding = 0.0;
    int nameWidth = 20;
    int totalWidth = 0;   // the total column's text width; without unitTexts its amount's alone
    bool unitTexts = true;  // as load was asked
    QString scopeLabel;  // 20 characters
    QVariantMap heading; // the condominium's or supercondominium's row
    double grandTotal() const { return columns.empty() ? 0.0 : columns.back().amount; }
};

// Reads something of every unit in a few statements: `read` runs for each group of the units' codes in
// their order, with as many "?" marks (comma separated) as codes.
void forUnitChunks(const std::vector<Unit> &units,
                   const std::function<void(const QString &marks, const platform::Params &codes)> &read);

// The condominiums of a supercondominium, by short description from the last.
Choices condominiumsOf(platform::Database &db, const QString &codsup);

// How many units and allocated accounts one run takes, by edition.
struct Capacity {
    int units;
    int accounts;
};
Capacity capacity(bool olmeto);

// The checks of "&Ripartisci" before any work, in their order; the rounding refusal names field 0.
std::optional<Refusal> check(platform::Database &db, const Choice &choice);

// A number with `decimals` decimals, comma, no grouping ("0.00" and the millesimal masks).
QString maskText(double value, int decimals);

// Fills the working set: units, owners, accounts and every share. Reads only. An information (the
// stored and computed totals of a table differ) is handed to `inform` and the load goes on.
// Without `unitTexts` the columns carry no per-unit texts (valueTexts, shareTexts, and the total's
// texts and width): the run's print files write their own numbers.
std::optional<Refusal> load(platform::Database &db, const Choice &choice, bool olmeto, WorkingSet &set,
                            const std::function<void(const QString &)> &inform, bool unitTexts = true);

}  // namespace Allocation
