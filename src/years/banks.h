#pragma once

#include "platform/database.h"

#include <QString>

// The accounts on which movements are recorded, and their links to condominiums and supercondominiums.
namespace Banks {

// "100" for the first user account, then the highest code plus one; the reserved codes below "100"
// are never given. A code past "999" is refused with a DbError.
QString nextAccountCode(platform::Database &db);

// Deletes an account that no movement uses and no condominium or supercondominium is linked to;
// returns the message that forbids it, or an empty text when it is gone.
QString deleteAccount(platform::Database &db, const QString &code);

// Makes the account the one principal account of the condominium (condo true, 3-digit code) or
// supercondominium (2-digit code), all or nothing.
void setPrincipal(platform::Database &db, bool condo, const QString &owner, const QString &account);

// How many characters each payment-slip field takes in a bank's slip layout.
struct SlipLayout {
    int heading1, heading2, heading3, number, branch;
};
SlipLayout slipLayout(const QString &bankCode);

}  // namespace Banks
