#pragma once

class QObject;
class QWidget;

namespace platform {

// From now on a window in front of others that it blocks (a preview, a question, a run's progress, a modal
// dialog) holds the keyboard until it closes:
// - no key, shortcut or access key reaches a window it blocks, whatever is active;
// - a window it blocks that becomes active (a click on it, the window manager's choice) hands the activation
//   at once to the window in front of it, raised, with its focus where it was, so that its access keys and
//   Esc work at once; on X the keys typed before the window manager has acted go to the window in front too.
// Which windows are blocked is Qt's own answer: those its clicks do not reach. Installed once for the whole
// application; a second call adds nothing.
void keepKeyboardInFront();

// Whether OBJECT (a widget, or a top-level window) stands in a window that a modal window blocks now.
bool blockedByModal(const QObject *object);

// The window in front of WINDOW that holds its keyboard: the innermost modal window that blocks it; nullptr
// when none does.
QWidget *frontWindowOf(const QWidget *window);

}  // namespace platform
