#pragma once

#include "platform/database.h"
#include "shell/refusal.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The accounts on which movements are recorded, and their links to condominiums and supercondominiums.
namespace Banks {

// "100" for the first user account, then the highest code plus one; the reserved codes below "100"
// are never given. A code past "999" is refused with a DbError.
QString nextAccountCode(platform::Database &db);

// Deletes an account that no movement uses and no condominium or supercondominium is linked to;
// returns the refusal, or nothing when it is gone.
std::optional<Refusal> deleteAccount(platform::Database &db, const QString &code);

// The typed texts of an account (ANTIPMOV), in the order of accountTextColumns().
const QStringList &accountTextColumns();

// An account as its window saves it.
struct AccountData {
    QStringList texts;  // one per accountTextColumns()
    QString kind;       // ATI_BCA
    QString bankCode;   // "   " when none
    QDate verified;     // null when not typed
};

// Writes the account: a new one takes the next code when code is empty. Returns the code, all or nothing.
QString saveAccount(platform::Database &db, const QString &code, const AccountData &account);

// Makes the account the one principal account of the condominium (condo true, 3-digit code) or
// supercondominium (2-digit code), all or nothing.
void setPrincipal(platform::Database &db, bool condo, const QString &owner, const QString &account);

// How many characters each payment-slip field takes in a bank's slip layout.
struct SlipLayout {
    int heading1, heading2, heading3, number, branch;
};
SlipLayout slipLayout(const QString &bankCode);

}  // namespace Banks
