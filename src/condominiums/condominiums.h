#pragma once

#include "forms/deletion.h"
#include "forms/selectors.h"

#include "platform/database.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

// The data work of the condominiums' windows on ANCONDO. A record maps upper-case field names to
// texts; an empty text stands for Null (ACO_CODSUP for "no supercondominium" is kept as '').
namespace Condominiums {

inline constexpr int kCodeWidth = 3;
inline constexpr int kStaircaseCodeWidth = 3;
// A data folder holds codes "001" to "999": a new condominium past the last is refused with this.
inline const QString kFull =
    QStringLiteral("Raggiunto il numero massimo di 999 condomini nell'archivio: impossibile inserirne altri!");
// Every new condominium is linked to this cash account as its principal account.
inline constexpr const char *kCashAccount = "004";

// The fields the record window edits, the code excluded.
const QStringList &fields();

// The next code; past "999" a DbError with kFull.
QString nextCode(platform::Database &db);
// The next staircase code: one sequence over the staircases of every condominium.
QString nextStaircaseCode(platform::Database &db);

QVariantMap load(platform::Database &db, const QString &code);

// Writes the condominium and returns its code. The typed city is offered to the cities' list
// first. A new one takes the next code and comes with its principal link to the cash account
// and its first staircase "*": all of it in one transaction.
QString save(platform::Database &db, QVariantMap &record, bool insert);

// The tables whose rows keep a condominium from being deleted, in the order they are probed.
const std::vector<DependentProbe> &dependents();
// Deletes the condominium row unless a dependent row names it; returns the refusal, or
// nothing when the row is gone.
std::optional<Refusal> remove(platform::Database &db, const QString &code);

// The short description of a condominium, empty when the code names none.
QString description(platform::Database &db, const QString &codcon);
// Every condominium, by short description.
Choices all(platform::Database &db);
// The supercondominium the condominium belongs to; empty for none.
QString supercondominiumOf(platform::Database &db, const QString &codcon);
// The staircases of a condominium, by description (the Olmeto edition) or by code.
Choices staircases(platform::Database &db, const QString &codcon, bool byDescription);

}  // namespace Condominiums

inline const QString kRelatedData = QStringLiteral("Sono presenti dati correlati, impossibile cancellazione!");
