#pragma once

#include "forms/yearprint.h"

// "Stampa consuntivo": a year's final-accounts statement through the templates stConsuntivoE / stConsuntivoL.
class frmSTCONS : public YearPrintWindow {
    Q_OBJECT

public:
    explicit frmSTCONS(platform::Database &db, QWidget *parent = nullptr);

    void anteprima() override;
};
