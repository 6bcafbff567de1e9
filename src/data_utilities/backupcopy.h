#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// Copies of the database files into the backup folder. Each copy is written under a temporary name,
// opened with the key and checked before it takes its dated name, so a failed copy never stands where
// a good one was.
namespace BackupCopy {

// "yyyy-mm-dd-hh-mm-" + file name; the Nth copy of that name in the minute (from 2) has " (N)" before the
// file's extension, so a copy never takes the place of one already there.
QString copyName(const QDateTime &stamp, const QString &fileName, int n = 1);

enum class Step { Export, Verify, Rename };
// Runs before each step of each checked copy; tests throw from it to see a failure at that step.
using Probe = std::function<void(Step step, const QString &destination)>;
void setProbe(Probe probe);

// An encrypted, checked copy of an open-able database file, page for page, at `destination`, replacing
// what is there only at the last moment. Throws platform::DbError, and CopyStopped when the user stops it.
void writeCheckedCopy(const QString &databaseFile, const QString &destination, const QString &key);

// The dated copy of a database file in `backupFolder` (see writeCheckedCopy), under the first name of the
// minute that no file has and no other copy is writing; the name, without the folder.
QString writeDatedCopy(const QString &databaseFile, const QString &backupFolder, const QString &key);

struct FileOutcome {
    bool refused = false;  // another workstation has the file open, or is writing its safety copy: nothing touched
    bool stopped = false;  // by the user: no copy made, the file as it was (or compacted)
    QString copyName;      // the copy made, without its folder
    QString errorSource;   // a failure: the file concerned and the reason
    QString error;
};

// One file of archiveDatabaseFiles(). With `compactFirst` the file is compacted
// in place as the shell's compaction does, the connection closed and reopened; otherwise the
// connection stays open under the other windows and the safety copy is taken from the file as it
// is. Then the dated copy goes into `backupFolder`. A work file that a copy cut short left in either folder
// is cleared or taken over. The user may stop it at any stage but the compacted
// file's taking the place of the old one. The connection is open again on every way out.
FileOutcome copyFile(const QString &databaseFile, const QString &backupFolder, bool compactFirst);

}  // namespace BackupCopy
