#pragma once

#include "forms/yearchoice.h"
#include "platform/database.h"
#include "shell/refusal.h"

#include <QString>

#include <optional>

// The final-accounts statement of a year: its running totals rebuilt from the movements, then every
// printable account and sub-account, the detailed movements, the expenses, the carried balances, the
// payments and the resulting balance written line by line into TMPSTCONS for the templates
// stConsuntivoE and stConsuntivoL.
namespace FinalStatement {

inline const QString kNoStatement = QStringLiteral("Consuntivo inesistente!");
inline const QString kQuery = QStringLiteral("QSTCONS");

using Choice = YearPrintChoice;

// "RENDICONTO 2026 DAL 01/01/2026 AL 31/12/2026"; a missing date reads "__/__/____".
QString titleLine(platform::Database &db, const QString &yearCode, const QString &yearDescr);

// Refuses, touching nothing, when the stored totals have no printable row; otherwise rebuilds the year's
// totals, empties TMPSTCONS and writes the statement in one transaction, and sets the stored query the
// templates read. Refuses too, after the rebuild but before touching TMPSTCONS, when the rebuilt totals
// leave nothing to print. The amounts are written in the print's currency, euro to the cent or whole lire,
// and each total is the sum of the amounts written above it.
std::optional<Refusal> fill(platform::Database &db, const Choice &choice, bool euro = true);

// "stConsuntivoE" or "stConsuntivoL".
QString templateName(bool euro);

}  // namespace FinalStatement
