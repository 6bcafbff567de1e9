#pragma once

#include "platform/database.h"
#include "shell/refusal.h"

#include <QString>

#include <optional>

// Constant-price water: the stored readings of a year and meter become the meter table's values.
namespace ConstantWater {

struct Scope {
    QString codcon;  // the chosen condominium, or empty with a supercondominium
    QString codsup;  // the chosen supercondominium, or empty
    QString codges;
    QString codtbm;
};

// "Selezionare gestione!" (field 3), "Selezionare contatore!" (field 2), then, without stored readings,
// "Le letture della gestione non sono ancora inserite!" (field 3).
std::optional<Refusal> check(platform::Database &db, const Scope &scope);

// Each unit's value in the meter table becomes the larger of |final - initial| and its minimum,
// rounded to cents; in one transaction.
void confirm(platform::Database &db, const Scope &scope);

// Sets the named query QSTACQPC that stAcqpc.RPT prints: the stored readings of the units listed in
// TMPASSMIN, with the three headings.
void preparePrint(platform::Database &db, const Scope &scope, const QString &descr1, const QString &descr2,
                  const QString &descr3);

}  // namespace ConstantWater
