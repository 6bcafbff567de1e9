#pragma once

#include "slipwindow.h"

// Postal slips on the pre-printed form, through the template stcc: one slip per owner who still owes.
class frmSTCC : public PostalSlipWindow {
    Q_OBJECT

public:
    explicit frmSTCC(platform::Database &db, QWidget *parent = nullptr);

    void stampa() override;
};
