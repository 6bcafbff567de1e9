// Every window as the user sees it on a desktop: shown by a real X server under a window manager (openbox),
// which places each window of its own and draws its frame. Each window opens at one size, whole, inside
// the screen and centred where it centres itself, every time; what opens is in front; a preview keeps the
// print window that made it behind it, unpressable; a window in front keeps the keyboard.
#include "frontwindows.h"

#include "forms/recordwindow.h"
#include "platform/progress.h"
#include "shell/globals.h"

#include "support/xserver.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPointer>
#include <QAbstractItemView>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const QRect kScreen(0, 0, 1280, 800);
// The window manager's frame of a window is known only once it has framed one like it: the first opening
// may stand this much from the next ones, and from the exact centre.
constexpr int kFrameGuess = 3;

QString shown(QString caption) { return caption.remove(QLatin1Char('&')); }

QWidget *ownWindow(QWidget *window) { return window->isWindow() ? window : nullptr; }

// The window's frame as the window manager shows it, once it shows it and Qt knows it as it stands.
QRect settledFrame(QWidget *window)
{
    const auto id = static_cast<std::uint32_t>(window->winId());
    waitUntil([&] {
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
                waitUntil([&] { return XServer::activeWindow() == id; });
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
        ASSERT_TRUE(waitUntil([&] { return XServer::activeWindow() == previewId; }));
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

// A point of BEHIND, a window or a child window of the main window's area, that FRONT leaves in view.
QPoint besideFront(const QWidget *behind, QWidget *front)
{
    const QRect frontFrame = settledFrame(front);
    const QRect area(behind->mapToGlobal(QPoint(0, 0)), behind->size());
    for (const QPoint &p : {QPoint(area.left() + 8, area.center().y()), QPoint(area.right() - 8, area.center().y()),
                            QPoint(area.center().x(), area.bottom() - 8), QPoint(area.center().x(), area.top() + 8)})
        if (!frontFrame.contains(p))
            return p;
    return {};
}

// Clicks AT, a point of the main window that a window in front of it blocks, and types KEYS at once: once the
// click has moved the input focus to the main window, before the window manager has answered what the program
// asked of it then (it is held meanwhile).
void clickBehindAndType(const fMDIMain &main, const QPoint &at, const QStringList &keys)
{
    ASSERT_FALSE(at.isNull());
    ASSERT_TRUE(XServer::click(at));
    XServer::syncWithWindowManager();
    {
        const XServer::WindowManagerHeld held;
        // Qt itself moves the focus to a window clicked when the window that has it was opened from that one.
        const auto clicked = static_cast<std::uint32_t>(main.winId());
        ASSERT_TRUE(waitUntil([&] { return XServer::inputFocus() == clicked; }));
        ASSERT_TRUE(XServer::type(keys));
    }
    // What the window manager shows is its answer to the focus moved, no longer how it stood before the click.
    XServer::syncWithWindowManager();
}

// Whether FRONT holds the keyboard, for the window manager and for the program.
bool holdsTheKeyboard(const QPointer<QWidget> &front)
{
    const auto id = front ? static_cast<std::uint32_t>(front->winId()) : 0;
    return waitUntil([&] { return front && XServer::activeWindow() == id && front->isActiveWindow(); });
}

// A click on the list behind a window in front of it (the preview of the owners' list's "Stampa ricerca
// nominativi", of the Olmeto device list's letter; a question; a run's progress) and the list's access keys typed
// at once (Inserimento, Elimina) act nowhere, and the window in front has the keyboard again; its own key, typed
// at once after another click, closes it, answers the question, stops the run.
TEST_P(WindowManagerTest, AClickBehindAWindowInFrontLeavesItTheKeyboard)
{
    estate().row("ANTPB", {{"ATP_COD", "AB123"}, {"ATP_FLAG", "T"}, {"ATP_CODPER", "00001"}});
    InputBoxScript input;  // the owners' search
    std::unique_ptr<platform::ProgressCapture> capture;
    std::unique_ptr<platform::Progress> run;
    const auto previewBy = [](const char *button) {
        return [button](QWidget *list) -> QWidget * {
            click(list, QLatin1String(button));
            return QApplication::activeModalWidget();
        };
    };
    const auto question = [this](QWidget *) -> QWidget * {
        auto *box = new QMessageBox(QMessageBox::Question, platform::applicationTitle(), QStringLiteral("Confermi ?"),
                                    QMessageBox::Yes | QMessageBox::No, main.get());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::ApplicationModal);
        box->show();
        return box;
    };
    const auto progress = [&](QWidget *) -> QWidget * {
        capture = std::make_unique<platform::ProgressCapture>();
        run = std::make_unique<platform::Progress>(QStringLiteral("Stampa in corso..."), 0,
                                                   platform::Progress::Cancel::Allowed);
        run->step(0);  // shows its window
        return QApplication::activeModalWidget();
    };
    const struct {
        const char *how;
        const char *list;
        bool olmetoOnly;
        std::function<QWidget *(QWidget *list)> open;
        const char *key;  // the front window's: it closes it
    } fronts[] = {{"search print", "mnuArcAnaPro", false, previewBy("Cmd_ric1"), "alt+c"},
                  {"device letter", "mnuArcTar", true, previewBy("Cmd_let"), "Escape"},
                  {"question", "mnuArcAnaPro", false, question, "Escape"},
                  {"progress", "mnuArcAnaPro", false, progress, "Escape"}};
    for (const auto &f : fronts) {
        if (f.olmetoOnly && !ModoOlmeto)
            continue;
        SCOPED_TRACE(f.how);
        input.answer(QStringLiteral("B"));
        QAction *list = item(f.list);
        ASSERT_TRUE(list);
        list->trigger();
        QMdiSubWindow *child = main->mdiArea()->activeSubWindow();
        ASSERT_TRUE(child);
        const QPointer<QWidget> front = f.open(child->widget());
        ASSERT_TRUE(front && front != child->widget());
        ASSERT_TRUE(holdsTheKeyboard(front));
        const QPoint behind = besideFront(child->widget(), front);
        boxes.clear();
        {
            const OpenedBehind opened;
            clickBehindAndType(*main, behind, {QStringLiteral("alt+i"), QStringLiteral("alt+l")});
            EXPECT_TRUE(holdsTheKeyboard(front));
            showSettled();
            EXPECT_EQ(opened.names.join(QStringLiteral(", ")).toStdString(), "");
            EXPECT_EQ(boxes.texts().join(QStringLiteral(" | ")).toStdString(), "");
        }
        clickBehindAndType(*main, behind, {QLatin1String(f.key)});
        EXPECT_TRUE(waitUntil([&] { return run ? !run->poll() : !front || !front->isVisible(); }));
        run.reset();
        capture.reset();
        if (front)
            front->close();
        EXPECT_TRUE(main->closeChildWindows());
        settle();
    }
}

// Where WINDOW stands in the window manager's stack, from the bottom; -1 when it is not there.
int stackedAt(const QWidget *window)
{
    const std::vector<std::uint32_t> stack = XServer::stacking();
    const auto found = std::find(stack.begin(), stack.end(), static_cast<std::uint32_t>(window->winId()));
    return found == stack.end() ? -1 : int(found - stack.begin());
}

// The preview of "Stampa circolari/etichette", a window of its own beside the maximised main window: a click on
// the main window's toolbar and the keys typed at once (the suppliers list's Inserimento, the menu's Archivi)
// open nothing, and the preview is in front again with the keyboard, the circulars window between it and the main
// window. Its print dialog stands in front of it with the keyboard; Esc closes the preview and leaves the
// circulars window in front of the main window with the keyboard.
TEST_P(WindowManagerTest, APreviewOverAWindowOfItsOwnHoldsTheMainWindowBehindIt)
{
    auto *toolbar = main->findChild<QToolBar *>(QStringLiteral("Toolbar1"));
    ASSERT_TRUE(toolbar);
    CondominioCorrente = QStringLiteral("ROSSI");
    const PreviewOverList shown = openPreviewOverCirculars(*main, "Cmd_staeti");
    ASSERT_TRUE(shown.preview);
    ASSERT_TRUE(holdsTheKeyboard(shown.preview));
    // A tool that neither window covers.
    const QRect covered[] = {settledFrame(shown.preview), settledFrame(shown.list)};
    QPoint tool;
    for (QAction *action : toolbar->actions()) {
        const QWidget *button = toolbar->widgetForAction(action);
        const QPoint at = button && button->isVisible() ? button->mapToGlobal(button->rect().center()) : QPoint();
        if (!at.isNull() && !covered[0].contains(at) && !covered[1].contains(at)) {
            tool = at;
            break;
        }
    }
    const auto inFrontOfTheMainWindow = [&](const QWidget *window) {
        XServer::syncWithWindowManager();
        return stackedAt(window) > stackedAt(main.get());
    };
    {
        const OpenedBehind opened;
        clickBehindAndType(*main, tool, {QStringLiteral("alt+i"), QStringLiteral("alt+a")});
        EXPECT_TRUE(holdsTheKeyboard(shown.preview));
        showSettled();
        EXPECT_EQ(opened.names.join(QStringLiteral(", ")).toStdString(), "");
        EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
        EXPECT_FALSE(QApplication::activePopupWidget());
    }
    EXPECT_TRUE(inFrontOfTheMainWindow(shown.list));
    EXPECT_GT(stackedAt(shown.preview), stackedAt(shown.list));
    {
        const platform::PrinterCapture printer;  // "Stampa..." asks for a printer installed
        bool printDialog = false;
        EXPECT_TRUE(onModalOpenedBy(
            [&] {
                ASSERT_TRUE(XServer::type({QStringLiteral("alt+s")}));
                waitUntil([&] { return printDialog; });
            },
            [&](QWidget *dialog) {
                printDialog = true;
                EXPECT_TRUE(qobject_cast<QPrintDialog *>(dialog)) << windowName(dialog).toStdString();
                EXPECT_TRUE(holdsTheKeyboard(dialog));
                ASSERT_TRUE(XServer::type({QStringLiteral("Escape")}));
                EXPECT_TRUE(waitUntil([&] { return !dialog->isVisible(); }));
            }));
    }
    ASSERT_TRUE(holdsTheKeyboard(shown.preview));
    ASSERT_TRUE(XServer::type({QStringLiteral("Escape")}));
    EXPECT_TRUE(waitUntil([&] { return !shown.preview; }));
    EXPECT_TRUE(holdsTheKeyboard(shown.list));
    EXPECT_TRUE(inFrontOfTheMainWindow(shown.list));
    if (shown.list)
        shown.list->close();
    settle();
}

// On a desktop, by the user's keyboard: "Città / provincie" opened from the menu by its keys, Alt+Q typed in its
// grid opens no cell and types nothing, and Alt+S saves and closes it; "a" typed next opens no menu of the main
// window, whose menu bar took no keyboard back.
TEST_P(WindowManagerTest, AltLettersTypeNothingAndTheMenuBarLetsTheKeyboardGoAfterADialog)
{
    ASSERT_TRUE(holdsTheKeyboard(main.get()));
    bool typedNothing = false;
    bool seen = false;
    QPointer<QWidget> cities;
    const bool opened = onModalOpenedBy(
        [&] {
            ASSERT_TRUE(XServer::type({QStringLiteral("alt+a"), QStringLiteral("i"), QStringLiteral("Return")}));
            waitUntil([&] { return seen && (!cities || !cities->isVisible()); });
        },
        [&](QWidget *window) {
            seen = true;
            cities = window;
            ASSERT_TRUE(holdsTheKeyboard(cities));
            auto *grid = cities->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"));
            ASSERT_TRUE(grid);
            ASSERT_TRUE(waitUntil([grid] { return grid->hasFocus(); }));
            const int beeps = boxes.beeps();
            ASSERT_TRUE(XServer::type({QStringLiteral("alt+q")}));
            typedNothing = waitUntil([&] { return boxes.beeps() > beeps; }) && QApplication::focusWidget() == grid;
            ASSERT_TRUE(XServer::type({QStringLiteral("alt+s")}));
        });
    ASSERT_TRUE(opened);
    EXPECT_TRUE(typedNothing);
    ASSERT_TRUE(holdsTheKeyboard(main.get()));
    ASSERT_TRUE(XServer::type({QStringLiteral("a")}));
    XServer::syncWithWindowManager();
    showSettled();
    EXPECT_FALSE(QApplication::activePopupWidget());
    if (QWidget *menu = QApplication::activePopupWidget())
        menu->close();
}

INSTANTIATE_TEST_SUITE_P(Editions, WindowManagerTest, ::testing::Values(false, true), editionName);

}  // namespace
