#pragma once

#include "platform/database.h"
#include "shell/refusal.h"

#include <QString>

#include <optional>

// The summary of a year's final accounts by staircase (by member condominium for a supercondominium):
// every expense account split over the staircases, their totals, the carry-over of the linked year,
// the payments and the balances, written as finished texts into TMPSTRIASCA for the templates
// stRiascaE and stRiascaL. Amounts are summed unrounded; only each text is rounded.
namespace StaircaseSummary {

inline const QString kTitle = QStringLiteral("Stampa riassuntiva scale");

struct Choice {
    bool supercondominium = false;
    QString ownerCode;  // the condominium's or the supercondominium's
    QString yearCode;
    QString yearDescr;  // as the year list shows it
    bool euro = true;
};

// Fills TMPSTRIASCA anew in one transaction; refuses, leaving the table as it was, when there is no
// staircase (member condominium), no account to print or a millesimal table that cannot be used.
std::optional<Refusal> fill(platform::Database &db, const Choice &choice);

// "stRiascaE" or "stRiascaL".
QString templateName(bool euro);

// An amount as the rows show it: "###,###,###,##0.00" in euro, whole lire otherwise, right-aligned in 15.
QString amountText(double euro, bool inEuro);

}  // namespace StaircaseSummary
