#include "conducts.h"

#include "keyboard.h"
#include "listtyping.h"

#include "platform/appfilter.h"
#include "platform/celltyping.h"
#include "platform/escapekey.h"
#include "platform/frontwindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>
#include <optional>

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
        case QEvent::KeyPress:
            if (std::optional<AccessKey> own = pressFor(watched, static_cast<QKeyEvent *>(event))) {
                pressAccessKey(*own);
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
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
