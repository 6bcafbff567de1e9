#include "platform/windowfit.h"

#include <QApplication>
#include <QDialog>
#include <QWindow>
#include <QFontMetrics>
#include <QLayout>
#include <QGuiApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace platform {

QFont titleFont(const QWidget *frame)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    // A window manager writes titles in the desktop's font, larger than a window's text: 11 points is the
    // largest that Debian's desktops start with.
    constexpr qreal kDesktopTitlePoints = 11;
    if (!qobject_cast<const QMdiSubWindow *>(frame))
        font.setPointSizeF(std::max(font.pointSizeF(), kDesktopTitlePoints));
    font.setBold(true);
    return font;
}

int titleRoom(const QWidget *frame, int width)
{
    // A child window's frame lays its title bar out as the style's title bar inside its border, with the
    // buttons its flags ask for; the caption is elided this much short of the label's width.
    constexpr int kElisionMargin = 14;
    constexpr int kChildBorder = 4;
    const auto *child = qobject_cast<const QMdiSubWindow *>(frame);
    QStyleOptionTitleBar option;
    option.initFrom(frame);
    option.subControls = QStyle::SC_All;
    option.titleBarFlags = child ? child->windowFlags()
                                 : Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                       Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    option.titleBarState = child ? int(child->windowState()) : 0;
    QStyle *style = frame->style();
    const int border = child && !style->styleHint(QStyle::SH_TitleBar_NoBorder, &option, frame) ? kChildBorder : 0;
    const int height = style->pixelMetric(QStyle::PM_TitleBarHeight, &option, frame);
    option.rect = QRect(border, border, width - 2 * border, height - border);
    return style->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, frame).width() - kElisionMargin;
}

int titleBarWidth(const QWidget *frame, const QString &title)
{
    // The title bar laid out at some width tells how much of it is not the caption's.
    constexpr int kProbe = 1000;
    return QFontMetrics(titleFont(frame)).horizontalAdvance(title) + kProbe - titleRoom(frame, kProbe);
}

QRect availableRoom(const QWidget *widget)
{
    QScreen *screen = widget ? widget->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect keptInside(QRect frame, const QRect &room)
{
    if (room.isEmpty())
        return frame;
    frame.setWidth(std::min(frame.width(), room.width()));
    frame.setHeight(std::min(frame.height(), room.height()));
    frame.moveLeft(std::clamp(frame.left(), room.left(), room.right() - frame.width() + 1));
    frame.moveTop(std::clamp(frame.top(), room.top(), room.bottom() - frame.height() + 1));
    return frame;
}

namespace {

bool framesItself(const QWidget *w)
{
    const Qt::WindowType type = w->windowType();
    return w->isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop &&
           type != Qt::SplashScreen && !(w->windowFlags() & Qt::FramelessWindowHint);
}

// The edges the window system reports round a window it shows (none before it has framed it).
QMargins knownMargins(const QWidget *w)
{
    const QWindow *handle = w->windowHandle();
    if (!handle || !handle->isVisible())
        return {};
    // Asked while the window manager is still framing it, the window system may answer with the distance
    // to some other window: no title bar or border is that large.
    constexpr int kLargestEdge = 64;
    const QMargins m = handle->frameMargins();
    const auto edge = [](int e) { return e >= 0 && e <= kLargestEdge; };
    return edge(m.left()) && edge(m.top()) && edge(m.right()) && edge(m.bottom()) ? m : QMargins();
}

// The margins of an ordinary window as the window manager last framed one; a maximised window is framed
// with no borders and stands in only until an ordinary one has been seen.
QMargins &lastOrdinaryMargins()
{
    static QMargins margins;
    return margins;
}

QRect frameOf(const QWidget *window) { return window->geometry().marginsAdded(frameMargins(window)); }

// Where a placement asked for: centred over a window (or the screen), or beside one.
class Placement : public QObject {
public:
    static constexpr const char *kName = "placement";
    enum class Kind { Centre, Beside };

    Placement(QWidget *window, const QWidget *over, Kind kind)
        : QObject(window), over_(over), hasOver_(over), kind_(kind)
    {
        setObjectName(QLatin1String(kName));
    }

    static Placement *of(const QWidget *window)
    {
        return window->findChild<Placement *>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
    }

    // The frame FRAME (the window's at its final size) moved where it was asked to stand.
    QRect placed(const QWidget *window, const QRect &frame) const
    {
        if (hasOver_ && !over_)
            return frame;
        return placedFrame(window, frame, over_, kind_);
    }

    // FRAME centred over OVER (the screen without one), or set beside it.
    static QRect placedFrame(const QWidget *window, QRect frame, const QWidget *over, Kind kind)
    {
        const QRect room = availableRoom(over ? over : window);
        const QRect base = !over ? room
                           : over->isWindow() ? frameOf(over)
                                              : QRect(over->mapToGlobal(QPoint(0, 0)), over->size());
        if (kind == Kind::Centre || !over) {
            frame.moveCenter(base.center());
            return frame;
        }
        const int right = room.right() - base.right();
        const int left = base.left() - room.left();
        const bool toRight = frame.width() <= right || (frame.width() > left && right >= left);
        const int side = toRight ? right : left;
        frame.moveTop(base.top());
        if (frame.width() > side && side >= kLeastBesideWidth)
            frame.setWidth(side);
        if (frame.width() <= side) {
            if (toRight)
                frame.moveLeft(base.right() + 1);
            else
                frame.moveRight(base.left() - 1);
        } else if (toRight) {
            frame.moveRight(room.right());  // no room beside it: over its side with more room
        } else {
            frame.moveLeft(room.left());
        }
        return frame;
    }

private:
    static constexpr int kLeastBesideWidth = 240;
    QPointer<const QWidget> over_;
    bool hasOver_;
    Kind kind_;
};

// Fits and places each window of its own as the window system is about to show it: the window's show
// event has run by then (its layout, its fixed size, its own placing), and nothing has gone to the window
// manager yet.
class Placer : public QObject {
public:
    using QObject::QObject;
    std::vector<std::function<void(QWidget *)>> fits;

    static Placer *instance()
    {
        static QPointer<Placer> placer;
        if (!placer && qApp) {
            placer = new Placer(qApp);
            qApp->installEventFilter(placer);
        }
        return placer;
    }

    void place(QWidget *window)
    {
        if (window->isMaximized() || window->isFullScreen() || window->isMinimized())
            return;
        // What its controls asked of its layout as they showed (a list sized to its entries on its first
        // show) is laid out now, not after the window manager has placed the window at its older size.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (QLayout *layout = window->layout())
            layout->activate();
        for (const auto &fit : fits)
            fit(window);
        QRect frame = frameOf(window);
        const QRect before = frame;
        if (Placement *placement = Placement::of(window)) {
            frame = placement->placed(window, frame);
            delete placement;
        } else if (auto *dialog = qobject_cast<QDialog *>(window); dialog && !dialog->testAttribute(Qt::WA_Moved)) {
            // Qt would centre it over its parent by a guess at the window manager's frame.
            const QWidget *parent = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
            frame = Placement::placedFrame(window, frame, parent, Placement::Kind::Centre);
        }
        frame = keptInside(frame, availableRoom(window));
        // The window manager's frame was guessed from maximised windows only, which it frames without
        // borders: once it is known, the window is kept inside the screen by it, and the guess learnt.
        window->setProperty(kGuessed, knownMargins(window).isNull() && lastOrdinaryMargins().isNull() &&
                                          !frameMargins(window).isNull());
        if (frame.size() != before.size())
            window->resize(window->size() - (before.size() - frame.size()));
        // Always given, even where it stands already: a window without a place of its own would be put
        // wherever the window manager likes (under the mouse, for one).
        moveFrame(window, frame.topLeft());
    }

    static void moveFrame(QWidget *window, const QPoint &at)
    {
        // The frame's place, not the window's: where the window manager has not framed the window yet, it is
        // told where the frame's corner goes, and puts it there whatever the frame. Elsewhere the window
        // moves at once (with no window manager, it is its own frame).
        QWindow *handle = window->windowHandle();
        if (handle && knownMargins(window).isNull() && !frameMargins(window).isNull())
            handle->setFramePosition(at);
        else
            window->move(at);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() != QEvent::Show && event->type() != QEvent::Expose) || !watched->isWindowType())
            return false;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->windowHandle() == watched && framesItself(w)) {
                if (event->type() == QEvent::Show)
                    place(w);
                else if (w->property(kGuessed).toBool())
                    keepInsideOnceFramed(w);
                break;
            }
        return false;
    }

private:
    static constexpr const char *kGuessed = "frameGuessed";

    static void keepInsideOnceFramed(QWidget *window)
    {
        if (knownMargins(window).isNull())
            return;
        window->setProperty(kGuessed, false);
        if (!window->isMaximized() && !window->isFullScreen())
            lastOrdinaryMargins() = knownMargins(window);
        const QRect frame = window->frameGeometry();
        const QRect kept = keptInside(frame, availableRoom(window));
        if (kept.size() != frame.size())
            window->resize(window->size() - (frame.size() - kept.size()));
        if (kept.topLeft() != frame.topLeft())
            window->move(kept.topLeft());
    }
};

// Every window the program shows is placed so, from the application's start: one Qt would place (a
// progress dialog, one of Qt's own) no less than one the program asked to centre.
void placeFromTheStart() { Placer::instance(); }
Q_COREAPP_STARTUP_FUNCTION(placeFromTheStart)

// Shown by the window system already: its show went by.
bool onScreen(const QWidget *window) { return window->windowHandle() && window->windowHandle()->isVisible(); }

void request(QWidget *window, const QWidget *over, Placement::Kind kind)
{
    Placer *placer = Placer::instance();
    delete Placement::of(window);
    new Placement(window, over, kind);
    // A window already on the screen moves now; any other when it shows.
    if (placer && onScreen(window))
        placer->place(window);
}

}  // namespace

QMargins frameMargins(const QWidget *window)
{
    if (const QMargins known = knownMargins(window); !known.isNull() || !framesItself(window))
        return known;
    if (!lastOrdinaryMargins().isNull())
        return lastOrdinaryMargins();
    // Before any ordinary window was framed: as the others are.
    QMargins most;
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w != window && w->isVisible() && framesItself(w)) {
            const QMargins m = knownMargins(w);
            most = QMargins(std::max(most.left(), m.left()), std::max(most.top(), m.top()),
                            std::max(most.right(), m.right()), std::max(most.bottom(), m.bottom()));
        }
    return most;
}

void fitBeforeShown(std::function<void(QWidget *)> fit)
{
    if (Placer *placer = Placer::instance())
        placer->fits.push_back(std::move(fit));
}

void centreOver(QWidget *window, const QWidget *over) { request(window, over, Placement::Kind::Centre); }

void placeBeside(QWidget *window, const QWidget *helped) { request(window, helped, Placement::Kind::Beside); }

}  // namespace platform
