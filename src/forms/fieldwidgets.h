#pragma once

#include "platform/msgbox.h"
#include "shell/funzioni.h"
#include "shell/refusal.h"

#include <QDate>
#include <QLineEdit>
#include <QString>
#include <QValidator>
#include <QVariant>

#include <functional>
#include <initializer_list>

class QComboBox;
class QEvent;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPushButton;
class QWidget;

// Turns typed letters to upper case (text set by the program is left as it is).
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// The building blocks of every record window's fields.
QLineEdit *makeLineEdit(QWidget *parent, const QString &objectName, int maxLength, bool upperCase = false);
// A drop-down list that also takes typed text, up to maxLength characters; its rows are spaced as a
// menu's.
QComboBox *makeListField(QWidget *parent, const QString &objectName, int maxLength, bool upperCase = false);
// Runs REACTION (with the entry's index) when the user chooses an entry of LIST: from its open list, or by a
// key or the wheel. Qt also reports as chosen the entry that a typed text matches, as the text leaves the box
// (for a button's access key, say); that is typing, not a choice, and runs nothing.
void onListChoice(QComboBox *list, QObject *context, std::function<void(int)> reaction);

// A button of a long strip may narrow down to its caption, below the style's usual width, so that
// the strip fits the window.
void fitToCaption(QPushButton *button);

// A focus that the user moved to a field (a click, Tab, Shift+Tab, an access key), not one that the
// opening or the activation of a window, a closing drop-down or a closing message box gives.
bool focusGivenByUser(const QEvent *event);

// The user moved to a list: not the list taking its focus back from its own drop-down or from
// another window.
bool listFocusedByUser(const QEvent *event);

// The text of a line edit, a list field or a multi-line field, and setting it.
QString fieldText(const QWidget *field);
void setFieldText(QWidget *field, const QString &text);

// --- The date conduct of every date box and date cell ------------------------------------------
// One rule for dates wherever they are typed: an empty box is no date; a two-digit year is completed
// (CompletaAnno); anything else must be a calendar date with a year from 1000 to 3000 (DataValida), or
// it is refused with "Data non corretta !". A box is checked when the user leaves it and again before
// any write; its refusal never re-enters from the focus changes its own message box causes; a date is
// copied to other boxes only when it is a whole date; a disabled box is never the subject of a refusal.

// The texts of the rule (kEmptyDate, kBadDate, noDateTyped, typedDate, badDateTyped, dateToCopy) are the
// shell's, beside DataValida, so that the data modules' checks before a write read dates the same way.

// A masked date field dd/mm/yyyy that checks itself when the user leaves it (Tab, a click, an access key,
// or the window moving the focus on; a message box, a menu or another window taking the focus is no
// leaving, nor is the box being disabled or hidden with its page or window). After a refusal the focus is back in the box with its text selected, so that what is typed
// replaces it; a digit typed at the start of a full date replaces the whole date. The click that enters
// a box holding a date selects it (selectValuesOnEntry); a click in the box the focus is in never puts the
// cursor past the digits already typed, so the digits typed next fill the field from its start.
class DateField : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

    // The date the box holds; null when it is empty or holds no date.
    QDate date() const;
    // Shows a stored date (a QDate, or ISO text as the database returns it); none empties the box.
    void showDate(const QVariant &stored);
    // The title of "Data non corretta !" in a window whose messages carry their own (the application's
    // title otherwise).
    void setRefusalTitle(const QString &title) { refusalTitle_ = title; }
    QString refusalTitle() const { return refusalTitle_; }
    // A box checked only where its date is used (then through checkDateField), not when it is left.
    void setCheckedOnLeaving(bool checked) { checkedOnLeaving_ = checked; }

signals:
    // The user left the box and it passed the check: it holds a date or nothing.
    void left();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void keepCursorInTypedPart();

    QString refusalTitle_;
    bool checkedOnLeaving_ = true;
};

DateField *makeDateField(QWidget *parent, const QString &objectName);

// The check of a date box, as on leaving it: an empty mask passes; otherwise a two-digit year is
// completed in the box, and a text that is no date shows "Data non corretta !" (OK button, no icon) and
// gives the box the focus back with its text selected. A disabled box passes: the user cannot reach it.
// While its message is on screen, and while it gives the focus back, no other date check runs: those
// focus changes are not the user leaving a box.
bool checkDateField(QLineEdit *field);
// A date the window refuses for a reason of its own (a date outside the year): refuseValue, as the check
// shows its own.
void refuseDate(QLineEdit *field, const QString &message, platform::Icon icon, const QString &title = {});
// The check before a write or a run: each box in turn, the first refusal stops.
bool checkDateFields(std::initializer_list<QLineEdit *> fields);
// The focus to the box whose value a message refused, its value selected so that what is typed next replaces
// it: a line edit, the text of an editable drop-down list or a spin box (any other control just takes the
// focus). It holds whether the focus left the box (a click on a button) or never did (the action asked by a
// key from inside it, where setFocus alone changes nothing and the box would come back as the user left it),
// and whether or not the window is active again yet: Qt keeps the selection across the window's own
// activation. Done once the handler that refused is over, so that no focus change it is inside undoes it; no
// date check runs as the focus comes back. A disabled box, or none, is left alone.
void focusRefused(QWidget *box);
// Shows REFUSAL, or MESSAGE with ICON and TITLE (none: the application's), then hands the focus to BOX with its
// value selected (focusRefused). While the message is on screen no date check runs: its focus changes are not
// the user leaving a box.
void refuseValue(const Refusal &refusal, QWidget *box);
void refuseValue(const QString &message, QWidget *box, platform::Icon icon = platform::Icon::Critical,
                 const QString &title = {});
// Entering a box selects its whole text once the entering is over; a box the focus has already left
// again (the date conduct giving it back to the box it refused) stays as it is.
void selectOnEntry(QLineEdit *box);
// The check of a date typed in a grid cell: "Data non corretta !" when the text is no date.
bool checkDateCell(const QString &text);

// The focus left a field because the user moved on inside the window (Tab, a click, an access key) or
// the window moved it; not because a message box, a menu, a drop-down or another window took it, nor
// while the date conduct shows its message or gives the focus back to the box it refused. Going to a
// button that leaves the window or drops what was typed ("Esci", "Annulla"), or to the window's frame
// (its close box), is leaving, not moving on: nothing typed is checked on the way out.
bool focusLeftByUser(const QEvent *event);
// Runs LEFT when the user leaves BOX (focusLeftByUser) or presses Enter in it: what Qt's editingFinished tells,
// but for a message box, a menu or another window taking the focus, after which the box gets it back as the
// user left it.
void whenLeft(QLineEdit *box, std::function<void()> left);
