#include "shell/archivio.h"
#include "shell/compattazione.h"
#include "shell/globals.h"

#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/progress.h"
#include "platform/settings.h"
#include "schema/schema.h"
#include "support/asidewatch.h"
#include "support/loopwatch.h"
#include "support/progressstages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using platform::Database;
using platform::DbError;

namespace {

// A database in the data folder with a marker row and a table that leaves free pages when emptied.
class CompattazioneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setProgramFolder(dir.path());
        platform::InstallationSettings::setFile(dir.filePath(QStringLiteral("tessaro.ini")));
        resetGlobals();
        PercorsoDati = defaultDataFolder();
        ASSERT_TRUE(createArchiveIfMissing());
        ASSERT_TRUE(openArchive());
        fill(DbArchivio);
        setCompactionProbe({});
    }

    void TearDown() override
    {
        setCompactionProbe({});
        closeArchive();
        setProgramFolder({});
        platform::InstallationSettings::setFile({});
    }

    static void fill(Database &db)
    {
        db.exec(QStringLiteral("CREATE TABLE PROVA (id INTEGER PRIMARY KEY, testo TEXT)"));
        db.exec(QStringLiteral("INSERT INTO PROVA (id, testo) VALUES (1, 'segno')"));
        leaveFreePages(db, 1);
    }
    // Rows past the first KEEP written and deleted: free pages for a compaction to leave out.
    static void leaveFreePages(Database &db, int keep)
    {
        platform::Transaction t(db);
        for (int i = keep + 1; i < keep + 3000; ++i)
            db.exec(QStringLiteral("INSERT INTO PROVA (id, testo) VALUES (?, ?)"), {i, QString(200, QLatin1Char('x'))});
        t.commit();
        db.exec(QStringLiteral("DELETE FROM PROVA WHERE id > ?"), {keep});
    }

    // Some megabytes of rows under an index, so that the packed copy runs long enough to be stopped half-way.
    static void grow(Database &db)
    {
        db.exec(QStringLiteral("CREATE TABLE GRANDE (id INTEGER PRIMARY KEY, chiave TEXT, testo BLOB)"));
        db.exec(QStringLiteral("CREATE INDEX GRANDE_CHIAVE ON GRANDE (chiave)"));
        db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
                               "INSERT INTO GRANDE SELECT i, hex(randomblob(8)), randomblob(300) FROM n"));
    }

    // The file opens on its own with the key and still holds the marker row.
    static bool intact(const QString &file)
    {
        Database db;
        db.open(file, archiveKey());
        return db.scalar(QStringLiteral("SELECT testo FROM PROVA WHERE id = 1")).toString() == QLatin1String("segno");
    }

    QString data(const QString &name) const { return PercorsoDati + name; }

    static QByteArray bytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void write(const QString &file, const QByteArray &content)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The rows of PROVA in a file that must open on its own with the key.
    static int rows(const QString &file)
    {
        Database db;
        db.open(file, archiveKey());
        return db.scalar(QStringLiteral("SELECT count(*) FROM PROVA")).toInt();
    }

    // A safety copy from an earlier compaction, holding one row fewer than the file now (which has free pages
    // again): its bytes.
    QByteArray earlierSafetyCopy()
    {
        EXPECT_TRUE(CompattaArchivio());
        boxes.clear();
        DbArchivio.exec(QStringLiteral("INSERT INTO PROVA (id, testo) VALUES (2, 'dopo')"));
        leaveFreePages(DbArchivio, 2);
        return bytes(data(QStringLiteral("stabiarcbak.mdb")));
    }
    // Left by a compaction and a safety copy cut short, each beside the file it was writing.
    void leaveStaleWorkFiles()
    {
        for (const char *name : {"nstabiarc.mdb", "nstabiarc.mdb-journal", "~stabiarcbak.mdb.tmp",
                                 "~stabiarcbak.mdb.tmp-journal", "~stabiarcbak.ldb"})
            write(data(QLatin1String(name)), QByteArray(64 * 1024, 'r'));
    }

    QTemporaryDir dir;
    platform::MsgBoxScript boxes;
};

TEST_F(CompattazioneTest, CompactsInPlaceKeepingASafetyCopy)
{
    const qint64 before = QFileInfo(archivePath()).size();
    QFile leftover(data(QStringLiteral("nstabiarc.mdb")));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("resto di una compattazione interrotta");
    leftover.close();

    EXPECT_TRUE(CompattaArchivio());

    EXPECT_LT(QFileInfo(archivePath()).size(), before);
    EXPECT_FALSE(QFile::exists(data(QStringLiteral("nstabiarc.mdb"))));
    EXPECT_EQ(QFileInfo(data(QStringLiteral("stabiarcbak.mdb"))).size(), before);
    EXPECT_TRUE(intact(data(QStringLiteral("stabiarcbak.mdb"))));
    ASSERT_TRUE(DbArchivio.isOpen());
    EXPECT_EQ(DbArchivio.scalar(QStringLiteral("SELECT count(*) FROM PROVA")).toInt(), 1);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Compattazione archivio eseguita.")});
}

// The compaction says what it is doing under the wait cursor, which is gone before the outcome is told;
// each of its stages counts up to its end and may be stopped.
TEST_F(CompattazioneTest, EachStageCountsToItsEndUnderTheWaitCursor)
{
    platform::ProgressCapture progress;
    EXPECT_TRUE(CompattaArchivio());
    ASSERT_EQ(progress.runs().size(), 4u);
    EXPECT_EQ(progress.runs()[0].labels, QStringList{QStringLiteral("Compattazione archivio in corso...")});
    const QString name = QFileInfo(archivePath()).fileName();
    const QStringList stages{QStringLiteral("Copia di sicurezza di %1 in corso...").arg(name),
                             QStringLiteral("Scrittura della copia di %1 in corso...").arg(name),
                             QStringLiteral("Verifica della copia di %1 in corso...").arg(name)};
    for (size_t i = 0; i < progress.runs().size(); ++i) {
        const platform::ProgressCapture::Run &run = progress.runs()[i];
        EXPECT_TRUE(run.waitCursorThroughout);
        if (i == 0)
            continue;
        EXPECT_EQ(run.labels, QStringList{stages.at(int(i) - 1)});
        EXPECT_TRUE(run.cancellable);
        expectCountedToTheEnd(run);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Compattazione archivio eseguita.")});
}

// "Annulla" at any stage before the compacted copy takes the file's place leaves the file as it was and
// no work file; once it has taken it, the compaction finishes. A safety copy is there all the while: the
// earlier one until the new one is whole.
TEST_F(CompattazioneTest, AStopBeforeTheReplaceLeavesTheFileAsItWas)
{
    const QByteArray earlier = earlierSafetyCopy();
    const struct {
        CompactionStep at;
        bool stops;
    } cases[] = {{CompactionStep::SafetyCopy, true},
                 {CompactionStep::Compact, true},
                 {CompactionStep::Verify, true},
                 {CompactionStep::Replace, false}};
    for (const auto &c : cases) {
        const int at = static_cast<int>(c.at);
        boxes.clear();
        write(data(QStringLiteral("stabiarcbak.mdb")), earlier);
        const QByteArray before = bytes(archivePath());
        platform::ProgressCapture progress;
        setCompactionProbe([&](CompactionStep s, const QString &) {
            if (s == c.at)
                progress.cancelAt(0);  // the user's click, seen at the next step
        });

        EXPECT_EQ(CompattaArchivio(), !c.stops) << at;

        ASSERT_TRUE(DbArchivio.isOpen()) << at;
        EXPECT_FALSE(QFile::exists(data(QStringLiteral("nstabiarc.mdb")))) << at;
        EXPECT_FALSE(QFile::exists(data(QStringLiteral("nstabiarc.mdb-journal")))) << at;
        EXPECT_TRUE(intact(archivePath())) << at;
        if (c.stops) {
            EXPECT_EQ(bytes(archivePath()), before) << at;
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Compattazione archivio annullata.")}) << at;
            EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Information) << at;
        } else {
            EXPECT_LT(bytes(archivePath()).size(), before.size()) << at;
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Compattazione archivio eseguita.")}) << at;
        }
        EXPECT_FALSE(QFile::exists(data(QStringLiteral("~stabiarcbak.mdb.tmp")))) << at;
        if (c.at == CompactionStep::SafetyCopy) {
            EXPECT_EQ(bytes(data(QStringLiteral("stabiarcbak.mdb"))), earlier) << at;
            EXPECT_EQ(rows(data(QStringLiteral("stabiarcbak.mdb"))), 1) << at;
        } else {
            EXPECT_EQ(bytes(data(QStringLiteral("stabiarcbak.mdb"))), before) << at;
            EXPECT_EQ(rows(data(QStringLiteral("stabiarcbak.mdb"))), 2) << at;
        }
    }
}

// "Annulla" clicked while the packed copy's one statement runs stops that statement at the pulse that saw
// the click: nothing more of it runs, its check never starts, and the file is as it was.
TEST_F(CompattazioneTest, AStopDuringThePackedCopyStopsItsStatement)
{
    grow(DbArchivio);
    const QByteArray before = bytes(archivePath());
    platform::ProgressCapture progress;
    const LoopWatch loop;
    AsideWatch aside(loop);
    size_t exportRun = 0;
    qint64 lookedAtClick = -1;
    size_t stepsAtClick = 0;
    std::function<void()> click;
    const auto looked = [&] {
        if (progress.runs().size() <= exportRun)
            return qint64(0);
        const platform::ProgressCapture::Run &run = progress.runs().at(exportRun);
        return qint64(run.steps.size()) + run.pulses;
    };
    setCompactionProbe([&](CompactionStep s, const QString &) {
        if (s != CompactionStep::Compact)
            return;
        exportRun = progress.runs().size();
        // The click comes once the statement is writing the copy.
        click = [&] {
            if (QFileInfo(data(QStringLiteral("nstabiarc.mdb"))).size() == 0) {
                QTimer::singleShot(0, click);
                return;
            }
            lookedAtClick = looked();
            stepsAtClick = progress.runs().at(exportRun).steps.size();
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QProgressDialog *>(w); dialog && w->objectName() == "progresso")
                    dialog->cancel();
        };
        QTimer::singleShot(0, click);
    });

    EXPECT_FALSE(CompattaArchivio());

    ASSERT_GE(lookedAtClick, 1);
    const platform::ProgressCapture::Run &run = progress.runs().at(exportRun);
    const QString name = QFileInfo(archivePath()).fileName();
    ASSERT_EQ(run.labels.value(0), QStringLiteral("Scrittura della copia di %1 in corso...").arg(name));
    // The window is kept alive until the engine gives the stop back; the copy counts on at most at the
    // pulse that saw the click.
    EXPECT_LE(run.steps.size(), stepsAtClick + 1);
    EXPECT_TRUE(run.steps.empty() || run.steps.back() < run.total);
    EXPECT_EQ(progress.runs().size(), exportRun + 1);  // no check of the copy
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Compattazione archivio annullata.")});
    EXPECT_EQ(bytes(archivePath()), before);
    EXPECT_FALSE(QFile::exists(data(QStringLiteral("nstabiarc.mdb"))));
    EXPECT_FALSE(QFile::exists(data(QStringLiteral("nstabiarc.mdb-journal"))));
    EXPECT_EQ(bytes(data(QStringLiteral("stabiarcbak.mdb"))), before);
    ASSERT_TRUE(DbArchivio.isOpen());
    EXPECT_EQ(DbArchivio.scalar(QStringLiteral("SELECT count(*) FROM GRANDE")).toInt(), 12000);
    // The work file stopped half-way went while the window pulsed.
    EXPECT_TRUE(aside.removed().contains(QStringLiteral("nstabiarc.mdb"))) << aside.text();
    EXPECT_EQ(aside.stalled(), QStringList{});
}

// Every stage of a compaction of some megabytes, the reopening included, keeps the window repainting; each
// step that cannot pulse, whose length grows with the files (the work files of a run cut short removed, the
// earlier safety copy and the file itself replaced, the connection closed and opened), runs aside meanwhile.
TEST_F(CompattazioneTest, TheCompactionNeverStallsTheWindow)
{
    grow(DbArchivio);
    DbArchivio.exec(QStringLiteral("DELETE FROM GRANDE WHERE id % 2 = 0"));
    earlierSafetyCopy();
    leaveStaleWorkFiles();
    platform::ProgressCapture progress;
    const LoopWatch watch;
    AsideWatch aside(watch);
    EXPECT_TRUE(CompattaArchivio());
    ASSERT_FALSE(progress.runs().empty());
    expectEveryStageTurned(progress, watch);
    for (const char *name : {"nstabiarc.mdb", "~stabiarcbak.mdb.tmp"})
        EXPECT_TRUE(aside.removed().contains(QLatin1String(name))) << name << ": " << aside.text();
    for (const char *name : {"stabiarcbak.mdb", "stabiarc.mdb"})
        EXPECT_TRUE(aside.placed().contains(QLatin1String(name))) << name << ": " << aside.text();
    // Closed at the start, opened for its copies, opened again at the end.
    EXPECT_GE(aside.files().count(QStringLiteral("stabiarc.mdb")), 4) << aside.text();
    EXPECT_EQ(aside.stalled(), QStringList{});
}

// A failure at any stage, before it or inside it (the file's opening, the safety copy put in place), leaves
// the file as it was, no work file, and a whole safety copy: the earlier one while the new one is not whole.
TEST_F(CompattazioneTest, AFailureAtAnyStepLeavesTheFileAsItWas)
{
    const QByteArray earlier = earlierSafetyCopy();
    // The safety copy's work file is written to the disk, then opened; the file is opened for its packed copy;
    // the packed copy is opened for its check.
    const struct {
        CompactionStep before;  // the probe fails before this stage
        const char *inside;     // or, in it, the Nth step set aside on this file fails
        int nth;
        bool newSafetyCopy;
        const char *said = "guasto simulato";  // the end of the message
    } cases[] = {{CompactionStep::DeleteWorkFile, nullptr, 0, false},
                 {CompactionStep::SafetyCopy, nullptr, 0, false},
                 {CompactionStep::Compact, nullptr, 0, true},
                 {CompactionStep::Verify, nullptr, 0, true},
                 {CompactionStep::Replace, nullptr, 0, true},
                 {CompactionStep::SafetyCopy, "~stabiarcbak.mdb.tmp", 1, false},
                 // A safety copy that does not open is never put in place.
                 {CompactionStep::SafetyCopy, "~stabiarcbak.mdb.tmp", 2, false, "dati/stabiarcbak.mdb"},
                 {CompactionStep::SafetyCopy, "stabiarcbak.mdb", 1, false},
                 {CompactionStep::Compact, "stabiarc.mdb", 1, true},
                 {CompactionStep::Verify, "nstabiarc.mdb", 1, true}};
    int index = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(index++);
        boxes.clear();
        write(data(QStringLiteral("stabiarcbak.mdb")), earlier);
        const QByteArray before = bytes(archivePath());
        const LoopWatch loop;
        AsideWatch aside(loop);
        setCompactionProbe([&](CompactionStep s, const QString &file) {
            if (s != c.before)
                return;
            if (!c.inside)
                throw DbError(DbError::Kind::General, QStringLiteral("guasto simulato"), file);
            aside.failOn(QLatin1String(c.inside), c.nth);
        });

        EXPECT_FALSE(CompattaArchivio());

        EXPECT_EQ(bytes(archivePath()), before);
        EXPECT_TRUE(intact(archivePath()));
        for (const char *work : {"nstabiarc.mdb", "nstabiarc.mdb-journal", "~stabiarcbak.mdb.tmp", "~stabiarcbak.ldb"})
            EXPECT_FALSE(QFile::exists(data(QLatin1String(work)))) << work;
        EXPECT_EQ(rows(data(QStringLiteral("stabiarcbak.mdb"))), c.newSafetyCopy ? 2 : 1);
        if (!c.newSafetyCopy) {
            EXPECT_EQ(bytes(data(QStringLiteral("stabiarcbak.mdb"))), earlier);
        }
        ASSERT_TRUE(DbArchivio.isOpen());
        EXPECT_EQ(DbArchivio.scalar(QStringLiteral("SELECT count(*) FROM PROVA")).toInt(), 2);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Critical);
        EXPECT_TRUE(boxes.shown()[0].text.endsWith(QLatin1String(c.said))) << boxes.shown()[0].text.toStdString();
    }
}

TEST_F(CompattazioneTest, ACompactedCopyThatDoesNotReadBackNeverReplacesTheFile)
{
    const qint64 before = QFileInfo(archivePath()).size();
    // The work file is spoilt after it was written: its check must refuse it.
    setCompactionProbe([this](CompactionStep s, const QString &) {
        if (s != CompactionStep::Verify)
            return;
        QFile work(data(QStringLiteral("nstabiarc.mdb")));
        ASSERT_TRUE(work.open(QIODevice::ReadWrite));
        work.seek(4096);
        work.write(QByteArray(4096, '\xAA'));
    });
    EXPECT_FALSE(CompattaArchivio());
    EXPECT_EQ(QFileInfo(archivePath()).size(), before);
    EXPECT_TRUE(intact(archivePath()));
    EXPECT_TRUE(DbArchivio.isOpen());
}

TEST_F(CompattazioneTest, RefusedWhileAnotherWorkstationHasTheFileOpen)
{
    PresenceLock otherWorkstation(lockFileFor(archivePath()));
    ASSERT_TRUE(otherWorkstation.lockShared());
    const qint64 before = QFileInfo(archivePath()).size();

    EXPECT_FALSE(CompattaArchivio());

    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral(
                                 "Database Stabiarc aperto da altro utente impossibile attivare la copia / compattazione!")});
    EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Information);
    EXPECT_EQ(QFileInfo(archivePath()).size(), before);
    EXPECT_FALSE(QFile::exists(data(QStringLiteral("stabiarcbak.mdb"))));
    EXPECT_TRUE(DbArchivio.isOpen());
}

TEST_F(CompattazioneTest, TheLinkedSecondFileIsCompactedToo)
{
    // A data folder whose permanent tables live in a second file elsewhere.
    closeArchive();
    QFile::remove(archivePath());
    const QString linkFolder = dir.filePath(QStringLiteral("collegato"));
    QDir().mkpath(linkFolder);
    const QString linked = linkFolder + QStringLiteral("/archivio.2020.mdb");
    {
        Database db;
        db.open(archivePath(), archiveKey(), Database::OpenMode::CreateIfMissing);
        schema::createLinkedDatabase(db, linked, archiveKey());
    }
    {
        Database second;
        second.open(linked, archiveKey());
        fill(second);
    }
    ASSERT_TRUE(openArchive());
    ASSERT_FALSE(schema::linkedDatabasePath(DbArchivio).isEmpty());
    const qint64 before = QFileInfo(linked).size();

    // Another workstation has only the linked file open: the main file is done, then the refusal.
    {
        PresenceLock otherWorkstation(lockFileFor(linked));
        ASSERT_TRUE(otherWorkstation.lockShared());
        EXPECT_FALSE(CompattaArchivio());
        EXPECT_TRUE(QFile::exists(data(QStringLiteral("stabiarcbak.mdb"))));
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral(
                                     "Database archivio aperto da altro utente impossibile attivare la copia / compattazione!")});
    }

    boxes.clear();
    EXPECT_TRUE(CompattaArchivio());
    EXPECT_LT(QFileInfo(linked).size(), before);
    EXPECT_TRUE(intact(linked));
    EXPECT_TRUE(QFile::exists(data(QStringLiteral("archiviobak.mdb"))));
    EXPECT_FALSE(QFile::exists(linkFolder + QStringLiteral("/narchivio.mdb")));
    ASSERT_TRUE(DbArchivio.isOpen());
    EXPECT_EQ(DbArchivio.scalar(QStringLiteral("SELECT count(*) FROM PROVA")).toInt(), 1);
}

}  // namespace
