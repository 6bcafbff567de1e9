#pragma once

#include <QDate>
#include <QLineEdit>
#include <QString>
#include <QValidator>

class QComboBox;
class QEvent;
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

// The empty text of a masked date field dd/mm/yyyy.
inline const QString kEmptyDate = QStringLiteral("__/__/____");

// A masked date field dd/mm/yyyy. A click never puts the cursor past the digits already typed, so the
// digits typed next fill the field from its start instead of being dropped at its end.
class DateField : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void keepCursorInTypedPart();
};

QLineEdit *makeDateField(QWidget *parent, const QString &objectName);

// A date field's text with no digit typed in it ("__/__/____", "  /  /    "): no date.
bool noDateTyped(const QString &text);
// The date typed in a date field's text; null when none was typed or it is no date.
QDate typedDate(const QString &text);

// The check on leaving a date field: an empty mask passes; otherwise a two-digit year is completed in
// the field, and a text that is no date (parseTypedDate) shows "Data non corretta !" and takes the
// focus back to the field.
bool checkDateField(QLineEdit *field);
