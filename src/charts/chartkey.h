#pragma once

#include <QString>

// The owner and year of one chart. Year codes are unique over the whole database, so `codges` alone
// picks the chart's rows; the other two are written into new rows.
struct ChartKey {
    QString codsup;
    QString codcon;
    QString codges;
};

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
