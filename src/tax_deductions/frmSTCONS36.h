#pragma once

#include "deductionyearwindow.h"

class QGroupBox;
class QRadioButton;

// "Stampa consuntivo detrazioni fiscali": the fiscal statement of a deduction management year, chosen by
// condominium or supercondominium, year, tax year ("Spese anno", with its three periods for 2012), the
// window of the payments on account and the currency; previewed through stConsuntivo36E / stConsuntivo36L.
class frmSTCONS36 : public DeductionYearWindow {
    Q_OBJECT

public:
    explicit frmSTCONS36(platform::Database &db, QWidget *parent = nullptr);

    void anteprima();
    // Leaving "Spese anno": the payment dates and the 2012 frame follow the year.
    void yearLeft() override;

private:
    QGroupBox *frame2012_ = nullptr;
    QRadioButton *options2012_[3] = {};
    QRadioButton *euro_ = nullptr;
};
