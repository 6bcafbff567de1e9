#include "platform/windowfit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QWidget>

#include <algorithm>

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

QPoint centredPlace(const QWidget *window, const QWidget *over)
{
    const QRect room = availableRoom(over ? over : window);
    // A child window inside the main window is placed by where it stands on the screen.
    const QRect base = !over ? room
                       : over->isWindow() ? over->frameGeometry()
                                          : QRect(over->mapToGlobal(QPoint(0, 0)), over->size());
    // The frame's edges (title bar, borders) are kept as they are: the window moves by its frame.
    const QSize margins = window->frameGeometry().size() - window->size();
    QRect frame(QPoint(), window->size() + margins);
    frame.moveCenter(base.center());
    return keptInside(frame, room).topLeft();
}

// Centres its window again each time the window's size changes while it opens and stands where it was
// centred: whatever widens a window once it is placed (its layout, a fit to its captions, a fixed size set
// as it shows) leaves it centred. Once it has shown and settled, or has been moved elsewhere, it keeps its
// place: a user who later drags its edge does not see it jump back to the centre.
class CentreKeeper : public QObject {
public:
    static constexpr const char *kName = "centreKeeper";

    CentreKeeper(QWidget *window, const QWidget *over) : QObject(window), over_(over), hasOver_(over)
    {
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
    }

    void place(QWidget *window)
    {
        at_ = centredPlace(window, hasOver_ ? over_.data() : nullptr);
        window->move(at_);
        if (window->isVisible())
            settle(window);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            settle(static_cast<QWidget *>(watched));
        if (event->type() != QEvent::Resize)
            return false;
        auto *window = static_cast<QWidget *>(watched);
        if (window->pos() != at_ || (hasOver_ && !over_)) {
            window->removeEventFilter(this);
            deleteLater();
        } else {
            place(window);
        }
        return false;
    }

private:
    // What the window's showing set off (the fit to its captions among it) runs in the next turns of the
    // event loop; the keeper goes after them.
    void settle(QWidget *window)
    {
        if (settling_)
            return;
        settling_ = true;
        QTimer::singleShot(0, this, [this, window] {
            QTimer::singleShot(0, this, [this, window] {
                window->removeEventFilter(this);
                deleteLater();
            });
        });
    }

    bool settling_ = false;
    QPointer<const QWidget> over_;
    bool hasOver_;
    QPoint at_;
};

}  // namespace

void centreOver(QWidget *window, const QWidget *over)
{
    if (QObject *kept = window->findChild<QObject *>(QLatin1String(CentreKeeper::kName), Qt::FindDirectChildrenOnly)) {
        window->removeEventFilter(kept);
        delete kept;
    }
    (new CentreKeeper(window, over))->place(window);
}

}  // namespace platform
