#pragma once

#include "summarywindow.h"

// Every payment of an owner: "Stampa versamenti globali proprietari".
class frmVERGLO : public SummaryWindow {
    Q_OBJECT

public:
    explicit frmVERGLO(platform::Database &db, QWidget *parent = nullptr);

protected:
    int fill(const Summaries::Choice &choice) override;
};
