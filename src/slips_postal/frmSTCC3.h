#pragma once

#include "slipwindow.h"

// Postal slips on continuous forms, drawn on the default printer: one page per owner who still owes.
class frmSTCC3 : public PostalSlipWindow {
    Q_OBJECT

public:
    explicit frmSTCC3(platform::Database &db, QWidget *parent = nullptr);

    void stampa() override;
};
