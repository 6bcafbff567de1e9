#include "platform/windowfit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>

#include <algorithm>

namespace platform {

int titleBarWidth(const QWidget *window, const QString &title)
{
    // The style's own title bar, laid out at some width, tells how much of it is not the caption.
    constexpr int kProbe = 1000;
    QStyleOptionTitleBar option;
    option.initFrom(window);
    option.text = title;
    option.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                           Qt::WindowCloseButtonHint;
    option.subControls = QStyle::SC_All;
    QStyle *style = window->style();
    option.rect = QRect(0, 0, kProbe, style->pixelMetric(QStyle::PM_TitleBarHeight, &option, window));
    const int label = style->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, window).width();
    // Title bars draw their caption in bold in most window managers and in the area's frames.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + (kProbe - label);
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

void centreOver(QWidget *window, const QWidget *over)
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
    frame = keptInside(frame, room);
    window->move(frame.topLeft());
}

}  // namespace platform
