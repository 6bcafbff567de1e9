#pragma once

#include <QObject>

#include <functional>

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
int SoloUT(int key);              // "U", "T", blank
int SoloPI(int key);              // "P", "I", blank

using KeyFilterFunction = std::function<int(int)>;

// Applies a key filter to the key presses of a widget: a character or Backspace goes through the
// filter, a changed code is typed instead of the key, 0 drops it. Keys without a character
// (arrows, Delete, function keys) and shortcuts with Ctrl pass untouched.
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
