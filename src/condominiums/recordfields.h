#pragma once

#include <QString>

class QComboBox;
class QRadioButton;
class QWidget;

// Small pieces shared by the condominium and supercondominium record windows.

// A city list that also takes typed text: upper case, up to 30 characters, no digits (with a beep)
// and no quotes.
QComboBox *makeCityList(QWidget *parent, const QString &objectName);
// A one-letter field that takes only the letters of `filter` (SoloUT, SoloPI) after upper-casing.
void restrictToLetters(QWidget *field, int (*filter)(int));
// Checks one of two option buttons by a stored value: `first` for firstValue, `second` for
// secondValue, neither for any other value.
void checkOption(QRadioButton *first, QRadioButton *second, const QString &value, const QString &firstValue,
                 const QString &secondValue);
