#pragma once

class QWidget;

namespace platform {

// From now on Esc closes a dialog of the program only where the dialog says so (keepEscape). Elsewhere an Esc that
// no control of the dialog took does nothing, as in the windows inside the main window, and what was typed stays
// on screen. The controls that take Esc keep it: an open cell drops what was typed in it, an open drop-down list
// closes, a grid with a handler of its own (a list's search text, a picker that closes) runs it. Qt's own dialogs
// (message boxes, file, folder and print dialogs, the input box) and the dialogs built on them (a run's progress)
// keep theirs. Installed once for the whole application; a second call adds nothing.
void installEscapeConduct();

// Esc pressed in WHERE goes on to its dialog's own handling (a cancel button pressed, or the dialog rejected): WHERE
// is the dialog itself, for an Esc pressed anywhere in it, or one of its controls, for an Esc pressed while the focus
// is in that control.
void keepEscape(QWidget *where);

}  // namespace platform
