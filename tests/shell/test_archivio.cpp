/*
 * Tests how the encrypted data file is opened: which key it takes, what the user is told when it
 * can't be used or only read, and how a lock file beside it shows other workstations that it is in
 * use. The fixture points the program folder, settings file and data folder at a temporary
 * directory, and the tests reach the archive through the global DbArchivio. Message boxes are
 * recorded by a script object, so their text and icon can be compared. The read-only test starts
 * this same binary again as a child process, which runs one disabled test as a user without write
 * rights and answers through its exit code and output.
 */
#include "shell/archivio.h"
#include "shell/compattazione.h"
#include "shell/globals.h"

#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <grp.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace {

// Gives a test an empty temporary program folder. No archive exists at first; a test that needs
// one calls createArchiveIfMissing.
class ArchivioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setProgramFolder(dir.path());
        platform::InstallationSettings::setFile(dir.filePath(QStringLiteral("tessaro.ini")));
        resetGlobals();
        // Follows the program folder set above, so archivePath() ends up as dati/stabiarc.mdb
        // inside the temporary directory.
        PercorsoDati = defaultDataFolder();
    }

    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the archive is closed while its
        // folder still exists. The paths are then cleared because they are process-wide and would
        // otherwise name a deleted directory.
        closeArchive();
        setProgramFolder({});
        platform::InstallationSettings::setFile({});
    }

    QTemporaryDir dir;
    platform::MsgBoxScript boxes;
};

TEST_F(ArchivioTest, TheKeyComesFromTheInstallationSettings)
{
    // No settings file has been written yet, so this is the default key.
    EXPECT_EQ(archiveKey(), QStringLiteral("tessaro"));
    {
        // The inner block matters: QSettings writes the file out at the latest in its destructor,
        // so the new key is on disk before it is read again.
        QSettings ini(platform::InstallationSettings::file(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Installazione/ChiaveArchivio"), QStringLiteral("chiave-dello-studio"));
    }
    platform::InstallationSettings::setFile(platform::InstallationSettings::file());
    EXPECT_EQ(archiveKey(), QStringLiteral("chiave-dello-studio"));

    ASSERT_TRUE(createArchiveIfMissing());
    EXPECT_EQ(archivePath(), dir.path() + QStringLiteral("/dati/stabiarc.mdb"));
    ASSERT_TRUE(openArchive());
    closeArchive();
    platform::Database db;
    // Refusing the default key shows that the archive was really created with the configured one,
    // not merely that the configured one opens it.
    EXPECT_THROW(db.open(archivePath(), QStringLiteral("tessaro")), platform::DbError);
    EXPECT_NO_THROW(db.open(archivePath(), QStringLiteral("chiave-dello-studio")));
}

// A failed ASSERT leaves only this helper: the test is marked as failed, but its caller carries
// on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A missing or unreadable file gives the same empty result as a file of zero length.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A database of one table under the given key ("" for none at all).
void makeDatabase(const QString &path, const QString &key)
{
    platform::Database db;
    db.open(path, key, platform::Database::OpenMode::CreateIfMissing);
    // SQLite writes nothing to a new file until something is stored in it, so the table is what
    // gives the file its contents.
    db.exec(QStringLiteral("CREATE TABLE ANCONDO (ACO_CODCON TEXT)"));
}

TEST_F(ArchivioTest, EachKindOfFileIsRefusedWithItsReason)
{
    const QString notValid = QStringLiteral("Archivio dati non valido o chiave errata");
    const QString inUse = QStringLiteral("Archivio in uso, riprovare");
    using Hold = std::shared_ptr<void>;
    // Hold is a shared_ptr<void>, which remembers how to destroy the real object. One type can
    // therefore carry a database connection, a presence lock or nothing.
    struct Case {
        const char *name;
        std::function<Hold(const QString &path)> make;  // what it returns holds the file meanwhile
        QString message;                                 // empty: the archive opens silently
    };
    const Case cases[] = {
        {"missing", [](const QString &) { return Hold(); },
         QStringLiteral("Impossibile trovare archivio dati ") + PercorsoDati +
             QStringLiteral("stabiarc.mdb , controllare il percorso!")},
        {"empty", [](const QString &path) { writeFile(path, {}); return Hold(); }, notValid},
        {"random bytes",
         [](const QString &path) {
             QByteArray junk;
             // Repeatable bytes rather than random ones, so a failure can be reproduced: values
             // from 0 to 250, beginning 13, 151, 38.
             for (int i = 0; i < 16384; ++i)
                 junk.append(static_cast<char>((i * 7919 + 13) % 251));
             writeFile(path, junk);
             return Hold();
         },
         notValid},
        {"plain text", [](const QString &path) { writeFile(path, "non è un archivio"); return Hold(); }, notValid},
        {"unencrypted database",
         [](const QString &path) {
             makeDatabase(path, QString());
             // Makes sure the file is a readable plain database, so the refusal comes from the
             // missing encryption and not from damage.
             EXPECT_TRUE(fileBytes(path).startsWith("SQLite format 3"));
             return Hold();
         },
         notValid},
        {"another key", [](const QString &path) { makeDatabase(path, QStringLiteral("altra chiave")); return Hold(); },
         notValid},
        {"cut short",
         [](const QString &path) {
             EXPECT_TRUE(createArchiveIfMissing());
             const QByteArray whole = fileBytes(path);
             // The first half keeps its valid beginning under the right key; only the rest is
             // lost.
             writeFile(path, whole.left(whole.size() / 2));
             return Hold();
         },
         notValid},
        {"in the middle of another workstation's write",
         [](const QString &path) {
             EXPECT_TRUE(createArchiveIfMissing());
             auto other = std::make_shared<platform::Database>();
             other->open(path, archiveKey());
             // The key is right and the file whole; the open transaction is the only obstacle. It
             // lasts as long as the returned Hold keeps the connection.
             other->execScript(QStringLiteral("BEGIN EXCLUSIVE"));
             return Hold(other);
         },
         inUse},
        {"held alone by another workstation",
         [](const QString &path) {
             EXPECT_TRUE(createArchiveIfMissing());
             // Here the database itself is not locked: the obstacle is the exclusive lock on the
             // lock file beside it.
             auto other = std::make_shared<PresenceLock>(lockFileFor(path));
             EXPECT_TRUE(other->tryLockExclusive());
             return Hold(other);
         },
         inUse},
        {"a good archive", [](const QString &) { EXPECT_TRUE(createArchiveIfMissing()); return Hold(); }, QString()},
    };
    // Both "in use" cases wait this long before giving up, so it is kept short. The setting
    // outlives the test and is put back at the end.
    setArchiveOpenWait(100);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty folder, so no archive or lock file is carried over from
        // the one before.
        QDir(PercorsoDati).removeRecursively();
        QDir().mkpath(PercorsoDati);
        boxes.clear();
        // Must stay a named variable: the other workstation's hold lasts until the end of this
        // pass, after all the checks.
        const Hold hold = c.make(archivePath());
        const QByteArray before = fileBytes(archivePath());

        EXPECT_EQ(ApriArchivio(), c.message.isEmpty());
        EXPECT_EQ(DbArchivio.isOpen(), c.message.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(boxes.shown().empty());
            EXPECT_TRUE(DbArchivio.tableExists(QStringLiteral("TBMOV")));
            closeArchive();
            continue;
        }
        // ASSERT, because the next lines index the first box.
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, c.message);
        EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Critical);
        // A file that does not open is left as it was, and never replaced by a new database.
        EXPECT_EQ(fileBytes(archivePath()), before);
        // Skipped for the missing file, which createArchiveIfMissing would rightly create. For the
        // others it must report success yet leave the bytes alone, since it goes by the file's
        // presence and not by whether it opens.
        if (QFile::exists(archivePath())) {
            EXPECT_TRUE(createArchiveIfMissing());
            EXPECT_EQ(fileBytes(archivePath()), before);
        }
    }
    setArchiveOpenWait(platform::Database::kDefaultBusyTimeoutMs);
}

// Run by AReadOnlyFileOrFolderOpensWithAWarning in a process of a user who may not write there.
TEST(ArchivioReadOnly, DISABLED_OpenAsAnotherUser)
{
    platform::MsgBoxScript boxes;
    // The parent passes its temporary folder through the environment. The fixture is not used
    // here, as it would set up a new folder instead of the one with restricted permissions.
    setProgramFolder(qEnvironmentVariable("TESSARO_READONLY_FOLDER"));
    platform::InstallationSettings::setFile(programFolder() + QStringLiteral("/tessaro.ini"));
    resetGlobals();
    PercorsoDati = programFolder() + QStringLiteral("/dati/");
    ASSERT_TRUE(ApriArchivio());
    EXPECT_EQ(boxes.texts(),
              QStringList{QStringLiteral("Archivio in sola lettura: le modifiche non potranno essere salvate")});
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Exclamation);
    // Reading goes on, work tables included; every write fails with the same clear words.
    EXPECT_EQ(DbArchivio.scalar(QStringLiteral("SELECT count(*) FROM TBMOV")).toInt(), 1);
    DbArchivio.exec(QStringLiteral("INSERT INTO TMPMILL (ASC_CODCON) VALUES ('001')"));
    const QString readOnly = QStringLiteral("Archivio in sola lettura: le modifiche non sono state salvate");
    // The second statement changes no row: BEGIN IMMEDIATE asks for the write lock at once, so the
    // refusal must also come when a transaction starts.
    for (const char *write : {"UPDATE TBMOV SET TBM_FLAG = 1", "BEGIN IMMEDIATE"}) {
        try {
            DbArchivio.exec(QString::fromLatin1(write));
            // Reached only if exec did not throw.
            ADD_FAILURE() << write << " went through";
        } catch (const platform::DbError &e) {
            EXPECT_EQ(e.kind(), platform::DbError::Kind::ReadOnly) << write;
            EXPECT_EQ(e.message(), readOnly);
        }
    }
    closeArchive();
}

// This test binary, in a folder of its own that every user may read and run from: the build folder may lie
// where another user cannot go (a checkout in root's home). Linked where it can be, copied where not.
QString runnableByAnyone(const QTemporaryDir &folder)
{
    const QString self = QCoreApplication::applicationFilePath();
    const QString copy = folder.filePath(QFileInfo(self).fileName());
    // link() returns 0 on success. It fails across file systems, for example, and then the copy is
    // tried; an empty result tells the caller that both failed.
    if (::link(QFile::encodeName(self).constData(), QFile::encodeName(copy).constData()) != 0 && !QFile::copy(self, copy))
        return {};
    const auto readAndRun = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                            QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // A temporary directory starts out open to its owner only. The owner keeps the write right
    // here, without which the entries could not be removed at the end.
    QFile::setPermissions(folder.path(), readAndRun | QFileDevice::WriteOwner);
    QFile::setPermissions(copy, readAndRun);
    return copy;
}

TEST_F(ArchivioTest, AReadOnlyFileOrFolderOpensWithAWarning)
{
    // Must outlive the child processes, since its destructor deletes the program they run.
    QTemporaryDir runner;
    ASSERT_TRUE(runner.isValid());
    const QString program = runnableByAnyone(runner);
    ASSERT_FALSE(program.isEmpty()) << "no copy of the test binary in " << runner.path().toStdString();
    ASSERT_TRUE(createArchiveIfMissing());
    const QString folder = PercorsoDati;
    const QString file = archivePath();
    const QByteArray before = fileBytes(file);
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                     QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                     QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The execute right is needed on folders too: without it nobody can reach the files inside.
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                          QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // The other user reaches the folder; the file, then the folder, is what it may not write.
    QFile::setPermissions(dir.path(), readOnly);
    // In each pair the folder's permissions come first, then the file's. The second case leaves
    // the file writable, but SQLite must create its journal beside it, so a folder closed to
    // writing is enough to prevent changes.
    const std::pair<const char *, std::pair<QFileDevice::Permissions, QFileDevice::Permissions>> cases[] = {
        {"file", {all, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther}},
        {"folder", {readOnly, all}},
    };
    for (const auto &[name, permissions] : cases) {
        SCOPED_TRACE(name);
        // Comes before the folder's permissions change, because deleting a file needs the write
        // right on its folder. Each case thus starts without a lock file.
        QFile::remove(lockFileFor(file));
        QFile::setPermissions(folder, permissions.first);
        QFile::setPermissions(file, permissions.second);
        QProcess child;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TESSARO_READONLY_FOLDER"), dir.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The statements kept for the plan check go to a folder the other user may not write.
        env.remove(QStringLiteral("TESSARO_SQL_CAPTURE"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Permissions do not bind the superuser: the child gives its rights up.
        child.setChildProcessModifier([] {
            // Runs in the child between fork and exec. The order is binding: after setuid the
            // process may no longer change its groups. If any step fails, the child ends with code
            // 3 instead of running the test with full rights. For an ordinary user nothing
            // changes, as permissions bind that user already.
            if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(3);
        });
        child.start(program, {QStringLiteral("--gtest_filter=ArchivioReadOnly.DISABLED_OpenAsAnotherUser"),
                              QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(child.waitForStarted(10000)) << child.errorString().toStdString();
        ASSERT_TRUE(child.waitForFinished(60000)) << child.errorString().toStdString();
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        // The exit code alone is not enough: googletest also returns 0 when the filter matches no
        // test, for instance after a renaming.
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        EXPECT_EQ(fileBytes(file), before);
    }
    // Gives the write rights back so that the temporary directory can be deleted.
    for (const QString &path : {dir.path(), folder, file})
        QFile::setPermissions(path, all);
}

TEST_F(ArchivioTest, OpeningMarksTheFileInUseUntilClosed)
{
    ASSERT_TRUE(createArchiveIfMissing());
    ASSERT_TRUE(openArchive());
    EXPECT_TRUE(DbArchivio.isOpen());
    EXPECT_TRUE(DbArchivio.tableExists(QStringLiteral("ANCONDO")));

    // A second lock object in this process plays the other workstation.
    PresenceLock other(lockFileFor(archivePath()));
    ASSERT_TRUE(other.isOpen());
    EXPECT_FALSE(other.tryLockExclusive());
    EXPECT_TRUE(other.lockShared());  // two workstations may share the file

    closeArchive();
    // The other side still has its shared lock from above; once the archive is closed it is the
    // only holder and can turn it into an exclusive one.
    EXPECT_TRUE(other.tryLockExclusive());
    // While someone holds the file alone, opening waits and then gives up.
    setArchiveOpenWait(100);
    EXPECT_FALSE(openArchive());
    setArchiveOpenWait(platform::Database::kDefaultBusyTimeoutMs);
    other.unlock();
    EXPECT_TRUE(openArchive());
}

TEST_F(ArchivioTest, PresenceLocksExcludeEachOther)
{
    const QString file = dir.filePath(QStringLiteral("x.ldb"));
    PresenceLock a(file);
    PresenceLock b(file);
    ASSERT_TRUE(a.lockShared());
    ASSERT_TRUE(b.lockShared());
    // A shared holder cannot become exclusive while another one shares the file, but can as soon
    // as that one lets go.
    EXPECT_FALSE(a.tryLockExclusive());
    b.unlock();
    EXPECT_TRUE(a.tryLockExclusive());
    EXPECT_FALSE(b.lockShared());
    a.unlock();
    EXPECT_TRUE(b.lockShared());
}

TEST_F(ArchivioTest, FileNamesDerivedFromADatabaseFile)
{
    struct Case {
        const char *file;
        const char *lock;
        const char *work;
        const char *safety;
    };
    // The base name ends at the first dot, so archivio.2020.mdb gives archivio.ldb and
    // narchivio.mdb. Lock and work file stay beside the database, while the safety copy goes to
    // the data folder passed in, even for a database kept elsewhere.
    const Case cases[] = {
        {"/d/dati/stabiarc.mdb", "/d/dati/stabiarc.ldb", "/d/dati/nstabiarc.mdb", "/dati/stabiarcbak.mdb"},
        {"/e/link/archivio.2020.mdb", "/e/link/archivio.ldb", "/e/link/narchivio.mdb", "/dati/archiviobak.mdb"},
    };
    for (const Case &c : cases) {
        const QString file = QString::fromLatin1(c.file);
        EXPECT_EQ(lockFileFor(file), QString::fromLatin1(c.lock));
        const CompactionFiles f = compactionFiles(file, QStringLiteral("/dati/"));
        EXPECT_EQ(f.database, file);
        EXPECT_EQ(f.workFile, QString::fromLatin1(c.work));
        EXPECT_EQ(f.safetyCopy, QString::fromLatin1(c.safety));
    }
}

}  // namespace
