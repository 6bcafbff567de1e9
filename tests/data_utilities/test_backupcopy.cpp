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
        const QByteArray before = bytes(archivePath());
        const QStringList dataBefore = dataFiles();
        boxes.clear();
        // The user clicks "Annulla" while that stage runs: its first step sees it.
        platform::ProgressCapture progress;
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
        EXPECT_EQ(rowsIn(archivePath()), 50);
        if (c.otherWindow || !c.second)
            EXPECT_EQ(bytes(archivePath()), before);
        ASSERT_TRUE(DbArchivio.isOpen());
        EXPECT_EQ(DbArchivio.scalar(QStringLiteral("SELECT count(*) FROM PROVA")).toInt(), 50);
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

TEST_F(BackupCopyTest, AFailureAtAnyCopyStepKeepsTheEarlierCopy)
{
    frmCOPYBAK window;
    window.copia();
    addRows(51, 60);
    for (BackupCopy::Step failing : {BackupCopy::Step::Export, BackupCopy::Step::Verify, BackupCopy::Step::Rename}) {
        boxes.clear();
        BackupCopy::setProbe([failing](BackupCopy::Step s, const QString &destination) {
            if (s == failing && !destination.endsWith(QStringLiteral("bak.mdb")))
                throw platform::DbError(platform::DbError::Kind::General, QStringLiteral("guasto simulato"), destination);
        });
        window.copia();
        const int at = static_cast<int>(failing);
        ASSERT_EQ(boxes.shown().size(), 1u) << at;
        EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Critical) << at;
        EXPECT_TRUE(boxes.shown()[0].text.endsWith(QStringLiteral("guasto simulato"))) << at;
        EXPECT_EQ(backupFiles(), QStringList{QStringLiteral("2024-03-03-09-05-stabiarc.mdb")}) << at;
        EXPECT_EQ(rowsIn(copyPath()), 50) << at;
        EXPECT_TRUE(DbArchivio.isOpen()) << at;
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
