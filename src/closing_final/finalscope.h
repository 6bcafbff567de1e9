#pragma once

#include "platform/database.h"

#include <QHash>
#include <QString>
#include <QVariant>

class AllocationLists;

// What a final-accounts allocation run covers, as the allocation window chose it, and its units.
namespace FinalScope {

// The window's choices, codes padded as the tables hold them ("" for none).
struct Choice {
    QString codcon;        // chosen condominium
    QString codsup;        // chosen supercondominium
    QString codsca;        // chosen staircase
    QString codges;        // chosen management year
    QString codgesLinked;  // the year whose balances it carries ("" for none)
    bool supercondominium = false;  // the lists that have a selected entry
    bool condominium = false;
    bool staircase = false;
    QString condominiumText;  // texts of the lists, for the scope's label
    QString staircaseText;
    bool withoutValues = false;  // "senza millesimi"
    bool merged = false;         // "accorpato per proprietario"
    bool valuesOnly = false;     // "solo millesimi"
};

// What an allocation window's lists choose, the options of its boxes left at their defaults.
Choice chosen(const AllocationLists &lists);

enum class Scope { Condominium, Staircase, Supercondominium, CondominiumInSupercondominium };
Scope scopeOf(const Choice &choice);

struct Unit {
    QString codint;
    QString codcon;
    QString codsca;
    QString ordinal;  // AIN_CODINTORD
    QString descb;    // "" when none, as stored
    QString codper;   // the principal owner
    QString name;     // the owner's allocation name, exactly the run's name width
};

// A number with `decimals` decimals, decimal comma, no grouping, leading minus ("0.00", "0", "0.000").
QString pattern(double value, int decimals);
// The shortest writing of a number: no trailing zeros ("12,5", "3", "-1234,56").
QString plainNumber(double value);

// The sum of a table's values inside the scope; null when no value row matches.
QVariant tableSum(platform::Database &db, const Choice &c, const QString &tableCode);
// A unit's key in unitValues: condominium, staircase and code, upper-cased.
QString unitKey(const QString &codcon, const QString &codsca, const QString &codint);
// Each unit's value in a table: the first value row under its condominium, staircase and code.
QHash<QString, double> unitValues(platform::Database &db, const Choice &c, const QString &tableCode);

}  // namespace FinalScope
