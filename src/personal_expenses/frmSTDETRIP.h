#pragma once

#include "forms/yearprint.h"

// The print of a year's personal expenses: each movement subject to allocation with the units and
// persons it was charged to, credits negative.
class frmSTDETRIP : public YearPrintWindow {
    Q_OBJECT

public:
    explicit frmSTDETRIP(platform::Database &db, QWidget *parent = nullptr);
    void anteprima() override;

protected:
    void closeEvent(QCloseEvent *event) override;
};
