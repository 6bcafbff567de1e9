#pragma once

#include "forms/chartlist.h"

// The accounts of a year's budget chart: inserted and changed through frmPRCO, deleted one by one
// with their sub-accounts or all together.
class frmPRCOGRID : public ChartListWindow {
    Q_OBJECT

public:
    explicit frmPRCOGRID(platform::Database &db, QWidget *parent = nullptr);

    void inserimento() override;
    void modifica() override;
    void elimina() override;
    void eliminaTutto();
};
