#include "shell/archivio.h"
#include "shell/compattazione.h"
#include "shell/globals.h"

#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ArchivioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setProgramFolder(dir.path());
        platform::InstallationSettings::setFile(dir.filePath(QStringLiteral("tessaro.ini")));
        resetGlobals();
        PercorsoDati = defaultDataFolder();
    }

    void TearDown() override
    {
        closeArchive();
        setProgramFolder({});
        platform::InstallationSettings::setFile({});
    }

    QTemporaryDir dir;
    platform::MsgBoxScript boxes;
};

TEST_F(ArchivioTest, TheKeyComesFromTheInstallationSettings)
{
    EXPECT_EQ(archiveKey(), QStringLiteral("tessaro"));
    {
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
    EXPECT_THROW(db.open(archivePath(), QStringLiteral("tessaro")), platform::DbError);
    EXPECT_NO_THROW(db.open(archivePath(), QStringLiteral("chiave-dello-studio")));
}

TEST_F(ArchivioTest, AFileThatDoesNotOpenIsReportedWithItsPath)
{
    // Missing file, and a file that is not a database with this key.
    QString error;
    EXPECT_FALSE(openArchive(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(archivePath()));

    QDir().mkpath(PercorsoDati);
    QFile junk(archivePath());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("non è un archivio");
    junk.close();
    EXPECT_FALSE(ApriArchivio());
    EXPECT_FALSE(DbArchivio.isOpen());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Impossibile trovare archivio dati ") + PercorsoDati +
                                         QStringLiteral("stabiarc.mdb , controllare il percorso!"));
    EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Critical);
    // An existing file is never replaced by a new database.
    EXPECT_TRUE(createArchiveIfMissing());
    EXPECT_FALSE(openArchive());
}

TEST_F(ArchivioTest, OpeningMarksTheFileInUseUntilClosed)
{
    ASSERT_TRUE(createArchiveIfMissing());
    ASSERT_TRUE(openArchive());
    EXPECT_TRUE(DbArchivio.isOpen());
    EXPECT_TRUE(DbArchivio.tableExists(QStringLiteral("ANCONDO")));

    PresenceLock other(lockFileFor(archivePath()));
    ASSERT_TRUE(other.isOpen());
    EXPECT_FALSE(other.tryLockExclusive());
    EXPECT_TRUE(other.lockShared());  // two workstations may share the file

    closeArchive();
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
