#include "mainwindowfixture.h"

#include "app/allwindows.h"
#include "condominiums/frmCONDOMINI.h"
#include "years/years.h"

#include "platform/settings.h"
#include "shell/archivio.h"
#include "shell/fMDIMain.h"
#include "shell/globals.h"
#include "shell/windows.h"

#include "support/windowfocus.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QSettings>
#include <QSignalBlocker>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

enum class Way { Esci, Escape, CloseBox };

const char *nameOf(Way way)
{
    switch (way) {
    case Way::Esci: return "&Esci";
    case Way::Escape: return "Esc";
    case Way::CloseBox: return "close box";
    }
    return "";
}

QPushButton *exitButton(QWidget *window)
{
    if (auto *b = window->findChild<QPushButton *>(QStringLiteral("Cmd_esci")))
        return b;
    for (QPushButton *b : window->findChildren<QPushButton *>())
        if (b->text() == QLatin1String("&Esci"))
            return b;
    return nullptr;
}

QWidget *frameOrSelf(QWidget *window)
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        return frame;
    return window;
}

// Leaves the window as the user would. A window without "&Esci", or one where Esc means something
// else (the lists clear their type-ahead search), is then left by its close box.
void leave(QWidget *window, Way way)
{
    QPointer<QWidget> guard(window);
    switch (way) {
    case Way::Esci:
        if (QPushButton *b = exitButton(window)) {
            b->click();
            return;
        }
        break;
    case Way::Escape: {
        QWidget *target = QApplication::focusWidget();
        if (!target || !window->isAncestorOf(target))
            target = window;
        QTest::keyClick(target, Qt::Key_Escape);
        settle();
        if (!guard || !guard->isVisible())
            return;
        break;
    }
    case Way::CloseBox:
        break;
    }
    frameOrSelf(window)->close();
}

class AllWindowsTest : public MainWindowTest {
protected:
    // Opens the window of the menu item and leaves it by `way`; every window it left behind is
    // closed afterwards, so that the next item starts from the bare main window.
    void openAndLeave(QAction *item, Way way)
    {
        const std::string where = item->objectName().toStdString() + " by " + nameOf(way);
        QPointer<QWidget> modal;
        bool sawModal = false;
        FrontWatch front;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget *shown = QApplication::activeModalWidget();
            if (!shown || !front.inFront(shown))
                return;
            watch.stop();
            sawModal = true;
            modal = shown;
            leave(shown, way);
            // A window that stays up fails the test instead of hanging it (a guard: a loaded machine is slow).
            QTimer::singleShot(30000, shown, [shown, where] {
                if (shown->isVisible()) {
                    ADD_FAILURE() << where << ": the window did not close";
                    shown->close();
                }
            });
        });
        watch.start();
        const QList<QMdiSubWindow *> before = main->mdiArea()->subWindowList();
        const QWidgetList topBefore = QApplication::topLevelWidgets();
        item->trigger();
        watch.stop();
        settle();
        // A modeless window opens as a top-level window of its own.
        QPointer<QWidget> modeless;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != main.get() && !topBefore.contains(w) && !qobject_cast<QMdiSubWindow *>(w))
                modeless = w;

        if (sawModal) {
            EXPECT_TRUE(modal.isNull()) << where << ": the modal window is still loaded";
        } else if (modeless) {
            leave(modeless, way);
            settle();
            EXPECT_TRUE(modeless.isNull()) << where << ": the modeless window is still loaded";
        } else if (!before.isEmpty()) {
            ADD_FAILURE() << where << ": a child window was open before";
        } else if (QMdiSubWindow *frame = main->mdiArea()->currentSubWindow()) {
            QPointer<QMdiSubWindow> frameGuard(frame);
            QPointer<QWidget> child(frame->widget());
            ASSERT_FALSE(child.isNull()) << where;
            leave(child, way);
            settle();
            EXPECT_TRUE(child.isNull()) << where << ": the window is still loaded";
            EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty()) << where << ": its frame is still shown";
            settle();
            EXPECT_TRUE(frameGuard.isNull()) << where << ": its frame is still there";
        } else {
            ADD_FAILURE() << where << ": no window opened";
        }
        EXPECT_TRUE(main->closeChildWindows()) << where;
        settle();
        EXPECT_EQ(loadedWindowCount(), 1) << where;
    }

};

TEST_P(AllWindowsTest, EveryWindowOpensFromItsMenuItemAndClosesEveryWay)
{
    int windows = 0;
    for (QAction *item : windowItems(*main)) {
        ++windows;
        for (Way way : {Way::Esci, Way::Escape, Way::CloseBox})
            openAndLeave(item, way);
    }
    EXPECT_GT(windows, 0);
}

// A date that is none, typed and not saved, never holds a window open: its "&Esci" and its close box
// close it without a word.
TEST_P(AllWindowsTest, AnImpossibleDateTypedNeverHoldsAWindowOpen)
{
    for (const Way way : {Way::Esci, Way::CloseBox}) {
        SCOPED_TRACE(nameOf(way));
        main->menuItem(QStringLiteral("mnuContMovIns"))->trigger();
        QPointer<QWidget> window = loadedWindow(QStringLiteral("frmMOVINS"));
        ASSERT_TRUE(window);
        auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
        ASSERT_TRUE(frame);
        auto *date = window->findChild<QLineEdit *>(QStringLiteral("MaskEdFields(1)"));
        date->setFocus();
        date->setText(QStringLiteral("31/02/2026"));
        boxes.clear();
        if (way == Way::Esci) {
            QTest::mouseClick(exitButton(window), Qt::LeftButton);
        } else {
            QStyleOptionTitleBar option;
            option.initFrom(frame);
            option.titleBarFlags = frame->windowFlags();
            option.titleBarState = frame->windowState();
            option.subControls = QStyle::SC_All;
            option.rect = QRect(0, 0, frame->width(), frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame));
            const QRect closeBox =
                frame->style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarCloseButton, frame);
            // The frame presses the part of its title bar the mouse is over.
            QMouseEvent over(QEvent::MouseMove, closeBox.center(), frame->mapToGlobal(closeBox.center()), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(frame, &over);
            QTest::mousePress(frame, Qt::LeftButton, {}, closeBox.center());
            QTest::mouseRelease(frame, Qt::LeftButton, {}, closeBox.center());
        }
        settle();
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(window.isNull());
        EXPECT_TRUE(main->closeChildWindows());
        settle();
    }
}

// The window a user's answer opens in a new condominium's guided set-up comes to the front with the focus,
// over the condominiums' list it was opened from.
TEST_P(AllWindowsTest, TheOwnersOfANewCondominiumOpenInFront)
{
    main->menuItem(QStringLiteral("mnuArcCon"))->trigger();
    QWidget *list = loadedWindow(QStringLiteral("frmCONGRID"));
    ASSERT_TRUE(list);
    onNextModal(QStringLiteral("frmCONDOMINI"), [](QWidget *record) {
        static_cast<QLineEdit *>(static_cast<frmCONDOMINI *>(record)->field(QStringLiteral("ACO_DESCRB")))
            ->setText(QStringLiteral("NUOVO"));
        click(record, QStringLiteral("Cmd_salva"));
    });
    onNextModal(QStringLiteral("frmINTS"), [](QWidget *units) { units->close(); });
    // More staircases: no; units: yes, in sequence; owners: yes.
    boxes.answer(platform::Answer::No)
        .answer(platform::Answer::Yes)
        .answer(platform::Answer::Yes)
        .answer(platform::Answer::Yes);
    click(list, QStringLiteral("Cmd_ins"));
    settle();
    EXPECT_TRUE(QTest::qWaitForWindowActive(main.get(), 60000));
    QWidget *owners = loadedWindow(QStringLiteral("frmPROINTGRID"));
    ASSERT_TRUE(owners) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(main->mdiArea()->activeSubWindow(), owners->parentWidget());
    QWidget *focus = QApplication::focusWidget();
    EXPECT_TRUE(owners->isAncestorOf(focus))
        << (focus ? focus->objectName().toStdString() + " in " + focus->window()->objectName().toStdString() : "none")
        << (focus && focus->parentWidget() ? " / " + focus->parentWidget()->objectName().toStdString() : "")
        << (QApplication::activeWindow() ? " active " + QApplication::activeWindow()->objectName().toStdString() : "");
}

// The notices' windows stand on their own: each opens centred over the main window.
TEST_P(AllWindowsTest, AWindowOfItsOwnOpensCentredOverTheMainWindow)
{
    for (const char *item : {"mnuContAvvSta", "mnuContAvvStaCir"}) {
        SCOPED_TRACE(item);
        const QWidgetList before = QApplication::topLevelWidgets();
        main->menuItem(QLatin1String(item))->trigger();
        settle();
        QWidget *window = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && !before.contains(w))
                window = w;
        ASSERT_TRUE(window);
        const QPoint off = window->frameGeometry().center() - main->frameGeometry().center();
        EXPECT_LE(off.manhattanLength(), 4) << window->objectName().toStdString() << " at " << window->x() << ","
                                              << window->y();
        window->close();
        settle();
    }
}

TEST_P(AllWindowsTest, AListCalledToTheFrontOverAnotherLeavesByItsAccessKey)
{
    // The years list, and the instalments window in front of it, both maximised.
    main->menuItem(QStringLiteral("mnuArcGes"))->trigger();
    QPointer<QWidget> years = loadedWindow(QStringLiteral("frmGESTGRID"));
    OpenHooks hooks;
    hooks.skipCountTest = true;
    QPointer<QWidget> causes = openWindow(QStringLiteral("frmCAUSGRID"), hooks);
    ASSERT_TRUE(years && causes);
    QPointer<QWidget> yearsFrame = years->parentWidget();

    // The focus brings the list to the front, as after a message box; its "&Esci" takes it away.
    years->findChild<QTableView *>(QStringLiteral("DBGrid1"))->setFocus();
    ASSERT_EQ(main->mdiArea()->currentSubWindow(), yearsFrame);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return years.isNull(); }, 60000));
    settle();
    EXPECT_TRUE(yearsFrame.isNull());

    // The other window is in front again, as it was.
    ASSERT_EQ(main->mdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(main->mdiArea()->currentSubWindow(), causes->parentWidget());
    EXPECT_TRUE(causes->parentWidget()->isMaximized());
}

TEST_P(AllWindowsTest, AccessKeysActOnlyInTheWindowInFront)
{
    main->menuItem(QStringLiteral("mnuArcGes"))->trigger();
    main->menuItem(QStringLiteral("mnuArcAnaPro"))->trigger();
    QPointer<QWidget> years = loadedWindow(QStringLiteral("frmGESTGRID"));
    QPointer<QWidget> owners = loadedWindow(QStringLiteral("frmPROGRID"));
    ASSERT_TRUE(years && owners);
    ASSERT_EQ(main->mdiArea()->currentSubWindow(), owners->parentWidget());

    // The focus left in the list behind without the area noticing, as a window closing can leave it.
    {
        const QSignalBlocker unnoticed(qApp);
        years->findChild<QTableView *>(QStringLiteral("DBGrid1"))->setFocus();
    }
    ASSERT_TRUE(years->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    // A button pressed by its access key clicks itself a moment later.
    EXPECT_FALSE(QTest::qWaitFor([&] { return years.isNull(); }, 500));
    EXPECT_EQ(main->mdiArea()->currentSubWindow(), owners->parentWidget());

    // In the window in front the same key acts.
    owners->findChild<QTableView *>(QStringLiteral("DBGrid1"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return owners.isNull(); }, 60000));
    EXPECT_FALSE(years.isNull());
}

INSTANTIATE_TEST_SUITE_P(Editions, AllWindowsTest, ::testing::Values(false, true), editionName);

}  // namespace
