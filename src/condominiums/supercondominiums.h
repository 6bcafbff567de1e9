#pragma once

#include "condominiums.h"
#include "forms/deletion.h"

#include "platform/database.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

// The data work of the supercondominiums' windows on ANSUPER, with records as in Condominiums.
namespace Supercondominiums {

inline constexpr int kCodeWidth = 2;
// Codes "01" to "99": a new supercondominium past the last is refused with this.
inline const QString kFull =
    QStringLiteral("Raggiunto il numero massimo di 99 supercondomini nell'archivio: impossibile inserirne altri!");

// The fields the record window edits, the code excluded (ASU_SUBALT is never edited).
const QStringList &fields();

// The next code; past "99" a DbError with kFull.
QString nextCode(platform::Database &db);
QVariantMap load(platform::Database &db, const QString &code);

// Writes the supercondominium and returns its code. The typed city is offered to the cities'
// list; a new one takes the next code and its principal link to the cash account, in one
// transaction.
QString save(platform::Database &db, QVariantMap &record, bool insert);

// What keeps a supercondominium from being deleted: a member condominium, and the years,
// millesimal tables, chart rows and movements kept under its code.
const std::vector<DependentProbe> &dependents();
// Deletes the supercondominium with its account links unless a dependent row names it; returns
// the refusal, or nothing when it is gone.
std::optional<Refusal> remove(platform::Database &db, const QString &code);

// The short description of a supercondominium, empty when the code names none.
QString description(platform::Database &db, const QString &codsup);
// Every supercondominium, by short description.
Choices all(platform::Database &db);

}  // namespace Supercondominiums
