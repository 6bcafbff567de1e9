#pragma once

#include "forms/selectors.h"
#include "platform/database.h"

#include <QDate>
#include <QString>

#include <vector>

// What the late-interest windows list and look up; they only read.
namespace InterestLists {

// The "Banca/Cassa" entries: the cash accounts, then those linked to the condominium (or to the
// supercondominium), then the other accounts but the program's own 001, 002, 003 and 005; each group
// by description. An account in two groups is listed twice.
Choices bankAccounts(platform::Database &db, bool supercondominium, const QString &owner);

struct SubAccount {
    QString account;
    QString subAccount;
    QString text;  // account, sub-account and description
};
// The sub-accounts of the year's final chart that interest can be charged to: split by personal
// expenses (no millesimal table), not the reserved accounts, by account and sub-account.
std::vector<SubAccount> interestSubAccounts(platform::Database &db, const QString &year);

// The account, a blank and its description; "" when the account has no row.
QString accountCaption(platform::Database &db, const QString &year, const QString &account);

// The year's last day, null when it has none.
QDate yearEnd(platform::Database &db, const QString &year);

}  // namespace InterestLists
