#include "backupcopy.h"

#include "platform/clock.h"
#include "platform/database.h"
#include "platform/progress.h"
#include "shell/archivio.h"
#include "shell/compattazione.h"
#include "shell/globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>

namespace BackupCopy {

namespace {

Probe &probe()
{
    static Probe p;
    return p;
}

void reach(Step s, const QString &destination)
{
    if (probe())
        probe()(s, destination);
}

// Whether another workstation has the file open, asked without closing our own connection: our shared
// mark is turned exclusive for a moment and back.
bool inUseElsewhere(const QString &databaseFile)
{
    if (PresenceLock *own = presenceLockFor(databaseFile)) {
        const bool alone = own->tryLockExclusive();
        own->lockShared();
        return !alone;
    }
    PresenceLock probeLock(lockFileFor(databaseFile));
    const bool alone = probeLock.tryLockExclusive();
    probeLock.unlock();
    return !alone;
}

// The work file a checked copy is written to before it takes DESTINATION's name.
QString workFileOf(const QString &destination)
{
    const QFileInfo target(destination);
    return target.dir().filePath(QStringLiteral("~") + target.fileName() + QStringLiteral(".tmp"));
}

// A copy cut short (the program killed, the machine off) leaves its work file and the engine's journal
// beside it under the minute it started, a name no later copy takes again: every copy clears the ones of
// FILENAME's dated copies first.
void removeStaleWorkFiles(const QString &backupFolder, const QString &fileName)
{
    const QRegularExpression stale(QStringLiteral("^~\\d{4}-\\d{2}-\\d{2}-\\d{2}-\\d{2}-")
                                       + QRegularExpression::escape(fileName) + QStringLiteral("\\.tmp(-journal)?$"),
                                   QRegularExpression::CaseInsensitiveOption);
    const QDir folder(backupFolder);
    for (const QString &name : folder.entryList({QStringLiteral("~*")}, QDir::Files | QDir::Hidden | QDir::System))
        if (stale.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
}

}  // namespace

QString copyName(const QDateTime &stamp, const QString &fileName)
{
    return stamp.toString(QStringLiteral("yyyy-MM-dd-HH-mm-")) + fileName;
}

void setProbe(Probe p) { probe() = std::move(p); }

void writeCheckedCopy(const QString &databaseFile, const QString &destination, const QString &key)
{
    ::writeCheckedCopy(databaseFile, workFileOf(destination), destination, key, [&destination](CheckedCopyStage stage) {
        static const Step steps[] = {Step::Export, Step::Verify, Step::Rename};
        reach(steps[static_cast<int>(stage)], destination);
    });
}

FileOutcome copyFile(const QString &databaseFile, const QString &backupFolder, bool compactFirst)
{
    FileOutcome out;
    const CompactionFiles f = compactionFiles(databaseFile, PercorsoDati);
    const QString key = archiveKey();
    platform::Progress progress(QStringLiteral("Copia archivio in corso..."));
    try {
        if (compactFirst) {
            DbArchivio.close();
            bool done = false;
            try {
                done = compactClosedFile(f);
            } catch (...) {
                closeArchive();
                ApriArchivio();
                throw;
            }
            closeArchive();
            ApriArchivio();
            if (!done) {
                out.refused = true;
                return out;
            }
        } else {
            if (inUseElsewhere(f.database)) {
                out.refused = true;
                return out;
            }
            writeCheckedCopy(f.database, f.safetyCopy, key);
        }
        removeStaleWorkFiles(backupFolder, f.base + QStringLiteral(".mdb"));
        const QString name = copyName(platform::now(), f.base + QStringLiteral(".mdb"));
        writeCheckedCopy(f.database, QDir(backupFolder).filePath(name), key);
        out.copyName = name;
    } catch (const platform::DbError &e) {
        out.errorSource = e.source().isEmpty() ? f.database : e.source();
        out.error = e.message();
    } catch (const std::exception &) {
        out.errorSource = f.database;
        out.error = platform::dbErrorText(platform::DbError::Kind::General);
    }
    return out;
}

}  // namespace BackupCopy
