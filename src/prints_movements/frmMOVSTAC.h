#pragma once

#include "plainprint.h"

// "Stampa cassa contanti": the cash movements with their opening balance.
class frmMOVSTAC : public PlainPrintWindow {
    Q_OBJECT

public:
    frmMOVSTAC(platform::Database &db, QWidget *parent = nullptr);
};
