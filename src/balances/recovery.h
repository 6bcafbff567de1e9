#pragma once

#include "platform/database.h"
#include "shell/refusal.h"

#include <QString>

#include <optional>
#include <vector>

// Charges a year's unpaid balances to the units as personal expenses of another year: every request
// of the source year's adjustment causal is cut to what was paid on it, and the difference becomes one
// expense row on the chosen sub-account of the target year, with a debit movement of the total there
// and a credit one on "ZZ"/"999" of the source year. Computed first, then written in one transaction.
namespace BalanceRecovery {

// What the window holds.
struct Choice {
    bool supercondominium = false;  // a supercondominium chosen in its list
    QString codcon;                 // txtKeyC
    QString codsup;                 // txtKeyS
    QString sourceYear;             // txtKeyGP ("Dalla gestione")
    QString targetYear;             // txtKeyGA ("Alla gestione")
    QString targetCarries;          // txtKeyGAR: the target year's AGE_RCODGES
    QString conto;                  // txtKeyCO
    QString sotto;                  // txtKeySO
};

// One request whose unpaid part is carried.
struct Transfer {
    qint64 rowid = 0;
    QString codsup;
    QString codcon;
    QString unit;
    double paid = 0;
    double difference = 0;  // request less paid, cents; negative when overpaid
};

struct Plan {
    Choice choice;
    QString causal;
    std::vector<Transfer> transfers;
    double total = 0;  // cents
    QString codsup;    // of the last request read: the movements and new chart rows carry them
    QString codcon;
    QString note;      // the first movement's note

    bool hasMovements() const { return !transfers.empty(); }
};

// A sub-account of the target year that can bear a charge to single units.
struct Account {
    QString conto;
    QString sotto;
    QString descr;
};
// The year's sub-accounts outside the reserved "ZZ", "ZY" and "$" whose account is allocated by no
// millesimal table, by account and sub-account.
std::vector<Account> accountsOf(platform::Database &db, const QString &year);
// The description of the account's own row in the year; empty when there is none.
QString accountDescription(platform::Database &db, const QString &year, const QString &conto);

// The checks in their order; nothing when the recovery may run.
std::optional<Refusal> check(platform::Database &db, const Choice &choice);

// What a recovery would write; nothing is written.
Plan compute(platform::Database &db, const Choice &choice);

// The description the movements are proposed with.
QString proposedDescription(const QString &sourceYearDescription);

// Writes the plan in one transaction; DESCRIPTION is the movements' causale (used only when the plan
// has movements). The two movement numbers are taken together just before.
void write(platform::Database &db, const Plan &plan, const QString &description);

}  // namespace BalanceRecovery
