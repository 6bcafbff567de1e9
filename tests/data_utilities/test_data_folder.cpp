/*
 * Checks how the data folder window accepts, refuses and saves a chosen folder. The fixture
 * redirects the global PercorsoDati for the length of a test and queues the answers of the folder
 * dialog. The tests browse, leave the window, then compare three things: the messages shown, the
 * stored setting and the path in force.
 */
#include "support/apptest.h"

#include "data_utilities/folderpicker.h"
#include "data_utilities/frmSELARCH.h"

#include "platform/dialogs.h"
#include "platform/settings.h"
#include "shell/globals.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

class DataFolderTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        original = PercorsoDati;
        // An existing folder as the starting path, so that the window opens without its
        // unavailable drive message. The copy in inForce lets a test prove that the running path
        // did not move.
        PercorsoDati = inForce = QDir::tempPath() + "/";
        QFile(other.path() + "/stabiarc.mdb").open(QIODevice::WriteOnly);
        QDir(empty.path()).mkpath(".");
    }

    void TearDown() override
    {
        PercorsoDati = original;
        AppTest::TearDown();
    }

    // The default "none" gives a setting never written a value of its own, so before and after
    // compare equal on a fresh profile too.
    QString saved() { return platform::Settings::get(platform::Settings::kMain, "Percorso", "none"); }

    QString original, inForce;
    QTemporaryDir other, empty;
    platform::DialogScript dialogs;
};

TEST_F(DataFolderTest, AnotherValidFolderIsSavedForTheNextStartOnly)
{
    const QString before = saved();
    frmSELARCH window;
    window.show();
    // One answer is used up per browse(): the first folder lacks stabiarc.mdb and is refused, the
    // second has it.
    dialogs.answer(empty.path()).answer(other.path());
    window.picker().browse();
    window.esci();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(saved(), before);

    window.picker().browse();
    window.esci();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(boxes.texts(), (QStringList{"Non trovato file " + empty.path() + "/stabiarc.mdb!",
                                          "Uscire dal programma per rendere effettive le nuove impostazioni."}));
    EXPECT_EQ(saved(), other.path() + "/");
    EXPECT_EQ(PercorsoDati, inForce);
}

TEST_F(DataFolderTest, ClosingByTheTitleBarChecksTheFolderToo)
{
    const QString before = saved();
    frmSELARCH window;
    window.show();
    dialogs.answer(empty.path());
    window.picker().browse();
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(boxes.texts(), QStringList{"Non trovato file " + empty.path() + "/stabiarc.mdb!"});
}

TEST_F(DataFolderTest, AMissingFolderFallsBackToTheHomeFolderWithoutSavingIt)
{
    const QString before = saved();
    // Never created, so the window must replace it.
    PercorsoDati = empty.path() + "/gone/";
    frmSELARCH window;
    window.show();
    EXPECT_EQ(boxes.texts(), QStringList{"Drive non disponibile !"});
    EXPECT_EQ(window.findChild<QLineEdit *>("Text1")->text(), QDir::toNativeSeparators(QDir::homePath()));
    window.esci();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(saved(), before);
}

}  // namespace
