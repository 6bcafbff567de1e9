#include "support/apptest.h"

#include "data_utilities/backupcopy.h"
#include "data_utilities/folderpicker.h"
#include "data_utilities/frmCOPYBAK.h"

#include "platform/clock.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "platform/recordset.h"
#include "platform/settings.h"
#include "shell/archivio.h"
#include "shell/compattazione.h"
#include "shell/globals.h"
#include "shell/windows.h"
#include "support/asidewatch.h"
#include "support/loopwatch.h"
#include "support/progressstages.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

// A real archive in the data folder, opened as the program opens it, with a table of known rows.
class BackupCopyTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(backup.isValid());
        setProgramFolder(dir.path());
        platform::InstallationSettings::setFile(dir.filePath(QStringLiteral("tessaro.ini")));
        PercorsoDati = defaultDataFolder();
        PercorsoBackup = backup.path();
        ASSERT_TRUE(createArchiveIfMissing());
        ASSERT_TRUE(openArchive());
        DbArchivio.exec(QStringLiteral("CREATE TABLE PROVA (id INTEGER PRIMARY KEY, testo TEXT)"));
        addRows(1, 200);
        DbArchivio.exec(QStringLiteral("DELETE FROM PROVA WHERE id > 50"));
        platform::setClock(QDateTime(QDate(2024, 3, 3), QTime(9, 5, 41)));
        BackupCopy::setProbe({});
        setCompactionProbe({});
    }

    void TearDown() override
    {
        BackupCopy::setProbe({});
        setCompactionProbe({});
        platform::setClock({});
        closeArchive();
        setProgramFolder({});
        platform::InstallationSettings::setFile({});
        AppTest::TearDown();
    }

    static void addRows(int from, int to)
    {
        platform::Transaction t(DbArchivio);
        for (int i = from; i <= to; ++i)
            DbArchivio.exec(QStringLiteral("INSERT INTO PROVA (id, testo) VALUES (?, ?)"), {i, QString(300, QLatin1Char('x'))});
        t.commit();
    }

    static int rowsIn(const QString &file)
    {
        platform::Database db;
        db.open(file, archiveKey());
        return db.scalar(QStringLiteral("SELECT count(*) FROM PROVA")).toInt();
    }

    QStringList backupFiles() const { return QDir(backup.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    static QStringList dataFiles() { return QDir(PercorsoDati).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    static QByteArray bytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString copyPath() const { return backup.filePath(QStringLiteral("2024-03-03-09-05-stabiarc.mdb")); }
    static QString safetyCopy() { return PercorsoDati + QStringLiteral("stabiarcbak.mdb"); }
    static void write(const QString &file, const QByteArray &content)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // The three ways of copying: the compaction alone, and the backup copy alone (compacting first) or with
    // another window open (from the open file).
    enum class Kind { Compaction, CopyAlone, CopyBesideAWindow };
    static const char *kindName(Kind kind)
    {
        return kind == Kind::Compaction ? "compaction" : kind == Kind::CopyAlone ? "copy alone" : "copy beside a window";
    }
    void run(Kind kind)
    {
        QWidget list;
        if (kind == Kind::CopyBesideAWindow)
            trackWindow(QStringLiteral("frmPROGRID"), &list);
        if (kind == Kind::Compaction) {
            CompattaArchivio();
        } else {
            frmCOPYBAK window;
            window.copia();
        }
    }
    // A safety copy from an earlier copy, of the file's 50 rows, while the file now holds 60: its bytes.
    QByteArray earlierSafetyCopy()
    {
        frmCOPYBAK window;
        window.copia();
        EXPECT_EQ(rowsIn(safetyCopy()), 50);
        addRows(51, 60);
        QFile::remove(copyPath());
        boxes.clear();
        return bytes(safetyCopy());
    }

    QTemporaryDir dir, backup;
};

TEST_F(BackupCopyTest, CopyIsDatedEncryptedWholeAndTheArchiveStaysOpen)
{
    const qint64 before = QFileInfo(archivePath()).size();
    frmCOPYBAK window;
    click(&window, QStringLiteral("Cmd_cop"));

    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Copiato database:\n2024-03-03-09-05-stabiarc.mdb")});
    EXPECT_EQ(backupFiles(), QStringList{QStringLiteral("2024-03-03-09-05-stabiarc.mdb")});
    EXPECT_EQ(rowsIn(copyPath()), 50);
    // Alone, the archive was compacted in place first, its safety copy left in the data folder.
    EXPECT_LT(QFileInfo(archivePath()).size(), before);
    EXPECT_EQ(rowsIn(PercorsoDati + QStringLiteral("stabiarcbak.mdb")), 50);
    ASSERT_TRUE(DbArchivio.isOpen());
    EXPECT_EQ(DbArchivio.scalar(QStringLiteral("SELECT count(*) FROM PROVA")).toInt(), 50);
    // Without a key the copy is not readable.
    platform::Database plain;
    EXPECT_THROW(plain.open(copyPath(), QString()), platform::DbError);
}

// The copy says what it is doing at each stage, under the wait cursor, and each stage counts up to its end
// and may be stopped; the cursor is back before the outcome is told. Alone, the file is compacted first;
// with another window open its safety copy is taken from the open file.
TEST_F(BackupCopyTest, EachStageOfTheCopyCountsToItsEndUnderTheWaitCursor)
{
    const QString name = QFileInfo(archivePath()).fileName();
    const QStringList checkedCopy{QStringLiteral("Scrittura della copia di %1 in corso...").arg(name),
                                  QStringLiteral("Verifica della copia di %1 in corso...").arg(name)};
    for (bool otherWindow : {false, true}) {
        QWidget list;
        if (otherWindow)
            trackWindow(QStringLiteral("frmPROGRID"), &list);
        QFile::remove(copyPath());
        platform::ProgressCapture progress;
        frmCOPYBAK window;
        click(&window, QStringLiteral("Cmd_cop"));
        EXPECT_EQ(backupFiles(), QStringList{QStringLiteral("2024-03-03-09-05-stabiarc.mdb")}) << otherWindow;

        QStringList labels;
        for (const platform::ProgressCapture::Run &run : progress.runs()) {
            labels << run.labels;
            EXPECT_TRUE(run.waitCursorThroughout);
            if (run.labels.value(0) == QLatin1String("Copia archivio in corso..."))
                continue;
            EXPECT_TRUE(run.cancellable);
            expectCountedToTheEnd(run);
        }
        const QStringList safety =
            otherWindow ? checkedCopy
                        : QStringList{QStringLiteral("Copia di sicurezza di %1 in corso...").arg(name)} + checkedCopy;
        EXPECT_EQ(labels, QStringList{QStringLiteral("Copia archivio in corso...")} + safety + checkedCopy) << otherWindow;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

// "Annulla" at any stage leaves no copy and no partial file (work file, journal, lock) in either folder, and
// the archive with its data, open again; before the compaction's replace, byte for byte as it was.
TEST_F(BackupCopyTest, AStoppedCopyLeavesTheArchiveAndNoPartialFile)
{
    const QString name = QFileInfo(archivePath()).fileName();
    const QString safety = QStringLiteral("Copia di sicurezza di %1 in corso...").arg(name);
    const QString writing = QStringLiteral("Scrittura della copia di %1 in corso...").arg(name);
    const QString checking = QStringLiteral("Verifica della copia di %1 in corso...").arg(name);
    const QByteArray earlier = earlierSafetyCopy();
    const struct {
        bool otherWindow;
        QString stage;  // the stage the user stops
        bool second;    // its second run: the backup copy's, after the compaction's or the safety copy's
    } cases[] = {
        {false, safety, false}, {false, writing, false}, {false, checking, false}, {false, writing, true},
        {false, checking, true}, {true, writing, false}, {true, checking, false},  {true, writing, true},
        {true, checking, true},
    };
    int index = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(index++);
        QWidget list;
        if (c.otherWindow)
            trackWindow(QStringLiteral("frmPROGRID"), &list);
        write(safetyCopy(), earlier);
        const QByteArray before = bytes(archivePath());
        const QStringList dataBefore = dataFiles();
        boxes.clear();
        // The user clicks "Annulla" while that stage runs: its first step sees it.
        platform::ProgressCapture progress;
        const LoopWatch loop;
        AsideWatch aside(loop);
        int seen = 0;
        const int wanted = c.second ? 2 : 1;
        const auto watch = [&](const QString &stage) {
            if (stage == c.stage && ++seen == wanted)
                progress.cancelAt(0);
        };
        setCompactionProbe([&](CompactionStep s, const QString &) {
            watch(s == CompactionStep::SafetyCopy ? safety
                  : s == CompactionStep::Compact  ? writing
                  : s == CompactionStep::Verify   ? checking
                                                  : QString());
        });
        BackupCopy::setProbe([&](BackupCopy::Step s, const QString &) {
            watch(s == BackupCopy::Step::Export ? writing : s == BackupCopy::Step::Verify ? checking : QString());
        });

        frmCOPYBAK window;
        window.copia();

        EXPECT_EQ(seen, wanted);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Copia archivio annullata.")});
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Information);
        EXPECT_TRUE(backupFiles().isEmpty()) << backupFiles().join(QLatin1Char(' ')).toStdString();
        for (const QString &file : dataFiles())
            EXPECT_TRUE(dataBefore.contains(file) || file == QLatin1String("stabiarcbak.mdb")) << file.toStdString();
        EXPECT_EQ(rowsIn(archivePath()), 60);
        if (c.otherWindow || !c.second)
            EXPECT_EQ(bytes(archivePath()), before);
        ASSERT_TRUE(DbArchivio.isOpen());
        EXPECT_EQ(DbArchivio.scalar(QStringLiteral("SELECT count(*) FROM PROVA")).toInt(), 60);
        // The safety copy is there all the while: the earlier one until the new one is whole.
        const bool inTheSafetyCopy = c.stage == safety || (c.otherWindow && !c.second);
        EXPECT_EQ(rowsIn(safetyCopy()), inTheSafetyCopy ? 50 : 60);
        if (inTheSafetyCopy) {
            EXPECT_EQ(bytes(safetyCopy()), earlier);
        }
        // What the stopped stage had written went while the window pulsed.
        const QString work = c.second                            ? QStringLiteral("~2024-03-03-09-05-stabiarc.mdb.tmp")
                             : c.otherWindow || c.stage == safety ? QStringLiteral("~stabiarcbak.mdb.tmp")
                                                                  : QStringLiteral("nstabiarc.mdb");
        EXPECT_TRUE(aside.removed().contains(work)) << work.toStdString() << ": " << aside.text();
        EXPECT_EQ(aside.stalled(), QStringList{});
        setCompactionProbe({});
        BackupCopy::setProbe({});
    }
}

TEST_F(BackupCopyTest, ACopyInTheSameMinuteTakesANameOfItsOwn)
{
    frmCOPYBAK window;
    window.copia();
    addRows(51, 60);
    platform::setClock(QDateTime(QDate(2024, 3, 3), QTime(9, 5, 59)));
    window.copia();
    const QString second = QStringLiteral("2024-03-03-09-05-stabiarc (2).mdb");
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Copiato database:\n2024-03-03-09-05-stabiarc.mdb"),
                                          QStringLiteral("Copiato database:\n") + second}));
    EXPECT_EQ(backupFiles(), (QStringList{second, QStringLiteral("2024-03-03-09-05-stabiarc.mdb")}));
    EXPECT_EQ(rowsIn(copyPath()), 50);
    EXPECT_EQ(rowsIn(backup.filePath(second)), 60);
}

// Two data folders (each file named stabiarc.mdb) copied into one backup folder in the same minute, the
// second while the first is still being written: each copy keeps its own data under the name it reports.
TEST_F(BackupCopyTest, TwoDataFoldersCopiedTogetherKeepTheirOwnData)
{
    QTemporaryDir otherFolder;
    const QString other = otherFolder.filePath(QStringLiteral("stabiarc.mdb"));
    ASSERT_TRUE(QFile::copy(archivePath(), other));
    {
        platform::Database db;
        db.open(other, archiveKey());
        db.exec(QStringLiteral("DELETE FROM PROVA WHERE id > 7"));
    }
    QString otherCopy;
    bool started = false;
    BackupCopy::setProbe([&](BackupCopy::Step s, const QString &destination) {
        if (s == BackupCopy::Step::Verify && !started && !destination.endsWith(QStringLiteral("bak.mdb"))) {
            started = true;
            otherCopy = BackupCopy::writeDatedCopy(other, backup.path(), archiveKey());
        }
    });
    frmCOPYBAK window;
    window.copia();

    EXPECT_EQ(otherCopy, QStringLiteral("2024-03-03-09-05-stabiarc (2).mdb"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Copiato database:\n2024-03-03-09-05-stabiarc.mdb")});
    EXPECT_EQ(backupFiles(), (QStringList{otherCopy, QStringLiteral("2024-03-03-09-05-stabiarc.mdb")}));
    EXPECT_EQ(rowsIn(copyPath()), 50);
    EXPECT_EQ(rowsIn(backup.filePath(otherCopy)), 7);
}

// A file that comes to stand under the copy's name while it is written (by a copy that held no claim) is
// never replaced: the copy fails instead.
TEST_F(BackupCopyTest, ACopyNeverReplacesAFileThatAppearsUnderItsName)
{
    BackupCopy::setProbe([this](BackupCopy::Step s, const QString &destination) {
        if (s == BackupCopy::Step::Rename && destination == copyPath()) {
            QFile foreign(destination);
            ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
            foreign.write("altra copia");
        }
    });
    frmCOPYBAK window;
    window.copia();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Critical);
    EXPECT_EQ(bytes(copyPath()), QByteArray("altra copia"));
    EXPECT_EQ(backupFiles(), QStringList{QStringLiteral("2024-03-03-09-05-stabiarc.mdb")});
}

// A failure at any stage of the safety copy or of the dated one keeps the earlier copies: the dated ones, and
// the safety copy until the new one is whole.
TEST_F(BackupCopyTest, AFailureAtAnyCopyStepKeepsTheEarlierCopy)
{
    const QByteArray earlier = earlierSafetyCopy();
    frmCOPYBAK window;
    window.copia();
    ASSERT_EQ(rowsIn(copyPath()), 60);
    const QByteArray earlierCopy = bytes(copyPath());
    QWidget list;
    trackWindow(QStringLiteral("frmPROGRID"), &list);  // the safety copy is then a checked copy of the open file
    for (bool inTheSafetyCopy : {false, true})
        for (BackupCopy::Step failing : {BackupCopy::Step::Export, BackupCopy::Step::Verify, BackupCopy::Step::Rename}) {
            SCOPED_TRACE(static_cast<int>(failing) + (inTheSafetyCopy ? 10 : 0));
            boxes.clear();
            write(safetyCopy(), earlier);
            BackupCopy::setProbe([&](BackupCopy::Step s, const QString &destination) {
                if (s == failing && destination.endsWith(QStringLiteral("bak.mdb")) == inTheSafetyCopy)
                    throw platform::DbError(platform::DbError::Kind::General, QStringLiteral("guasto simulato"),
                                            destination);
            });
            window.copia();
            ASSERT_EQ(boxes.shown().size(), 1u);
            EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Critical);
            EXPECT_TRUE(boxes.shown()[0].text.endsWith(QStringLiteral("guasto simulato")));
            EXPECT_EQ(backupFiles(), QStringList{QStringLiteral("2024-03-03-09-05-stabiarc.mdb")});
            EXPECT_EQ(bytes(copyPath()), earlierCopy);
            EXPECT_EQ(rowsIn(safetyCopy()), inTheSafetyCopy ? 50 : 60);
            if (inTheSafetyCopy) {
                EXPECT_EQ(bytes(safetyCopy()), earlier);
            }
            EXPECT_FALSE(QFile::exists(PercorsoDati + QStringLiteral("~stabiarcbak.mdb.tmp")));
            EXPECT_TRUE(DbArchivio.isOpen());
        }
}

// A copy or a compaction killed half-way leaves its work file (with the engine's journal, and the lock file of
// its claim): whichever copy or compaction comes next clears or takes it over, and tells nothing of it.
TEST_F(BackupCopyTest, AWorkFileLeftByACopyCutShortNeverStopsTheNextOne)
{
    const struct {
        const char *kind;
        bool inTheBackupFolder;
        QStringList files;
    } stale[] = {
        {"packed copy", false, {"nstabiarc.mdb", "nstabiarc.mdb-journal"}},
        {"safety copy", false, {"~stabiarcbak.mdb.tmp", "~stabiarcbak.mdb.tmp-journal", "~stabiarcbak.ldb"}},
        {"dated copy", true,
         {"~2024-03-03-09-05-stabiarc.mdb.tmp", "~2024-03-03-09-05-stabiarc.mdb.tmp-journal", "~2024-03-03-09-05-stabiarc.ldb"}},
    };
    for (Kind kind : {Kind::Compaction, Kind::CopyAlone, Kind::CopyBesideAWindow})
        for (const auto &left : stale) {
            SCOPED_TRACE(std::string(kindName(kind)) + " after a " + left.kind);
            QFile::remove(copyPath());
            boxes.clear();
            const QString folder = left.inTheBackupFolder ? backup.path() + QLatin1Char('/') : PercorsoDati;
            for (const QString &name : left.files)
                write(folder + name, QByteArray(64 * 1024, 'r'));

            run(kind);

            const QString said = kind == Kind::Compaction
                                     ? QStringLiteral("Compattazione archivio eseguita.")
                                     : QStringLiteral("Copiato database:\n2024-03-03-09-05-stabiarc.mdb");
            EXPECT_EQ(boxes.texts(), QStringList{said});
            EXPECT_EQ(rowsIn(safetyCopy()), 50);
            if (kind != Kind::Compaction) {
                EXPECT_EQ(rowsIn(copyPath()), 50);
                EXPECT_EQ(backupFiles(), QStringList{QStringLiteral("2024-03-03-09-05-stabiarc.mdb")});
            }
            // The compaction leaves the backup folder alone.
            const bool left_ = kind == Kind::Compaction && left.inTheBackupFolder;
            for (const QString &name : left.files)
                EXPECT_EQ(QFile::exists(folder + name), left_) << name.toStdString();
            for (const QString &name : left.files)
                QFile::remove(folder + name);
            ASSERT_TRUE(DbArchivio.isOpen());
        }
}

// The work file of a safety copy that another workstation's copy is writing is its own: the copy and the
// compaction are refused as for a file in use, and touch nothing.
TEST_F(BackupCopyTest, ASafetyCopyAnotherCopyIsWritingIsLeftAlone)
{
    const QByteArray earlier = earlierSafetyCopy();
    const QString work = PercorsoDati + QStringLiteral("~stabiarcbak.mdb.tmp");
    write(work, "in scrittura");
    PresenceLock otherCopy(PercorsoDati + QStringLiteral("~stabiarcbak.ldb"));
    ASSERT_TRUE(otherCopy.tryLockExclusive());
    for (Kind kind : {Kind::Compaction, Kind::CopyAlone, Kind::CopyBesideAWindow}) {
        SCOPED_TRACE(kindName(kind));
        boxes.clear();
        const QByteArray before = bytes(archivePath());
        run(kind);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral(
                                     "Database Stabiarc aperto da altro utente impossibile attivare la copia / compattazione!")});
        EXPECT_EQ(bytes(work), QByteArray("in scrittura"));
        EXPECT_EQ(bytes(safetyCopy()), earlier);
        EXPECT_EQ(bytes(archivePath()), before);
        EXPECT_TRUE(backupFiles().isEmpty());
        ASSERT_TRUE(DbArchivio.isOpen());
    }
}

// Every stage of either backup copy keeps the window repainting, and each step that cannot pulse, whose length
// grows with the file (the connection closed and opened again, the earlier safety copy replaced, the compacted
// file taking the live name, the copy taking its dated one), runs aside meanwhile.
TEST_F(BackupCopyTest, NoStepOfTheCopyStandsTheWindowStill)
{
    earlierSafetyCopy();
    for (Kind kind : {Kind::CopyAlone, Kind::CopyBesideAWindow}) {
        SCOPED_TRACE(kindName(kind));
        QFile::remove(copyPath());
        platform::ProgressCapture progress;
        const LoopWatch loop;
        AsideWatch aside(loop);
        run(kind);
        ASSERT_EQ(backupFiles(), QStringList{QStringLiteral("2024-03-03-09-05-stabiarc.mdb")});
        expectEveryStageTurned(progress, loop);
        QStringList placed{QStringLiteral("stabiarcbak.mdb"), QStringLiteral("2024-03-03-09-05-stabiarc.mdb")};
        if (kind == Kind::CopyAlone)
            placed << QStringLiteral("stabiarc.mdb");
        for (const QString &name : placed)
            EXPECT_TRUE(aside.placed().contains(name)) << name.toStdString() << ": " << aside.text();
        // Closed, opened for the copies and opened again, or opened for the copies.
        EXPECT_GE(aside.files().count(QStringLiteral("stabiarc.mdb")), kind == Kind::CopyAlone ? 5 : 2) << aside.text();
        EXPECT_EQ(aside.stalled(), QStringList{});
    }
}

TEST_F(BackupCopyTest, ACopyClearsTheWorkFilesThatAnInterruptedCopyLeftButNotARunningOne)
{
    // Copies killed two days ago left their work files, journals and locks; another copy, still running,
    // holds the lock of its work file; other files stay.
    const QStringList stale = {QStringLiteral("~2024-03-01-18-22-stabiarc.mdb.tmp"),
                               QStringLiteral("~2024-03-01-18-22-stabiarc.mdb.tmp-journal"),
                               QStringLiteral("~2024-03-01-18-22-stabiarc.ldb"),
                               QStringLiteral("~2024-03-01-18-22-stabiarc (2).mdb.tmp"),
                               QStringLiteral("~2024-03-01-18-24-stabiarc.ldb")};
    const QStringList running = {QStringLiteral("~2024-03-03-09-04-stabiarc.mdb.tmp"),
                                 QStringLiteral("~2024-03-03-09-04-stabiarc.mdb.tmp-journal"),
                                 QStringLiteral("~2024-03-03-09-04-stabiarc.ldb")};
    const QStringList others = {QStringLiteral("~2024-03-01-18-22-altro.mdb.tmp"), QStringLiteral("~appunti.tmp"),
                                QStringLiteral("2024-03-01-18-20-stabiarc.mdb")};
    for (const QString &name : stale + running + others) {
        QFile f(backup.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("resto");
    }
    PresenceLock runningCopy(backup.filePath(QStringLiteral("~2024-03-03-09-04-stabiarc.ldb")));
    ASSERT_TRUE(runningCopy.tryLockExclusive());

    frmCOPYBAK window;
    window.copia();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Copiato database:\n2024-03-03-09-05-stabiarc.mdb")});
    QStringList expected = running + others + QStringList{QStringLiteral("2024-03-03-09-05-stabiarc.mdb")};
    QStringList left = backupFiles();
    expected.sort();
    left.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(bytes(backup.filePath(running.at(0))), QByteArray("resto"));
}

TEST_F(BackupCopyTest, AMissingBackupFolderIsAnErrorAndLeavesTheArchiveOpen)
{
    frmCOPYBAK window;
    const QString gone = backup.filePath(QStringLiteral("sparita"));
    QDir().mkpath(gone);
    platform::DialogScript dialogs;
    dialogs.answer(gone);
    window.picker().browse();
    QDir(gone).removeRecursively();
    window.copia();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Critical);
    EXPECT_TRUE(DbArchivio.isOpen());
}

TEST_F(BackupCopyTest, RefusedWhileAnotherWorkstationHasTheFileOpen)
{
    for (bool otherWindow : {false, true}) {
        boxes.clear();
        QWidget list;
        if (otherWindow)
            trackWindow(QStringLiteral("frmPROGRID"), &list);
        PresenceLock otherWorkstation(lockFileFor(archivePath()));
        ASSERT_TRUE(otherWorkstation.lockShared());
        frmCOPYBAK window;
        window.copia();
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral(
                                     "Database Stabiarc aperto da altro utente impossibile attivare la copia / compattazione!")})
            << otherWindow;
        EXPECT_TRUE(backupFiles().isEmpty()) << otherWindow;
        EXPECT_TRUE(DbArchivio.isOpen()) << otherWindow;
    }
}

TEST_F(BackupCopyTest, WithAnotherWindowOpenTheConnectionIsNotClosedUnderIt)
{
    QWidget list;
    trackWindow(QStringLiteral("frmPROGRID"), &list);
    platform::Recordset rows(DbArchivio, QStringLiteral("SELECT id, testo FROM PROVA ORDER BY id"));
    rows.moveLast();
    const qint64 before = QFileInfo(archivePath()).size();

    frmCOPYBAK window;
    window.copia();

    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Copiato database:\n2024-03-03-09-05-stabiarc.mdb")});
    EXPECT_EQ(rowsIn(copyPath()), 50);
    EXPECT_EQ(QFileInfo(archivePath()).size(), before);  // not compacted under the window
    EXPECT_EQ(rowsIn(PercorsoDati + QStringLiteral("stabiarcbak.mdb")), 50);
    rows.requery();
    EXPECT_EQ(rows.recordCount(), 50);
}

TEST_F(BackupCopyTest, ClosingRemembersAChosenFolderOnly)
{
    {
        frmCOPYBAK window;
        window.close();
    }
    EXPECT_EQ(platform::Settings::get(platform::Settings::kMain, QStringLiteral("PercorsoBak"), QStringLiteral("nessuna")),
              QStringLiteral("nessuna"));
    QTemporaryDir other;
    platform::DialogScript dialogs;
    dialogs.answer(other.path());
    frmCOPYBAK window;
    window.picker().browse();
    window.close();
    EXPECT_EQ(platform::Settings::get(platform::Settings::kMain, QStringLiteral("PercorsoBak"), QString()),
              QDir::toNativeSeparators(other.path()));
}

}  // namespace
