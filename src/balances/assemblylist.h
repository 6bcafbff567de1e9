#pragma once

#include "forms/selectors.h"
#include "platform/database.h"

#include <QString>

// The list for an owners' assembly: for one millesimal table, every principal owner of the units valued
// in it, with the sum of those units' values, under the headings of the condominium or supercondominium.
namespace AssemblyList {

inline const QString kQuery = QStringLiteral("QSTDIST");
inline const QString kTemplate = QStringLiteral("stDistintaass");

struct Choice {
    bool supercondominium = false;  // headings from the supercondominium, else from the condominium
    QString codcon;
    QString codsup;
    QString codtbm;
    QString tableDescription;  // as the table list shows it
};

// The millesimal tables of a condominium (CONDO) or of a supercondominium, by description.
Choices tablesOf(platform::Database &db, bool condo, const QString &owner);

// Sets the stored query QSTDIST (D1 to D4, DENOM, TOTMILL) for the choice, replacing an earlier one.
void fill(platform::Database &db, const Choice &choice);

}  // namespace AssemblyList
