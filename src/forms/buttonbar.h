#pragma once

#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

// A button of WINDOW named NAME, added at the end of BAR; Enter never presses it for being focused.
QPushButton *addButton(QWidget *window, QHBoxLayout *bar, const char *name, const QString &caption,
                       const QString &tip = QString());
