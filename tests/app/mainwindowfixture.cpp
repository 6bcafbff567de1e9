/*
 * Drives the program's main window in tests: the fixture builds an archive, settings and a loaded
 * main window, and ButtonWalk goes through the windows behind menu items and buttons. Its open
 * method runs a trigger, hands each new window to a check and closes what is left; walk presses a
 * window's buttons through open, which leads back into walk for windows not seen before. Modal
 * windows block the code that opened them, so they are handled from a timer inside their own event
 * loop. Windows are held by QPointer because a check or a press may destroy them.
 */
#include "mainwindowfixture.h"

#include "app/allwindows.h"
#include "years/years.h"

#include "platform/clock.h"
#include "platform/settings.h"
#include "shell/archivio.h"
#include "shell/globals.h"
#include "shell/keyboard.h"
#include "shell/windows.h"

#include "support/windowfocus.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

// Carries out pending deleteLater calls, which processEvents alone leaves waiting when no event
// loop is running to handle them.
void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void processEvents()
{
    settle();
    QCoreApplication::processEvents();
}

bool onModalOpenedBy(const std::function<void()> &trigger, const std::function<void(QWidget *)> &action)
{
    // The modal window already in front counts as seen. A QPointer turns null with its window, so
    // a new window at the address of a deleted one is not mistaken for it.
    QList<QPointer<QWidget>> seen{QApplication::activeModalWidget()};
    bool shown = false;
    FrontWatch front;
    QTimer watch;
    watch.setInterval(5);
    // A trigger that runs a dialog's exec does not return until the dialog closes; the timer still
    // fires in that nested loop, which is the only place the action can run. The action therefore
    // has to get the window closed, or the trigger never ends.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || seen.contains(modal) || !front.inFront(modal))
            return;
        // Inside its loop nothing else is watched for: what it opens is the action's.
        watch.stop();
        // Marked before the action runs, so that a window still open when the watch restarts is
        // not handled a second time. Further modal windows opened by the same trigger each get the
        // action too.
        seen << modal;
        shown = true;
        action(modal);
        watch.start();
    });
    watch.start();
    trigger();
    // A window that appears without holding up the trigger may not have been seen by now;
    // ButtonWalk::open looks for those afterwards.
    watch.stop();
    return shown;
}

QString windowName(const QWidget *window)
{
    // Windows without an object name go by their class, so that the name can serve as a key for
    // windows already walked.
    return window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className()) : window->objectName();
}

void showSettled()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

namespace {

// What the user sees as a window: the program's own, not a menu or a tip, and a child window by its form.
QList<QPointer<QWidget>> openWindows(fMDIMain &main)
{
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != &main && !qobject_cast<QMdiSubWindow *>(w) && w->windowType() != Qt::Popup
            && w->windowType() != Qt::ToolTip)
            windows << w;
    // Forms in the MDI area are not top-level widgets, so they are collected from their frames,
    // hidden ones included.
    for (QMdiSubWindow *frame : main.mdiArea()->subWindowList())
        if (frame->widget())
            windows << frame->widget();
    return windows;
}

// A window of its own is left by its "Esci", as the user leaves it, so that it unloads; a child window by
// its frame's close box.
void closeWindow(QWidget *window)
{
    // Closing only the form would leave its frame behind in the MDI area, so the frame is closed
    // instead.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
        frame->close();
        return;
    }
    auto *exit = window->findChild<QPushButton *>(QStringLiteral("Cmd_esci"));
    // findChild also searches dialogs that are children of this window; comparing window() keeps
    // one of their buttons from being pressed.
    if (exit && exit->window() == window && exit->isVisible() && exit->isEnabled())
        exit->click();
    else
        window->close();
}

// The mnemonic mark goes, so "&Salva" is compared as "Salva".
QString captionOf(const QPushButton *button) { return button->text().remove(QLatin1Char('&')).trimmed(); }

// Only leaves the window being walked: left alone, as the walk closes the window itself.
bool isWayOut(const QPushButton *button)
{
    static const QStringList ways = {QStringLiteral("Esci"), QStringLiteral("Annulla"), QStringLiteral("Chiudi")};
    return ways.contains(captionOf(button), Qt::CaseInsensitive);
}

// Does what the window is for and closes it: pressed after the others.
bool finishes(const QPushButton *button)
{
    static const QStringList finishing = {QStringLiteral("Salva"), QStringLiteral("Conferma"), QStringLiteral("OK")};
    return finishing.contains(captionOf(button), Qt::CaseInsensitive);
}

// The last box of WINDOW in its Tab order that the user can type into now.
QWidget *lastBox(QWidget *window)
{
    QWidget *last = nullptr;
    // The focus chain is a ring, so the loop ends when it comes back to the window; each match
    // replaces the one before, leaving the last.
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        auto *edit = qobject_cast<QLineEdit *>(w);
        if (edit && !edit->isReadOnly() && !edit->focusProxy() && (edit->focusPolicy() & Qt::TabFocus)
            && edit->isVisible() && edit->isEnabled() && canBeShown(edit, window))
            last = edit;
    }
    return last;
}

// Brings the page holding WIDGET to the front of each tab widget above it; false when one is disabled.
bool bringToFront(QWidget *widget, const QWidget *window)
{
    // QTabWidget keeps its pages in a QStackedWidget, so a widget is a page when its parent is a
    // stack and its grandparent a tab widget. The climb goes on to the window, which covers tabs
    // within tabs.
    for (QWidget *w = widget; w && w != window; w = w->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (!tabs || tabs->currentWidget() == w)
            continue;
        const int index = tabs->indexOf(w);
        if (!tabs->isTabEnabled(index) || !tabs->isTabVisible(index))
            return false;
        tabs->setCurrentIndex(index);
    }
    QApplication::processEvents();
    return true;
}

}  // namespace

ButtonWalk::ButtonWalk(fMDIMain &main, platform::MsgBoxScript &boxes, Check check, QStringList unchosen)
    : main_(main), boxes_(boxes), check_(std::move(check)), unchosen_(std::move(unchosen))
{
    // The box script is shared with the test, so the destructor switches this back off.
    boxes_.declineChoices();
}

ButtonWalk::~ButtonWalk() { boxes_.declineChoices(false); }

void ButtonWalk::closeModal(QWidget *window)
{
    window->close();
    // A window can ignore close in its closeEvent; rejecting the dialog then ends its exec loop,
    // which would otherwise block the trigger.
    if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
        dialog->reject();
}

bool ButtonWalk::open(const std::function<void()> &trigger, const QString &how, const Check &check)
{
    // Windows open before the trigger are left alone throughout: they are neither checked nor
    // closed.
    const QList<QPointer<QWidget>> before = openWindows(main_);
    bool opened = onModalOpenedBy(trigger, [&](QWidget *modal) {
        showSettled();
        // The check may close or destroy the window, so it is looked at again through the guard
        // before closing.
        QPointer<QWidget> guard(modal);
        check(modal, how);
        if (guard && guard->isVisible())
            closeModal(guard);
    });
    settle();
    showSettled();
    // The second pass takes the windows that did not block the trigger, such as MDI forms, and
    // that are still open.
    QList<QPointer<QWidget>> left;
    for (const QPointer<QWidget> &w : openWindows(main_))
        if (!before.contains(w))
            left << w;
    // Checking one window may close another in the list, hence the fresh test for each.
    for (const QPointer<QWidget> &w : std::as_const(left)) {
        if (!w || !w->isVisible())
            continue;
        opened = true;
        check(w, how);
    }
    // What the windows checked opened in their turn has been closed by then; these go last.
    for (int round = 0; round < 3; ++round) {
        // Closing a window may bring up another, so the list is read anew each round. The limit of
        // three keeps a window that refuses to close from holding the test for good.
        bool closing = false;
        for (const QPointer<QWidget> &w : openWindows(main_))
            if (w && !before.contains(w)) {
                closeWindow(w);
                closing = true;
            }
        settle();
        QApplication::processEvents();
        if (!closing)
            break;
    }
    return opened;
}

void ButtonWalk::visit(QWidget *window, const QString &how)
{
    QPointer<QWidget> guard(window);
    check_(window, how);
    if (guard && guard->isVisible())
        walk(window, how);
}

bool ButtonWalk::chooseFirstEntries(QWidget *window)
{
    bool chosen = false;
    // The owner or supplier first ("DBComboPro"), then the lists by number.
    QList<QComboBox *> lists;
    for (QComboBox *list : window->findChildren<QComboBox *>())
        if (list->objectName().startsWith(QLatin1String("DBCombo")))
            lists << list;
    // Numbers without a list add a null pointer, which the loop below skips.
    for (int i = 0; i < 8; ++i)
        lists << window->findChild<QComboBox *>(QStringLiteral("Combokey(%1)").arg(i));
    QPointer<QWidget> guard(window);
    for (QComboBox *list : std::as_const(lists)) {
        if (!guard)
            break;
        // Lists that already have a choice keep it, and those whose first entry is in unchosen_
        // are left untouched.
        if (!list || !list->isEnabled() || list->currentIndex() >= 0 || list->count() == 0
            || unchosen_.contains(list->itemText(0)))
            continue;
        // A window a choice opens is closed at once.
        onModalOpenedBy([list] {
            list->setCurrentIndex(0);
            emit list->activated(0);
        }, closeModal);
        // Handlers of the choice may have scheduled deletions; running them now lets the guard
        // show whether the window survived.
        settle();
        chosen = true;
    }
    return chosen;
}

void ButtonWalk::walk(QWidget *window, const QString &how)
{
    // The name is recorded before any button is pressed, so a button that opens the same window
    // again does not start an endless walk.
    walked_.insert(windowName(window));
    QPointer<QWidget> guard(window);
    // Choosing entries can fill or enable parts of the window, so it is checked a second time in
    // that state.
    if (chooseFirstEntries(window) && guard && guard->isVisible()) {
        showSettled();
        check_(window, how + QStringLiteral(" (lists chosen)"));
    }
    // Three groups fix the pressing order: ordinary buttons, those that finish the window, and
    // "Annulla", which is pressed only when afterPress_ is set.
    QList<QPointer<QPushButton>> buttons, last, undoing;
    for (QPushButton *b : window->findChildren<QPushButton *>()) {
        if (!canBeShown(b, window))
            continue;
        if (!isWayOut(b))
            (finishes(b) ? last : buttons) << b;
        else if (afterPress_ && captionOf(b).compare(QStringLiteral("Annulla"), Qt::CaseInsensitive) == 0)
            undoing << b;
    }
    buttons += last;
    buttons += undoing;
    for (const QPointer<QPushButton> &button : std::as_const(buttons)) {
        if (!guard || !guard->isVisible())
            return;
        // Tested again for each button, since an earlier press may have deleted, hidden or
        // disabled it, or it may sit on another tab page.
        if (!button || !canBeShown(button, window) || !bringToFront(button, window) || !button->isVisible()
            || !button->isEnabled())
            continue;
        // With afterPress_ set, the press starts with the focus in an edit box, as for a user who
        // has just typed. Moving the focus can run handlers that close the window, hence the test
        // that follows.
        if (QWidget *box = afterPress_ ? lastBox(window) : nullptr) {
            box->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            if (!guard || !guard->isVisible() || !button || !button->isEnabled())
                continue;
        }
        QPointer<QWidget> before = QApplication::focusWidget();
        // The path grows by one button name per level, so a failure deep in the walk shows how it
        // was reached.
        const QString way = how + QStringLiteral(" > ") + button->objectName();
        open([this, window, button, way] {
            if (press_)
                press_(window, button, way);
            else
                button->click();
        }, way, [this](QWidget *opened, const QString &at) {
            // A window of a known name is neither checked nor walked again, but open still closes
            // it.
            if (walked_.contains(windowName(opened)))
                return;
            // Recorded here as well as in walk, because walk is not reached when the check closes
            // the window.
            walked_.insert(windowName(opened));
            visit(opened, at);
        });
        if (afterPress_ && guard && guard->isVisible())
            afterPress_(window, before, way);
    }
}

// A filter on the application object sees the events of the widgets before they do.
CentringWatch::CentringWatch() { qApp->installEventFilter(this); }

CentringWatch::~CentringWatch() { qApp->removeEventFilter(this); }

bool CentringWatch::eventFilter(QObject *watched, QEvent *event)
{
    // Only the first Show of a window counts; the property set below marks it. The filter returns
    // false on every path, so no event is held back.
    if (event->type() != QEvent::Show || !watched->isWidgetType() || watched->property("shownBefore").toBool())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    if (!w->isWindow() || qobject_cast<QMessageBox *>(w) || qobject_cast<QMdiSubWindow *>(w) ||
        w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
        return false;
    w->setProperty("shownBefore", true);
    // Qt sets WA_Moved once a position has been given to the window, so this is true for one shown
    // without a place of its own.
    w->setProperty("centresItself", !w->testAttribute(Qt::WA_Moved));
    return false;
}

// Object names of the menu items that windowItems leaves out.
const QStringList kCommands = {
    QStringLiteral("mnuUtiImp"), QStringLiteral("mnuUtiCom"),    QStringLiteral("mnuUtiRes"),
    QStringLiteral("mnuUtiAgg"), QStringLiteral("mnuFinAff"),    QStringLiteral("mnuFinSov"),
    QStringLiteral("mnuHelpGuida"), QStringLiteral("mnuHelpInfo"),
};

void collectItems(const QMenu *menu, QList<QAction *> &items)
{
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        // A submenu is replaced by its items, at the place where it stands, so the list follows
        // the order of the menus.
        if (a->menu())
            collectItems(a->menu(), items);
        else
            items << a;
    }
}

QList<QAction *> windowItems(fMDIMain &main)
{
    QList<QAction *> all;
    // Every action on the menu bar must have a menu, since collectItems uses the pointer at once.
    for (QAction *menu : main.menuBar()->actions())
        collectItems(menu->menu(), all);
    QList<QAction *> items;
    for (QAction *item : std::as_const(all))
        if (item->isEnabled() && item->isVisible() && !kCommands.contains(item->objectName()))
            items << item;
    return items;
}

void MainWindowTest::openMenuWindow(ButtonWalk &walk, QAction *item, const ButtonWalk::Check &check)
{
    const QString how = item->objectName();
    // Set anew for each item, so that what an earlier window chose does not carry over.
    CondominioCorrente = QStringLiteral("ROSSI");
    GestioneCorrente = QStringLiteral("GESTIONE 2025");
    main->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(main.get(), 60000));
    if (!walk.open([item] { item->trigger(); }, how, check))
        ADD_FAILURE() << how.toStdString() << ": no window opened";
    EXPECT_TRUE(main->closeChildWindows()) << how.toStdString();
    settle();
    QCoreApplication::processEvents();
    // One loaded window is the expected rest after the child windows are closed; one that failed
    // to unload is reported here under the item that opened it.
    EXPECT_EQ(loadedWindowCount(), 1) << how.toStdString();
}

QStringList MainWindowTest::supercondominiums()
{
    QStringList names;
    for (const QVariantList &row : db().rows(QStringLiteral("SELECT ASU_DESCRB FROM ANSUPER")))
        names << row.value(0).toString();
    return names;
}

// Returns null when the window does not load or its grid stays empty after the first entry of the
// list is chosen; otherwise the grid has the focus on the sixth column of the first row.
QWidget *MainWindowTest::openMillesimalValues()
{
    main->menuItem(QStringLiteral("mnuArcTamvm"))->trigger();
    QWidget *window = loadedWindow(QStringLiteral("frmMILLGRID"));
    if (!window)
        return nullptr;
    showSettled();
    choose(window, QStringLiteral("Combokey(1)"), 0);
    auto *grid = window->findChild<QTableWidget *>();
    if (!grid || grid->rowCount() == 0)
        return nullptr;
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentCell(0, 5);
    return window;
}

void MainWindowTest::SetUp()
{
    MillTest::SetUp();
    // A user at work on the estate's year: the dates the windows start from lie inside it.
    platform::setClock(QDateTime(QDate(2025, 3, 5), QTime(9, 0)));
    // The data goes in before the main window is made and loaded, so the program starts on a
    // filled archive.
    buildEstate();
    addTable(QStringLiteral("001"), QStringLiteral("001"), {}, QStringLiteral("GENERALE"));
    // Four units of 250 bring the table to 1000.
    for (const char *unit : {"0001", "0002", "0003", "0004"})
        addValue(QStringLiteral("001"), QLatin1String(unit), 250);
    // The description matches the year that openMenuWindow makes current, and the two instalments
    // give it two causes.
    Years::insertYearWithPlan(db(), YearOwner{true, QStringLiteral("001")},
                              YearFields{QStringLiteral("GESTIONE 2025"), QDate(2025, 1, 1), QDate(2025, 12, 31),
                                         {}, {}, {}},
                              2);

    ASSERT_TRUE(program.isValid());
    setProgramFolder(program.path());
    const QString installation = program.filePath(QStringLiteral("tessaro.ini"));
    {
        // The block ends the QSettings object, whose destructor writes the file, before the
        // program is pointed at it.
        QSettings ini(installation, QSettings::IniFormat);
        // The test parameter chooses the edition; the assertion on ModoOlmeto below confirms that
        // the program read it.
        ini.setValue(QStringLiteral("Installazione/Olmeto"), GetParam() ? QStringLiteral("1") : QStringLiteral("0"));
        ini.setValue(QStringLiteral("Installazione/ChiaveArchivio"), TestDb::kKey);
    }
    platform::InstallationSettings::setFile(installation);
    platform::Settings::set(QStringLiteral("Settings"), QStringLiteral("Percorso"),
                            QFileInfo(db().path()).absolutePath() + QLatin1Char('/'));
    platform::Settings::set(QStringLiteral("Settings"), QStringLiteral("defCondominio"), QStringLiteral("ROSSI"));

    registerAllWindows();

    main = std::make_unique<fMDIMain>();
    main->load();
    // If loading failed, the texts of the message boxes shown on the way become the failure
    // message.
    ASSERT_TRUE(DbArchivio.isOpen()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(ModoOlmeto, GetParam());
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), 60000));
}

void MainWindowTest::TearDown()
{
    // The main window goes first and pending deletions are run, so that its windows are gone
    // before the archive closes.
    main.reset();
    settle();
    closeArchive();
    // These settings and the clock are shared by the whole process, so they are reset for the next
    // test.
    platform::InstallationSettings::setFile({});
    setProgramFolder({});
    platform::setClock({});
    MillTest::TearDown();
}

std::string editionName(const ::testing::TestParamInfo<bool> &info)
{
    return info.param ? std::string("Olmeto") : std::string("Standard");
}
