#pragma once

#include "summarywindow.h"

// Every owner's requests beside what he paid: "Stampa estratto conto condominio / supercondominio".
class frmESTCON : public SummaryWindow {
    Q_OBJECT

public:
    explicit frmESTCON(platform::Database &db, QWidget *parent = nullptr);
    void annulla() override;

protected:
    int fill(const Summaries::Choice &choice) override;
};
