#pragma once

#include "platform/database.h"
#include "shell/refusal.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// Closes a year whose final-accounts allocation is done: its balances become requests under its
// adjustment causal, the balances of the year it carries are moved into its accounts, and the year is
// marked closed. A plan is read from the database first, then written in one transaction.
namespace BalanceGeneration {

// What the window holds.
struct Choice {
    bool supercondominium = false;  // a supercondominium chosen: its requests carry no condominium code
    QString codcon;                 // txtKeyC
    QString codsup;                 // txtKeyS
    QString year;                   // txtKeyG: the year closed
    QString previousYear;           // txtKeyGR: the year whose balances it carries, "" for none
    bool generated = false;         // txtRip: AGE_XREC as read when the year was chosen
};

struct Movement {
    QString year;
    QString conto;
    QString sotto;
    QString daav;
    double amount = 0;
    QString causale;
};

// A request cut down to what its owner paid on it for that unit.
struct Cut {
    qint64 rowid = 0;
    double paid = 0;
};

struct BalanceRequest {
    QString codsup;
    QString codcon;
    QString unit;
    QString owner;
    QString causal;
    double amount = 0;  // what the request is set to
    QDate due;
    bool exists = false;  // the year already holds this request: it is rewritten, not added
};

struct Plan {
    Choice choice;
    QString previousCausal;          // the previous year's adjustment causal, "" when it has none
    std::vector<Movement> movements; // four when a previous year is named, else none
    std::vector<Cut> previousCuts;   // kept with their amount before the cut
    std::vector<Cut> yearCuts;
    std::vector<BalanceRequest> balances;
};

// What the window reads of a year when it is chosen: AGE_RCODGES ("" when Null) and AGE_XREC.
struct YearMarks {
    QString previousYear;
    bool generated = false;
};
YearMarks marksOf(platform::Database &db, const QString &year);

// The checks in their order, the two "ZZ" account rows included; nothing when the run may go.
std::optional<Refusal> check(platform::Database &db, const Choice &choice);

// What a run would write.
Plan plan(platform::Database &db, const Choice &choice);

// Writes the plan: the movement numbers first, then everything else in one transaction.
void write(platform::Database &db, const Plan &plan);

// check, plan and write; the refusal when a check fails.
std::optional<Refusal> run(platform::Database &db, const Choice &choice);

}  // namespace BalanceGeneration
