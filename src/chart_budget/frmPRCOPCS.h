#pragma once

#include "charts/chartcopywindow.h"

// Copies one budget account with its sub-accounts and amounts under a new code in the same year.
class frmPRCOPCS : public ChartCopyWindow {
    Q_OBJECT

public:
    explicit frmPRCOPCS(platform::Database &db, QWidget *parent = nullptr);
};
