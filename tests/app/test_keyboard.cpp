#include "mainwindowfixture.h"

#include "closing_budget/frmRIPPRE.h"
#include "interest/frmINMORA.h"
#include "notices/frmAVVCRE.h"
#include "payments/frmVERPROP.h"
#include "register/frmREGCON.h"
#include "register/frmRIEFIN.h"
#include "registry/frmPROP.h"
#include "shell/keyboard.h"
#include "shell/windows.h"
#include "support/currency.h"
#include "support/windowfocus.h"
#include "tax_deductions/frmCOMAGEENT.h"
#include "tax_forms/frmF24.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMap>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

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

// What the user must be able to reach: every enabled control that takes input, shown now or on a page
// that can come to the front. A text that only shows a value and takes no focus is not one.
bool isInput(QWidget *w, const QWidget *window)
{
    if (!w->isEnabled() || !canComeForward(w, window) || controlOf(w, window) != w)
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
        return w;
    };
    // The pages of a tab widget read one after the other.
    if (const auto *stack = qobject_cast<const QStackedWidget *>(common))
        return stack->indexOf(const_cast<QWidget *>(blockOf(a))) < stack->indexOf(const_cast<QWidget *>(blockOf(b)));
    return readsBefore(blockOf(a)->geometry(), blockOf(b)->geometry());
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

// The option of OPTION's group that is chosen; none when OPTION is no option or none is chosen.
const QAbstractButton *chosenOption(const QWidget *option)
{
    const auto *button = qobject_cast<const QAbstractButton *>(option);
    if (!button || !button->isCheckable() || !button->parentWidget())
        return nullptr;
    for (const QAbstractButton *b : button->parentWidget()->findChildren<QAbstractButton *>())
        if (b->isChecked() && (b == button || sameOptionGroup(b, button)))
            return b;
    return nullptr;
}

// The faults of the option groups whose Tab stop is not on their chosen option, which is enabled: Tab and
// Shift+Tab take the first and the last option of a group that takes the Tab key, so only the chosen one may.
QStringList optionStopFaults(const QList<QWidget *> &inputs, const QString &when)
{
    QStringList faults;
    for (QWidget *w : inputs)
        if (const QAbstractButton *chosen = chosenOption(w);
            chosen && chosen != w && chosen->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            faults << QStringLiteral("%1the Tab key can enter the options on %2, not on the chosen %3")
                          .arg(when, describe(w), describe(chosen));
    return faults;
}

// The value of a box of one line that the focus is in when not all of it is selected (what is typed would go
// beside it). Empty for any other control.
QString unselectedValue(QWidget *w)
{
    const auto lineFault = [](const QLineEdit *line) -> QString {
        if (!line || line->isReadOnly() || line->text().isEmpty())
            return {};
        const bool whole = line->selectionStart() == 0 && line->selectionLength() == line->displayText().size();
        return whole ? QString() : line->displayText();
    };
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return lineFault(line);
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
        return spin->isReadOnly() ? QString() : lineFault(spin->findChild<QLineEdit *>());
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return lineFault(combo->lineEdit());
    return {};
}

// How the focus entering W falls short of what a box does as the focus comes: a box of one line holding a value
// has it selected (unselectedValue); a text of several lines has the cursor at its end and nothing selected, so
// that what is typed is added to it; a box that only shows a text has nothing selected. Empty when it holds.
QString entryFault(QWidget *w)
{
    const auto severalLines = [](const QTextCursor &cursor, const QTextDocument *doc, bool readOnly) -> QString {
        if (readOnly)
            return cursor.hasSelection() ? QStringLiteral("read-only, with its text selected") : QString();
        if (cursor.hasSelection())
            return QStringLiteral("with its text \"%1\" selected: what is typed replaces it").arg(doc->toPlainText());
        if (cursor.position() != doc->characterCount() - 1)
            return QStringLiteral("with the cursor inside its text \"%1\", not at its end").arg(doc->toPlainText());
        return {};
    };
    if (auto *text = qobject_cast<QTextEdit *>(w))
        return severalLines(text->textCursor(), text->document(), text->isReadOnly());
    if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        return severalLines(plain->textCursor(), plain->document(), plain->isReadOnly());
    QLineEdit *line = qobject_cast<QLineEdit *>(w);
    if (auto *combo = qobject_cast<QComboBox *>(w))
        line = combo->lineEdit();
    if (line && line->isReadOnly())
        return line->hasSelectedText() ? QStringLiteral("read-only, with its text selected") : QString();
    if (const QString value = unselectedValue(w); !value.isEmpty())
        return QStringLiteral("with its value \"%1\" not selected: what is typed goes beside it").arg(value);
    return {};
}

// Whether the user sees where the focus is on a stop: the control looks otherwise with the focus and
// without it, and some of it lies inside the window. Each stop is seen with the focus, then once the focus
// has left it while it still shows.
class FocusLook {
public:
    explicit FocusLook(const QWidget *window) : window_(window) {}

    void focused(QWidget *stop)
    {
        if (!showsInWindow(stop))
            hidden_.insert(stop);
        with_.insert(stop, stop->grab().toImage());
    }
    void left(QWidget *stop)
    {
        if (!with_.contains(stop) || !stop->isVisible() || !canBeShown(stop, window_))
            return;
        (stop->grab().toImage() == with_.take(stop) ? same_ : differs_).insert(stop);
    }
    QStringList faults() const
    {
        QStringList out;
        for (QWidget *w : hidden_)
            out << QStringLiteral("Tab stops on %1, which does not show").arg(describe(w));
        for (QWidget *w : same_)
            if (!differs_.contains(w) && !hidden_.contains(w))
                out << QStringLiteral("Tab stops on %1, where the focus cannot be seen").arg(describe(w));
        out.sort();
        return out;
    }

private:
    // Some of STOP lies inside each of its parents up to the window (the window itself may stand partly
    // outside the main window's area, which is another check's).
    bool showsInWindow(const QWidget *stop) const
    {
        QRect shown = stop->rect();
        for (const QWidget *w = stop; w != window_ && w->parentWidget(); w = w->parentWidget())
            shown = shown.translated(w->pos()) & w->parentWidget()->rect();
        return !shown.isEmpty();
    }

    const QWidget *window_;
    QMap<QWidget *, QImage> with_;
    QSet<QWidget *> hidden_, same_, differs_;
};

// The stops KEY visits from START round to it again, START first; the faults met on the way.
QList<QWidget *> chainFrom(QWidget *window, QWidget *start, Qt::Key key, int steps, FocusLook &look,
                           QStringList &faults)
{
    const QString name = key == Qt::Key_Tab ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab");
    QList<QWidget *> chain{start};
    look.focused(start);
    QPointer<QWidget> guard(window);
    for (int step = 0; step < steps; ++step) {
        QWidget *current = chain.last();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, key);
        processEvents();
        if (!guard) {
            faults << QStringLiteral("%1 from %2 closes the window").arg(name, describe(current));
            break;
        }
        look.left(current);
        QWidget *next = focusedControl(window);
        if (!next) {
            faults << QStringLiteral("%1 from %2 leaves the window").arg(name, describe(current));
            break;
        }
        if (next == current) {
            faults << QStringLiteral("%1 does not leave %2").arg(name, describe(current));
            break;
        }
        if (next == start)
            break;
        if (chain.contains(next)) {
            faults << QStringLiteral("%1 reaches %2 twice before the chain wraps").arg(name, describe(next));
            break;
        }
        // Every stop shows the user where the keys go, and options are entered on the one chosen.
        if (!isInput(next, window) && !isViewer(next) && !qobject_cast<QTabBar *>(next))
            faults << QStringLiteral("%1 stops on %2, which takes no input").arg(name, describe(next));
        if (const QAbstractButton *chosen = chosenOption(next); chosen && chosen != next)
            faults << QStringLiteral("%1 enters the options on %2, not on the chosen %3")
                          .arg(name, describe(next), describe(chosen));
        if (const QString fault = entryFault(next); !fault.isEmpty())
            faults << QStringLiteral("%1 enters %2 %3").arg(name, describe(next), fault);
        look.focused(next);
        chain << next;
    }
    return chain;
}

// Tab from the focus round the chain, through every page of the window, and Shift+Tab back the same way;
// OPENING: the window has just opened, and the focus must be where the user starts.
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
        // What is typed at once replaces the value the box opens with.
        if (const QString fault = entryFault(start); !fault.isEmpty())
            faults << QStringLiteral("opens with the focus in %1 %2").arg(describe(start), fault);
        // The first input, a view of what the window shows (a list's grid, a print's pages), or (with tabs)
        // the first input of the page in front.
        QList<QWidget *> firsts;
        for (QWidget *w : inputs)
            if (!qobject_cast<QTabBar *>(w) && w->isVisible())
                firsts << w;
        if (!firsts.isEmpty() && !isViewer(start)) {
            QWidget *first = *std::min_element(firsts.cbegin(), firsts.cend(), readsBefore);
            if (first != start && !sameOptionGroup(first, start) && readsBefore(first, start))
                faults << QStringLiteral("opens on %1, not on the first input %2").arg(describe(start), describe(first));
        }
    }

    faults += optionStopFaults(inputs, QString());

    FocusLook look(window);
    const int steps = 4 * static_cast<int>(inputs.size()) + 10;
    QPointer<QWidget> guard(window);
    const QList<QWidget *> chain = chainFrom(window, start, Qt::Key_Tab, steps, look, faults);
    if (!guard)
        return faults;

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

    // Shift+Tab retraces the chain: from the start to the stop Tab reached last, and so on back.
    if (focusedControl(window) == start) {
        const QList<QWidget *> back = chainFrom(window, start, Qt::Key_Backtab, steps, look, faults);
        if (!guard)
            return faults;
        for (int i = 1; i < chain.size(); ++i) {
            const QWidget *expected = chain.at(chain.size() - i);
            if (i >= back.size() || back.at(i) != expected) {
                faults << QStringLiteral("Shift+Tab from %1 goes to %2, not back to %3")
                              .arg(describe(back.at(i - 1)),
                                   i < back.size() ? describe(back.at(i)) : QStringLiteral("the start"),
                                   describe(expected));
                break;
            }
        }
        if (back.size() > chain.size())
            faults << QStringLiteral("Shift+Tab stops on %1, which Tab passes over").arg(describe(back.at(chain.size())));
    }
    faults += look.faults();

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
        const auto *keyBar = qobject_cast<QTabBar *>(k.owner);
        const int frontBefore = keyBar ? keyBar->currentIndex() : -1;
        QTest::keyClick(target, static_cast<Qt::Key>(k.key[0].key()), k.key[0].keyboardModifiers());
        if (QWidget *popup = QApplication::activePopupWidget()) {
            faults << QStringLiteral("%1 opens a menu, not %2").arg(k.key.toString(), describe(k));
            popup->close();
            processEvents();
            continue;
        }
        bool reached = false;
        if (auto *bar = qobject_cast<QTabBar *>(k.owner)) {
            processEvents();  // the page comes forward once the focus has entered it
            // A page whose fields are all disabled stays behind but on pages shown for reading (pageKeyFaults
            // looks at the focus).
            const auto *tabs = qobject_cast<const QTabWidget *>(bar->parentWidget());
            const QList<QWidget *> inPage = tabs && tabs->widget(k.tab) ? tabs->widget(k.tab)->findChildren<QWidget *>()
                                                                        : QList<QWidget *>{};
            const bool entered = !tabs || tabs->property(kPagesForReading).toBool()
                                 || std::any_of(inPage.cbegin(), inPage.cend(),
                                                [window](const QWidget *w) { return isTabStop(w, window); });
            reached = bar->currentIndex() == (entered ? k.tab : frontBefore);
        }
        else if (auto *b = qobject_cast<QAbstractButton *>(k.owner))
            reached = b->hasFocus();  // pressed as a click presses it: the focus on it first
        else if (auto *label = qobject_cast<QLabel *>(k.owner))
            reached = focusedControl(window) == controlOf(label->buddy(), window);
        else if (auto *group = qobject_cast<QGroupBox *>(k.owner))
            reached = group->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == group;
        if (!reached)
            faults << QStringLiteral("%1 does not reach %2").arg(k.key.toString(), describe(k));
    }
    processEvents();
    for (auto it = checked.cbegin(); it != checked.cend(); ++it)
        it.key()->setChecked(it.value());
    for (auto it = fronts.cbegin(); it != fronts.cend(); ++it)
        it.key()->setCurrentIndex(it.value());
    return faults;
}

// A box of WINDOW the user types into (not a button, a grid, an option), shown now, outside TABS or on its
// page in front.
QWidget *fieldBeside(QWidget *window, const QTabWidget *tabs)
{
    QWidget *inPage = nullptr;
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        QWidget *control = controlOf(w, window);
        const bool box = qobject_cast<QLineEdit *>(control) || qobject_cast<QComboBox *>(control)
                         || qobject_cast<QAbstractSpinBox *>(control) || qobject_cast<QTextEdit *>(control)
                         || qobject_cast<QPlainTextEdit *>(control);
        if (control != w || !box || !isInput(w, window) || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisible())
            continue;
        if (!tabs->isAncestorOf(w))
            return w;
        if (!inPage)
            inPage = w;
    }
    return inPage;
}

// Each page's access key, and Ctrl+PgDown, Ctrl+PgUp, Ctrl+Tab and Ctrl+Shift+Tab from the pages beside it, bring
// the page forward with the focus in it, from a button of the window, from a field and from the tab bar alike; a
// page whose fields are all disabled stays behind, the focus where it was, but on pages shown for reading, where
// it comes forward with the focus on the tab bar.
QStringList pageKeyFaults(QWidget *window)
{
    QStringList faults;
    QPointer<QWidget> guard(window);
    const QList<AccessKey> keys = accessKeys(window);
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!tabs->isVisible() || !tabs->tabBar()->isVisible() || !canBeShown(tabs, window))
            continue;
        QList<int> open;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i) && tabs->isTabEnabled(i))
                open << i;
        if (open.size() < 2)
            continue;
        QWidget *button = nullptr;
        for (QPushButton *b : window->findChildren<QPushButton *>())
            if (!button && b->isVisible() && b->isEnabled() && (b->focusPolicy() & Qt::TabFocus) && !tabs->isAncestorOf(b)
                && canBeShown(b, window))
                button = b;
        const int front = tabs->currentIndex();
        QWidget *field = fieldBeside(window, tabs);
        for (QWidget *origin : {button, field, static_cast<QWidget *>(tabs->tabBar())}) {
            if (!origin)
                continue;
            const QString from = origin == tabs->tabBar() ? QStringLiteral("the tab bar") : describe(origin);
            for (qsizetype n = 0; n < open.size(); ++n) {
                const int page = open.at(n);
                const int after = open.at((n + 1) % open.size());
                const int before = open.at((n + open.size() - 1) % open.size());
                const QList<QWidget *> inPage = tabs->widget(page)->findChildren<QWidget *>();
                const bool entered = std::any_of(inPage.cbegin(), inPage.cend(),
                                                 [window](const QWidget *w) { return isTabStop(w, window); });
                const bool forReading = tabs->property(kPagesForReading).toBool();
                const auto tryKey = [&](int shown, QKeyCombination key) {
                    // A field on a page can only be left for another page from its own.
                    if (!guard || (tabs->isAncestorOf(origin) && pageHolding(tabs, origin) != shown))
                        return;
                    tabs->setCurrentIndex(shown);
                    origin->setFocus(Qt::TabFocusReason);
                    processEvents();
                    QWidget *start = focusedControl(window);
                    QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
                    processEvents();
                    if (!guard)
                        return;
                    const QWidget *focus = QApplication::focusWidget();
                    const QString keyName = QKeySequence(key).toString();
                    const QString pageName = tabs->tabText(page).remove(QLatin1Char('&'));
                    if (!entered && forReading) {
                        if (tabs->currentIndex() != page || focus != tabs->tabBar())
                            faults << QStringLiteral("%1 from %2 does not bring the page \"%3\", shown for reading, forward with the focus on the tab bar")
                                          .arg(keyName, from, pageName);
                    } else if (!entered) {
                        if (tabs->currentIndex() != shown || focusedControl(window) != start)
                            faults << QStringLiteral("%1 from %2 does not leave the focus where it was: the fields of the page \"%3\" are all disabled")
                                          .arg(keyName, from, pageName);
                    } else if (tabs->currentIndex() != page || !focus || !tabs->widget(page)->isAncestorOf(focus)) {
                        faults << QStringLiteral("%1 from %2 does not bring the page \"%3\" forward with the focus in it")
                                      .arg(keyName, from, pageName);
                    }
                };
                const QKeySequence mnemonic = QKeySequence::mnemonic(tabs->tabText(page));
                const AccessKey *own = mnemonic.isEmpty() ? nullptr : accessKeyFor(keys, mnemonic);
                if (own && own->owner == tabs->tabBar() && own->tab == page)
                    tryKey(after, mnemonic[0]);
                tryKey(before, Qt::CTRL | Qt::Key_PageDown);
                tryKey(after, Qt::CTRL | Qt::Key_PageUp);
                tryKey(before, Qt::CTRL | Qt::Key_Tab);
                tryKey(after, Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab);
            }
        }
        if (guard)
            tabs->setCurrentIndex(front);
    }
    return faults;
}

QStringList keyboardFaults(QWidget *window, bool opening)
{
    processEvents();
    QPointer<QWidget> guard(window);
    QStringList faults = tabChainFaults(window, opening);
    if (guard)
        faults += accessKeyFaults(window);
    if (guard)
        faults += pageKeyFaults(window);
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

// After a button's work (a selection, a save, an "Annulla"): every option group is entered on its chosen
// option, whatever the work disabled and enabled again, and a box the work handed the focus to is entered as
// the focus entering it by a key enters it (entryFault).
QStringList afterWorkFaults(QWidget *window, QWidget *focusBefore, const QString &how)
{
    processEvents();
    const QString button = how.section(QStringLiteral(" > "), -1);
    QStringList faults = optionStopFaults(inputsOf(window), QStringLiteral("after %1 ").arg(button));
    QWidget *focus = focusedControl(window);
    if (focus && (!focusBefore || focus != controlOf(focusBefore, window)))
        if (const QString fault = entryFault(focus); !fault.isEmpty())
            faults << QStringLiteral("after %1 the focus comes into %2 %3").arg(button, describe(focus), fault);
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
    walk.setAfterPress([&](QWidget *window, QWidget *focusBefore, const QString &how) {
        const QString name = windowName(window);
        for (const QString &fault : afterWorkFaults(window, focusBefore, how))
            if (!faults[name].contains(fault))
                faults[name] << fault;
    });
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

// Where a window has a default button, Enter in a box presses it, the box left first as by a click; where it has a
// cancel button, Esc presses it. (The grids over units share one search bar, tried here in the millesimal values';
// the cadastral record window, which only a cadastral row opens, is tried with its list in the registers'
// tests.)
TEST_P(KeyboardTest, EnterAndEscPressTheWindowsDefaultAndCancelButtons)
{
    const struct {
        const char *item;
        const char *window;
        const char *enter;
        const char *esc;
        const char *order;  // an order of the list under which its search works
    } named[] = {
        {"mnuArcTamvm", "frmMILLGRID", "Cmd_seek", nullptr, "OptionTBP(1)"},
        {"mnuChiConCesSC", "frmCES", "Cmd_sta", "Cmd_esci", nullptr},
        {"mnuChiConRisSlc", "frmSTLC", "Cmd_sta", "Cmd_esci", nullptr},
        {"mnuChiConCesSQ", "frmSUD", "Cmd_sta", "Cmd_esci", nullptr},
        {"mnuChiConRisSccl", "frmCLC", "Cmd_sta", "Cmd_esci", nullptr},
        {"mnuChiConConTar", "frmTARACQ", "Cmd_salva", nullptr, nullptr},
        {"mnuContFENTA", "frmENELGRID", "Cmd_seek", nullptr, nullptr},
        {"mnuUtiCan", "frmDEL", "Cmd_del", "Cmd_esci", nullptr},
        {"mnuArcCat", "frmCATGRID", "Cmd_mod", "Cmd_esci", nullptr},
    };
    ButtonWalk walk(*main, boxes, {}, {});
    for (const auto &n : named) {
        QAction *item = main->menuItem(QLatin1String(n.item));
        ASSERT_TRUE(item) << n.item;
        if (!item->isVisible() || !item->isEnabled())
            continue;  // the other edition's
        bool seen = false;
        openMenuWindow(walk, item, [&](QWidget *window, const QString &how) {
            if (window->objectName() != QLatin1String(n.window))
                return;
            seen = true;
            if (n.order) {
                walk.chooseFirstEntries(window);  // a list searches only once it shows rows
                window->findChild<QRadioButton *>(QLatin1String(n.order))->click();
            }
            processEvents();
            auto *enter = window->findChild<QPushButton *>(QLatin1String(n.enter));
            ASSERT_TRUE(enter && enter->isEnabled()) << n.window;
            auto *search = window->findChild<QLineEdit *>(QStringLiteral("Text1"));
            QWidget *box = search && search->isEnabled() && search->isVisible() ? search : QApplication::focusWidget();
            QSignalSpy pressed(enter, &QPushButton::clicked);
            walk.open([box] { QTest::keyClick(box, Qt::Key_Return); }, how + QStringLiteral(" > Enter"),
                      [](QWidget *, const QString &) {});
            EXPECT_EQ(pressed.count(), 1) << n.window << ": Enter in " << box->objectName().toStdString();
            if (!n.esc)
                return;
            auto *esc = window->findChild<QPushButton *>(QLatin1String(n.esc));
            ASSERT_TRUE(esc) << n.window;
            QSignalSpy left(esc, &QPushButton::clicked);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_Escape);
            processEvents();
            EXPECT_EQ(left.count(), 1) << n.window << ": Esc";
        });
        EXPECT_TRUE(seen) << n.window << " never opened";
    }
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

// An Alt+letter that no access key of the window in front takes, nor its menu bar, types nothing and beeps: in a grid
// (it opens no cell), in a box of a dialog and in a box of a window inside the main window.
TEST_P(KeyboardTest, AnAltLetterThatNothingTakesTypesNothing)
{
    bool tried = false;
    ASSERT_TRUE(onModalOpenedBy([this] { main->menuItem(QStringLiteral("mnuArcCit"))->trigger(); }, [&](QWidget *cities) {
        auto *grid = cities->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"));
        ASSERT_TRUE(grid);
        grid->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([grid] { return grid->hasFocus(); }, 60000));
        const int beeps = boxes.beeps();
        QTest::keyClick(grid, Qt::Key_Q, Qt::AltModifier);
        processEvents();
        EXPECT_EQ(QApplication::focusWidget(), grid);  // no cell opened for the letter
        EXPECT_EQ(boxes.beeps(), beeps + 1);
        tried = true;
        ButtonWalk::closeModal(cities);
    }));
    EXPECT_TRUE(tried);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), 60000));
    main->menuItem(QStringLiteral("mnuContMovIns"))->trigger();
    QWidget *entry = loadedWindow(QStringLiteral("frmMOVINS"));
    ASSERT_TRUE(entry);
    auto *search = entry->findChild<QLineEdit *>(QStringLiteral("txtFields(0)"));
    ASSERT_TRUE(search);
    search->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([search] { return search->hasFocus(); }, 60000));
    const QString before = search->text();
    for (const Qt::Key key : {Qt::Key_Q, Qt::Key_J, Qt::Key_3})
        QTest::keyClick(search, key, Qt::AltModifier);
    processEvents();
    EXPECT_EQ(search->text(), before);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(main->closeChildWindows());
}

// A dialog opened from a menu by the keyboard, on a main window with nothing in it, and closed by its button's access
// key: the menu bar gets no keyboard back, and "a" typed next opens no menu.
TEST_P(KeyboardTest, AfterADialogOpenedFromTheMenuTheMenuBarLeavesTheKeyboard)
{
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), 60000));
    QTest::keyClick(main.get(), Qt::Key_A, Qt::AltModifier);
    auto *archivi = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_TRUE(archivi);
    archivi->setActiveAction(main->menuItem(QStringLiteral("mnuArcCit")));
    bool closed = false;
    ASSERT_TRUE(onModalOpenedBy([archivi] { QTest::keyClick(archivi, Qt::Key_Return); }, [&](QWidget *cities) {
        auto *grid = cities->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"));
        ASSERT_TRUE(grid);
        QApplication::setActiveWindow(cities);
        grid->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([grid] { return grid->hasFocus(); }, 60000));
        QTest::keyClick(grid, Qt::Key_S, Qt::AltModifier);
        closed = QTest::qWaitFor([&] { return !cities->isVisible(); }, 60000);
    }));
    ASSERT_TRUE(closed);
    // The window the dialog leaves comes back active, its focus where it was when the menu was opened.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), 60000));
    processEvents();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : main.get(), Qt::Key_A);
    processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    if (QWidget *menu = QApplication::activePopupWidget())
        menu->close();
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

// ----------------------------------------------------------------------------------- a box entered by key or click

class BoxEntryTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
    }
};

namespace {

// The point of BOX at which a click puts the cursor before character POSITION of its text.
QPoint pointBefore(QLineEdit *box, int position)
{
    for (int x = 0; x < box->width(); ++x)
        if (box->cursorPositionAt(QPoint(x, box->height() / 2)) == position)
            return {x, box->height() / 2};
    return {};
}

// A box of a window, and the value it is given.
struct BoxCase {
    std::function<QWidget *(platform::Database &)> open;
    const char *box;
    const char *value;
};

// Opens the window of C in front and gives its box the value; null when the window has no such box.
QLineEdit *shownWithValue(const BoxCase &c, platform::Database &db, std::unique_ptr<QWidget> &window)
{
    window.reset(c.open(db));
    focusOnceShown(window.get());
    auto *box = window->findChild<QLineEdit *>(QString::fromLatin1(c.box));
    if (box)
        box->setText(QString::fromLatin1(c.value));
    return box;
}

}  // namespace

// Boxes that once selected their value on every entry, a click too, or none: by Tab the value is selected and
// what is typed replaces it; a click in the middle of it puts the cursor there, and what is typed goes in at that
// point, but for the click that enters a date box, which selects the date; a click in the blank before an amount
// selects it every time.
TEST_F(BoxEntryTest, TabSelectsTheValueAndAClickPutsTheCursorWhereItFalls)
{
    const BoxCase cases[] = {
        {[](platform::Database &db) { return new frmRIPPRE(db); }, "txtFields(0)", "12,50"},
        {[](platform::Database &db) { return new frmREGCON(db); }, "Text1", "1234"},
        {[](platform::Database &db) { return new frmRIEFIN(db); }, "txtFields(0)", "1.000,00"},
        {[](platform::Database &db) { return new frmCOMAGEENT(db); }, "TextSB", "1500"},
        {[](platform::Database &db) { return new frmF24(db); }, "txtFields(0)", "200,00"},
        {[](platform::Database &db) { return new frmINMORA(db); }, "txtFields(2)", "0,00"},
        {[](platform::Database &db) { return new frmVERPROP(db); }, "MaskEdFields(0)", "05/03/2026"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        std::unique_ptr<QWidget> window;
        QLineEdit *box = shownWithValue(c, db(), window);
        ASSERT_NE(box, nullptr);
        SCOPED_TRACE(window->objectName().toStdString());
        QWidget *before = box->previousInFocusChain();

        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        // A box with an input mask has its value selected once the entering is over.
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->hasFocus() && box->selectedText() == c.value; }, 60000))
            << box->selectedText().toStdString();
        QTest::keyClicks(QApplication::focusWidget(), "7");
        EXPECT_TRUE(box->text().startsWith(QLatin1Char('7'))) << box->text().toStdString();

        box->setText(QString::fromLatin1(c.value));
        before->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return before->hasFocus(); }, 60000));
        const QString shown = box->text();
        const int middle = static_cast<int>(shown.size() - 1) / 2;  // before a digit, in a date too
        QTest::mouseClick(box, Qt::LeftButton, {}, pointBefore(box, middle));
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->hasFocus(); }, 60000));
        QApplication::processEvents();
        if (!box->inputMask().isEmpty()) {
            // The click that enters a date box selects its date, as a key does: a whole date typed is that date.
            EXPECT_EQ(box->selectedText(), shown);
            QTest::keyClicks(QApplication::focusWidget(), "31012020");
            EXPECT_EQ(box->text(), QStringLiteral("31/01/2020"));
            // A click in the box the focus is in puts the cursor where it falls.
            box->setText(shown);
            QTest::mouseClick(box, Qt::LeftButton, {}, pointBefore(box, middle));
            QApplication::processEvents();
        }
        EXPECT_FALSE(box->hasSelectedText()) << box->selectedText().toStdString();
        EXPECT_LE(std::abs(box->cursorPosition() - middle), 1);
        const int at = box->cursorPosition();
        QTest::keyClicks(QApplication::focusWidget(), "9");
        EXPECT_EQ(box->text().mid(0, at), shown.mid(0, at)) << box->text().toStdString();
        EXPECT_EQ(box->text().mid(at, 1), QStringLiteral("9")) << box->text().toStdString();

        // A click in the blank before an amount shown on the right selects it, though the box has the focus with
        // the cursor among its digits: 8 typed is 8, not 80,00.
        if (!(box->alignment() & Qt::AlignRight))
            continue;
        const QString amount = box->text();
        for (int click = 0; click < 2; ++click) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(3, box->height() / 2));
            QApplication::processEvents();
            EXPECT_EQ(box->selectedText(), amount) << "click " << click;
        }
        QTest::keyClicks(QApplication::focusWidget(), "8");
        EXPECT_EQ(box->text(), QStringLiteral("8"));
    }
}

// A note or a letter of several lines is entered with the cursor at the end of its text and nothing selected,
// by Tab as by the program: "Z" typed is added to it. Enter in it starts a new line and presses no button.
TEST_F(BoxEntryTest, ANoteIsEnteredAtItsEndAndEnterStartsANewLine)
{
    const std::function<QWidget *(platform::Database &)> windows[] = {
        [](platform::Database &db) { return new frmPROP(db, false, QStringLiteral("00001")); },
        [](platform::Database &db) { return new frmAVVCRE(db, QString(), false, QStringLiteral("001")); },
    };
    const QString text = QStringLiteral("riga uno\nriga due");
    for (const auto &open : windows) {
        std::unique_ptr<QWidget> window(open(db()));
        focusOnceShown(window.get());
        SCOPED_TRACE(window->objectName().toStdString());
        QWidget *note = window->findChild<QPlainTextEdit *>();
        if (!note)
            note = window->findChild<QTextEdit *>();
        ASSERT_NE(note, nullptr);
        auto *plain = qobject_cast<QPlainTextEdit *>(note);
        const auto written = [&] { return plain ? plain->toPlainText() : static_cast<QTextEdit *>(note)->toPlainText(); };
        if (plain)
            plain->setPlainText(text);
        else
            static_cast<QTextEdit *>(note)->setPlainText(text);
        QWidget *before = note->previousInFocusChain();
        while (!(before->focusPolicy() & Qt::TabFocus) || !before->isEnabled() || before->isAncestorOf(note))
            before = before->previousInFocusChain();
        before->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return before->hasFocus(); }, 60000));
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return note->hasFocus(); }, 60000)) << describe(QApplication::focusWidget()).toStdString();
        QApplication::processEvents();
        EXPECT_EQ(entryFault(note), QString());
        QTest::keyClicks(note, "Z");
        EXPECT_EQ(written(), text + QStringLiteral("Z"));

        QList<std::shared_ptr<QSignalSpy>> pressed;
        for (QPushButton *button : window->findChildren<QPushButton *>())
            pressed << std::make_shared<QSignalSpy>(button, &QPushButton::clicked);
        QTest::keyClick(note, Qt::Key_Return);
        QApplication::processEvents();
        for (const auto &spy : std::as_const(pressed))
            EXPECT_EQ(spy->count(), 0);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(written(), text + QStringLiteral("Z\n"));
    }
}
