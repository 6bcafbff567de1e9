#pragma once

#include "charts/chartcopywindow.h"

// Copies one final-accounts account with its sub-accounts and settings under a new code in the same year.
class frmCOCOPCS : public ChartCopyWindow {
    Q_OBJECT

public:
    explicit frmCOCOPCS(platform::Database &db, QWidget *parent = nullptr);
};
