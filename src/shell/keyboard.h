#pragma once

#include <QKeySequence>
#include <QList>

class QRect;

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

// Does what the key does when it belongs to one control alone: a button is pressed, a label's
// buddy takes the focus, a group box gives it to its first control, a tab comes to the front.
void pressAccessKey(const AccessKey &key);

// A control of WINDOW itself (not of a dialog or pop-up of it), shown or on a page of a tab widget.
bool canBeShown(const QWidget *widget, const QWidget *window);

// Gives the focus to the first control of WINDOW in its Tab order (a tab bar passed over), unless
// one of its controls holds it already.
void focusFirstControl(QWidget *window);

// Places side by side read top to bottom, then left to right: A reads before B when it stands
// higher, or on the same row (their tops or their middles within half the lower height) further left.
bool readsBefore(const QRect &a, const QRect &b);

// From its first showing on, the Tab key follows WINDOW's reading order: top to bottom, then left
// to right, a frame, a group or a tab page read as one block. A page of a tab widget is ordered when
// it first comes to the front, as its controls only then have their places.
void followReadingOrder(QWidget *window);
