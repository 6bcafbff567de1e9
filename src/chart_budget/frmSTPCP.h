#pragma once

#include "charts/chartprintwindow.h"

// Prints a year's budget chart through the template stPCPreventivo.
class frmSTPCP : public ChartPrintWindow {
    Q_OBJECT

public:
    explicit frmSTPCP(platform::Database &db, QWidget *parent = nullptr);
};
