#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// Copies of the database files into the backup folder. Each copy is written under a temporary name,
// opened with the key and checked before it takes its dated name, so a failed copy never stands where
// a good one was.
namespace BackupCopy {

// "yyyy-mm-dd-hh-mm-" + file name: a second copy in the same minute replaces the first.
QString copyName(const QDateTime &stamp, const QString &fileName);

enum class Step { Export, Verify, Rename };
// Runs before each step of each checked copy; tests throw from it to see a failure at that step.
using Probe = std::function<void(Step step, const QString &destination)>;
void setProbe(Probe probe);

// An encrypted, compact and checked copy of an open-able database file at `destination`, replacing
// what is there only at the last moment. Throws platform::DbError.
void writeCheckedCopy(const QString &databaseFile, const QString &destination, const QString &key);

struct FileOutcome {
    bool refused = false;  // another workstation has the file open: nothing touched
    QString copyName;      // the copy made, without its folder
    QString errorSource;   // a failure: the file concerned and the reason
    QString error;
};

// One file of archiveDatabaseFiles(). With `compactFirst` the file is compacted
// in place as the shell's compaction does, the connection closed and reopened; otherwise the
// connection stays open under the other windows and the safety copy is exported from the file as it
// is. Then the dated copy goes into `backupFolder`. The connection is open again on every way out.
FileOutcome copyFile(const QString &databaseFile, const QString &backupFolder, bool compactFirst);

}  // namespace BackupCopy
