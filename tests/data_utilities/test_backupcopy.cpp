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
#include "shell/globals.h"
#include "shell/windows.h"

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
    }

    void TearDown() override
    {
        BackupCopy::setProbe({});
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

// The copy says what it is doing at each step, under the wait cursor, with no way to stop it half-way;
// the cursor is back before the outcome is told.
TEST_F(BackupCopyTest, TheCopySaysWhatItDoesUnderTheWaitCursor)
{
    platform::ProgressCapture progress;
    frmCOPYBAK window;
    click(&window, QStringLiteral("Cmd_cop"));
    EXPECT_EQ(backupFiles(), QStringList{QStringLiteral("2024-03-03-09-05-stabiarc.mdb")});

    const QString name = QFileInfo(archivePath()).fileName();
    QStringList labels;
    for (const platform::ProgressCapture::Run &run : progress.runs()) {
        labels << run.labels;
        EXPECT_FALSE(run.cancellable);
        EXPECT_TRUE(run.waitCursorThroughout);
    }
    const QStringList checkedCopy{QStringLiteral("Scrittura della copia di %1 in corso...").arg(name),
                                  QStringLiteral("Verifica della copia di %1 in corso...").arg(name)};
    EXPECT_EQ(labels, QStringList{QStringLiteral("Copia archivio in corso...")}
                          + QStringList{QStringLiteral("Copia di sicurezza di %1 in corso...").arg(name)}
                          + checkedCopy + checkedCopy);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(BackupCopyTest, ACopyInTheSameMinuteReplacesTheFirst)
{
    frmCOPYBAK window;
    window.copia();
    addRows(51, 60);
    platform::setClock(QDateTime(QDate(2024, 3, 3), QTime(9, 5, 59)));
    window.copia();
    EXPECT_EQ(backupFiles(), QStringList{QStringLiteral("2024-03-03-09-05-stabiarc.mdb")});
    EXPECT_EQ(rowsIn(copyPath()), 60);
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

TEST_F(BackupCopyTest, ACopyClearsTheWorkFilesThatAnInterruptedCopyLeft)
{
    // A copy killed at 18:22 two days ago left its work file and journal; other files stay.
    const QStringList stale = {QStringLiteral("~2024-03-01-18-22-stabiarc.mdb.tmp"),
                               QStringLiteral("~2024-03-01-18-22-stabiarc.mdb.tmp-journal")};
    const QStringList others = {QStringLiteral("~2024-03-01-18-22-altro.mdb.tmp"), QStringLiteral("~appunti.tmp"),
                                QStringLiteral("2024-03-01-18-20-stabiarc.mdb")};
    for (const QString &name : stale + others) {
        QFile f(backup.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("resto");
    }
    frmCOPYBAK window;
    window.copia();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Copiato database:\n2024-03-03-09-05-stabiarc.mdb")});
    QStringList expected = others + QStringList{QStringLiteral("2024-03-03-09-05-stabiarc.mdb")};
    QStringList left = backupFiles();
    expected.sort();
    left.sort();
    EXPECT_EQ(left, expected);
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
