#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

// Key filters of the text fields: given the code of a typed character (Backspace = 8), each
// returns the code to keep, or 0 to drop the key.
int SoloNumeri(int key);          // digits, Backspace, "-"
int SoloCifre(int key);           // digits, Backspace
int SoloDecimali(int key);        // digits, Backspace, ","; "." becomes ","
int SoloDecimaliSegno(int key);   // digits, Backspace, ",", "-"; "." becomes ","
int NoNumeri(int key);            // everything but digits
int NoSpazi(int key);             // everything but a blank, dropped without a beep
int SoloS(int key);               // "S" only (callers upper-case first)
int SoloUT(int key);              // "U", "T", blank, Backspace
int SoloPI(int key);              // "P", "I", blank, Backspace

// The length rule of a box or cell that counts its characters itself, applied after its character rule: a typed
// character is taken while the text it leaves, its selection replaced, is shorter than LIMIT; Backspace always
// passes, as Delete does (it comes to no filter), for they only shorten. A character refused because the box is
// full sounds the warning beep. KEY is the code the character rule kept (0: refused already, and left so); KEPT the
// length of the text less its selection.
int withinLength(int key, qsizetype kept, int limit);
// The same rule for what EDIT holds as it is typed into.
int withinLength(int key, const QLineEdit *edit, int limit);
// The length of EDIT's text less the selection that a typed character replaces.
qsizetype keptLength(const QLineEdit *edit);

// The code of the character a key press types (Backspace = 8), or 0 for a key that types none: an arrow, Delete,
// a function key, a shortcut with Ctrl.
int typedCode(const QKeyEvent *key);
// A box whose own maximum length (Qt's) leaves no room for a character typed now, nothing selected for it to
// replace: Qt drops the character, and the box conduct (selectValuesOnEntry) sounds the warning beep for it.
bool fullByMaxLength(const QLineEdit *edit);

using KeyFilterFunction = std::function<int(int)>;

// Applies a key filter to the key presses of a widget: a character or Backspace goes through the
// filter, a changed code is typed instead of the key, 0 drops it. Keys without a character
// (arrows, Delete, function keys) and shortcuts with Ctrl pass untouched, and so does a character
// that a box full by its own maximum length drops anyway: it is told once, by the box conduct.
class KeyFilter : public QObject {
    Q_OBJECT
public:
    KeyFilter(KeyFilterFunction filter, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyFilterFunction filter_;
    bool resending_ = false;
};

// Installs a filter owned by the widget; returns it.
KeyFilter *installKeyFilter(QWidget *widget, KeyFilterFunction filter);
