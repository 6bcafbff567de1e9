#include "compattazione.h"

#include "archivio.h"
#include "globals.h"

#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/progress.h"
#include "schema/schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// QFile::copy in pieces, so that the program repaints while a file of hundreds of megabytes is copied
// (across the network, often) and the user may stop it (CopyStopped). True once the whole file is on the
// disk: what is written is sent on as it goes, so that the last wait for the disk finds little left.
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
        if (out.write(piece) != piece.size() || !out.flush())
            return false;
        ::sync_file_range(out.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
        done += piece.size();
        if (!progress.step(done))
            throw CopyStopped{};
    }
    if (in.error() != QFileDevice::NoError)
        return false;
    bool onDisk = false;
    platform::Database::aside(to, [&] { onDisk = ::fdatasync(out.handle()) == 0; });
    return onDisk;
}

// The end of a stage that has shown its count: the last step, and the user's last chance to stop it.
void endStage(platform::Progress &progress, qint64 total)
{
    if (!progress.step(total))
        throw CopyStopped{};
}

// A packed copy is one long statement. How far it has got shows in the size of its file against the
// pages the source has in use; the new file may outgrow them a little (its indexes are built as the rows
// come), so the count stops short of the end until the end.
void exportPacked(platform::Database &source, const QString &workFile, const QString &key, platform::Progress &progress)
{
    const qint64 pageSize = source.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    const qint64 inUse = source.scalar(QStringLiteral("PRAGMA page_count")).toLongLong() -
                         source.scalar(QStringLiteral("PRAGMA freelist_count")).toLongLong();
    const qint64 total = std::max<qint64>(inUse, 1) * pageSize;
    progress.setTotal(total);
    QElapsedTimer sinceLook;
    sinceLook.start();
    source.setPulse([&] {
        // Asking the file system every few milliseconds would cost on a network folder.
        if (sinceLook.elapsed() < 50) {
            progress.pulse();
            return;
        }
        sinceLook.restart();
        progress.step(std::min(QFileInfo(workFile).size(), total * 99 / 100));
    });
    source.exportCopy(workFile, key);
    endStage(progress, total);
}

// The check reads every table and every index of the copy through, a statement each, so that it shows how
// far it has got (the pages read against the pages of the file) and may be stopped between two. A page that
// does not read (spoilt, cut short, another key) fails it, and so does an index without one entry for each
// row of its table.
void checkCopy(const QString &workFile, const QString &key, const QString &name)
{
    platform::Progress progress(QStringLiteral("Verifica della copia di %1 in corso...").arg(name), 0,
                                platform::Progress::Cancel::Allowed);
    platform::Database copy;
    copy.open(workFile, key);
    const qint64 pages = std::max<qint64>(copy.scalar(QStringLiteral("PRAGMA page_count")).toLongLong(), 1);
    progress.setTotal(pages);
    const auto looked = [&] { return progress.step(std::min(copy.pagesRead(), pages)); };
    copy.setPulse([&] { looked(); });
    const std::vector<QVariantList> tables =
        copy.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND rootpage > 0 ORDER BY rootpage"));
    for (const QVariantList &row : tables) {
        const QString table = row.at(0).toString();
        const QString quoted = platform::quoteIdentifier(table);
        const std::vector<platform::ColumnInfo> columns = copy.columns(table);
        // Reading the last column of a row reads all of it, the pages it runs over onto included.
        const qint64 rows =
            copy.scalar(QStringLiteral("SELECT ifnull(sum(1), 0), sum(length(CAST(%1 AS BLOB))) FROM %2 NOT INDEXED")
                            .arg(platform::quoteIdentifier(columns.empty() ? QStringLiteral("rowid") : columns.back().name),
                                 quoted))
                .toLongLong();
        if (!looked())
            throw CopyStopped{};
        platform::Query indexes = copy.query(QStringLiteral("PRAGMA index_list(%1)").arg(quoted));
        QStringList whole;  // partial ones hold some rows only
        while (indexes.next())
            if (indexes.integer(4) == 0)
                whole << indexes.text(1);
        for (const QString &index : whole) {
            // In the order of its first column, so that the engine walks the index itself even where its rows
            // are as wide as the table's.
            const QString quotedIndex = platform::quoteIdentifier(index);
            const QString first =
                copy.field(QStringLiteral("PRAGMA index_info(%1)").arg(quotedIndex), QStringLiteral("name")).toString();
            const QString walk =
                first.isEmpty()  // an index on an expression
                    ? QStringLiteral("SELECT ifnull(sum(1), 0) FROM %1 INDEXED BY %2").arg(quoted, quotedIndex)
                    : QStringLiteral("SELECT ifnull(sum(1), 0) FROM (SELECT %3 FROM %1 INDEXED BY %2 ORDER BY %3 LIMIT -1)")
                          .arg(quoted, quotedIndex, platform::quoteIdentifier(first));
            const qint64 entries = copy.scalar(walk).toLongLong();
            if (entries != rows)
                fail(QStringLiteral("Copia non valida: l'indice %1 ha %2 righe invece di %3").arg(index).arg(entries).arg(rows),
                     workFile);
            if (!looked())
                throw CopyStopped{};
        }
    }
    endStage(progress, pages);
}

// Moves FROM to TO in one step unless TO exists: a file that another copy wrote there is never replaced.
bool renameWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that (a network share, say): the name is taken by an exclusive creation,
    // which only one writer can win, and the copy then replaces the empty file it made.
    const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    if (std::rename(source.constData(), target.constData()) == 0)
        return true;
    ::unlink(target.constData());
    return false;
}

// FROM takes TO's name in one rename: TO is either the file before or the new one, never half of each. The
// room of a file replaced is freed meanwhile, a long moment for hundreds of megabytes: it goes aside.
void putInPlace(const QString &from, const QString &to, CopyTarget target)
{
    bool renamed = false;
    platform::Database::aside(to, [&] {
        renamed = target == CopyTarget::Replace
                      ? std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0
                      : renameWithoutReplacing(from, to);
    });
    if (!renamed)
        fail(QStringLiteral("Impossibile scrivere %1").arg(to), to);
}

// The safety copy of a closed file, byte for byte, written under its work name and put in place of the one
// before only once it is whole on the disk, has the file's size and opens with the key. The caller holds the
// work file.
void writeSafetyCopy(const CompactionFiles &f, const QString &key)
{
    const QString name = QFileInfo(f.database).fileName();
    platform::Progress progress(QStringLiteral("Copia di sicurezza di %1 in corso...").arg(name), 0,
                                platform::Progress::Cancel::Allowed);
    const QString work = workFileOf(f.safetyCopy);
    const QString failed = QStringLiteral("Impossibile copiare %1 in %2").arg(f.database, f.safetyCopy);
    platform::Database::removeFile(work);  // left by a copy cut short
    try {
        const qint64 size = QFileInfo(f.database).size();
        if (!copyPulsing(f.database, work, progress) || QFileInfo(work).size() != size)
            fail(failed, f.safetyCopy);
        try {
            platform::Database copy;
            copy.open(work, key);
        } catch (const platform::DbError &) {
            fail(failed, f.safetyCopy);
        }
        endStage(progress, size);
        putInPlace(work, f.safetyCopy, CopyTarget::Replace);
    } catch (...) {
        platform::Database::removeFile(work);
        throw;
    }
}

}  // namespace

QString workFileOf(const QString &destination)
{
    const QFileInfo target(destination);
    return target.dir().filePath(QStringLiteral("~") + target.fileName() + QStringLiteral(".tmp"));
}

WorkClaim::WorkClaim(const QString &workFile) : lock_(lockFileFor(workFile))
{
    held_ = lock_.tryLockExclusive() && lock_.stillNamed();
}

WorkClaim::~WorkClaim()
{
    // Removed while still held, so that nobody takes the name up from a file on its way out.
    if (held_)
        QFile::remove(lock_.path());
}

void writeCheckedCopy(const QString &databaseFile, const QString &workFile, const QString &destination,
                      const QString &key, CopyWay way, CopyTarget target,
                      const std::function<void(CheckedCopyStage)> &before)
{
    const auto reach = [&before](CheckedCopyStage stage) {
        if (before)
            before(stage);
    };
    const QString name = QFileInfo(databaseFile).fileName();
    try {
        reach(CheckedCopyStage::Export);
        {
            platform::Progress progress(QStringLiteral("Scrittura della copia di %1 in corso...").arg(name), 0,
                                        platform::Progress::Cancel::Allowed);
            platform::Database::removeFile(workFile);  // left by a copy cut short
            platform::Database source;
            source.open(databaseFile, key);
            if (way == CopyWay::Packed) {
                // sqlcipher_export writes a fresh, packed and still encrypted file.
                exportPacked(source, workFile, key, progress);
            } else {
                const bool whole = source.copyTo(workFile, key, [&progress](qint64 done, qint64 total) {
                    progress.setTotal(total);
                    return progress.step(done);
                });
                if (!whole)
                    throw CopyStopped{};
            }
        }

        // The copy takes its place only once it opens with the key and reads back whole.
        reach(CheckedCopyStage::Verify);
        checkCopy(workFile, key, name);

        reach(CheckedCopyStage::Rename);
        putInPlace(workFile, destination, target);
    } catch (...) {
        platform::Database::removeFile(workFile);
        throw;
    }
}

CopyOutcome runCopyWork(const QString &file, const platform::Progress &progress, const std::function<void()> &work)
{
    CopyOutcome out;
    try {
        work();
    } catch (const CopyStopped &) {
        out.stopped = true;
    } catch (const platform::DbError &e) {
        out.errorSource = e.source().isEmpty() ? file : e.source();
        out.error = e.message();
    } catch (...) {
        out.errorSource = file;
        out.error = platform::dbErrorText(platform::DbError::Kind::General);
    }
    if (!out.error.isEmpty() && progress.cancelled())
        out = CopyOutcome{true, {}, {}};
    return out;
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
    const WorkClaim safetyClaim(workFileOf(f.safetyCopy));
    if (safetyClaim.heldElsewhere())
        return false;

    const QString key = archiveKey();

    step(CompactionStep::DeleteWorkFile, f.database);
    platform::Database::removeFile(f.workFile);
    if (QFileInfo::exists(f.workFile))
        fail(QStringLiteral("Impossibile cancellare il file %1").arg(f.workFile), f.workFile);

    step(CompactionStep::SafetyCopy, f.database);
    writeSafetyCopy(f, key);

    writeCheckedCopy(f.database, f.workFile, f.database, key, CopyWay::Packed, CopyTarget::Replace,
                     [&f](CheckedCopyStage stage) {
                         static const CompactionStep steps[] = {CompactionStep::Compact, CompactionStep::Verify,
                                                                CompactionStep::Replace};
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
        CopyOutcome outcome;
        {
            platform::Progress progress(QStringLiteral("Compattazione archivio in corso..."));
            DbArchivio.close();
            outcome = runCopyWork(f.database, progress, [&] { done = compactClosedFile(f); });
            // Every way out reopens the database, and drops the exclusive lock with the old marks.
            closeArchive();
            ApriArchivio();
        }
        if (!done) {
            refuseFileInUse(shownName);
            return false;
        }
        if (outcome.stopped) {
            platform::MsgBox(QStringLiteral("Compattazione archivio annullata."), platform::Buttons::Ok,
                             platform::Icon::Information);
            return false;
        }
        if (!outcome.error.isEmpty()) {
            platform::showError(outcome.errorSource, outcome.error);
            return false;
        }
    }
    platform::MsgBox(QStringLiteral("Compattazione archivio eseguita."), platform::Buttons::Ok,
                     platform::Icon::Information);
    return true;
}
