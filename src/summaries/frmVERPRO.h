#pragma once

#include "summarywindow.h"

// The instalments an owner paid in his condominiums or supercondominiums: "Stampa rate pagate proprietari".
class frmVERPRO : public SummaryWindow {
    Q_OBJECT

public:
    explicit frmVERPRO(platform::Database &db, QWidget *parent = nullptr);
    void annulla() override;

protected:
    int fill(const Summaries::Choice &choice) override;
    void scopeClicked(bool refilled) override;
};
