/*
 * Checks how the main window opens, refuses, brings back and counts its child windows. Each test
 * registers dummy windows under the names the menus use, triggers menu items or tool buttons, and
 * then reads the shared state: the registry of loaded windows, FinestreAmmesse, stmpform and the
 * mode globals. An exclusive window opens only if nothing beyond the main window and the tolerated
 * ones is loaded, while modal and modeless windows skip that test. Registry and globals outlive a
 * test, so the fixture resets them before and after.
 */
#include "shell/archivio.h"
#include "shell/fMDIMain.h"
#include "shell/globals.h"
#include "shell/windows.h"

#include "platform/msgbox.h"
#include "platform/settings.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using platform::Answer;

namespace {

// Deletes at once the objects waiting from deleteLater(). The tests run no event loop of their
// own, so without this a closed window could stay alive and still count as loaded.
void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The main window on a fresh database, with dummy windows registered under the names the menus use.
class WindowsTest : public ::testing::Test {
protected:
    // Folder and settings files must point into the temporary directory before load(), which opens
    // the archive. Globals are reset first so that no count or mode is left from the test before.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setProgramFolder(dir.path());
        platform::Settings::setFile(dir.filePath(QStringLiteral("user.ini")));
        platform::InstallationSettings::setFile(dir.filePath(QStringLiteral("tessaro.ini")));
        resetGlobals();
        main = std::make_unique<fMDIMain>();
        main->load();
        ASSERT_TRUE(DbArchivio.isOpen());
    }

    // The main window and its children go first, while the archive is still open. Registrations
    // are global and would otherwise leave menu items enabled for the next test. The temporary
    // directory is removed later, with the fixture's members.
    void TearDown() override
    {
        main.reset();
        settle();
        closeArchive();
        for (const QString &name : registered)
            unregisterWindow(name);
        setProgramFolder({});
        platform::Settings::setFile({});
        platform::InstallationSettings::setFile({});
    }

    // The factory runs only when a window is really built, so created[name] tells a new window
    // from one brought back or refused.
    void registerChild(const QString &name, OpenRule rule)
    {
        registered << name;
        registerWindow(name, rule, [this, name](QWidget *parent) {
            ++created[name];
            auto *w = new QWidget(parent);
            w->setWindowTitle(name);
            return w;
        });
    }

    // A modal window that notes what stmpform held while it was up and closes itself.
    void registerModal(const QString &name)
    {
        registered << name;
        registerWindow(name, OpenRule::Modal, [this, name](QWidget *parent) {
            ++created[name];
            auto *d = new QDialog(parent);
            // The timer fires once the dialog's own event loop is running, the only moment when
            // the state of an open modal window can be seen. accept() then ends that loop; without
            // it the test would hang. With d as context the timer dies with the dialog.
            QTimer::singleShot(0, d, [this, d, name] {
                seenStmpform[name] = main->stmpform.data() == d;
                seenFormAperta[name] = FormAperta(name);
                d->accept();
            });
            return d;
        });
    }

    // A window that is not loaded fails the test but ends only this helper; the caller goes on.
    void close(const QString &name)
    {
        QWidget *w = loadedWindow(name);
        ASSERT_NE(w, nullptr) << name.toStdString();
        w->close();
        settle();
    }

    // The script records the message boxes and gives the answers queued for them, so no real box
    // waits for a user.
    QTemporaryDir dir;
    platform::MsgBoxScript boxes;
    std::unique_ptr<fMDIMain> main;
    QStringList registered;
    QMap<QString, int> created;
    QMap<QString, bool> seenStmpform;
    QMap<QString, bool> seenFormAperta;
};

TEST_F(WindowsTest, ExclusiveWindowOpensOnlyWhenNothingElseIsOpen)
{
    registerChild(QStringLiteral("frmCONGRID"), OpenRule::Exclusive);
    registerChild(QStringLiteral("frmSUPGRID"), OpenRule::Exclusive);

    QWidget *first = openWindow(QStringLiteral("frmCONGRID"));
    ASSERT_NE(first, nullptr);
    // The main window counts too, so one open child makes two.
    EXPECT_EQ(loadedWindowCount(), 2);
    EXPECT_TRUE(main->stmpform.isNull());

    // A second exclusive window is refused without a word.
    EXPECT_EQ(openWindow(QStringLiteral("frmSUPGRID")), nullptr);
    EXPECT_FALSE(FormAperta(QStringLiteral("frmSUPGRID")));
    // The refusal comes before the factory is called: no window is built and thrown away.
    EXPECT_EQ(created.value(QStringLiteral("frmSUPGRID")), 0);
    EXPECT_TRUE(boxes.shown().empty());

    close(QStringLiteral("frmCONGRID"));
    EXPECT_FALSE(FormAperta(QStringLiteral("frmCONGRID")));
    EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
    EXPECT_NE(openWindow(QStringLiteral("frmSUPGRID")), nullptr);
}

TEST_F(WindowsTest, TheTwoListsDoNotBlockExclusiveWindows)
{
    registerChild(QStringLiteral("frmPROGRID"), OpenRule::Tolerated);
    registerChild(QStringLiteral("frmFORGRID"), OpenRule::Tolerated);
    registerChild(QStringLiteral("frmCONGRID"), OpenRule::Exclusive);
    registerChild(QStringLiteral("frmSUPGRID"), OpenRule::Exclusive);

    // One list is opened from the menu and the other from the toolbar, as both ways must raise
    // FinestreAmmesse.
    main->menuItem(QStringLiteral("mnuArcAnaPro"))->trigger();
    main->toolButton(QStringLiteral("Forn"))->trigger();
    EXPECT_EQ(FinestreAmmesse, 2);
    // Three loaded less two tolerated leaves the main window alone, so an exclusive window may
    // open. With frmCONGRID it is four less two, and the next one is refused.
    EXPECT_EQ(loadedWindowCount(), 3);

    main->menuItem(QStringLiteral("mnuArcCon"))->trigger();
    EXPECT_TRUE(FormAperta(QStringLiteral("frmCONGRID")));
    // Now one window beyond the tolerated ones is open: the next exclusive one is refused.
    main->menuItem(QStringLiteral("mnuArcSup"))->trigger();
    EXPECT_FALSE(FormAperta(QStringLiteral("frmSUPGRID")));
    // The lists themselves open whatever else is open, and only once.
    close(QStringLiteral("frmPROGRID"));
    EXPECT_EQ(FinestreAmmesse, 1);
    // After the close the menu item builds the list a second time, and the button then finds it
    // open. Hence two creations in all and a count back at 2, not 3.
    main->menuItem(QStringLiteral("mnuArcAnaPro"))->trigger();
    main->toolButton(QStringLiteral("Prop"))->trigger();
    EXPECT_EQ(created.value(QStringLiteral("frmPROGRID")), 2);
    EXPECT_EQ(FinestreAmmesse, 2);

    // A window loaded out of sight and counted in FinestreAmmesse does not block either.
    close(QStringLiteral("frmCONGRID"));
    QWidget hidden;
    trackWindow(QStringLiteral("frmRTFPRINT"), &hidden);
    // The count is raised by hand here. Loaded windows and FinestreAmmesse must go up together for
    // the difference between them to stay the same.
    ++FinestreAmmesse;
    main->menuItem(QStringLiteral("mnuArcSup"))->trigger();
    EXPECT_TRUE(FormAperta(QStringLiteral("frmSUPGRID")));
}

TEST_F(WindowsTest, AnOpenWindowIsBroughtBackInsteadOfOpenedAgain)
{
    registerChild(QStringLiteral("frmPROGRID"), OpenRule::Tolerated);
    registerChild(QStringLiteral("frmCONGRID"), OpenRule::Exclusive);

    for (const QString &name : {QStringLiteral("frmPROGRID"), QStringLiteral("frmCONGRID")}) {
        QWidget *w = openWindow(name);
        ASSERT_NE(w, nullptr);
        auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
        ASSERT_NE(sub, nullptr);
        sub->showMinimized();
        // frmCONGRID is exclusive and already open, yet asking for it again is not refused: the
        // search for an open window comes before the rule.
        EXPECT_EQ(openWindow(name), w);
        EXPECT_FALSE(sub->isMinimized()) << name.toStdString();
        EXPECT_EQ(main->mdiArea()->activeSubWindow(), sub);
        EXPECT_EQ(created.value(name), 1);
    }
    // Only the first opening of frmPROGRID counts; bringing it back leaves FinestreAmmesse alone.
    EXPECT_EQ(FinestreAmmesse, 1);
}

TEST_F(WindowsTest, ModalWindowsOpenWithoutTestAndHoldStmpformWhileUp)
{
    registerChild(QStringLiteral("frmCONGRID"), OpenRule::Exclusive);
    registerModal(QStringLiteral("frmCITTA"));
    openWindow(QStringLiteral("frmCONGRID"));

    // trigger() returns after the dialog has closed itself, so the values noted while it was up
    // can be read straight away.
    main->menuItem(QStringLiteral("mnuArcCit"))->trigger();
    EXPECT_EQ(created.value(QStringLiteral("frmCITTA")), 1);
    EXPECT_TRUE(seenStmpform.value(QStringLiteral("frmCITTA")));
    EXPECT_TRUE(seenFormAperta.value(QStringLiteral("frmCITTA")));
    EXPECT_TRUE(main->stmpform.isNull());
    EXPECT_FALSE(FormAperta(QStringLiteral("frmCITTA")));
    // Main window and frmCONGRID: the modal window has left the registry.
    EXPECT_EQ(loadedWindowCount(), 2);
}

TEST_F(WindowsTest, ModelessWindowsOpenWithoutTestAndComeBackAsTheyWere)
{
    registerChild(QStringLiteral("frmCONGRID"), OpenRule::Exclusive);
    registerChild(QStringLiteral("frmSTA4"), OpenRule::Modeless);
    openWindow(QStringLiteral("frmCONGRID"));

    main->menuItem(QStringLiteral("mnuContAvvSta"))->trigger();
    QWidget *w = loadedWindow(QStringLiteral("frmSTA4"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // Hidden is not closed: the window stays loaded, so the second trigger shows the same one
    // again.
    w->hide();
    main->menuItem(QStringLiteral("mnuContAvvSta"))->trigger();
    EXPECT_EQ(loadedWindow(QStringLiteral("frmSTA4")), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(created.value(QStringLiteral("frmSTA4")), 1);
}

TEST_F(WindowsTest, UnitInsertionAsksForOwnersAndOpensTheirWindowWithoutTest)
{
    registerModal(QStringLiteral("frmINTS"));
    registerChild(QStringLiteral("frmPROINTGRID"), OpenRule::Exclusive);
    registerChild(QStringLiteral("frmCONGRID"), OpenRule::Exclusive);
    openWindow(QStringLiteral("frmCONGRID"));

    // The answer has to be queued before the trigger, because the question appears and is answered
    // while trigger() runs, after the modal frmINTS.
    boxes.answer(Answer::No);
    main->menuItem(QStringLiteral("mnuArcuninss"))->trigger();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Vuoi definire i proprietari?"));
    EXPECT_EQ(boxes.shown()[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(boxes.shown()[0].helpContext, 97);
    EXPECT_FALSE(FormAperta(QStringLiteral("frmPROINTGRID")));

    boxes.answer(Answer::Yes);
    main->menuItem(QStringLiteral("mnuArcuninss"))->trigger();
    // frmPROINTGRID is registered as exclusive and frmCONGRID is open, so openWindow's rule would
    // refuse it. After a Yes it opens all the same.
    EXPECT_TRUE(FormAperta(QStringLiteral("frmPROINTGRID")));
    EXPECT_TRUE(main->stmpform.isNull());
    // The automatic insertion is not registered yet: its item stays disabled.
    EXPECT_FALSE(main->menuItem(QStringLiteral("mnuArcuninsa"))->isEnabled());
}

TEST_F(WindowsTest, BalanceModeIsSetOnlyForAWindowAboutToOpen)
{
    registerChild(QStringLiteral("frmSALGRID"), OpenRule::Exclusive);
    registerChild(QStringLiteral("frmCONGRID"), OpenRule::Exclusive);

    // mnuArcRGC2 stands for "P" and mnuArcRGC1 for "C", both on the same window. Setting the mode
    // before knowing whether the window opens would change it under a window already loaded with
    // the other one.
    main->menuItem(QStringLiteral("mnuArcRGC2"))->trigger();
    EXPECT_EQ(TipoSaldi, QStringLiteral("P"));
    ASSERT_TRUE(FormAperta(QStringLiteral("frmSALGRID")));

    // The open window keeps the mode it was loaded in; it is only brought forward.
    main->menuItem(QStringLiteral("mnuArcRGC1"))->trigger();
    EXPECT_EQ(TipoSaldi, QStringLiteral("P"));
    EXPECT_EQ(created.value(QStringLiteral("frmSALGRID")), 1);

    close(QStringLiteral("frmSALGRID"));
    openWindow(QStringLiteral("frmCONGRID"));
    // Refused by the rule: the mode does not change either.
    main->menuItem(QStringLiteral("mnuArcRGC1"))->trigger();
    EXPECT_EQ(TipoSaldi, QStringLiteral("P"));
    close(QStringLiteral("frmCONGRID"));
    main->menuItem(QStringLiteral("mnuArcRGC1"))->trigger();
    EXPECT_EQ(TipoSaldi, QStringLiteral("C"));
}

TEST_F(WindowsTest, MeterAssignmentModeFollowsTheMenuItem)
{
    // Both items open the same modal window and differ only in ModoMinimo. The dialog closes
    // itself each time, so it is built twice.
    registerModal(QStringLiteral("frmASSMIN"));
    main->menuItem(QStringLiteral("mnuChiConConAss"))->trigger();
    EXPECT_TRUE(ModoMinimo);
    main->menuItem(QStringLiteral("mnuChiConConProAsstb"))->trigger();
    EXPECT_FALSE(ModoMinimo);
    EXPECT_EQ(created.value(QStringLiteral("frmASSMIN")), 2);
}

TEST_F(WindowsTest, RegisteringAWindowEnablesItsItemsAndButtons)
{
    // Items and buttons follow the registry at once, in both directions: an item is disabled while
    // no window is registered under its name.
    EXPECT_FALSE(main->menuItem(QStringLiteral("mnuArcPCPIS"))->isEnabled());
    EXPECT_FALSE(main->toolButton(QStringLiteral("Prso"))->isEnabled());
    registerChild(QStringLiteral("frmPRSOGRID"), OpenRule::Exclusive);
    EXPECT_TRUE(main->menuItem(QStringLiteral("mnuArcPCPIS"))->isEnabled());
    EXPECT_TRUE(main->toolButton(QStringLiteral("Prso"))->isEnabled());

    main->toolButton(QStringLiteral("Prso"))->trigger();
    EXPECT_TRUE(FormAperta(QStringLiteral("frmPRSOGRID")));

    unregisterWindow(QStringLiteral("frmPRSOGRID"));
    EXPECT_FALSE(main->menuItem(QStringLiteral("mnuArcPCPIS"))->isEnabled());
}

TEST_F(WindowsTest, TheWindowMenuListsTheOpenChildWindows)
{
    registerChild(QStringLiteral("frmPROGRID"), OpenRule::Tolerated);
    registerChild(QStringLiteral("frmCONGRID"), OpenRule::Exclusive);
    openWindow(QStringLiteral("frmPROGRID"));
    openWindow(QStringLiteral("frmCONGRID"));

    auto *menu = main->findChild<QMenu *>(QStringLiteral("mnuFin"));
    ASSERT_NE(menu, nullptr);
    // The list of windows is built when the menu is about to show. Nothing shows it here, so the
    // signal is sent by hand.
    emit menu->aboutToShow();
    QStringList texts;
    for (QAction *a : menu->actions())
        texts << a->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("&Affianca"), QStringLiteral("&Sovrapponi"), QString(),
                                  QStringLiteral("&1 frmPROGRID"), QStringLiteral("&2 frmCONGRID")}));

    // Choosing an entry brings that window forward.
    menu->actions().at(3)->trigger();
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget(), loadedWindow(QStringLiteral("frmPROGRID")));
}

}  // namespace
