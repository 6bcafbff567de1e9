#pragma once

#include "platform/database.h"
#include "shell/refusal.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// What the seller/buyer split and the landlord/tenant split share: the choice of one unit of a year, the
// units of the set it belongs to, the year's causals, the checks of a millesimal table and the signed
// personal expenses.
namespace SplitCommon {

struct Choice {
    QString codcon;
    QString codsup;
    QString codges;
    QString linkedYear;  // AGE_RCODGES of the chosen year, "" when none
    QString codsca;
    QString codint;
    QDate yearStart;
    QDate yearEnd;
    bool supercondominiumChosen = false;
    bool condominiumChosen = false;
    bool staircaseChosen = false;
    bool datesRequired = true;  // the seller/buyer split measures the holdings against the year
};

// A warning the user acknowledges while the work goes on (the information icon).
using Warn = std::function<void(const QString &)>;

struct Unit {
    QString codint;
    QString codcon;
    QString codsca;
    QString descb;
};

// The year, the staircase and the unit, in this order; a unit outside the chosen staircase is no choice.
std::optional<Refusal> checkChoice(platform::Database &db, const Choice &c);

std::vector<Unit> units(platform::Database &db, const Choice &c);

// "Nessuna causale trovata!" when the year has no instalment causal; else the linked year's adjustment
// causal ("" when none) in ADJUSTMENT.
std::optional<Refusal> causals(platform::Database &db, const Choice &c, QString &adjustment);

// Every unit of the set must have a principal owner registered as a person.
std::optional<Refusal> principalOwners(platform::Database &db, const std::vector<Unit> &units);

// The chart rows the splits walk: the year's accounts but the reserved ones and those flagged "N".
struct ChartRow {
    QString conto;
    QString sotto;
    QString descr;
    QString daav;
    QString codtbm;
    double saldo = 0;
    QVariant pcondut;
};
// Grouped by account, its own row (empty sub-account) first when there is one.
std::vector<std::vector<ChartRow>> accounts(platform::Database &db, const QString &codges);

// What both splits gather once the unit is chosen: the set's units (CHOSEN points into them, null when the
// chosen unit is not among them), the adjustment causal and the chart; TMPSPERS is emptied on the way.
// Not copyable, so that CHOSEN stays valid.
struct Ground {
    Ground() = default;
    Ground(const Ground &) = delete;
    Ground &operator=(const Ground &) = delete;
    std::vector<Unit> units;
    const Unit *chosen = nullptr;
    QString adjustment;
    std::vector<std::vector<ChartRow>> chart;
};
// Refused with no closing accounts for the year, no causals or no account to split.
std::optional<Refusal> ground(platform::Database &db, const Choice &c, Ground &out);

struct Table {
    QString descr;
    double total = 0;
    int decimals = 0;
    QString mis;
};
// The table of an account: refused when missing or with a stored total of 0.
std::optional<Refusal> table(platform::Database &db, const QString &code, Table &out);

// Sum of the table's values over the condition (AMI_ columns = values); Null when there is none.
std::optional<double> tableSum(platform::Database &db, const QString &code, const QString &codsup,
                               const QString &codcon, const QString &codsca);

// The table total compared with the sum over the condominium (5 decimals) or supercondominium (6): a
// difference is told and the sum taken; no values at all keep the stored total.
double checkedTotal(platform::Database &db, const Table &t, const QString &code, bool supercondominium,
                    const QString &codsup, const QString &codcon, const Warn &warn);

// A unit's value in a table; 0 when it has none.
double unitValue(platform::Database &db, const QString &table, const Unit &unit, bool supercondominium,
                 const QString &codsup);

// The signed personal expenses of a unit on an account, rounded row by row: a row on the account's own
// side adds, one on the other side takes away. PERSON, when not null, keeps the rows charged to him.
struct Expenses {
    double amount = 0;
    bool any = false;
};
Expenses personalExpenses(platform::Database &db, const QString &codges, const QString &conto,
                          const QString &codint, const QString &daav, const QString &person = QString());

// An account without a table, over the units of the ground: each unit's personal expenses on it, in
// the units' order, and whether any unit has one.
struct AccountExpenses {
    std::vector<double> amounts;
    bool any = false;
};
AccountExpenses accountExpenses(platform::Database &db, const QString &codges, const ChartRow &account,
                                const std::vector<Unit> &units);

// The parties of the chosen unit and year: the ownership rows that meet CONDITION (its values in
// PARAMS), each with the columns that head its rows in the print tables (ACO_DESCRB, ACO_DESCR1 to 3,
// ACO_CAP, ACO_CITTA, AGE_DESCR, ASC_DESCR, AIN_DESCR), then COLUMNS; by person code.
std::vector<QVariantList> parties(platform::Database &db, const Choice &c, const QString &columns,
                                  const QString &condition, const platform::Params &params);

QString textOf(const QVariant &v);

inline const QString kCompetenceWarning = QStringLiteral(
    "Attenzione! In questa Gestione, per uno o più Conti con Riferimento Tabellare,\r\n"
    "non sono definiti l'Inizio competenza e la Fine competenza.\r\n"
    "E' necessario definirli al punto Archivi > Piano dei conti consuntivo > Creazione manuale > Conti");

}  // namespace SplitCommon
