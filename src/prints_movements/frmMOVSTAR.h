#pragma once

#include "plainprint.h"

// "Stampa ritenute da pagare": the movements on the withholding taxes to pay, with the totals carried
// forward.
class frmMOVSTAR : public PlainPrintWindow {
    Q_OBJECT

public:
    frmMOVSTAR(platform::Database &db, QWidget *parent = nullptr);
};
