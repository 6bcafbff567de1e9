#include "keyboard.h"

#include "keyfilters.h"

#include "platform/appfilter.h"
#include "platform/celltyping.h"
#include "platform/msgbox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

// The tab widget PAGE is a page of, if any.
QTabWidget *tabWidgetOfPage(const QWidget *page)
{
    const auto *stack = qobject_cast<const QStackedWidget *>(page->parentWidget());
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(const_cast<QWidget *>(page)) >= 0 ? tabs : nullptr;
}

}  // namespace

bool canBeShown(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *w = widget; w != window; w = w->parentWidget()) {
        // A dialog or pop-up of the window is a window of its own.
        if (!w || w->isWindow())
            return false;
        if (!w->isHidden())
            continue;
        // The pages of a tab widget behind the one in front are hidden, not gone; so are those of
        // a tab that the window shows only for some rows.
        if (!tabWidgetOfPage(w))
            return false;
    }
    return true;
}

bool canComeForward(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *w = widget; w != window; w = w->parentWidget()) {
        if (!w || w->isWindow())
            return false;
        if (!w->isHidden())
            continue;
        const QTabWidget *tabs = tabWidgetOfPage(w);
        const int index = tabs ? tabs->indexOf(const_cast<QWidget *>(w)) : -1;
        if (index < 0 || !tabs->isTabVisible(index) || !tabs->isTabEnabled(index))
            return false;
    }
    return true;
}

bool isTabStop(const QWidget *widget, const QWidget *window)
{
    const QWidget *taker = widget;
    while (taker->focusProxy())
        taker = taker->focusProxy();
    return (taker->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && window->isAncestorOf(widget)
           && canComeForward(widget, window);
}

int pageHolding(const QTabWidget *tabs, const QWidget *widget)
{
    for (const QWidget *w = widget; w && w != tabs; w = w->parentWidget())
        if (tabWidgetOfPage(w) == tabs)
            return tabs->indexOf(const_cast<QWidget *>(w));
    return -1;
}

void showPageOfFocus(QTabWidget *tabs)
{
    QTimer::singleShot(0, tabs, [tabs] {
        QWidget *focus = QApplication::focusWidget();
        const int page = focus ? pageHolding(tabs, focus) : -1;
        if (page >= 0 && page != tabs->currentIndex() && tabs->isTabVisible(page) && tabs->isTabEnabled(page))
            tabs->setCurrentIndex(page);
    });
}

void enterPage(QTabWidget *tabs, int index)
{
    QWidget *page = tabs->widget(index);
    if (!page || !tabs->isTabVisible(index) || !tabs->isTabEnabled(index))
        return;
    // The focus goes first, the page follows: the control left sees a leaving like any other, and no
    // control of the page passes the focus on the way.
    QWidget *window = tabs->window();
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && !(w->focusProxy() && w->isAncestorOf(w->focusProxy())) && isTabStop(w, window)) {
            w->setFocus(Qt::ShortcutFocusReason);
            showPageOfFocus(tabs);
            return;
        }
    // A page with no field to take the focus would leave it nowhere: the page in front stays. A page there
    // to be read comes forward with the focus on the tab bar, from which the arrows turn the pages on.
    if (tabs->property(kPagesForReading).toBool()) {
        tabs->tabBar()->setFocus(Qt::ShortcutFocusReason);
        if (QApplication::focusWidget() == tabs->tabBar())
            tabs->setCurrentIndex(index);
    }
}

QList<AccessKey> accessKeys(const QWidget *window)
{
    QList<AccessKey> keys;
    auto add = [&](const QString &caption, QWidget *owner, int tab = -1) {
        const QKeySequence key = QKeySequence::mnemonic(caption);
        if (!key.isEmpty())
            keys.append(AccessKey{key, owner, tab});
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!canBeShown(w, window))
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            add(button->text(), button);
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->buddy())
                add(label->text(), label);
        } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
            add(group->title(), group);
        } else if (auto *bar = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < bar->count(); ++i)
                add(bar->tabText(i), bar, i);
        }
    }
    return keys;
}

namespace {

bool pressable(const AccessKey &k)
{
    if (!k.owner->isVisible() || !k.owner->isEnabled())
        return false;
    const auto *bar = qobject_cast<const QTabBar *>(k.owner);
    return !bar || (bar->isTabVisible(k.tab) && bar->isTabEnabled(k.tab));
}

}  // namespace

const AccessKey *accessKeyFor(const QList<AccessKey> &keys, const QKeySequence &key)
{
    const AccessKey *found = nullptr;
    for (const AccessKey &k : keys) {
        if (k.key != key || !pressable(k))
            continue;
        if (found)
            return nullptr;
        found = &k;
    }
    return found;
}

namespace {

// Notes whether a window opened in front of WINDOW, or a message box asked for an answer, while it lives.
class TakeOverWatch : public QObject {
public:
    explicit TakeOverWatch(QWidget *window) : window_(window), boxes_(platform::messageBoxesShown())
    {
        if (window)
            window->installEventFilter(this);
    }
    ~TakeOverWatch() override
    {
        if (window_)
            window_->removeEventFilter(this);
    }
    TakeOverWatch(const TakeOverWatch &) = delete;
    TakeOverWatch &operator=(const TakeOverWatch &) = delete;

    bool tookOver() const { return blocked_ || platform::messageBoxesShown() != boxes_; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowBlocked)
            blocked_ = true;
        return false;
    }

private:
    QPointer<QWidget> window_;
    int boxes_;
    bool blocked_ = false;
};

bool canBePressed(const QAbstractButton *button) { return button && button->isVisible() && button->isEnabled(); }

}  // namespace

void pressAsClicked(QAbstractButton *button)
{
    if (!canBePressed(button))
        return;
    if (button->focusPolicy() != Qt::NoFocus && button->window()->focusWidget() != button) {
        // The check of the box left runs within the focus change; a refusal shows its message there, before it
        // hands the box the focus back.
        const QPointer<QAbstractButton> pressed(button);
        const TakeOverWatch watch(button->window());
        button->setFocus(Qt::ShortcutFocusReason);
        // The window's own focus: a key sent to a window not yet active moves it there too.
        if (watch.tookOver() || !canBePressed(pressed) || pressed->window()->focusWidget() != pressed)
            return;
    }
    // At once, as a desktop's access key: a click left to a timer would land wherever the focus went meanwhile.
    button->click();
}

void pressAccessKey(const AccessKey &key)
{
    // What was typed into an open cell counts for what the key does.
    platform::storeOpenCell();
    QWidget *owner = key.owner;
    if (auto *bar = qobject_cast<QTabBar *>(owner)) {
        if (auto *tabs = qobject_cast<QTabWidget *>(bar->parentWidget()))
            enterPage(tabs, key.tab);
        else
            bar->setCurrentIndex(key.tab);
    } else if (auto *button = qobject_cast<QAbstractButton *>(owner)) {
        pressAsClicked(button);
    } else if (auto *label = qobject_cast<QLabel *>(owner)) {
        QWidget *buddy = label->buddy();
        if (auto *buddyButton = qobject_cast<QAbstractButton *>(buddy))
            pressAsClicked(buddyButton);
        else if (buddy->focusPolicy() != Qt::NoFocus)
            buddy->setFocus(Qt::ShortcutFocusReason);
    } else if (auto *group = qobject_cast<QGroupBox *>(owner)) {
        if (group->isCheckable()) {
            group->setChecked(!group->isChecked());
            group->setFocus(Qt::ShortcutFocusReason);
            return;
        }
        for (QWidget *w = group->nextInFocusChain(); w != group && group->isAncestorOf(w); w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
                w->setFocus(Qt::ShortcutFocusReason);
                return;
            }
    }
}

void focusFirstControl(QWidget *window)
{
    const QWidget *focus = QApplication::focusWidget();
    if (focus && window->isAncestorOf(focus))
        return;
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (!window->isAncestorOf(w) || qobject_cast<QTabBar *>(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && canBeShown(w, window)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    window->setFocus();
}

bool readsBefore(const QRect &a, const QRect &b)
{
    const int tolerance = std::min(a.height(), b.height()) / 2;
    const bool oneRow = std::abs(a.top() - b.top()) <= tolerance || std::abs(a.center().y() - b.center().y()) <= tolerance;
    return oneRow ? a.left() < b.left() : a.top() < b.top();
}

namespace {

// The options that exclude OPTION and it, as Qt groups them: its button group's, or the auto-exclusive
// buttons of its parent.
QList<QAbstractButton *> optionGroup(const QAbstractButton *option)
{
    if (const QButtonGroup *group = option->group())
        return group->exclusive() ? group->buttons() : QList<QAbstractButton *>{};
    if (!option->autoExclusive() || !option->parentWidget())
        return {};
    QList<QAbstractButton *> options;
    for (QAbstractButton *b : option->parentWidget()->findChildren<QAbstractButton *>())
        if (b->autoExclusive() && !b->group() && b->isCheckable())
            options << b;
    return options;
}

// Keeps the Tab stop of a group on its chosen option. Qt makes it the option last focused, so that after
// a choice made by the program, or an option focused and left unchosen, Tab would land on another. While
// the chosen option is disabled the stop is on another, so that the group stays reachable; it goes back to
// the chosen one as soon as that is enabled again (a window disables its options one by one as it works).
class OptionStop : public QObject {
public:
    explicit OptionStop(QAbstractButton *option) : QObject(option), option_(option)
    {
        connect(option, &QAbstractButton::toggled, this, [this] { place(); });
        option->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Not while the option is being destroyed: a button no more, it loses its focus.
        const QEvent::Type type = event->type();
        if ((type == QEvent::FocusOut || type == QEvent::EnabledChange) && qobject_cast<QAbstractButton *>(watched))
            place();
        return false;
    }

private:
    void place()
    {
        const QList<QAbstractButton *> options = optionGroup(option_);
        if (options.size() < 2)
            return;
        QAbstractButton *stop = nullptr;
        for (QAbstractButton *b : options)
            if (b->isChecked() && b->isEnabled())
                stop = b;
        // None chosen: the first in the Tab order.
        if (QWidget *start = options.first()->parentWidget(); !stop && start)
            for (QWidget *w = start->nextInFocusChain(); w != start && !stop; w = w->nextInFocusChain())
                if (auto *b = qobject_cast<QAbstractButton *>(w); b && options.contains(b) && b->isEnabled())
                    stop = b;
        if (!stop)
            return;
        for (QAbstractButton *b : options)
            b->setFocusPolicy(b == stop ? Qt::FocusPolicy(b->focusPolicy() | Qt::TabFocus)
                                        : Qt::FocusPolicy(b->focusPolicy() & ~Qt::TabFocus));
    }

    QAbstractButton *option_;
};

// A control whose parts are no controls of their own: a list's text, a grid's cells.
bool isCompound(const QWidget *w)
{
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
           || qobject_cast<const QTabBar *>(w)
           || (qobject_cast<const QAbstractScrollArea *>(w) && !qobject_cast<const QScrollArea *>(w));
}

// A widget that hands its focus to one of its own children (a tab widget to its tab bar) stands
// in the chain for that child, which follows it there.
bool handsFocusDown(const QWidget *w)
{
    return w->focusProxy() && w->isAncestorOf(w->focusProxy());
}

bool inChain(const QWidget *w)
{
    if (w->focusPolicy() == Qt::NoFocus || (w->parentWidget() && w->parentWidget()->focusProxy() == w))
        return false;
    return isCompound(w) || !w->focusProxy() || handsFocusDown(w);
}

// The widgets as they read, each before the next by readsBefore as far as the places allow.
QList<QWidget *> inReadingOrder(QList<QWidget *> widgets)
{
    std::stable_sort(widgets.begin(), widgets.end(),
                     [](const QWidget *a, const QWidget *b) { return a->geometry().top() < b->geometry().top(); });
    for (qsizetype pass = 0; pass < widgets.size(); ++pass) {
        bool swapped = false;
        for (qsizetype i = 0; i + 1 < widgets.size(); ++i)
            if (readsBefore(widgets.at(i + 1)->geometry(), widgets.at(i)->geometry())) {
                widgets.swapItemsAt(i, i + 1);
                swapped = true;
            }
        if (!swapped)
            break;
    }
    return widgets;
}

// A page behind the one in front has no places until it is shown: it is laid out where the page in front
// stands, so that Tab can run into it in its reading order.
void layOutBehind(QWidget *w)
{
    if (QLayout *layout = w->layout())
        layout->activate();
    for (QObject *o : w->children())
        if (auto *child = qobject_cast<QWidget *>(o); child && !child->isWindow() && !child->isHidden())
            layOutBehind(child);
}

// The controls of a hidden page, in the order Tab visits them now.
void collectByChain(QWidget *page, QList<QWidget *> &controls)
{
    for (QWidget *w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && inChain(w) && !w->isWindow())
            controls << w;
}

class ReadingOrder;

void collect(QWidget *block, QList<QWidget *> &controls, ReadingOrder *pages);

class ReadingOrder : public QObject {
public:
    explicit ReadingOrder(QWidget *window) : QObject(window) { window->installEventFilter(this); }

    void watchPage(QWidget *page)
    {
        if (!page->property("readingOrderWatched").toBool()) {
            page->setProperty("readingOrderWatched", true);
            page->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *block = static_cast<QWidget *>(watched);
            block->removeEventFilter(this);
            // Once the window has shown itself and laid out what it shows.
            QTimer::singleShot(0, this, [this, guard = QPointer<QWidget>(block)] {
                if (guard)
                    order(guard);
            });
        }
        return false;
    }

private:
    void order(QWidget *block)
    {
        QList<QWidget *> controls;
        collect(block, controls, this);
        for (QWidget *w : std::as_const(controls))
            if (auto *option = qobject_cast<QAbstractButton *>(w); option && option->isCheckable())
                enterOnChosenOption(option);
        // After a widget that hands its focus down comes what follows the child that takes it.
        for (qsizetype i = 0; i + 1 < controls.size(); ++i) {
            QWidget *first = controls.at(i);
            QWidget::setTabOrder(handsFocusDown(first) ? first->focusProxy() : first, controls.at(i + 1));
        }
    }
};

void collect(QWidget *block, QList<QWidget *> &controls, ReadingOrder *pages)
{
    if (auto *stack = qobject_cast<QStackedWidget *>(block)) {
        const bool tabPages = qobject_cast<QTabWidget *>(stack->parentWidget());
        QWidget *front = stack->currentWidget();
        for (int i = 0; i < stack->count(); ++i) {
            QWidget *page = stack->widget(i);
            if (page == front && page->isVisible()) {
                collect(page, controls, pages);
                continue;
            }
            if (tabPages && front && front->isVisible()) {
                page->setGeometry(front->geometry());
                layOutBehind(page);
                collect(page, controls, pages);
            } else {
                collectByChain(page, controls);
            }
            pages->watchPage(page);
        }
        return;
    }
    QList<QWidget *> children;
    for (QObject *o : block->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && !w->isWindow() && !w->isHidden())
            children << w;
    }
    for (QWidget *w : inReadingOrder(children)) {
        // A tab widget showing no tab bar (one page) is no stop: the hidden bar would take the focus nowhere
        // and Tab would stay where it was.
        if (auto *tabs = qobject_cast<QTabWidget *>(w); tabs && tabs->tabBar()->isHidden()) {
            tabs->setFocusPolicy(Qt::NoFocus);
            tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
        }
        if (inChain(w))
            controls << w;
        if (!isCompound(w))
            collect(w, controls, pages);
    }
}

}  // namespace

void followReadingOrder(QWidget *window)
{
    new ReadingOrder(window);
}


void enterOnChosenOption(QAbstractButton *option)
{
    if (option->property("optionStop").toBool() || !option->isCheckable() || (!option->autoExclusive() && !option->group()))
        return;
    option->setProperty("optionStop", true);
    new OptionStop(option);
}

namespace {

const char *const kValuesSelected = "valuesSelectedOnEntry";
// Set on a box whose focus a message box, a menu, a drop-down or another window took: it comes back to it as
// the user left it.
const char *const kLeftAside = "focusLeftAside";

// A cell editor of a grid, or a part of one.
bool inGrid(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(p))
            return true;
    return false;
}

// The focus taken aside (by a window in front, a menu, a pop-up) or given back from there.
bool aside(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}

bool isDateBox(const QLineEdit *edit) { return !edit->inputMask().isEmpty(); }

bool holdsDigits(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}


bool isReadOnly(const QWidget *w)
{
    if (auto *text = qobject_cast<const QTextEdit *>(w))
        return text->isReadOnly();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return plain->isReadOnly();
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(w))
        return spin->isReadOnly();
    if (auto *edit = textOfBox(const_cast<QWidget *>(w)))
        return edit->isReadOnly();
    return false;
}

class ValueSelection : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::FocusIn:
            entered(w, static_cast<QFocusEvent *>(event)->reason());
            break;
        case QEvent::MouseButtonPress:
            return pressed(w, static_cast<QMouseEvent *>(event));
        case QEvent::KeyPress:
        case QEvent::InputMethod:
            // What is typed before the deferred entry comes lands where the entry puts it all the same.
            if (w == pending_)
                completePending();
            if (event->type() == QEvent::KeyPress)
                typed(w, static_cast<QKeyEvent *>(event));
            break;
        case QEvent::FocusOut:
            if (w == pending_)
                pending_.clear();
            if (textOfBox(w) == clicked_)
                clicked_.clear();
            w->setProperty(kLeftAside, aside(static_cast<QFocusEvent *>(event)->reason()) ? QVariant(true) : QVariant());
            break;
        default:
            break;
        }
        return false;
    }

private:
    void entered(QWidget *w, Qt::FocusReason reason)
    {
        const bool wasAside = w->property(kLeftAside).toBool();
        if (wasAside)
            w->setProperty(kLeftAside, QVariant());
        if (inGrid(w))
            return;
        // Back from a message box, a menu or another window: the cursor and the selection are as the user left
        // them (or as a refusal set them meanwhile), and Qt keeps them so.
        if (wasAside && aside(reason))
            return;
        if (isReadOnly(w)) {
            // Qt selects a box entered by a key, read-only too; what only shows a text is no box to type in.
            if (QLineEdit *edit = textOfBox(w))
                QTimer::singleShot(0, edit, [edit] { edit->deselect(); });
            return;
        }
        // The click that gives the focus comes next (on a list's text, for a list): it is looked at before the box
        // places its cursor.
        if (reason == Qt::MouseFocusReason)
            clicked_ = textOfBox(w);
        if (reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
            return;
        // Qt's own handling of the focus comes after this and leaves a selection made here as it is, except in
        // a box with an input mask entered by a key, where it puts the cursor on the first blank.
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            if (edit->text().isEmpty())
                return;
            edit->selectAll();
            const bool byKey = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                               || reason == Qt::ShortcutFocusReason;
            if (isDateBox(edit) && byKey)
                defer(edit);
        } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
            spin->selectAll();
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (combo->lineEdit())
                combo->lineEdit()->selectAll();
        } else if (qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)) {
            // A text of several lines is written on, not replaced: the cursor goes to its end, also where the
            // window fills it as the focus comes.
            toEnd(w);
            defer(w);
        }
    }

    // A press of the left button in a box. A click in the blank before a value shown on the right selects it,
    // and so does the click that enters a date box holding a date, or a box whose value fills its length (the
    // cursor at its end could add nothing): what is typed then replaces it.
    bool pressed(QWidget *w, const QMouseEvent *mouse)
    {
        auto *edit = qobject_cast<QLineEdit *>(w);
        if (!edit || mouse->button() != Qt::LeftButton || inGrid(edit) || edit->isReadOnly())
            return false;
        const bool entering = edit == clicked_;
        clicked_.clear();
        const bool full = !isDateBox(edit) && edit->text().size() >= edit->maxLength();
        const bool selects = beforeTheValue(edit, mouse->position().toPoint())
                             || (entering && ((isDateBox(edit) && holdsDigits(edit->displayText())) || full));
        if (!selects)
            return false;
        edit->selectAll();
        return true;
    }

    // A character that a box full by its own length drops is never dropped without a word: the warning beep, as
    // the key filters sound for a character they refuse. A cell's editor is such a box too.
    static void typed(QWidget *w, const QKeyEvent *key)
    {
        const QLineEdit *edit = textOfBox(w);
        const int code = typedCode(key);
        if (edit && code >= QChar::Space && edit->isEnabled() && !edit->isReadOnly() && fullByMaxLength(edit))
            platform::beep();
    }

    void defer(QWidget *w)
    {
        pending_ = w;
        QTimer::singleShot(0, this, [this] { completePending(); });
    }

    void completePending()
    {
        QWidget *w = pending_;
        pending_.clear();
        if (!w || !w->hasFocus())
            return;
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->selectAll();
        else
            toEnd(w);
    }

    // A text of nothing but blanks (an empty description is stored as one blank) holds nothing to write on:
    // its blanks are selected, so that what is typed does not start with them.
    static void toEnd(QWidget *w)
    {
        if (auto *text = qobject_cast<QTextEdit *>(w)) {
            text->moveCursor(QTextCursor::End);
            if (!text->toPlainText().isEmpty() && text->toPlainText().trimmed().isEmpty())
                text->selectAll();
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(w)) {
            plain->moveCursor(QTextCursor::End);
            if (!plain->toPlainText().isEmpty() && plain->toPlainText().trimmed().isEmpty())
                plain->selectAll();
        }
    }

    // A click in the blank before a value shown on the right (an amount, a number) aims at the box, not at a
    // place in its value: there the cursor would stand before the digits, and "3" typed over "0,00" would make
    // "30,00". A click on the value itself, or after a text shown on the left, places the cursor as usual.
    static bool beforeTheValue(const QLineEdit *edit, const QPoint &at)
    {
        if (!(edit->alignment() & Qt::AlignRight) || edit->text().isEmpty() || isDateBox(edit))
            return false;
        const QRect room = edit->contentsRect().marginsRemoved(edit->textMargins());
        const int valueStarts = room.right() - edit->fontMetrics().horizontalAdvance(edit->displayText());
        return at.x() < valueStarts - edit->fontMetrics().averageCharWidth() / 2;
    }

    QPointer<QWidget> pending_;    // entered by a key: its entry completes once Qt's own handling is over
    QPointer<QLineEdit> clicked_;  // entered by a click whose press has not come yet
};

}  // namespace

QLineEdit *textOfBox(QWidget *box)
{
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        return edit;
    if (auto *combo = qobject_cast<QComboBox *>(box))
        return combo->lineEdit();
    if (qobject_cast<QAbstractSpinBox *>(box))
        return box->findChild<QLineEdit *>();
    return nullptr;
}

void selectValuesOnEntry() { platform::installApplicationFilter<ValueSelection>(kValuesSelected); }
