#pragma once

#include "forms/selectors.h"
#include "platform/database.h"
#include "shell/refusal.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;

// What the windows over a deduction management year share: the condominium, supercondominium and year
// lists (Combokey(0), (1), (3)) and a four-digit year box (Text1) laid out two by two, the two dates of
// the payments on account that follow the year, "&Annulla" and "&Esci".
class DeductionYearWindow : public QDialog {
    Q_OBJECT

public:
    OwnerSelection &selection() { return *selection_; }

    void annulla();
    void esci();
    // Leaving the year box: the payment dates follow a year of four digits.
    virtual void yearLeft();

protected:
    DeductionYearWindow(platform::Database &db, const QString &name, const QString &title,
                        const QString &yearCaption, QWidget *parent);

    // A bold caption, as every caption of these windows.
    QLabel *caption(const QString &text, const QString &name);
    // The payment dates (MaskEdFields(0), (1)) with their captions, as one row.
    QHBoxLayout *dateRow();
    // The last step of the opening: the lists filled, the year before today's proposed, the dates after it.
    void finishOpening();
    // The dates checked as before any run. False when a date is not one.
    bool datesValid();
    // Shows a refusal of the run, the box it names (DeductionYearField) given back with its value selected.
    void refuse(const Refusal &refusal);

    bool eventFilter(QObject *watched, QEvent *event) override;

    platform::Database &db_;
    QComboBox *combos_[3] = {};
    QGridLayout *grid_ = nullptr;
    OwnerSelection *selection_ = nullptr;
    QLineEdit *year_ = nullptr;
    QLineEdit *dates_[2] = {};

private:
    void setPreviousYear();
};

// A date box takes a year's first or last day only when the year has the four digits of its mask.
bool deductionYearFitsMask(const QString &year);
