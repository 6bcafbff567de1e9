#pragma once

#include "platform/database.h"

#include <QString>

// The code of a new row: the highest code of the table plus one, zero-padded to `width`
// ("00001" for the first person, "001" for the first condominium). Codes freed by deletions are
// not reused unless they were the highest. `table` and `codeField` are the program's own names.
QString nextCode(platform::Database &db, const QString &table, const QString &codeField, int width);
