#include "mainwindowfixture.h"

#include "shell/keyboard.h"
#include "shell/windows.h"
#include "support/currency.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

void processEvents()
{
    settle();
    QCoreApplication::processEvents();
}

// The parts of a compound control stand for it: a drop-down list's text, a grid's header and cell
// editor, a tab bar's scroll arrows.
QWidget *controlOf(QWidget *w, const QWidget *window)
{
    QWidget *control = w;
    for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QAbstractItemView *>(p)
            || qobject_cast<QTabBar *>(p) || qobject_cast<QTextEdit *>(p) || qobject_cast<QPlainTextEdit *>(p))
            control = p;
    return control;
}

QString describe(const QWidget *w)
{
    QString text;
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        text = b->text();
    else if (const auto *g = qobject_cast<const QGroupBox *>(w))
        text = g->title();
    else if (const auto *l = qobject_cast<const QLabel *>(w))
        text = l->text();
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return text.isEmpty() ? name : QStringLiteral("%1 \"%2\"").arg(name, text);
}

QString describe(const AccessKey &k)
{
    if (const auto *bar = qobject_cast<const QTabBar *>(k.owner))
        return QStringLiteral("tab \"%1\"").arg(bar->tabText(k.tab));
    return describe(k.owner);
}

// What the user must be able to reach: every enabled control that takes input, shown now. A text
// that only shows a value and takes no focus is not one.
bool isInput(QWidget *w, const QWidget *window)
{
    if (!w->isVisible() || !w->isEnabled() || !canBeShown(w, window) || controlOf(w, window) != w)
        return false;
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return !line->isReadOnly() || line->focusPolicy() != Qt::NoFocus;
    if (auto *text = qobject_cast<QTextEdit *>(w))
        return !text->isReadOnly() || text->focusPolicy() != Qt::NoFocus;
    if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        return !plain->isReadOnly() || plain->focusPolicy() != Qt::NoFocus;
    if (auto *group = qobject_cast<QGroupBox *>(w))
        return group->isCheckable();
    return (qobject_cast<QAbstractButton *>(w) && !qobject_cast<QScrollBar *>(w)) || qobject_cast<QComboBox *>(w)
           || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QAbstractItemView *>(w);
}

// A view of what the window shows, scrolled with the keys: a grid, a print's pages.
bool isViewer(const QWidget *w)
{
    return qobject_cast<const QAbstractScrollArea *>(w) && !qobject_cast<const QTextEdit *>(w)
           && !qobject_cast<const QPlainTextEdit *>(w);
}

QList<QWidget *> inputsOf(const QWidget *window)
{
    QList<QWidget *> inputs;
    for (QWidget *w : window->findChildren<QWidget *>())
        if (isInput(w, window))
            inputs << w;
    return inputs;
}

// Options that exclude each other are one stop of the Tab key: the arrows move among them.
bool sameOptionGroup(const QWidget *a, const QWidget *b)
{
    const auto *x = qobject_cast<const QAbstractButton *>(a);
    const auto *y = qobject_cast<const QAbstractButton *>(b);
    if (!x || !y || !x->isCheckable() || !y->isCheckable())
        return false;
    if (x->group() && x->group()->exclusive())
        return x->group() == y->group();
    return x->autoExclusive() && y->autoExclusive() && x->parentWidget() == y->parentWidget();
}

// What a frame, a group or a tab page holds is read as one block.
bool readsBefore(const QWidget *a, const QWidget *b)
{
    if (a == b || b->isAncestorOf(a))
        return false;
    if (a->isAncestorOf(b))
        return true;
    const QWidget *common = a->parentWidget();
    while (!common->isAncestorOf(b))
        common = common->parentWidget();
    auto blockOf = [common](const QWidget *w) {
        while (w->parentWidget() != common)
            w = w->parentWidget();
        return w->geometry();
    };
    return readsBefore(blockOf(a), blockOf(b));
}

QWidget *focusedControl(const QWidget *window)
{
    QWidget *f = QApplication::focusWidget();
    return f && f != window && canBeShown(f, window) ? controlOf(f, window) : nullptr;
}

// What a control holds, to see that passing through changes nothing.
QString stateOf(const QWidget *w)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(w))
        return QStringLiteral("%1 entries, \"%2\"").arg(combo->count()).arg(combo->currentText());
    if (const auto *line = qobject_cast<const QLineEdit *>(w))
        return QStringLiteral("\"%1\"").arg(line->text());
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->isCheckable() ? (button->isChecked() ? QStringLiteral("chosen") : QStringLiteral("not chosen")) : QString();
    return {};
}

// An amount shown again in its format ("0" as "0,00") is the same amount.
bool sameState(const QString &now, const QString &before)
{
    if (now == before)
        return true;
    auto number = [](QString text, bool *ok) {
        text.remove(QLatin1Char('"')).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        return text.toDouble(ok);
    };
    bool okNow = false, okBefore = false;
    const double a = number(now, &okNow), b = number(before, &okBefore);
    return okNow && okBefore && a == b;
}

QMap<QWidget *, QString> statesOf(const QList<QWidget *> &inputs)
{
    QMap<QWidget *, QString> states;
    for (QWidget *w : inputs)
        states.insert(w, stateOf(w));
    return states;
}

// Tab from the focus round the chain; OPENING: the window has just opened, and the focus must be where the
// user starts.
QStringList tabChainFaults(QWidget *window, bool opening)
{
    QStringList faults;
    const QList<QWidget *> inputs = inputsOf(window);
    const QMap<QWidget *, QString> before = statesOf(inputs);

    QWidget *start = focusedControl(window);
    if (!start) {
        faults << QStringLiteral("opens with the focus on no control");
        QTest::keyClick(window, Qt::Key_Tab);
        processEvents();
        start = focusedControl(window);
        if (!start)
            return faults << QStringLiteral("Tab reaches no control");
    } else if (opening) {
        // The first input, a view of what the window shows (a list's grid, a print's pages), or (with tabs)
        // the first input of the page in front.
        QList<QWidget *> firsts;
        for (QWidget *w : inputs)
            if (!qobject_cast<QTabBar *>(w))
                firsts << w;
        if (!firsts.isEmpty() && !isViewer(start)) {
            QWidget *first = *std::min_element(firsts.cbegin(), firsts.cend(), readsBefore);
            if (first != start && !sameOptionGroup(first, start) && readsBefore(first, start))
                faults << QStringLiteral("opens on %1, not on the first input %2").arg(describe(start), describe(first));
        }
    }

    QList<QWidget *> chain{start};
    QPointer<QWidget> guard(window);
    for (int step = 0; step < 4 * inputs.size() + 10; ++step) {
        QWidget *current = chain.last();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Tab);
        processEvents();
        if (!guard)
            return faults << QStringLiteral("Tab from %1 closes the window").arg(describe(current));
        QWidget *next = focusedControl(window);
        if (!next) {
            faults << QStringLiteral("Tab from %1 leaves the window").arg(describe(current));
            break;
        }
        if (next == current) {
            faults << QStringLiteral("Tab does not leave %1").arg(describe(current));
            break;
        }
        if (next == start)
            break;
        if (chain.contains(next)) {
            faults << QStringLiteral("%1 reached twice before the chain wraps").arg(describe(next));
            break;
        }
        // Every stop shows the user where the keys go.
        if (!isInput(next, window) && !isViewer(next) && !qobject_cast<QTabBar *>(next))
            faults << QStringLiteral("Tab stops on %1, which takes no input").arg(describe(next));
        chain << next;
    }

    for (QWidget *w : inputs) {
        if (!isInput(w, window))
            continue;  // the walk disabled or hid it
        const bool reached = std::any_of(chain.cbegin(), chain.cend(), [w](const QWidget *c) {
            return c == w || sameOptionGroup(c, w);
        });
        if (!reached)
            faults << QStringLiteral("Tab never reaches %1").arg(describe(w));
    }

    QStringList backwards;
    for (int i = 0; i < chain.size(); ++i) {
        const QWidget *from = chain.at(i);
        const QWidget *to = chain.at((i + 1) % chain.size());
        if (readsBefore(to, from))
            backwards << QStringLiteral("%1 -> %2").arg(describe(from), describe(to));
    }
    // Once, the chain goes back up to wrap.
    if (backwards.size() > 1)
        faults << QStringLiteral("Tab goes against the reading order: ") + backwards.join(QStringLiteral(", "));

    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        QWidget *w = it.key();
        if (inputs.contains(w) && isInput(w, window) && !sameState(stateOf(w), it.value()))
            faults << QStringLiteral("passing through changes %1: %2 -> %3").arg(describe(w), it.value(), stateOf(w));
    }
    return faults;
}

// No two controls share a key, and each key reaches its own control, not the menu bar.
QStringList accessKeyFaults(QWidget *window)
{
    QStringList faults;
    const QList<AccessKey> keys = accessKeys(window);
    QMap<QString, QStringList> owners;
    for (const AccessKey &k : keys)
        owners[k.key.toString(QKeySequence::PortableText)] << describe(k);
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it.value().size() > 1)
            faults << QStringLiteral("%1 is shared by %2").arg(it.key(), it.value().join(QStringLiteral(", ")));

    // The buttons are pressed, not clicked: their actions stay silent and options are put back.
    std::vector<std::unique_ptr<QSignalBlocker>> silent;
    QMap<QAbstractButton *, bool> checked;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        silent.push_back(std::make_unique<QSignalBlocker>(b));
        checked.insert(b, b->isChecked());
    }
    QMap<QTabBar *, int> fronts;
    for (QTabBar *bar : window->findChildren<QTabBar *>())
        fronts.insert(bar, bar->currentIndex());

    QList<AccessKey> ordered = keys;
    // Tabs last: bringing a page to the front hides the controls of the others.
    std::stable_partition(ordered.begin(), ordered.end(), [](const AccessKey &k) { return k.tab < 0; });
    for (const AccessKey &k : std::as_const(ordered)) {
        const AccessKey *pressable = accessKeyFor(keys, k.key);
        if (!pressable || pressable->owner != k.owner || pressable->tab != k.tab)
            continue;
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(target, static_cast<Qt::Key>(k.key[0].key()), k.key[0].keyboardModifiers());
        if (QWidget *popup = QApplication::activePopupWidget()) {
            faults << QStringLiteral("%1 opens a menu, not %2").arg(k.key.toString(), describe(k));
            popup->close();
            processEvents();
            continue;
        }
        bool reached = false;
        if (auto *bar = qobject_cast<QTabBar *>(k.owner))
            reached = bar->currentIndex() == k.tab;
        else if (auto *b = qobject_cast<QAbstractButton *>(k.owner))
            reached = b->isDown();
        else if (auto *label = qobject_cast<QLabel *>(k.owner))
            reached = focusedControl(window) == controlOf(label->buddy(), window);
        else if (auto *group = qobject_cast<QGroupBox *>(k.owner))
            reached = group->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == group;
        if (!reached)
            faults << QStringLiteral("%1 does not reach %2").arg(k.key.toString(), describe(k));
    }
    // A pressed button clicks itself a moment later.
    QTest::qWait(150);
    for (auto it = checked.cbegin(); it != checked.cend(); ++it)
        it.key()->setChecked(it.value());
    for (auto it = fronts.cbegin(); it != fronts.cend(); ++it)
        it.key()->setCurrentIndex(it.value());
    return faults;
}

QStringList keyboardFaults(QWidget *window, bool opening)
{
    processEvents();
    QPointer<QWidget> guard(window);
    QStringList faults = tabChainFaults(window, opening);
    if (guard)
        faults += accessKeyFaults(window);
    return faults;
}

// In a window with the currency options, the option already chosen chosen again (a click, Space) changes
// nothing the window shows, and Euro, Lire and Euro again give back the values it showed. Empty without them.
QStringList currencyFaults(QWidget *window)
{
    QRadioButton *euro = currency::option(window, true);
    if (!euro || !euro->isVisible() || !euro->isEnabled())
        return {};
    QStringList faults;
    const QString shown = currency::fields(window).join(QLatin1Char('|'));
    currency::chooseAgain(window);
    processEvents();
    if (const QString now = currency::fields(window).join(QLatin1Char('|')); now != shown)
        faults << QStringLiteral("choosing the currency again changes %1 -> %2").arg(shown, now);
    const QString values = currency::values(window).join(QLatin1Char('|'));
    const bool inEuro = euro->isChecked();
    currency::choose(window, !inEuro);
    currency::choose(window, inEuro);
    processEvents();
    if (const QString now = currency::values(window).join(QLatin1Char('|')); now != values)
        faults << QStringLiteral("the other currency and back changes %1 -> %2").arg(values, now);
    return faults;
}

using KeyboardTest = MainWindowTest;

TEST_P(KeyboardTest, EveryWindowIsUsableWithTheKeyboardAlone)
{
    QMap<QString, QStringList> faults;
    QMap<QString, QString> ways;
    // A window checked again (its lists chosen) has been used since it opened.
    QList<QPointer<QWidget>> checked;
    const auto check = [&](QWidget *window, const QString &how) {
        const QString name = windowName(window);
        faults[name];
        if (!ways.contains(name))
            ways.insert(name, how);
        const bool opening = !checked.contains(window);
        checked << window;
        // The currency options last: working them moves the focus.
        QStringList found = keyboardFaults(window, opening);
        found += currencyFaults(window);
        for (const QString &fault : std::as_const(found))
            if (!faults[name].contains(fault))
                faults[name] << fault;
    };
    // Faults known and not yet mended, window by window.
    const QMap<QString, QStringList> known;
    // Each window of a menu item, and what its buttons open, and what theirs open, each kind once.
    ButtonWalk walk(*main, boxes, check, supercondominiums());
    for (QAction *item : windowItems(*main))
        openMenuWindow(walk, item, [&walk](QWidget *window, const QString &how) { walk.visit(window, how); });
    // Windows only a button opens: a list's record window and another of its dialogs, a print's preview.
    for (const char *name : {"frmPROP", "frmSCALE", "platform::ReportPreview"})
        EXPECT_TRUE(ways.contains(QLatin1String(name))) << name << " never opened";
    for (auto it = known.cbegin(); it != known.cend(); ++it)
        for (const QString &fault : it.value())
            faults[it.key()].removeAll(fault);
    for (auto it = faults.cbegin(); it != faults.cend(); ++it)
        if (!it.value().isEmpty())
            ADD_FAILURE() << it.key().toStdString() << " (" << ways.value(it.key()).toStdString() << "):\n  "
                          << it.value().join(QStringLiteral("\n  ")).toStdString();
}

// Every window with the currency options that a menu item opens has them work so (the walk of every
// window above checks those that buttons open too).
TEST_P(KeyboardTest, TheCurrencyOptionsConvertOnlyWhenTheCurrencyChanges)
{
    int frames = 0;
    ButtonWalk walk(*main, boxes, {}, {});
    for (QAction *item : windowItems(*main))
        openMenuWindow(walk, item, [&](QWidget *window, const QString &) {
            const QRadioButton *euro = currency::option(window, true);
            if (!euro || !euro->isVisible() || !euro->isEnabled())
                return;
            ++frames;
            const QStringList faults = currencyFaults(window);
            EXPECT_TRUE(faults.isEmpty()) << window->objectName().toStdString() << ": "
                                          << faults.join(QStringLiteral("; ")).toStdString();
        });
    EXPECT_GT(frames, 0);
}

// Tab leaves a grid, the arrows move in it, Ctrl+Tab brings the other open window to the front.
TEST_P(KeyboardTest, CtrlTabMovesBetweenOpenWindows)
{
    main->menuItem(QStringLiteral("mnuArcGes"))->trigger();
    main->menuItem(QStringLiteral("mnuArcAnaPro"))->trigger();
    QWidget *years = loadedWindow(QStringLiteral("frmGESTGRID"));
    QWidget *owners = loadedWindow(QStringLiteral("frmPROGRID"));
    ASSERT_TRUE(years && owners);
    auto *grid = owners->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"));
    ASSERT_EQ(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
    processEvents();
    EXPECT_EQ(main->mdiArea()->currentSubWindow(), years->parentWidget());
    EXPECT_TRUE(years->isAncestorOf(QApplication::focusWidget()));
}

// The search buttons of the owners' and suppliers' lists are reached by their keys; in the
// suppliers' list every letter of "Email" is another button's key.
TEST_P(KeyboardTest, TheSearchButtonsOfThePersonListsHaveAccessKeys)
{
    const struct {
        const char *item;
        const char *window;
        QStringList keyless;
    } lists[] = {{"mnuArcAnaPro", "frmPROGRID", {}}, {"mnuArcAnaFor", "frmFORGRID", {QStringLiteral("Cmd_ric7")}}};
    for (const auto &list : lists) {
        main->menuItem(QLatin1String(list.item))->trigger();
        QWidget *window = loadedWindow(QLatin1String(list.window));
        ASSERT_TRUE(window) << list.window;
        for (int n = 1; n <= 9; ++n) {
            const QString name = QStringLiteral("Cmd_ric%1").arg(n);
            auto *button = window->findChild<QAbstractButton *>(name);
            ASSERT_TRUE(button) << list.window << ' ' << name.toStdString();
            EXPECT_EQ(QKeySequence::mnemonic(button->text()).isEmpty(), list.keyless.contains(name))
                << list.window << ' ' << button->text().toStdString();
        }
        EXPECT_TRUE(main->closeChildWindows());
        processEvents();
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, KeyboardTest, ::testing::Values(false, true), editionName);

}  // namespace
