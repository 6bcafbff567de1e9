#pragma once

#include "summarywindow.h"

// What the owners of the condominiums or supercondominiums still owe: "Stampa scoperti condominio / supercondominio".
class frmSCOCON : public SummaryWindow {
    Q_OBJECT

public:
    explicit frmSCOCON(platform::Database &db, QWidget *parent = nullptr);
    void annulla() override;

protected:
    int fill(const Summaries::Choice &choice) override;
    bool checkLast(Summaries::Choice &choice) override;
    void scopeClicked(bool refilled) override;
    void groupChosen() override;
    void yearChosen() override;
    void boxesChanged() override;
};
