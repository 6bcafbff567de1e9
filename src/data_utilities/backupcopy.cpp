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
#include <QSet>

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

// A copy cut short (the program killed, the machine off) leaves its work file, the engine's journal and its
// lock file beside them under the minute it started. Every copy clears those of BASE's dated copies that
// no running copy holds.
void removeStaleWorkFiles(const QString &backupFolder, const QString &base)
{
    const QRegularExpression stale(QStringLiteral("^(~\\d{4}-\\d{2}-\\d{2}-\\d{2}-\\d{2}-") +
                                       QRegularExpression::escape(base) +
                                       QStringLiteral("( \\(\\d+\\))?)(\\.mdb\\.tmp(-journal)?|\\.ldb)$"),
                                   QRegularExpression::CaseInsensitiveOption);
    const QDir folder(backupFolder);
    QSet<QString> copies;
    for (const QString &name : folder.entryList({QStringLiteral("~*")}, QDir::Files | QDir::Hidden | QDir::System))
        if (const QRegularExpressionMatch m = stale.match(name); m.hasMatch())
            copies.insert(m.captured(1));
    for (const QString &copy : copies) {
        const QString workFile = folder.filePath(copy + QStringLiteral(".mdb.tmp"));
        const WorkClaim claim(workFile);
        if (claim.held())
            platform::Database::removeFile(workFile);
    }
}

// At most so many copies of one file in one minute.
constexpr int kCopiesAMinute = 1000;

void writeChecked(const QString &databaseFile, const QString &destination, const QString &key, CopyTarget target)
{
    ::writeCheckedCopy(databaseFile, workFileOf(destination), destination, key, CopyWay::PageForPage, target,
                       [&destination](CheckedCopyStage stage) {
                           static const Step steps[] = {Step::Export, Step::Verify, Step::Rename};
                           reach(steps[static_cast<int>(stage)], destination);
                       });
}

}  // namespace

QString copyName(const QDateTime &stamp, const QString &fileName, int n)
{
    QString name = fileName;
    if (n > 1) {
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        name.insert(dot < 0 ? name.size() : dot, QStringLiteral(" (%1)").arg(n));
    }
    return stamp.toString(QStringLiteral("yyyy-MM-dd-HH-mm-")) + name;
}

void setProbe(Probe p) { probe() = std::move(p); }

void writeCheckedCopy(const QString &databaseFile, const QString &destination, const QString &key)
{
    writeChecked(databaseFile, destination, key, CopyTarget::Replace);
}

QString writeDatedCopy(const QString &databaseFile, const QString &backupFolder, const QString &key)
{
    const QString fileName = compactionFiles(databaseFile, {}).base + QStringLiteral(".mdb");
    const QDateTime stamp = platform::now();
    const QDir folder(backupFolder);
    for (int n = 1; n <= kCopiesAMinute; ++n) {
        const QString name = copyName(stamp, fileName, n);
        const QString destination = folder.filePath(name);
        if (QFileInfo::exists(destination))
            continue;
        const WorkClaim claim(workFileOf(destination));
        if (!claim.couldOpen())
            break;
        // Taken meanwhile, or being written by another copy.
        if (!claim.held() || QFileInfo::exists(destination))
            continue;
        writeChecked(databaseFile, destination, key, CopyTarget::NewName);
        return name;
    }
    throw platform::DbError(platform::DbError::Kind::General,
                            QStringLiteral("Impossibile scrivere %1").arg(folder.filePath(copyName(stamp, fileName))),
                            backupFolder);
}

FileOutcome copyFile(const QString &databaseFile, const QString &backupFolder, bool compactFirst)
{
    FileOutcome out;
    const CompactionFiles f = compactionFiles(databaseFile, PercorsoDati);
    const QString key = archiveKey();
    platform::Progress progress(QStringLiteral("Copia archivio in corso..."));
    const CopyOutcome outcome = runCopyWork(f.database, progress, [&] {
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
            progress.pulse();
            if (!done) {
                out.refused = true;
                return;
            }
        } else {
            // Another workstation's copy may be writing the safety copy; one cut short left its work file.
            const WorkClaim claim(workFileOf(f.safetyCopy));
            if (inUseElsewhere(f.database) || claim.heldElsewhere()) {
                out.refused = true;
                return;
            }
            // Nobody compacts the file while this workstation has it open: a packed copy there was cut short.
            platform::Database::removeFile(f.workFile);
            writeCheckedCopy(f.database, f.safetyCopy, key);
        }
        removeStaleWorkFiles(backupFolder, f.base);
        out.copyName = writeDatedCopy(f.database, backupFolder, key);
    });
    out.stopped = outcome.stopped;
    out.errorSource = outcome.errorSource;
    out.error = outcome.error;
    return out;
}

}  // namespace BackupCopy
