#pragma once

#include <QString>
#include <QValidator>

class QComboBox;
class QLineEdit;
class QWidget;

// Turns typed letters to upper case (text set by the program is left as it is).
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// The building blocks of every record window's fields.
QLineEdit *makeLineEdit(QWidget *parent, const QString &objectName, int maxLength, bool upperCase = false);
// A drop-down list that also takes typed text, up to maxLength characters.
QComboBox *makeListField(QWidget *parent, const QString &objectName, int maxLength, bool upperCase = false);

// The text of a line edit, a list field or a multi-line field, and setting it.
QString fieldText(const QWidget *field);
void setFieldText(QWidget *field, const QString &text);

// The empty text of a masked date field dd/mm/yyyy.
inline const QString kEmptyDate = QStringLiteral("__/__/____");
QLineEdit *makeDateField(QWidget *parent, const QString &objectName);
