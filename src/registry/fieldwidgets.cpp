/*
 * Creates the text, list and date fields of the record windows, and reads or writes their text
 * whatever the widget type.
 */
#include "fieldwidgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

// Changes the input in place and accepts everything, so it converts letters without ever blocking
// typing.
QValidator::State UpperCaseValidator::validate(QString &input, int &) const
{
    input = input.toUpper();
    return Acceptable;
}

QLineEdit *makeLineEdit(QWidget *parent, const QString &objectName, int maxLength, bool upperCase)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    // Zero or less keeps Qt's own default limit.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (upperCase)
        edit->setValidator(new UpperCaseValidator(edit));
    return edit;
}

QComboBox *makeListField(QWidget *parent, const QString &objectName, int maxLength, bool upperCase)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    combo->setEditable(true);
    // Typed text stays in the edit line and does not become a new entry of the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(maxLength);
    if (upperCase)
        combo->setValidator(new UpperCaseValidator(combo));
    return combo;
}

QString fieldText(const QWidget *field)
{
    // For a masked field text() drops the blanks: an empty date would read "//" instead of
    // "__/__/____".
    if (auto *edit = qobject_cast<const QLineEdit *>(field))
        return edit->inputMask().isEmpty() ? edit->text() : edit->displayText();
    if (auto *combo = qobject_cast<const QComboBox *>(field))
        return combo->currentText();
    if (auto *text = qobject_cast<const QPlainTextEdit *>(field))
        return text->toPlainText();
    return {};
}

// Any other widget type is ignored.
void setFieldText(QWidget *field, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->setText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(field))
        combo->setEditText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
        plain->setPlainText(text);
}

QLineEdit *makeDateField(QWidget *parent, const QString &objectName)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    // Accepts digits only and shows "_" for each one still missing.
    edit->setInputMask(QStringLiteral("99/99/9999;_"));
    return edit;
}
