#pragma once

#include "shell/refusal.h"

#include "platform/database.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Deletion {

enum class Mode { Complete, KeepBalances };

// Removes one management year (codcon empty for a supercondominium's year, codsup empty for a
// condominium's). Complete: every row of the year goes. KeepBalances: the '$' chart rows and the year
// stay, the movements become one summary per type and side plus the marker row '$'/'01', and the kept
// chart is rebuilt from them. One transaction: everything or nothing.
std::optional<Refusal> deleteYear(platform::Database &db, const QString &year, const QString &codsup,
                                  const QString &codcon, Mode mode);

// Removes a condominium and every row under its code: its years with all their rows (movements without
// a condominium code included), staircases, units with their cadastral rows, tables, texts and account
// links. Pointed movements left without lines go, the others get the sum of their lines. One transaction.
void deleteCondominium(platform::Database &db, const QString &codcon);

// Removes a supercondominium: each member as a condominium, then its own years and every row under its
// code. One transaction.
void deleteSupercondominium(platform::Database &db, const QString &codsup);

// For each movement number: a payment header (a movement without year) gets the sum of the lines that
// still point to it, or goes when none is left. Joins the caller's transaction.
void recomputeHeaders(platform::Database &db, const QStringList &pointers);

}  // namespace Deletion
