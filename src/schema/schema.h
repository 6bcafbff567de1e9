#pragma once

#include <QString>
#include <QStringList>

namespace platform { class Database; }

namespace schema {

// Creates the current structure and the rows every new database holds, in one transaction.
void createDatabase(platform::Database &db);

// Creates this connection's work tables (TEMP) and attaches the linked second file if the main
// file names one; run after every open.
void prepareConnection(platform::Database &db, const QString &key);
// The work tables alone (prepareConnection calls it).
void createWorkTables(platform::Database &db);

struct UpgradeResult {
    QStringList stepsApplied;   // empty when the database was already current
    QStringList filesWritten;   // address lists that could not be split into street and number
};

// Brings an older database (and its linked second file) to the current structure; a second run
// changes nothing. The caller closes other record sets first and reopens around it.
UpgradeResult upgradeDatabase(platform::Database &db, const QString &dataFolder, bool olmeto);

}  // namespace schema
