#pragma once

#include "deductionyearwindow.h"

// "Trasferimento versamenti eccedenti": moves the payments that the units' owners made beyond their share
// in a period (the negative balances that the deduction allocation left in TMPKONS) into the next period.
class frmTRAVER36 : public DeductionYearWindow {
    Q_OBJECT

public:
    explicit frmTRAVER36(platform::Database &db, QWidget *parent = nullptr);

    void elabora();
};
