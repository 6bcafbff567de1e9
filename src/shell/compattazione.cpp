#include "compattazione.h"

#include "archivio.h"
#include "globals.h"

#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/progress.h"
#include "schema/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace {

CompactionProbe &probe()
{
    static CompactionProbe p;
    return p;
}

void step(CompactionStep s, const QString &file)
{
    if (probe())
        probe()(s, file);
}

[[noreturn]] void fail(const QString &message, const QString &file)
{
    throw platform::DbError(platform::DbError::Kind::General, message, file);
}

// A work file goes with the engine's journal beside it, which an interrupted run leaves behind.
void removeWorkFile(const QString &workFile)
{
    QFile::remove(workFile);
    QFile::remove(workFile + QStringLiteral("-journal"));
}

// QFile::copy in pieces, so that the program repaints while a file of hundreds of megabytes is copied
// (across the network, often). A copy cut short is removed.
bool copyPulsing(const QString &from, const QString &to, platform::Progress &progress)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    constexpr qint64 kPiece = 4 * 1024 * 1024;
    progress.setTotal(in.size());
    for (qint64 done = 0;;) {
        const QByteArray piece = in.read(kPiece);
        if (piece.isEmpty())
            break;
        if (out.write(piece) != piece.size()) {
            out.remove();
            return false;
        }
        done += piece.size();
        progress.step(done);
    }
    progress.setTotal(0);
    if (in.error() != QFileDevice::NoError || !out.flush()) {
        out.remove();
        return false;
    }
    return true;
}

}  // namespace

void writeCheckedCopy(const QString &databaseFile, const QString &workFile, const QString &destination,
                      const QString &key, const std::function<void(CheckedCopyStage)> &before)
{
    const auto reach = [&before](CheckedCopyStage stage) {
        if (before)
            before(stage);
    };
    const QString name = QFileInfo(databaseFile).fileName();
    platform::Progress progress(QStringLiteral("Scrittura della copia di %1 in corso...").arg(name));
    const auto pulse = [&progress] { progress.pulse(); };
    try {
        // sqlcipher_export writes a fresh, packed and still encrypted file.
        reach(CheckedCopyStage::Export);
        {
            platform::Database source;
            source.open(databaseFile, key);
            source.setPulse(pulse);
            source.exportCopy(workFile, key);
        }

        // The copy takes its place only once it opens with the key and reads back whole.
        reach(CheckedCopyStage::Verify);
        progress.setLabel(QStringLiteral("Verifica della copia di %1 in corso...").arg(name));
        {
            platform::Database copy;
            copy.open(workFile, key);
            copy.setPulse(pulse);
            const QString check = copy.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
            if (check != QLatin1String("ok"))
                fail(QStringLiteral("Copia non valida: %1").arg(check), workFile);
        }

        // One rename: the destination is either the old file or the new one, never half of each.
        reach(CheckedCopyStage::Rename);
        if (std::rename(QFile::encodeName(workFile).constData(), QFile::encodeName(destination).constData()) != 0)
            fail(QStringLiteral("Impossibile scrivere %1").arg(destination), destination);
    } catch (...) {
        removeWorkFile(workFile);
        throw;
    }
}

bool compactClosedFile(const CompactionFiles &f)
{
    // Our own mark on the file, or a new one when we did not hold it: the exclusive lock is refused
    // while any other workstation has its shared mark on the file.
    std::unique_ptr<PresenceLock> ownLock;
    PresenceLock *lock = presenceLockFor(f.database);
    if (!lock) {
        ownLock = std::make_unique<PresenceLock>(lockFileFor(f.database));
        lock = ownLock.get();
    }
    if (!lock->tryLockExclusive())
        return false;

    const QString name = QFileInfo(f.database).fileName();
    platform::Progress progress(QStringLiteral("Copia di sicurezza di %1 in corso...").arg(name));
    const QString key = archiveKey();

    step(CompactionStep::DeleteWorkFile, f.database);
    if (QFileInfo::exists(f.workFile) && !QFile::remove(f.workFile))
        fail(QStringLiteral("Impossibile cancellare il file %1").arg(f.workFile), f.workFile);
    QFile::remove(f.workFile + QStringLiteral("-journal"));

    step(CompactionStep::SafetyCopy, f.database);
    if (QFileInfo::exists(f.safetyCopy) && !QFile::remove(f.safetyCopy))
        fail(QStringLiteral("Impossibile sostituire il file %1").arg(f.safetyCopy), f.safetyCopy);
    if (!copyPulsing(f.database, f.safetyCopy, progress))
        fail(QStringLiteral("Impossibile copiare %1 in %2").arg(f.database, f.safetyCopy), f.safetyCopy);

    writeCheckedCopy(f.database, f.workFile, f.database, key, [&f](CheckedCopyStage stage) {
        static const CompactionStep steps[] = {CompactionStep::Compact, CompactionStep::Verify, CompactionStep::Replace};
        step(steps[static_cast<int>(stage)], f.database);
    });
    return true;
}

void refuseFileInUse(const QString &base)
{
    platform::MsgBox(QStringLiteral("Database ") + base +
                         QStringLiteral(" aperto da altro utente impossibile attivare la copia / compattazione!"),
                     platform::Buttons::Ok, platform::Icon::Information);
}

void setCompactionProbe(CompactionProbe p) { probe() = std::move(p); }

CompactionFiles compactionFiles(const QString &databaseFile, const QString &dataFolder)
{
    const QFileInfo fi(databaseFile);
    const QString name = fi.fileName();
    const int dot = name.indexOf(QLatin1Char('.'));
    CompactionFiles f;
    f.base = dot < 0 ? name : name.left(dot);
    const QDir folder(fi.absolutePath());
    f.database = fi.absoluteFilePath();
    f.workFile = folder.filePath(QStringLiteral("n") + f.base + QStringLiteral(".mdb"));
    f.safetyCopy = QDir(dataFolder).filePath(f.base + QStringLiteral("bak.mdb"));
    return f;
}

QStringList archiveDatabaseFiles()
{
    QStringList files{archivePath()};
    if (DbArchivio.isOpen()) {
        QString linked = schema::linkedDatabasePath(DbArchivio);
        if (!linked.isEmpty() && QFileInfo(linked).isRelative())
            linked = QFileInfo(archivePath()).dir().absoluteFilePath(linked);
        if (!linked.isEmpty())
            files << linked;
    }
    return files;
}

QString shownDatabaseName(int index, const CompactionFiles &f)
{
    return index == 0 ? QStringLiteral("Stabiarc") : f.base;
}

bool CompattaArchivio()
{
    // The main file first, then the linked one, named by the connection before it is closed.
    const QStringList files = archiveDatabaseFiles();
    for (int i = 0; i < files.size(); ++i) {
        const CompactionFiles f = compactionFiles(files.at(i), PercorsoDati);
        const QString shownName = shownDatabaseName(i, f);
        bool done = true;
        QString source;
        QString error;
        {
            platform::Progress progress(QStringLiteral("Compattazione archivio in corso..."));
            DbArchivio.close();
            try {
                done = compactClosedFile(f);
            } catch (const platform::DbError &e) {
                source = f.database;
                error = e.message();
            } catch (const std::exception &) {
                source = f.database;
                error = platform::dbErrorText(platform::DbError::Kind::General);
            }
            // Every way out reopens the database, and drops the exclusive lock with the old marks.
            closeArchive();
            ApriArchivio();
        }
        if (!done) {
            refuseFileInUse(shownName);
            return false;
        }
        if (!error.isEmpty()) {
            platform::showError(source, error);
            return false;
        }
    }
    platform::MsgBox(QStringLiteral("Compattazione archivio eseguita."), platform::Buttons::Ok,
                     platform::Icon::Information);
    return true;
}
