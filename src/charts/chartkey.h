#pragma once

#include "shell/refusal.h"

#include <QString>

// The owner and year of one chart. Year codes are unique over the whole database, so `codges` alone
// picks the chart's rows; the other two are written into new rows.
struct ChartKey {
    QString codsup;
    QString codcon;
    QString codges;
};

// The box of a chart's record window that a refusal of its save names (Refusal::field): the competence dates
// by their index, the account's or sub-account's code, the amount, the tenant's percentage, the quota.
enum class ChartBox { StartDate = 0, EndDate = 1, Code, Amount, Percent, Quota };

inline Refusal refusedBox(const QString &message, ChartBox box)
{
    return Refusal{message, platform::Icon::Critical, static_cast<int>(box)};
}

// What every row of either chart holds: its chart, account and sub-account (empty on the account's
// own row), description, side ("D" or "A") and millesimal table (empty for none).
struct ChartRow {
    ChartKey key;
    QString conto;
    QString sotto;
    QString descr;
    QString daav;
    QString codtbm;
};

// What a chart generation copies, as its window chooses it: the chart to prepare (owner, the owner's
// supercondominium, year) and the chart whose structure is copied (owner, budget or final, year).
struct ChartGeneration {
    bool supercondominium = false;
    QString targetOwner;  // A_codcon (or A_codsup)
    QString targetSup;    // S_codsup of the target condominium (unused for a supercondominium)
    QString targetYear;   // A_codges
    QString sourceOwner;  // P_codcon (or P_codsup)
    bool sourceIsFinal = false;
    QString sourceYear;   // P_codges
};
