#pragma once

#include "summarywindow.h"

// The payments of a year of a condominium or supercondominium: "Stampa versamenti condominio".
class frmVERCOND : public SummaryWindow {
    Q_OBJECT

public:
    explicit frmVERCOND(platform::Database &db, QWidget *parent = nullptr);
    void annulla() override;
    void esci() override;

protected:
    int fill(const Summaries::Choice &choice) override;
    bool checkFirst() override;
};
