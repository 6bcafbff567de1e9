#pragma once

#include <QFont>
#include <QRect>
#include <QString>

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

// Centres WINDOW over OVER's frame, kept inside the screen; over the screen without OVER. The window stays
// centred at each later size it takes until it is moved elsewhere.
void centreOver(QWidget *window, const QWidget *over);

}  // namespace platform
