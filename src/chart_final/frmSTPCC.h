#pragma once

#include "charts/chartprintwindow.h"

// Prints a year's final-accounts chart through the template stPCConsuntivo.
class frmSTPCC : public ChartPrintWindow {
    Q_OBJECT

public:
    explicit frmSTPCC(platform::Database &db, QWidget *parent = nullptr);
};
