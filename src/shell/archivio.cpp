/*
 * Opens, creates and closes the database in the data folder, and keeps a shared lock on a lock
 * file beside each database file in use. openArchive and ApriArchivio both go through openFailure,
 * which closes what was open, marks the main file, opens it, prepares the connection and then
 * marks the attached files; they differ only in how they report a failure. The locks live in one
 * map shared by the whole program, from which presenceLockFor hands them out, and closeArchive
 * empties it after closing the database.
 */
#include "archivio.h"

#include "fMDIMain.h"
#include "globals.h"

#include "platform/database.h"
#include "platform/progress.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "schema/schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace {

// The key every installation uses unless its installation settings name another one.
const QString kBuiltInKey = QStringLiteral("tessaro");

// Keyed by absolute path, one lock per database file. Erasing an entry destroys its PresenceLock,
// which closes the descriptor and so releases the lock.
std::map<QString, std::unique_ptr<PresenceLock>> &presenceLocks()
{
    static std::map<QString, std::unique_ptr<PresenceLock>> locks;
    return locks;
}

int &openWaitMs()
{
    static int ms = platform::Database::kDefaultBusyTimeoutMs;
    return ms;
}

QString canonical(const QString &file) { return QFileInfo(file).absoluteFilePath(); }

// A file we cannot lock (a read-only folder) is opened all the same: the mark only guards the
// compaction, which refuses to run without it.
void markInUse(const QString &databaseFile)
{
    const QString key = canonical(databaseFile);
    // A second descriptor of our own would hold a separate shared lock and make our own exclusive
    // request fail, so a file already marked is left as it is.
    if (presenceLocks().count(key))
        return;
    auto lock = std::make_unique<PresenceLock>(lockFileFor(databaseFile));
    if (!lock->isOpen())
        return;
    if (!lock->lockShared(openWaitMs()))
        throw platform::DbError::fromEngine(platform::DbError::Kind::Busy,
                                            QStringLiteral("held alone by another workstation"), databaseFile);
    // Stored only once the shared lock is held; when the wait runs out, the throw above destroys
    // the lock and leaves no entry.
    presenceLocks()[key] = std::move(lock);
}

}  // namespace

QString archiveFileName() { return QStringLiteral("stabiarc.mdb"); }

QString archivePath() { return PercorsoDati + archiveFileName(); }

QString defaultDataFolder() { return programFolder() + QStringLiteral("/dati/"); }

QString archiveKey() { return platform::InstallationSettings::get(QStringLiteral("ChiaveArchivio"), kBuiltInKey); }

void setArchiveOpenWait(int ms) { openWaitMs() = ms; }

namespace {

// Opens DbArchivio; the failure, with DbArchivio closed, when it cannot.
std::optional<platform::DbError> openFailure()
{
    // Also drops the marks of the previous archive, which may lie in another folder.
    closeArchive();
    const QString path = archivePath();
    try {
        if (!QFileInfo(path).isFile())
            throw platform::DbError(platform::DbError::Kind::NotFound,
                                    QStringLiteral("File non trovato: %1").arg(path), path);
        // Marked before opening, so that nobody can take the file for itself alone between the two
        // steps.
        markInUse(path);
        DbArchivio.setBusyTimeout(openWaitMs());
        DbArchivio.open(path, archiveKey());
        // Opening derives the key, a long moment, and so does attaching the linked file: long work that
        // reopens the database (a compaction) repaints between the two.
        if (platform::Progress *progress = platform::Progress::current())
            progress->pulse();
        schema::prepareConnection(DbArchivio, archiveKey());
        const QStringList aliases = DbArchivio.attachedAliases();
        // The attached files are known only after prepareConnection, so their marks come last. A
        // Busy error here undoes the whole opening.
        for (const QString &alias : aliases)
            markInUse(DbArchivio.attachedPath(alias));
        return std::nullopt;
    } catch (const platform::DbError &e) {
        closeArchive();
        return e;
    }
}

// One read-only file, main or attached, is enough for the warning.
bool readOnlyArchive()
{
    if (DbArchivio.isReadOnly())
        return true;
    const QStringList aliases = DbArchivio.attachedAliases();
    return std::any_of(aliases.begin(), aliases.end(),
                       [](const QString &alias) { return DbArchivio.isReadOnly(alias); });
}

}  // namespace

bool openArchive(QString *error)
{
    const std::optional<platform::DbError> failure = openFailure();
    if (failure && error)
        *error = failure->message();
    return !failure;
}

void closeArchive()
{
    // The database closes before the marks go: the other way round, another workstation could get
    // the exclusive lock while the file is still open here.
    DbArchivio.close();
    presenceLocks().clear();
}

bool ApriArchivio()
{
    const std::optional<platform::DbError> failure = openFailure();
    if (!failure) {
        if (readOnlyArchive())
            platform::MsgBox(QStringLiteral("Archivio in sola lettura: le modifiche non potranno essere salvate"),
                             platform::Buttons::Ok, platform::Icon::Exclamation);
        return true;
    }
    // A file that is there but does not open says why; only a missing one is "not found".
    const QString text = failure->kind() == platform::DbError::Kind::NotFound
                             ? QStringLiteral("Impossibile trovare archivio dati ") + PercorsoDati +
                                   QStringLiteral("stabiarc.mdb , controllare il percorso!")
                             : failure->message();
    platform::MsgBox(text, platform::Buttons::Ok, platform::Icon::Critical);
    if (fMDIMain *main = fMDIMain::instance())
        main->disableForMissingArchive();
    return false;
}

bool createArchiveIfMissing(QString *error)
{
    if (!QDir().mkpath(PercorsoDati)) {
        if (error)
            *error = QStringLiteral("Impossibile creare la cartella %1").arg(PercorsoDati);
        return false;
    }
    const QString path = archivePath();
    // An existing file is neither opened nor checked here; that is left to openArchive.
    if (QFileInfo::exists(path))
        return true;
    try {
        platform::Database db;
        db.open(path, archiveKey(), platform::Database::OpenMode::CreateIfMissing);
        try {
            schema::createDatabase(db);
        } catch (...) {
            // A half-built file left behind would pass the existence test above at the next start,
            // so it is closed, removed and the error passed on.
            db.close();
            QFile::remove(path);
            throw;
        }
        return true;
    } catch (const platform::DbError &e) {
        if (error)
            *error = e.message();
        return false;
    }
}

// ---------------------------------------------------------------- PresenceLock

PresenceLock::PresenceLock(const QString &lockFile) : path_(lockFile)
{
    // On failure fd_ is -1, which isOpen reports and setLock refuses.
    fd_ = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

PresenceLock::~PresenceLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool PresenceLock::setLock(short type)
{
    if (fd_ < 0)
        return false;
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    // Start 0 with length 0 covers the whole file, however long, so an empty lock file serves.
    fl.l_len = 0;
    // An open file description lock belongs to this descriptor rather than to the process, so
    // closing another descriptor on the same file does not drop it. The call returns at once
    // instead of waiting.
    return ::fcntl(fd_, F_OFD_SETLK, &fl) == 0;
}

bool PresenceLock::lockShared(int waitMs)
{
    QElapsedTimer timer;
    timer.start();
    // Tries first and looks at the clock after, so a wait of 0 still makes one attempt. With 120
    // the attempts fall at about 0, 50, 100 and 150 ms, and the last one gives up.
    while (!setLock(F_RDLCK)) {
        if (fd_ < 0 || timer.elapsed() >= waitMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

bool PresenceLock::tryLockExclusive() { return setLock(F_WRLCK); }

void PresenceLock::unlock() { setLock(F_UNLCK); }

// Compares device and inode of the open descriptor with those the path leads to now; a removed or
// replaced file fails the test.
bool PresenceLock::stillNamed() const
{
    struct stat held {};
    struct stat named {};
    return fd_ >= 0 && ::fstat(fd_, &held) == 0 && ::stat(QFile::encodeName(path_).constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// The first dot counts: "stabiarc.mdb" gives "stabiarc.ldb", and "a.b.mdb" gives "a.ldb".
QString lockFileFor(const QString &databaseFile)
{
    const QFileInfo fi(databaseFile);
    const QString name = fi.fileName();
    const int dot = name.indexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? name : name.left(dot);
    return QDir(fi.absolutePath()).filePath(base + QStringLiteral(".ldb"));
}

// The map keeps ownership: the pointer is valid only until closeArchive, which every opening calls
// first.
PresenceLock *presenceLockFor(const QString &databaseFile)
{
    const auto it = presenceLocks().find(canonical(databaseFile));
    return it == presenceLocks().end() ? nullptr : it->second.get();
}
