#pragma once

#include "platform/database.h"

#include <QString>

// The links between a cash or bank account and the condominiums (ANTIPCON) or supercondominiums
// (ANTIPSUP) that use it. Table and field names are the program's own.
struct AccountLinkKind {
    QString linkTable;     // ANTIPCON
    QString accountField;  // ATC_TIPMOV
    QString ownerField;    // ATC_CODCON
    QString ownerTable;    // ANCONDO
    QString ownerCode;     // ACO_CODCON
    QString ownerName;     // ACO_DESCRB
    QString supplyField;   // TEN_CODCON: the owner of a utility supply in TBENEL
    int codeWidth = 3;

    static const AccountLinkKind &condominiums();
    static const AccountLinkKind &supercondominiums();
};

namespace AccountLinks {

// The statement of the owners linked to an account, by short description; one parameter,
// the account. Columns: account, owner code, short description.
QString linkedSql(const AccountLinkKind &kind);
// The statement of every owner to choose from: short description, code.
QString ownersSql(const AccountLinkKind &kind);

bool exists(platform::Database &db, const AccountLinkKind &kind, const QString &account,
            const QString &code);
// Writes the link with the account and the owner only: the principal flag keeps its default.
void add(platform::Database &db, const AccountLinkKind &kind, const QString &account,
         const QString &code);
// A utility supply of the owner is paid through the account.
bool usedBySupply(platform::Database &db, const AccountLinkKind &kind, const QString &account,
                  const QString &code);
void remove(platform::Database &db, const AccountLinkKind &kind, const QString &account,
            const QString &code);

}  // namespace AccountLinks
