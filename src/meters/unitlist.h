#pragma once

#include "platform/database.h"

#include <QString>

// The unit work table TMPASSMIN: the units of a condominium or supercondominium, one row per
// principal owner link, with the link's selection mark as the initial flag.
namespace MeterUnits {

// Empties the table and fills it for the condominium (super false) or the supercondominium.
void fill(platform::Database &db, bool super, const QString &owner);

}  // namespace MeterUnits
