#pragma once

#include "archivio.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {
class Progress;
}

// Compaction of the database file in the data folder, and of the linked second file when there is one.
// For each file: the connection is closed; the file is refused when another workstation has it open (or is
// writing its safety copy); any leftover work file ("n" + name) is deleted; a safety copy (name + "bak.mdb")
// is taken in the data folder, written under a work name and put in the place of the one before only once
// it is whole; a copy of the file in the work file is rebuilt compact, still encrypted, and checked; it then
// replaces the file in one rename; the connection is reopened. A failure, a stop or the program killed at
// any step leaves the file as it was and a whole safety copy, the one before or the new one.

enum class CompactionStep {
    DeleteWorkFile,
    SafetyCopy,
    Compact,
    Verify,
    Replace,
};

// Runs before each step of each file; tests throw from it to see a failure at that step.
using CompactionProbe = std::function<void(CompactionStep step, const QString &databaseFile)>;
void setCompactionProbe(CompactionProbe probe);

// Utility > "&Compattazione archivio": compacts the files, tells the user the outcome and reopens the
// database through ApriArchivio. True when every file was compacted. The user may stop it until a file's
// compacted copy replaces it.
bool CompattaArchivio();

// The files the compaction derives from a database file.
struct CompactionFiles {
    QString database;    // the file itself
    QString workFile;    // folder + "n" + base + ".mdb"
    QString safetyCopy;  // data folder + base + "bak.mdb"
    QString base;        // name up to its first "."
};
CompactionFiles compactionFiles(const QString &databaseFile, const QString &dataFolder);

// The database file and, when the connection links one, the second file, as absolute paths.
QStringList archiveDatabaseFiles();
// How the messages name a file of archiveDatabaseFiles(): the main one as the users know it.
QString shownDatabaseName(int index, const CompactionFiles &f);

// The user stopped a copy or a compaction with "Annulla", where stopping leaves every file as it was.
struct CopyStopped {};

enum class CheckedCopyStage { Export, Verify, Rename };
// Packed: written anew, free pages left out (a compaction). PageForPage: the file as it is.
enum class CopyWay { Packed, PageForPage };
// Replace: the copy takes the place of what is at its destination (the file itself, the last safety copy).
// NewName: a file already there is never replaced; the copy then fails.
enum class CopyTarget { Replace, NewName };
// Writes an encrypted copy of DATABASEFILE into WORKFILE, checks that it opens with the key and reads back
// whole, and only then renames it to DESTINATION in one step. The caller holds WORKFILE (its WorkClaim, or
// the database alone): a work file already there, left by a copy cut short, is cleared first. Writing and
// checking each show how far they have got and may be stopped (CopyStopped) until the rename. The work file
// goes on any failure and on a stop. BEFORE runs before each stage (tests throw from it). Throws
// platform::DbError.
void writeCheckedCopy(const QString &databaseFile, const QString &workFile, const QString &destination,
                      const QString &key, CopyWay way, CopyTarget target,
                      const std::function<void(CheckedCopyStage)> &before = {});
// The work file a copy is written to before it takes DESTINATION's name: "~" + its name + ".tmp" beside it.
QString workFileOf(const QString &destination);

// A copy's hold on its work file while it writes: the work file's lock file (lockFileFor) held alone, as a
// workstation's mark holds a database it has open. Another copy then takes another name or leaves the file
// alone, and a work file that nobody holds is one left by a copy cut short, free to be cleared. The lock
// file goes with the hold.
class WorkClaim {
public:
    explicit WorkClaim(const QString &workFile);
    ~WorkClaim();
    WorkClaim(const WorkClaim &) = delete;
    WorkClaim &operator=(const WorkClaim &) = delete;

    bool couldOpen() const { return lock_.isOpen(); }
    bool held() const { return held_; }
    // Another copy, of this workstation or another, is writing the work file.
    bool heldElsewhere() const { return couldOpen() && !held_; }

private:
    PresenceLock lock_;
    bool held_ = false;
};

// How a copy or a compaction ended.
struct CopyOutcome {
    bool stopped = false;  // by the user
    QString errorSource;   // a failure: the file concerned and the reason
    QString error;
};
// Runs WORK on FILE under PROGRESS. A failure once the user has asked to stop is the stop: a statement
// stopped half-way fails.
CopyOutcome runCopyWork(const QString &file, const platform::Progress &progress, const std::function<void()> &work);

// Compacts one file whose connection is closed, as CompattaArchivio does for each: false, with nothing
// touched, when another workstation has the file open or another copy is writing its safety copy; throws platform::DbError on a failure and
// CopyStopped when the user stops it before the compacted file replaces it, the file left as it was.
bool compactClosedFile(const CompactionFiles &f);
// "Database <name> aperto da altro utente impossibile attivare la copia / compattazione!"
void refuseFileInUse(const QString &shownName);
