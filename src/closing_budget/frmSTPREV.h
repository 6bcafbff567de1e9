#pragma once

#include "forms/yearprint.h"

// "Stampa preventivo": a year's budget through the templates stPreventivoE / stPreventivoL.
class frmSTPREV : public YearPrintWindow {
    Q_OBJECT

public:
    explicit frmSTPREV(platform::Database &db, QWidget *parent = nullptr);

    void anteprima() override;

private:
    void yearPicked();
};
