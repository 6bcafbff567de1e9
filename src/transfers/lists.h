#pragma once

#include "platform/database.h"
#include "shell/refusal.h"

#include <QString>

#include <optional>

// The two list prints of transfers and tenancies: each sets its stored query on the connection (bound
// values only) and the template reads it.
namespace TransferLists {

inline const QString kTransfersQuery = QStringLiteral("QSTCES");
inline const QString kTenancyQuery = QStringLiteral("QSTLC");
inline const QString kNothing = QStringLiteral("Nessun dato selezionato!");

// The owner rows of a year whose purchase or sale falls inside it, each with its holding clipped to the
// year and its days (both ends counted). SUPERCONDOMINIUM: OWNER is a supercondominium and YEAR one of
// its own years. Refuses, leaving the stored query as it was, when nothing is found.
std::optional<Refusal> transfers(platform::Database &db, bool supercondominium, const QString &owner,
                                 const QString &year);

enum class Roles { Both, Landlords, Tenants };
// The landlords ("L") and/or tenants ("C") of a condominium's or supercondominium's units.
std::optional<Refusal> tenancies(platform::Database &db, bool supercondominium, const QString &owner, Roles roles);

}  // namespace TransferLists
