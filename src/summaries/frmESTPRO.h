#pragma once

#include "summarywindow.h"

// An owner's requests beside what he paid: "Stampa estratto conto proprietario".
class frmESTPRO : public SummaryWindow {
    Q_OBJECT

public:
    explicit frmESTPRO(platform::Database &db, QWidget *parent = nullptr);
    void annulla() override;

protected:
    int fill(const Summaries::Choice &choice) override;
};
