#pragma once

#include "matching.h"

#include "platform/database.h"
#include "shell/refusal.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// An owner's payment: whom it comes from, which cash or bank account took it, how it is spread over
// the owner's open requests (CONFERMATO of the work table TMPVERS, filled by Matching::fill), and its
// posting as movements, payment rows and running totals.
namespace Payment {

struct Owner {
    QString code;  // APE_CODPER
    QString name;  // surname, a blank, first name
};
// Every person linked to a unit, once, by name.
std::vector<Owner> owners(platform::Database &db);
QString addressOf(platform::Database &db, const QString &owner);

struct Account {
    QString code;   // ATI_TIPMOV
    QString descr;
    QString kind;   // ATI_BCA: "B" bank, "C" cash, "A" other
};
// The accounts offered for the owner's payment: the cash accounts, those of the condominiums and
// supercondominiums where his units have requests, then the other accounts; each code once.
std::vector<Account> accounts(platform::Database &db, const QString &owner);
std::optional<Account> account(platform::Database &db, const QString &code);

struct Unit {
    QString codsup, codcon, codint;
    QString caption;  // condominium, staircase and unit descriptions
};
// The units linked to the owner, by condominium and unit code.
std::vector<Unit> units(platform::Database &db, const QString &owner);

// A row of TMPVERS and where it is.
struct Row {
    qint64 id = 0;  // rowid
    Matching::Request request;
    bool covered = false;  // V: wholly confirmed
};
// The open rows of one unit (all units when empty), in the order of Matching::requests.
std::vector<Row> openRows(platform::Database &db, const QString &unit = {});

// Gives the row that amount of this payment and flags the rows wholly confirmed.
void confirm(platform::Database &db, qint64 id, double amount);
// Spreads the amount over every open row of every unit, oldest due date first; a credit of the owner
// is taken in full and adds to what is spread. The rows past the amount keep what they had.
void distribute(platform::Database &db, double amount);

struct Totals {
    std::optional<double> unit;  // the unit's condominium requests; none without a row
    double payment = 0;          // every row
};
Totals totals(platform::Database &db, const Unit &unit);

// What the save posts. Amounts of the work table are whole lire when `lire`.
struct Input {
    QString owner;        // APE_CODPER
    QString ownerName;    // as listed: the causal text of every line
    QString account;      // ATI_TIPMOV; empty when none is chosen
    QString paymentDate;  // as typed, dd/mm/yyyy or "__/__/____"
    QString valueDate;    // as typed; empty or "__/__/____" for none
    bool lire = false;
};

// The checks before the questions: a payment date, an account, something confirmed on some unit.
std::optional<Refusal> check(platform::Database &db, const Input &in);

struct Posted {
    QString number;      // of the bank or cash line, plain digits
    QStringList lines;   // of the payments-account lines, plain digits, in work-table order
};
// Takes the numbers, then in one transaction writes the bank or cash line, for each confirmed row
// its payments-account line, its payment row and its totals, and empties the work table. Each row's
// amount is rounded to cents (lire converted first) and the bank or cash line is their sum.
Posted post(platform::Database &db, const Input &in);

// The amount stored for a confirmed amount of the work table.
double storedAmount(double confirmed, bool lire);

}  // namespace Payment
