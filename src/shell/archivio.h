#pragma once

#include <QString>

// Opening of the one database (DbArchivio) from the data folder, its key, and the first start.

// The database file name inside the data folder.
QString archiveFileName();                 // "stabiarc.mdb"
QString archivePath();                     // PercorsoDati + "stabiarc.mdb"
QString defaultDataFolder();               // program folder + "/dati/"
// The database key: installation setting "ChiaveArchivio", the program's own key when absent. Never
// shown or logged.
QString archiveKey();

// Opens PercorsoDati + "stabiarc.mdb" as DbArchivio with its key, prepares the connection (work
// tables, linked second file) and marks this workstation as a user of the files. False, with the
// reason in `error`, when it cannot; DbArchivio is then closed.
bool openArchive(QString *error = nullptr);
// How long opening waits while another workstation holds a file alone (compacting it, or in the
// middle of a write); DbArchivio's statements then wait as long (Database::setBusyTimeout).
void setArchiveOpenWait(int ms);
// Closes DbArchivio and drops this workstation's marks on its files.
void closeArchive();

// Opens the database and warns when it cannot be written; on failure tells the user why (a missing
// file, a file that is not an archive with this key, a file in use) and leaves only the choice of
// another data folder in the main window.
bool ApriArchivio();

// First start on the default data folder: creates the folder and, when it holds no database, a new
// one with the current structure. False, with the reason in `error`, when that fails.
bool createArchiveIfMissing(QString *error = nullptr);

// Every workstation that has a database file open holds a shared lock on a small file beside it
// (folder + base name + ".ldb"); whoever wants the file for itself alone asks for the exclusive lock,
// which is refused while another workstation holds its shared one. Locks are per open file, so two
// holders inside one process also exclude each other.
class PresenceLock {
public:
    explicit PresenceLock(const QString &lockFile);
    ~PresenceLock();
    PresenceLock(const PresenceLock &) = delete;
    PresenceLock &operator=(const PresenceLock &) = delete;

    bool lockShared(int waitMs = 0);   // waits up to waitMs while someone holds the file alone
    bool tryLockExclusive();           // converts this holder's lock; false while others hold theirs
    void unlock();
    // Whether the lock file's name still leads to the file this holder has open: someone may have
    // removed it meanwhile, and another holder made a new one under that name.
    bool stillNamed() const;
    bool isOpen() const { return fd_ >= 0; }
    QString path() const { return path_; }

private:
    bool setLock(short type);
    QString path_;
    int fd_ = -1;
};

// The lock file of a database file: its folder, its name up to the first ".", and ".ldb".
QString lockFileFor(const QString &databaseFile);
// This workstation's lock on a database file it has open through DbArchivio, or nullptr.
PresenceLock *presenceLockFor(const QString &databaseFile);
