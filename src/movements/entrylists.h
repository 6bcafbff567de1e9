#pragma once

#include "forms/selectors.h"
#include "platform/database.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// What the movement entry offers for choice: suppliers, bank and cash accounts, years and the
// sub-accounts of a year's final-accounts chart.
namespace EntryLists {

struct Supplier {
    QString code;  // "00000" for the blank entry that means no supplier
    QString name;
    bool invoices = false;      // AFO_TIPFAT 'SI': written as the four movements of an invoice
    bool professional = false;  // AFO_PROF 'SI'
};

// Refills the work table TMPANFORN and returns its rows by name, the blank entry first.
std::vector<Supplier> suppliers(platform::Database &db);

// The bank and cash accounts of a condominium (codcon) or of a supercondominium (codsup): the cash
// accounts but "004", the accounts linked to the owner, the other accounts but "001" and "005".
Choices banks(platform::Database &db, const QString &codcon, const QString &codsup);
// Every account but the invoice clearing "001", by description: the accounts an owner's payment or a
// split movement may be moved to.
Choices everyBank(platform::Database &db);

// ATI_BCA of every account ('B' bank, 'C' cash, 'A' other) as the description, by code.
Choices bankKinds(platform::Database &db);

struct Year {
    QDate start, end;  // null when not set
    bool closed = false;
};
// Nothing when the year does not exist.
std::optional<Year> year(platform::Database &db, const QString &codges);

struct ChartRow {
    QString account, subAccount, descr, side, table, detail;
};
// The rows of a year's final-accounts chart by account and sub-account.
std::vector<ChartRow> chart(platform::Database &db, const QString &codges);
// The chosen sub-account's row and its account's own row in a year's chart; null when absent.
struct ChartChoice {
    const ChartRow *subAccount = nullptr;
    const ChartRow *account = nullptr;
    // The account's code, a blank and its description; empty without the account's row.
    QString accountLine() const;
};
ChartChoice find(const std::vector<ChartRow> &chart, const QString &account, const QString &subAccount);

// Whether the account of that code (kinds as bankKinds gives them) is a bank, which takes a value date.
bool isBank(const Choices &kinds, const QString &code);

// Whether the row is offered for a movement: a sub-account of an account of the user's own.
bool offered(const ChartRow &row);

}  // namespace EntryLists
