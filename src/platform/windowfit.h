#pragma once

#include <QFont>
#include <QMargins>
#include <QRect>
#include <QString>

#include <functional>

class QWidget;

namespace platform {

// The font FRAME's title bar writes its caption in: bold, in the area's title font for a child window's
// frame, in the size a desktop gives its title bars for a window of its own.
QFont titleFont(const QWidget *frame);

// The room a title bar of WIDTH pixels leaves its caption before the caption is cut short: what the
// frame's icon and buttons leave, less the margin the style keeps before eliding. FRAME is a child
// window's frame in the main window's area (its own buttons and border), or a window of its own, whose
// title bar the window manager draws: taken as the style's, with icon, minimise, maximise and close.
int titleRoom(const QWidget *frame, int width);

// The width FRAME needs to show TITLE whole in its title bar.
int titleBarWidth(const QWidget *frame, const QString &title);

// The room on the screen that holds the widget (the primary screen's without one).
QRect availableRoom(const QWidget *widget);

// FRAME moved (and shrunk when larger) to lie inside ROOM.
QRect keptInside(QRect frame, const QRect &room);

// The edges the window manager puts round WINDOW (title bar, borders). Before it has framed the window they
// are taken from the program's other framed windows, as it frames them alike; none without a window manager.
QMargins frameMargins(const QWidget *window);

// Every window of its own is fitted and placed once it has its layout and just before the window system
// puts it on the screen, so that the window manager gets its final size and place with the first request
// and shows it once, as it stays: FIT (a window widened to show its captions) runs first; then a window
// that asked is centred or set beside another, a dialog that placed itself nowhere is centred over its
// parent, and every window is kept inside the screen, its title bar never above the top.
void fitBeforeShown(std::function<void(QWidget *)> fit);

// Centres WINDOW over OVER's frame, kept inside the screen; over the screen without OVER. A window not yet
// on the screen is centred at the size it shows at.
void centreOver(QWidget *window, const QWidget *over);

// Sets WINDOW beside HELPED's frame, on the side with room (the right first), level with its top, so that
// nothing of HELPED is covered; narrowed to the room beside it when wider, over the screen's free side
// when HELPED leaves no room.
void placeBeside(QWidget *window, const QWidget *helped);

}  // namespace platform
