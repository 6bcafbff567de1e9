#pragma once

#include "forms/selectors.h"
#include "platform/database.h"

// What the lists of the movement print windows show, each in its order.
namespace PrintLists {

Choices condominiums(platform::Database &db);
Choices supercondominiums(platform::Database &db);
// A condominium's years, or a supercondominium's own years, the latest first.
Choices years(platform::Database &db, bool condominium, const QString &owner);
// The rows of a year's final-accounts chart but those of the accounts "ZY" and "$":
// account, sub-account (empty for the account's own row) and description.
std::vector<QStringList> chart(platform::Database &db, const QString &codges);
// The description of an account's own row in a year's chart; empty when it has none.
QString accountDescription(platform::Database &db, const QString &codges, const QString &conto);
Choices bankAccounts(platform::Database &db);
Choices otherAccounts(platform::Database &db);  // the reserved '001' to '004' left out
// The condominiums and supercondominiums that have the account among theirs.
Choices condominiumsOfAccount(platform::Database &db, const QString &tipmov);
Choices supercondominiumsOfAccount(platform::Database &db, const QString &tipmov);
// Every supplier as "surname name".
Choices suppliers(platform::Database &db);

}  // namespace PrintLists
