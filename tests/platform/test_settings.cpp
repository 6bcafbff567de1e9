/*
 * Exercises two ini-backed stores: the user's Settings, written and read by section and key, and
 * InstallationSettings, which is only read here. Both keep their path in static state, so a test
 * that points one at a temporary file hands it back with an empty setFile. The SettingsTest
 * fixture does this around each of its tests; the SettingsInstallation tests do it by hand, and
 * the first of them counts on no earlier path being left behind. Results are checked through the
 * getters and, where the disk matters, through QSettings or the raw bytes.
 */
#include "platform/settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::InstallationSettings;
using platform::Settings;

namespace {

// An absent or unreadable file gives the same empty array as an empty one; a caller that must tell
// them apart also asks QFileInfo::exists.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failed ASSERT_TRUE leaves this helper only, not the test that called it, and it compiles
    // here because the function returns void.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so nothing is written before the
        // store has its temporary path.
        ASSERT_TRUE(dir.isValid());
        Settings::setFile(dir.filePath(QStringLiteral("utente.ini")));
    }
    // Runs before the member dir is destroyed, so the store lets go of the path before its
    // directory is deleted.
    void TearDown() override { Settings::setFile({}); }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(SettingsTest, ValuesRoundTripThroughTheFile)
{
    struct Case {
        const char *key;
        QString value;
    };
    // The values hold what ini syntax treats specially: commas separate lists, semicolons begin
    // comments, backslashes escape, and outer blanks are lost unless quoted. The empty value shows
    // that such a key is stored and not dropped.
    const Case cases[] = {
        {"defCondominio", QStringLiteral("Condominio Città, via Roma 3")},
        {"Percorso", QStringLiteral("C:\\Programmi\\Tessaro\\dati\\")},
        {"PercorsoBak", QStringLiteral("/home/studio/backup")},
        {"Spazi", QStringLiteral("  testo con spazi  ")},
        {"Vuoto", QString()},
        {"Virgolette", QStringLiteral("l'\"amministratore\"; ok = sì")},
        {"ImpMinF24", QStringLiteral("200")},
    };
    for (const Case &c : cases)
        Settings::set(QStringLiteral("Settings"), QString::fromLatin1(c.key), c.value);

    // A fresh read of the file, not a cached value.
    EXPECT_TRUE(QFileInfo::exists(Settings::file()));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(Settings::contains(QStringLiteral("Settings"), QString::fromLatin1(c.key)));
        // The default "x" equals none of the expected values, so a lost key cannot pass for a
        // stored one, not even for Vuoto.
        EXPECT_EQ(Settings::get(QStringLiteral("Settings"), QString::fromLatin1(c.key), QStringLiteral("x")), c.value);
    }

    // Numbers come back as their text; sections are separate.
    Settings::set(QStringLiteral("Settings"), QStringLiteral("SalgridCol 0Width"), 3200);
    Settings::set(QStringLiteral("DefaultValue"), QStringLiteral("bStaRic"), QStringLiteral("1"));
    EXPECT_EQ(Settings::get(QStringLiteral("Settings"), QStringLiteral("SalgridCol 0Width")), QStringLiteral("3200"));
    EXPECT_EQ(Settings::get(QStringLiteral("DefaultValue"), QStringLiteral("bStaRic")), QStringLiteral("1"));
    EXPECT_FALSE(Settings::contains(QStringLiteral("Settings"), QStringLiteral("bStaRic")));

    // Plain QSettings fixes the layout on disk: the section is an ini group and the key lies
    // directly in it.
    QSettings raw(Settings::file(), QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("DefaultValue/bStaRic")).toString(), QStringLiteral("1"));
}

TEST_F(SettingsTest, MissingKeysGiveTheDefault)
{
    EXPECT_EQ(Settings::get(QStringLiteral("Settings"), QStringLiteral("MovmodLeft"), QStringLiteral("1000")),
              QStringLiteral("1000"));
    EXPECT_EQ(Settings::get(QStringLiteral("Settings"), QStringLiteral("StsubitoLeft")), QString());
    // Asked after the get above, so it also shows that reading a missing key does not create it.
    EXPECT_FALSE(Settings::contains(QStringLiteral("Settings"), QStringLiteral("StsubitoLeft")));

    // A key present with an empty value is not missing.
    Settings::set(QStringLiteral("Settings"), QStringLiteral("defCondominio"), QString());
    EXPECT_TRUE(Settings::contains(QStringLiteral("Settings"), QStringLiteral("defCondominio")));
    EXPECT_EQ(Settings::get(QStringLiteral("Settings"), QStringLiteral("defCondominio"), QStringLiteral("x")),
              QString());
}

TEST_F(SettingsTest, RemoveKeyAndRemoveSection)
{
    Settings::set(QStringLiteral("Settings"), QStringLiteral("LeftST"), 150);
    Settings::set(QStringLiteral("Settings"), QStringLiteral("TopST"), 200);
    Settings::set(QStringLiteral("DefaultValue"), QStringLiteral("bForRid"), QStringLiteral("0"));

    Settings::remove(QStringLiteral("Settings"), QStringLiteral("LeftST"));
    EXPECT_FALSE(Settings::contains(QStringLiteral("Settings"), QStringLiteral("LeftST")));
    EXPECT_TRUE(Settings::contains(QStringLiteral("Settings"), QStringLiteral("TopST")));
    Settings::remove(QStringLiteral("Settings"), QStringLiteral("NonEsiste"));  // no error

    // An empty key must not take the section with it.
    Settings::remove(QStringLiteral("Settings"), QString());
    EXPECT_TRUE(Settings::contains(QStringLiteral("Settings"), QStringLiteral("TopST")));

    Settings::removeSection(QStringLiteral("Settings"));
    EXPECT_FALSE(Settings::contains(QStringLiteral("Settings"), QStringLiteral("TopST")));
    EXPECT_EQ(Settings::get(QStringLiteral("Settings"), QStringLiteral("TopST"), QStringLiteral("0")),
              QStringLiteral("0"));
    EXPECT_EQ(Settings::get(QStringLiteral("DefaultValue"), QStringLiteral("bForRid")), QStringLiteral("0"));

    // An empty section name must not wipe the file.
    Settings::removeSection(QString());
    EXPECT_TRUE(Settings::contains(QStringLiteral("DefaultValue"), QStringLiteral("bForRid")));
}

TEST_F(SettingsTest, TestsNeverReachTheUsersRealFile)
{
    // Where a real run keeps the file (QSettings caches its own root at first use, so ask QStandardPaths).
    QStandardPaths::setTestModeEnabled(false);
    const QString real = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/Tessaro/Tessaro.ini");
    // Test mode goes back on before the store is used; with it off, the fallback below would
    // resolve to the user's own location.
    QStandardPaths::setTestModeEnabled(true);
    const bool existed = QFileInfo::exists(real);
    const QByteArray before = fileBytes(real);

    // Drops the fixture's temporary path so that the store falls back to its default place, which
    // is what this test looks at.
    Settings::setFile({});
    const QString fallback = Settings::file();
    EXPECT_NE(fallback, real);
    EXPECT_TRUE(fallback.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
    EXPECT_TRUE(fallback.endsWith(QStringLiteral("/Tessaro/Tessaro.ini")));

    const QString key = QStringLiteral("ProvaTest");
    Settings::set(QStringLiteral("Settings"), key, QStringLiteral("1"));
    EXPECT_EQ(Settings::get(QStringLiteral("Settings"), key), QStringLiteral("1"));
    Settings::remove(QStringLiteral("Settings"), key);

    EXPECT_EQ(QFileInfo::exists(real), existed);
    EXPECT_EQ(fileBytes(real), before);
}

TEST(SettingsInstallation, AbsentFileMeansDefaults)
{
    EXPECT_EQ(InstallationSettings::file(),
              QCoreApplication::applicationDirPath() + QStringLiteral("/tessaro.ini"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    InstallationSettings::setFile(dir.filePath(QStringLiteral("tessaro.ini")));
    EXPECT_EQ(InstallationSettings::get(QStringLiteral("Olmeto"), QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(InstallationSettings::get(QStringLiteral("ChiaveArchivio")), QString());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("tessaro.ini"))));  // reading creates nothing
    InstallationSettings::setFile({});
}

TEST(SettingsInstallation, ReadsItsGroupOnceForTheRun)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("tessaro.ini"));
    // The quotes keep the comma inside one value; without them QSettings would read a list of two
    // strings.
    writeFile(path, "[Installazione]\nOlmeto=1\nChiaveArchivio=\"chiave, con virgola\"\n"
                    "[Altro]\nFuori=1\n");
    InstallationSettings::setFile(path);

    EXPECT_EQ(InstallationSettings::get(QStringLiteral("Olmeto"), QStringLiteral("0")), QStringLiteral("1"));
    EXPECT_EQ(InstallationSettings::get(QStringLiteral("ChiaveArchivio")), QStringLiteral("chiave, con virgola"));
    // Fuori is in the file, but under Altro, so getting the default back shows that other groups
    // are not consulted.
    EXPECT_EQ(InstallationSettings::get(QStringLiteral("Fuori"), QStringLiteral("no")), QStringLiteral("no"));

    // The edition is fixed for the run: a later change of the file is not seen.
    writeFile(path, "[Installazione]\nOlmeto=0\n");
    // setFile is not called again after the rewrite, so the 1 read earlier stays in force although
    // the file now says 0.
    EXPECT_EQ(InstallationSettings::get(QStringLiteral("Olmeto")), QStringLiteral("1"));
    EXPECT_EQ(fileBytes(path), QByteArray("[Installazione]\nOlmeto=0\n"));  // never written back

    InstallationSettings::setFile({});
}
