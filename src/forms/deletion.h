#pragma once

#include "platform/database.h"
#include "shell/refusal.h"

#include <QString>

#include <vector>

// A table whose rows name the row about to be deleted, and what the user is told when one does.
struct DependentProbe {
    QString table;
    QString field;
    QString message;
};

// Deletes the rows of `table` whose `codeField` equals `code`, unless one of the probes, tried in
// order, finds a row naming that code: then nothing is deleted and that probe's message comes back
// as the refusal. No refusal means the row is gone. The probes and the deletion run in one write transaction,
// so no dependent row can slip in between. Table and field names are the program's own.
std::optional<Refusal> deleteUnlessReferenced(platform::Database &db, const QString &table,
                                              const QString &codeField, const QString &code,
                                              const std::vector<DependentProbe> &probes);
