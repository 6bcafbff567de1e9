// Every window as the user sees it on a desktop: shown by a real X server under a window manager (openbox),
// which places each window of its own and draws its frame. Each window opens at one size, whole, inside
// the screen and centred where it centres itself, every time; what opens is in front; a preview keeps the
// print window that made it behind it, unpressable.
#include "mainwindowfixture.h"

#include "forms/recordwindow.h"
#include "shell/globals.h"

#include "support/xserver.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>

#include <algorithm>

namespace {

const QRect kScreen(0, 0, 1280, 800);
// The window manager's frame of a window is known only once it has framed one like it: the first opening
// may stand this much from the next ones, and from the exact centre.
constexpr int kFrameGuess = 3;

QString shown(QString caption) { return caption.remove(QLatin1Char('&')); }

QWidget *ownWindow(QWidget *window) { return window->isWindow() ? window : nullptr; }

// Lets the event loop run until DONE, or a minute has gone by on a machine that never gets there.
bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The window's frame as the window manager shows it, once it shows it and Qt knows it as it stands.
QRect settledFrame(QWidget *window)
{
    const auto id = static_cast<std::uint32_t>(window->winId());
    waitFor([&] {
        return XServer::framedAndShown(id) && window->windowHandle()->isExposed() &&
               window->frameGeometry() == XServer::frameOf(id);
    });
    return XServer::frameOf(id);
}

class WindowManagerTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        XServer::requireRunning();
        if (IsSkipped() || HasFailure())
            return;
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), kScreen);
    }

    struct Seen {
        QList<QRect> frames;
        QStringList faults;
        // Opens where it was left, at the size it was left (a child window of the main window's area,
        // a window that stores its place): no two openings need be alike.
        bool keepsItsPlace = false;
    };
    QMap<QString, Seen> seen;

    void fault(const QString &name, const QString &how, const QString &what) { seen[name].faults << how + QStringLiteral(": ") + what; }

    // What the user sees of WINDOW as it opens: its frame, its tabs, whether it is in front.
    void look(QWidget *window, const QString &how)
    {
        const QString name = windowName(window);
        QRect frame;
        QRect room = kScreen;
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
            showSettled();
            frame = sub->geometry();
            room = sub->mdiArea()->viewport()->rect();
            seen[name].keepsItsPlace = true;
        } else if (ownWindow(window)) {
            frame = settledFrame(window);
            const auto id = static_cast<std::uint32_t>(window->winId());
            if (QApplication::activeModalWidget() == window) {
                waitFor([&] { return XServer::activeWindow() == id; });
                const std::vector<std::uint32_t> stack = XServer::stacking();
                if (XServer::activeWindow() != id || stack.empty() || stack.back() != id)
                    fault(name, how, QStringLiteral("not in front"));
            }
            if (!window->property("centresItself").toBool()) {
                seen[name].keepsItsPlace = true;
            } else {
                const QWidget *parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
                const QRect base = parent ? XServer::frameOf(static_cast<std::uint32_t>(parent->winId())) : kScreen;
                const QPoint off = frame.center() - base.center();
                if ((std::abs(off.x()) > kFrameGuess && frame.left() > 0 && frame.right() < kScreen.right()) ||
                    (std::abs(off.y()) > kFrameGuess && frame.top() > 0 && frame.bottom() < kScreen.bottom()))
                    fault(name, how, QStringLiteral("stands %1,%2 px off the centre").arg(off.x()).arg(off.y()));
            }
        } else {
            return;
        }
        if (!room.contains(frame))
            fault(name, how, QStringLiteral("frame %1,%2 %3x%4 outside %5x%6").arg(frame.x()).arg(frame.y())
                                 .arg(frame.width()).arg(frame.height()).arg(room.width()).arg(room.height()));
        for (const QTabBar *tabs : window->findChildren<QTabBar *>()) {
            if (!tabs->isVisible())
                continue;
            const int space = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i) &&
                    (tabs->tabRect(i).right() > tabs->width() ||
                     tabs->tabRect(i).width() < tabs->fontMetrics().horizontalAdvance(shown(tabs->tabText(i))) + space))
                    fault(name, how, QStringLiteral("tab \"%1\" cut").arg(shown(tabs->tabText(i))));
        }
        seen[name].frames << frame;
    }

    // Every window that centres itself and was opened more than once opened at one size, in one place.
    void judge()
    {
        EXPECT_FALSE(seen.isEmpty());
        for (auto it = seen.begin(); it != seen.end(); ++it) {
            const QList<QRect> &frames = it->frames;
            for (const QRect &f : it->keepsItsPlace ? QList<QRect>() : frames)
                if (f.size() != frames.front().size() ||
                    (f.topLeft() - frames.front().topLeft()).manhattanLength() > 2 * kFrameGuess)
                    it->faults << QStringLiteral("opened at %1,%2 %3x%4, before at %5,%6 %7x%8")
                                      .arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height()).arg(frames.front().x())
                                      .arg(frames.front().y()).arg(frames.front().width()).arg(frames.front().height());
            if (!it->faults.isEmpty())
                ADD_FAILURE() << it.key().toStdString() << "\n  " << it->faults.join(QStringLiteral("\n  ")).toStdString();
        }
    }

    CentringWatch centring;

    QAction *item(const char *name)
    {
        auto *action = main->findChild<QAction *>(QLatin1String(name));
        EXPECT_TRUE(action) << name;
        return action;
    }
};

// Each window and dialog that a menu or a button opens, twice in each edition: the walk that checks
// them offscreen, here with the window manager placing them. (The record windows that went wrong most often
// are opened twenty times below; two walks keep this test within a minute or two on two loaded cores.)
TEST_P(WindowManagerTest, EveryWindowOpensWholeInsideTheScreenAndInFront)
{
    constexpr int kWalks = 2;
    for (int round = 0; round < kWalks; ++round) {
        ButtonWalk walk(*main, boxes, [this](QWidget *window, const QString &how) { look(window, how); }, supercondominiums());
        for (QAction *menuItem : windowItems(*main))
            openMenuWindow(walk, menuItem, [&walk](QWidget *window, const QString &how) { walk.visit(window, how); });
    }
    judge();
}

// The record windows that once opened narrow or off the screen now and then, opened as the user opens them
// twenty times each.
TEST_P(WindowManagerTest, TheRecordWindowsOpenAlikeEveryTime)
{
    constexpr int kOpenings = 20;
    const std::pair<const char *, const char *> records[] = {{"mnuArcCab", "frmTIPMOV"}, {"mnuArcCon", "frmCONDOMINI"}};
    for (const auto &[list, record] : records) {
        QAction *menuItem = item(list);
        ASSERT_TRUE(menuItem);
        ButtonWalk walk(*main, boxes, {}, supercondominiums());
        openMenuWindow(walk, menuItem, [&](QWidget *window, const QString &how) {
            auto *insert = window->findChild<QPushButton *>(QStringLiteral("Cmd_ins"));
            ASSERT_TRUE(insert) << how.toStdString();
            for (int i = 0; i < kOpenings; ++i)
                EXPECT_TRUE(onModalOpenedBy([insert] { insert->click(); }, [&](QWidget *record) {
                    look(record, how + QStringLiteral(" > Cmd_ins ") + QString::number(i + 1));
                    ButtonWalk::closeModal(record);
                })) << how.toStdString();
            settle();
        });
        EXPECT_EQ(seen.value(QLatin1String(record)).frames.size(), kOpenings) << record;
    }
    judge();
}

// The preview of the whole studio's movements stands in front of "Stampa movimenti": a click on the print
// window beside it, or on its "Anteprima", neither brings it forward nor presses anything.
TEST_P(WindowManagerTest, APreviewKeepsItsPrintWindowBehindIt)
{
    QAction *menuItem = item("mnuContMovSta");
    ASSERT_TRUE(menuItem);
    ButtonWalk walk(*main, boxes, {}, supercondominiums());
    bool previewed = false;
    openMenuWindow(walk, menuItem, [&](QWidget *print, const QString &) {
        auto *anteprima = print->findChild<QPushButton *>(QStringLiteral("Cmd_vis"));
        ASSERT_TRUE(anteprima);
        // A child window of the main window's area shows where its frame stands on the screen.
        auto *sub = qobject_cast<QMdiSubWindow *>(print->parentWidget());
        const QRect printFrame = sub ? QRect(sub->mapToGlobal(QPoint(0, 0)), sub->size()) : settledFrame(print);
        anteprima->click();
        int pressed = 0;
        QObject::connect(anteprima, &QPushButton::pressed, print, [&pressed] { ++pressed; });
        QPointer<QWidget> preview = QApplication::activeModalWidget();
        ASSERT_TRUE(preview && preview != print && preview->parentWidget() && preview->parentWidget()->window() == print->window());
        const QRect previewFrame = settledFrame(preview);
        const auto previewId = static_cast<std::uint32_t>(preview->winId());
        ASSERT_TRUE(waitFor([&] { return XServer::activeWindow() == previewId; }));
        // A point of the print window that the preview leaves in view, and its "Anteprima" wherever it is.
        QList<QPoint> points;
        for (const QPoint &p : {printFrame.topLeft() + QPoint(4, 4), printFrame.bottomRight() - QPoint(4, 4),
                                QPoint(printFrame.right() - 4, printFrame.top() + 4), QPoint(printFrame.left() + 4, printFrame.bottom() - 4)})
            if (!previewFrame.contains(p))
                points << p;
        points << anteprima->mapToGlobal(anteprima->rect().center());
        for (const QPoint &p : std::as_const(points)) {
            ASSERT_TRUE(XServer::click(p));
            XServer::syncWithWindowManager();
            showSettled();
            const std::vector<std::uint32_t> stack = XServer::stacking();
            EXPECT_TRUE(!stack.empty() && stack.back() == previewId) << "clicked at " << p.x() << "," << p.y();
            EXPECT_EQ(pressed, 0) << "clicked at " << p.x() << "," << p.y();
        }
        previewed = true;
        if (preview)
            preview->close();
        settle();
    });
    EXPECT_TRUE(previewed);
}

INSTANTIATE_TEST_SUITE_P(Editions, WindowManagerTest, ::testing::Values(false, true), editionName);

}  // namespace
