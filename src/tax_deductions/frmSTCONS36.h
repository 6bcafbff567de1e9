#pragma once

#include "forms/selectors.h"
#include "platform/database.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QRadioButton;

// "Stampa consuntivo detrazioni fiscali": the fiscal statement of a deduction management year, chosen by
// condominium or supercondominium, year, tax year ("Spese anno", with its three periods for 2012), the
// window of the payments on account and the currency; previewed through stConsuntivo36E / stConsuntivo36L.
class frmSTCONS36 : public QDialog {
    Q_OBJECT

public:
    explicit frmSTCONS36(platform::Database &db, QWidget *parent = nullptr);

    OwnerSelection &selection() { return *selection_; }

    void anteprima();
    void annulla();
    void esci();
    // Leaving "Spese anno": the payment dates and the 2012 frame follow the year.
    void yearLeft();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPreviousYear();

    platform::Database &db_;
    OwnerSelection *selection_ = nullptr;
    QLineEdit *year_ = nullptr;
    QLineEdit *dates_[2] = {};
    QGroupBox *frame2012_ = nullptr;
    QRadioButton *options2012_[3] = {};
    QRadioButton *euro_ = nullptr;
};
