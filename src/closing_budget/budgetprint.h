#pragma once

#include "forms/yearchoice.h"
#include "platform/database.h"
#include "shell/refusal.h"

#include <QString>

#include <optional>

// The budget print: the year's budget chart written line by line into TMPSTPREV, which the templates
// stPreventivoE and stPreventivoL show.
namespace BudgetPrint {

inline const QString kNoBudget = QStringLiteral("Preventivo inesistente!");
inline const QString kQuery = QStringLiteral("QSTPREV");

using Choice = YearPrintChoice;

// "PREVENTIVO 2026 DAL 01/01/2026 AL 31/12/2026"; a missing date reads "__/__/____".
QString titleLine(platform::Database &db, const QString &yearCode, const QString &yearDescr);

// Empties TMPSTPREV and writes every line of the print, in one transaction; refuses, leaving the table as it
// was, when the year has no budget row to print. Also sets the stored query the templates read. In lire
// (EURO false) the lines hold whole lire and every total is the sum of the lire lines it closes.
std::optional<Refusal> fill(platform::Database &db, const Choice &choice, bool euro = true);

// "stPreventivoE" or "stPreventivoL".
QString templateName(bool euro);

}  // namespace BudgetPrint
