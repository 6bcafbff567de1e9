#pragma once

#include "forms/yearprint.h"

// "Stampa riassuntiva scale": a year's final accounts by staircase through the templates stRiascaE /
// stRiascaL, after the check of the movements still to be charged to units.
class frmSTRIASCA : public YearPrintWindow {
    Q_OBJECT

public:
    explicit frmSTRIASCA(platform::Database &db, QWidget *parent = nullptr);

    void anteprima() override;
};
