#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace platform {

// The width a window's frame needs to show TITLE whole in its title bar: the caption in the title
// font and the room the frame's icon and buttons take.
int titleBarWidth(const QWidget *window, const QString &title);

// The room on the screen that holds the widget (the primary screen's without one).
QRect availableRoom(const QWidget *widget);

// FRAME moved (and shrunk when larger) to lie inside ROOM.
QRect keptInside(QRect frame, const QRect &room);

// Centres WINDOW over OVER's frame, kept inside the screen; over the screen without OVER.
void centreOver(QWidget *window, const QWidget *over);

}  // namespace platform
