#pragma once

#include "platform/database.h"

#include <QDate>
#include <QString>

#include <optional>

// The adjustment causal of a management year: the instalment causal marked "C" under which the year's
// final balances are requested. Read by the final-accounts closing and by the balance generation.
namespace AdjustmentCausal {

// Whose causals: a condominium's (codcon set) or a supercondominium's own (codcon "").
struct Owner {
    QString codsup;
    QString codcon;
    QString codges;
    bool supercondominium = false;
};

struct Causal {
    QString code;
    QDate due;  // null when the causal has no due date
};

// The "C" causal of the year with the lowest code; none when the year has no such causal.
std::optional<Causal> ofYear(platform::Database &db, const Owner &owner);

// The code of the "C" causal of YEAR of the condominium or (SUPERCONDOMINIUM) supercondominium OWNERCODE,
// "" when none.
QString codeOfYear(platform::Database &db, bool supercondominium, const QString &ownerCode, const QString &year);

// Whether the year has any instalment causal at all.
bool yearHasCausals(platform::Database &db, const Owner &owner);

// The code after the highest causal code of the whole table, 6 digits ("000001" for the first).
QString nextCode(platform::Database &db);

// Creates the year's adjustment causal and its chart row "ZZ"/"998" together, the code taken inside the
// same transaction. Returns the new code.
QString create(platform::Database &db, const Owner &owner, const QString &descr, const QDate &due);

}  // namespace AdjustmentCausal
