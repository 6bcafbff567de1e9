#pragma once

#include <QString>

class QHBoxLayout;
class QPushButton;
class QWidget;

// A button of WINDOW named NAME, added at the end of BAR; Enter never presses it for being focused.
QPushButton *addButton(QWidget *window, QHBoxLayout *bar, const char *name, const QString &caption,
                       const QString &tip = QString());

// The buttons that Enter and Esc press in WINDOW, where the window has them (either may be null). Enter,
// wherever the control with the focus leaves it unused (a text box, a closed list, a grid, a button), presses
// DEFAULT when it is shown and enabled, and DEFAULT is drawn as the default button; Esc presses CANCEL, and
// without one a dialog does nothing on Esc. Either is pressed as a click presses it (pressAsClicked): the box the
// key was pressed in is left first, and a refusal there stops the button. The same in a dialog and in a child window, where Qt's own default
// button would do nothing.
void pressOnEnterAndEsc(QWidget *window, QPushButton *defaultButton, QPushButton *cancelButton);
