#pragma once

#include <QString>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// What the windows over a deduction year open with: the condominium, supercondominium and year lists
// (Combokey(0), (1), (3)) and a four-digit year box (Text1), laid out two by two.
namespace DeductionBand {

struct Band {
    QComboBox *combos[3];
    QLineEdit *year;
    QGridLayout *grid;
};

Band make(QWidget *window, const QString &yearCaption);
// A bold caption, as every caption of those windows.
QLabel *label(QWidget *parent, const QString &text, const QString &name);
// A date box takes a year's first or last day only when the year has the four digits of its mask.
bool yearFitsMask(const QString &year);

}  // namespace DeductionBand
