#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace platform { class Database; }

namespace schema {

// Creates the current structure and the rows every new database holds, in one transaction.
void createDatabase(platform::Database &db);

// Creates the current structure with its permanent tables in a second keyed file (created here)
// and records that file's path in the main file; the second file is attached at once.
void createLinkedDatabase(platform::Database &db, const QString &secondPath, const QString &key);

// The older structure that the upgrade starts from: every table and column that no upgrade step
// added, with the widths and types from before the steps that changed them, the work tables kept
// in the main file as older databases did, and the rows such a database held. With a second path,
// its permanent tables go into that file, as in createLinkedDatabase. For tests and reference.
void createOlderDatabase(platform::Database &db, const QString &secondPath = {}, const QString &key = {});

// Creates this connection's work tables (TEMP) and attaches the linked second file if the main
// file names one; run after every open.
void prepareConnection(platform::Database &db, const QString &key);
// The work tables alone (prepareConnection calls it).
void createWorkTables(platform::Database &db);

// The path of the linked second file, or empty when the permanent tables are in the main file.
QString linkedDatabasePath(platform::Database &db);

// Work tables made by a query at run time: dropped and created again as this connection's TEMP
// table from the rows of selectSql.
void makeWorkTable(platform::Database &db, const QString &name, const QString &selectSql,
                   const QVariantList &params = {});

// Names reserved for the stored queries that prints create for the session.
QStringList storedQueryNames();

struct UpgradeResult {
    QStringList stepsApplied;   // empty when the database was already current
    QStringList filesWritten;   // address lists that could not be split into street and number
};

// Brings an older database (and its linked second file) to the current structure; a second run
// changes nothing. A file without any table is given everything a new database holds. The caller closes other record sets first and reopens around it. The linked
// file must be attached (prepareConnection) or the key given so that it can be.
UpgradeResult upgradeDatabase(platform::Database &db, const QString &dataFolder, bool olmeto,
                              const QString &key = {});

// Splits "VIA ROMA 12" into street and house number; false when the address does not split so.
bool splitAddress(const QString &address, QString &street, QString &number);

// File names of the address lists the upgrade writes into the data folder.
QString unsplitOwnersFileName();
QString unsplitSuppliersFileName();

}  // namespace schema
