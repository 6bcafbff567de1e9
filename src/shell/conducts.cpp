#include "conducts.h"

#include "keyboard.h"
#include "listtyping.h"

#include "platform/appfilter.h"
#include "platform/celltyping.h"
#include "platform/escapekey.h"
#include "platform/frontwindow.h"
#include "platform/msgbox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcutEvent>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The child window of a main window that holds the focus, with the main window's menu bar.
struct ChildWindow {
    QWidget *window = nullptr;
    const QMenuBar *menuBar = nullptr;
};

ChildWindow childWindowWithFocus()
{
    // Within the focus's own window: a dialog of a child window is a window of its own.
    QMdiSubWindow *frame = nullptr;
    for (QWidget *w = QApplication::focusWidget(); w && !frame && !w->isWindow(); w = w->parentWidget())
        frame = qobject_cast<QMdiSubWindow *>(w);
    QMdiArea *area = frame ? frame->mdiArea() : nullptr;
    if (!area || area->currentSubWindow() != frame || !frame->widget())
        return {};
    const auto *main = qobject_cast<const QMainWindow *>(area->window());
    return main && main->menuWidget() ? ChildWindow{frame->widget(), qobject_cast<const QMenuBar *>(main->menuWidget())}
                                      : ChildWindow{};
}

bool menuBarHas(const QMenuBar *menuBar, const QKeySequence &key)
{
    if (!menuBar)
        return false;
    const QList<QAction *> menus = menuBar->actions();
    return std::any_of(menus.cbegin(), menus.cend(), [&](const QAction *menu) {
        return menu->isVisible() && menu->isEnabled() && QKeySequence::mnemonic(menu->text()) == key;
    });
}

class KeyboardConduct : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            if (auto *view = qobject_cast<QAbstractItemView *>(watched))
                view->setTabKeyNavigation(false);
            else if (auto *option = qobject_cast<QAbstractButton *>(watched); option && option->isCheckable())
                enterOnChosenOption(option);
            break;
        case QEvent::ShortcutOverride:
            // The override keeps the key from the shortcuts; the press that follows is the window's.
            pending_.reset();
            if (std::optional<AccessKey> own = childKeyOverMenuBar(watched, static_cast<QKeyEvent *>(event))) {
                pending_ = Pending{watched, static_cast<QKeyEvent *>(event)->keyCombination(), *own};
                event->accept();
                return true;
            }
            break;
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            click_ = Click{};
            if (std::optional<AccessKey> own = pressFor(watched, key)) {
                pressAccessKey(*own);
                return true;
            }
            if (typesUnderAlt(watched, key)) {
                // No access key, shortcut or menu took it: on a desktop it only beeps.
                platform::beep();
                return true;
            }
            break;
        }
        case QEvent::FocusOut:
            // Qt gives the focus that a click asks for before the press reaches the button; the first to hear of it is
            // the box left, before its own check runs.
            if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason
                && click_.to != QApplication::focusWidget())
                click_ = Click{QApplication::focusWidget(), platform::messageBoxesShown()};
            break;
        case QEvent::MouseButtonPress:
            if (clickStopped(watched, static_cast<QMouseEvent *>(event)))
                return true;
            break;
        case QEvent::FocusIn:
            if (auto *bar = qobject_cast<QMenuBar *>(watched))
                leaveMenuBarOnActivation(bar, static_cast<QFocusEvent *>(event));
            break;
        case QEvent::Shortcut:
            if (auto *button = qobject_cast<QAbstractButton *>(watched)) {
                const auto *shortcut = static_cast<QShortcutEvent *>(event);
                // Two controls with one key: Qt moves the focus between them, as a desktop does.
                if (shortcut->isAmbiguous())
                    break;
                pressAccessKey(AccessKey{shortcut->key(), button});
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A menu bar holds the keyboard only while the user works it (Alt, F10). A window whose focus was on nothing
    // when a menu was opened by its key gives it back to the bar as it comes back active (a dialog the menu
    // opened closing, say), and the bar would take a letter typed next as a menu's key.
    static void leaveMenuBarOnActivation(QMenuBar *bar, const QFocusEvent *focus)
    {
        if (focus->reason() != Qt::ActiveWindowFocusReason)
            return;
        QTimer::singleShot(0, bar, [bar] {
            if (bar->hasFocus() && !bar->activeAction())
                bar->clearFocus();
        });
    }

    // A click on a button acts as its access key does (pressAsClicked): not when the box it took the focus from
    // refused to be left, or handed the focus on, or a message box took over as it was left.
    bool clickStopped(const QObject *watched, const QMouseEvent *press)
    {
        // The press comes once the focus change is over, after the clicks a message box it showed took, if any.
        if (!click_.to || watched != click_.to)
            return false;
        const Click click = std::exchange(click_, Click{});
        const auto *button = qobject_cast<const QAbstractButton *>(watched);
        if (!button || press->button() != Qt::LeftButton)
            return false;
        return !button->hasFocus() || platform::messageBoxesShown() != click.boxes;
    }

    // A letter, digit or sign typed with Alt (AltGr's signs excepted) into the control that has the focus.
    static bool typesUnderAlt(const QObject *watched, const QKeyEvent *key)
    {
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (modifiers != Qt::AltModifier || watched != QApplication::focusWidget() || QApplication::activePopupWidget())
            return false;
        const QString text = key->text();
        return !text.isEmpty() && text.at(0).isPrint();
    }

    // The key whose override was taken: by the time its press comes, an open cell it was typed into may have been
    // stored and closed already, the focus gone to the grid, and the press is still the window's.
    std::optional<AccessKey> pressFor(QObject *watched, const QKeyEvent *key)
    {
        if (pending_ && pending_->target == watched && pending_->key == key->keyCombination()) {
            std::optional<AccessKey> own;
            if (pending_->own.owner)
                own = pending_->own;
            pending_.reset();
            return own;
        }
        return childKeyOverMenuBar(watched, key);
    }

    static std::optional<AccessKey> childKeyOverMenuBar(const QObject *watched, const QKeyEvent *key)
    {
        if (!(key->modifiers() & Qt::AltModifier) || watched != QApplication::focusWidget())
            return std::nullopt;
        const QKeySequence pressed(key->keyCombination());
        const ChildWindow child = childWindowWithFocus();
        if (!child.window || !menuBarHas(child.menuBar, pressed))
            return std::nullopt;
        const QList<AccessKey> keys = accessKeys(child.window);
        const AccessKey *own = accessKeyFor(keys, pressed);
        return own ? std::optional<AccessKey>(*own) : std::nullopt;
    }

    struct Pending {
        QPointer<QObject> target;
        QKeyCombination key;
        AccessKey own;
    };
    std::optional<Pending> pending_;
    // The focus a click gave last: to what, and the message boxes shown until then.
    struct Click {
        QPointer<QWidget> to;
        int boxes = 0;
    };
    Click click_;
};

}  // namespace

void installKeyboardConducts()
{
    // First, so that it sees a key last: an Esc that reached a dialog unanswered closes it only where it says so.
    platform::installEscapeConduct();
    platform::installApplicationFilter<KeyboardConduct>("keyboardConduct");
    selectValuesOnEntry();
    // After the filters above, so that they see a key first: a cell is stored before an access key acts.
    platform::storeTypedCells();
    chooseTypedInOpenLists();
    // Last, so that it sees a key first: none reaches a window that a window in front blocks.
    platform::keepKeyboardInFront();
}
