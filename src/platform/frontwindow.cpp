#include "platform/frontwindow.h"

#include "platform/appfilter.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define TESSARO_XCB 1
#endif

namespace platform {

namespace {

// Set on a top-level window from Qt's own WindowBlocked and WindowUnblocked, the events it sends as a modal
// window comes and goes: the windows its clicks do not reach.
constexpr char kBlocked[] = "blockedByModalWindow";

bool windowBlocked(const QWindow *window)
{
    while (window && window->parent())
        window = window->parent();
    return window && window->property(kBlocked).toBool();
}

// Qt's rule: an application-modal window blocks every window but itself and those opened from it; a
// window-modal one blocks the family it was opened in, the windows above it and the windows opened from them.
bool blocks(const QWindow *modal, const QWindow *window)
{
    if (modal == window || modal->isAncestorOf(window, QWindow::IncludeTransients))
        return false;
    if (modal->modality() == Qt::ApplicationModal)
        return true;
    if (modal->modality() != Qt::WindowModal)
        return false;
    for (const QWindow *w = window; w; w = w->parent(QWindow::IncludeTransients))
        for (const QWindow *m = modal; m; m = m->parent(QWindow::IncludeTransients))
            if (m == w)
                return true;
    return false;
}

// Whether a shortcut's owner acts in a blocked window: a widget in one, a shortcut made for one, an action shown
// only in such windows. A menu, a popup that Qt never blocks, stands for the window it was opened from.
bool ownerBlocked(const QObject *owner)
{
    if (owner->isWidgetType())
        return blockedByModal(owner);
    if (const auto *action = qobject_cast<const QAction *>(owner)) {
        bool shown = false;
        for (const QObject *object : action->associatedObjects()) {
            const auto *widget = qobject_cast<const QWidget *>(object);
            while (widget && widget->windowType() == Qt::Popup)
                widget = widget->parentWidget();
            if (!widget)
                continue;
            if (!blockedByModal(widget))
                return false;
            shown = true;
        }
        return shown;
    }
    const auto *parent = qobject_cast<const QWidget *>(owner->parent());
    return parent && blockedByModal(parent);
}

void bringForward(QWidget *front)
{
    front->raise();
    front->activateWindow();
}

// Gives the activation of a blocked window to the window in front of it, and its keys too.
class FrontKeeper : public QObject
#ifdef TESSARO_XCB
    , public QAbstractNativeEventFilter
#endif
{
public:
    explicit FrontKeeper(QObject *parent) : QObject(parent)
    {
        // After the platform's activation has been handled whole: nothing of it runs inside the hand-over.
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *window) {
            if (windowBlocked(window))
                handOver();
        });
#ifdef TESSARO_XCB
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            qApp->installNativeEventFilter(this);
#endif
    }

#ifdef TESSARO_XCB
    ~FrontKeeper() override { qApp->removeNativeEventFilter(this); }

    // A click on a blocked window moves the X input focus to it (Qt asks for it itself when the window in
    // front was opened from it). Qt hands that focus over to an application-modal window in front, but not to
    // a window-modal one: the blocked window becomes its focus window, its keys go nowhere and its shortcuts
    // act behind. The focus that entered a blocked window is taken as the front window's, so that Qt sends
    // the keys there from the first, and the window manager is asked to give the front window the real one.
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_FOCUS_IN)
            return false;
        auto *focusIn = reinterpret_cast<xcb_focus_in_event_t *>(event);
        if (focusIn->detail == XCB_NOTIFY_DETAIL_POINTER)
            return false;
        QWidget *front = frontWindowOf(windowWithId(focusIn->event));
        if (!front || !front->internalWinId())
            return false;
        focusIn->event = static_cast<xcb_window_t>(front->internalWinId());
        QMetaObject::invokeMethod(this, [front = QPointer<QWidget>(front)] {
            if (front && front->isVisible())
                bringForward(front);
        }, Qt::QueuedConnection);
        return false;
    }
#endif

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::WindowBlocked:
        case QEvent::WindowUnblocked:
            if (watched->isWindowType())
                watched->setProperty(kBlocked, event->type() == QEvent::WindowBlocked);
            break;
        case QEvent::WindowActivate:
            // Not inside the activation under way, which goes on after this event.
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow() && blockedByModal(watched))
                QMetaObject::invokeMethod(this, &FrontKeeper::handOver, Qt::QueuedConnection);
            break;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (watched->isWidgetType() && blockedByModal(watched)) {
                // The override keeps the key from the shortcuts behind; the press goes to the window in front.
                if (event->type() != QEvent::ShortcutOverride)
                    forward(*static_cast<QKeyEvent *>(event), static_cast<QWidget *>(watched), false);
                event->accept();
                return true;
            }
            break;
        case QEvent::Shortcut:
            // Qt looks a key up among the shortcuts of the active window, blocked or not.
            if (ownerBlocked(watched)) {
                const QKeyCombination key = static_cast<QShortcutEvent *>(event)->key()[0];
                handOver();
                if (QWidget *active = QApplication::activeWindow(); active && !blockedByModal(active)) {
                    const QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
                    // Posted: the shortcuts are still being gone through.
                    forward(press, active, true);
                }
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void handOver()
    {
        QWidget *active = QApplication::activeWindow();
        QWidget *front = active ? frontWindowOf(active) : nullptr;
        if (!front)
            return;
        bringForward(front);
        // At once, not when the window system answers: the keys typed meanwhile are the front window's.
        QApplication::setActiveWindow(front);
    }

    // Sends KEY to the focus of the window in front of FROM (FROM itself when it is not blocked).
    void forward(const QKeyEvent &key, QWidget *from, bool post)
    {
        handOver();
        QWidget *front = blockedByModal(from) ? frontWindowOf(from) : from->window();
        if (!front)
            return;
        QWidget *target = front->focusWidget() ? front->focusWidget() : front;
        auto *copy = new QKeyEvent(key.type(), key.key(), key.modifiers(), key.nativeScanCode(), key.nativeVirtualKey(),
                                   key.nativeModifiers(), key.text(), key.isAutoRepeat(), key.count());
        if (post) {
            QCoreApplication::postEvent(target, copy);
        } else {
            QCoreApplication::sendEvent(target, copy);
            delete copy;
        }
    }

    static QWidget *windowWithId(WId id)
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->internalWinId() == id)
                return window;
        return nullptr;
    }
};

}  // namespace

void keepKeyboardInFront() { installApplicationFilter<FrontKeeper>("keyboardKeptInFront"); }

bool blockedByModal(const QObject *object)
{
    if (!object)
        return false;
    if (object->isWindowType())
        return windowBlocked(static_cast<const QWindow *>(object));
    if (!object->isWidgetType())
        return false;
    return windowBlocked(static_cast<const QWidget *>(object)->window()->windowHandle());
}

QWidget *frontWindowOf(const QWidget *window)
{
    const QWindow *blocked = window ? window->window()->windowHandle() : nullptr;
    if (!blocked || !windowBlocked(blocked))
        return nullptr;
    // The innermost: a modal window that another blocks is not in front.
    const auto inFront = [blocked](QWidget *candidate) {
        const QWindow *modal = candidate && candidate->isVisible() ? candidate->windowHandle() : nullptr;
        return modal && !windowBlocked(modal) && blocks(modal, blocked);
    };
    if (QWidget *last = QApplication::activeModalWidget(); inFront(last))
        return last;
    for (QWidget *candidate : QApplication::topLevelWidgets())
        if (inFront(candidate))
            return candidate;
    return nullptr;
}

}  // namespace platform
