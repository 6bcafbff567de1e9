#pragma once

#include "platform/database.h"

#include <QString>

class QWidget;

// The movements of a year still to be charged to single units: their AMO_RIP is not "Z" and no ANSPERS
// row names them. A final-accounts or staircase run of that year would leave them out, so the runs show
// them first and let the user decide.
namespace Unallocated {

inline const QString kTitle = QStringLiteral("Stampa movimenti da ripartire");
inline const QString kQuestion =
    QStringLiteral("Trovati movimenti non ripartiti.\r\nVuoi eseguire comunque l'elaborazione?");

struct Scope {
    bool supercondominium = false;  // the year is a supercondominium's own
    QString yearCode;
    bool euro = true;               // which of the two templates previews the list
};

// "QSTRIPMOV02" (condominium) or "QSTRIPMOV03" (supercondominium): the stored query the templates read.
QString queryName(bool supercondominium);
// "stRipmov02E", "stRipmov02L", "stRipmov03E" or "stRipmov03L".
QString templateName(bool supercondominium, bool euro);

// The list's statement, by movement date, with the year as its first parameter. `moreConditions` (SQL
// of our own, with its own "?" parameters after the year) narrows it further, for the searches that
// reuse the same templates.
QString selectSql(bool supercondominium, const QString &moreConditions = {});

// When the year has such movements, sets the stored query of the scope and previews them; returns
// whether there were any. Without any, nothing is touched. Database and report failures are thrown.
bool preview(platform::Database &db, const Scope &scope, QWidget *parent = nullptr);

// Before a run: previews the movements, if any, and asks whether to go on. True: go on.
bool checkBeforeRun(platform::Database &db, const Scope &scope, QWidget *parent = nullptr);

}  // namespace Unallocated
