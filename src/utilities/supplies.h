#pragma once

#include "forms/selectors.h"
#include "shell/refusal.h"

#include "platform/database.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// The utility supplies (TBENEL): the code a utility company bills a condominium or supercondominium
// under, tied to the year, supplier, bank or cash type and sub-account its bills are posted to.
namespace Supplies {

enum Order { ByCode = 0, ByCondominium = 1, BySupplier = 2 };

// The list's statement with the descriptions of the codes, in one of the three orders.
QString recordSource(Order order);
// The field of the list that the search box looks in, for the order.
QString searchField(Order order);

struct Supply {
    QString code, codsup, codcon, codges, codfor, tipmov, conto, sotto;
    QVariant impfat, impmov;  // the last bill posted as a single movement; Null before
};

std::optional<Supply> find(platform::Database &db, const QString &code);
// The code is taken, written in any case.
bool exists(platform::Database &db, const QString &code);
// Writes the seven fields after the code: a new row, or the row with that code.
void insert(platform::Database &db, const Supply &supply);
void update(platform::Database &db, const Supply &supply);
std::optional<Refusal> remove(platform::Database &db, const QString &code);
// Every supply code, in code order.
QStringList codes(platform::Database &db);

// Choices of the supply's lists.
Choices suppliers(platform::Database &db);  // by surname and name; codes of 5 digits
// The bank and cash types offered for a supply are the movement entry's (EntryLists::banks).

struct SubAccount {
    QString account, subAccount, descr;
    QString text() const;  // "account sub-account description"
};
// The sub-accounts of a year's chart that take costs: no account rows, no reserved "ZZ", "ZY", "$".
std::vector<SubAccount> subAccounts(platform::Database &db, const QString &year);
// "account description" of the account's own row; empty when the chart has none.
QString accountLine(platform::Database &db, const QString &year, const QString &account);
bool yearClosed(platform::Database &db, const QString &year);

}  // namespace Supplies
