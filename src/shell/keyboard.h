#pragma once

#include <QKeySequence>
#include <QList>

class QAbstractButton;
class QLineEdit;
class QRect;
class QTabWidget;
class QWidget;

// An access key of a window: the underlined letter of a caption ("&Salva": Alt+S). The caption is a
// button's, a label's that hands the key to its buddy, a group box's title, or a tab's (tab >= 0,
// owner the tab bar).
struct AccessKey {
    QKeySequence key;
    QWidget *owner = nullptr;
    int tab = -1;
};

// Every access key of WINDOW's own controls, dialogs and pop-ups excluded; the tabs of a tab widget
// and the controls on its pages count while they are not in front, other hidden controls do not.
QList<AccessKey> accessKeys(const QWidget *window);

// The access key that Alt+KEY presses in WINDOW now: its control shown and enabled; none when no
// control, or more than one, has it.
const AccessKey *accessKeyFor(const QList<AccessKey> &keys, const QKeySequence &key);

// Does what the key does when it belongs to one control alone: a button is pressed as a click presses it
// (pressAsClicked), a label's buddy takes the focus, a group box gives it to its first control, a tab's page
// comes to the front with the focus in it (enterPage). A cell of a grid open for typing is stored first.
void pressAccessKey(const AccessKey &key);

// Presses BUTTON from the keyboard (its access key; Enter or Esc where they press a window's button) as a click on
// it does: the focus goes to the button first, so that the box the user leaves runs its check (its message, its
// refusal, the boxes that follow from it), and the button is pressed once that is over, only if the focus is still
// on it and no message box or other window took over meanwhile. "Esci" and "Annulla" check nothing on the way, as
// by a click. A button that takes no focus, or holds it already, is pressed at once.
void pressAsClicked(QAbstractButton *button);

// A control of WINDOW itself (not of a dialog or pop-up of it), shown or on a page of a tab widget.
bool canBeShown(const QWidget *widget, const QWidget *window);
// A control of WINDOW shown, or on a page of a tab widget that can come to the front (its tab shown and
// enabled).
bool canComeForward(const QWidget *widget, const QWidget *window);
// A control that the Tab key can give the focus to in WINDOW, now or once its page comes to the front.
bool isTabStop(const QWidget *widget, const QWidget *window);
// The index of the page of TABS that holds WIDGET; -1 when none does.
int pageHolding(const QTabWidget *tabs, const QWidget *widget);
// Brings forward the page of TABS that holds the focus, once what the focus change set off has run: a
// check that refuses the control left gives the focus back to it, and its page stays in front.
void showPageOfFocus(QTabWidget *tabs);
// Gives the focus to the first control of page INDEX of TABS in the Tab order, wherever the focus was, and
// brings the page forward (showPageOfFocus): what a page's access key does. A page none of whose controls
// can take the focus (all disabled) leaves the focus where it was and the page in front as it was, but on
// pages shown for reading (kPagesForReading set on TABS), where it comes forward with the focus on the tab bar.
void enterPage(QTabWidget *tabs, int index);
// The property of a tab widget whose pages are shown for reading only: nothing on them may be changed, so their
// fields are disabled, and each page is still to be read.
inline constexpr char kPagesForReading[] = "pagesForReading";

// Gives the focus to the first control of WINDOW in its Tab order (a tab bar passed over), unless
// one of its controls holds it already.
void focusFirstControl(QWidget *window);

// Places side by side read top to bottom, then left to right: A reads before B when it stands
// higher, or on the same row (their tops or their middles within half the lower height) further left.
bool readsBefore(const QRect &a, const QRect &b);

// From its first showing on, the Tab key follows WINDOW's reading order: top to bottom, then left
// to right, a frame, a group or a tab page read as one block. The pages of a tab widget behind the one
// in front are laid out where it stands and ordered with it, and again when each first comes to the front.
// Every group of options in it is entered on its chosen option (enterOnChosenOption).
void followReadingOrder(QWidget *window);

// The options that exclude each other (a button group, or the radio buttons of one frame) are one stop
// of the Tab key, the arrows moving among them: the focus enters the group of OPTION on the option chosen,
// on the first in the Tab order while none is, however the choice was made.
void enterOnChosenOption(QAbstractButton *option);

// From now on every box of one line that holds a value (a text, number, amount or date box, a spin box, the
// text of a drop-down list) is entered with its value selected, so that what is typed replaces it, however
// the focus comes: Tab, an access key or a page key, the window opening, the program handing it the focus
// after a save, a selection or a refusal. A click puts the cursor where it falls instead, but for a click in
// the blank before a value shown on the right, which selects it every time, and the click that enters a date
// box holding a date, or a box whose value fills its length, which selects it. A note or letter of several
// lines is entered with the cursor at the end of its text, nothing selected. A box that only shows a text
// (read-only) is never selected. A box whose focus a message box, a menu, a drop-down or another window took
// gets it back as the user left it, cursor and selection. The cell editor of a grid keeps its own conduct on
// entry. A character that a box or a cell's editor full by its own length drops (nothing selected for it to
// replace) sounds the warning beep. Installed once for the whole application; a second call adds nothing.
void selectValuesOnEntry();

// The line edit that shows what a box holds: the box itself, the text of an editable drop-down list or of a spin
// box; nullptr for any other control.
QLineEdit *textOfBox(QWidget *box);
