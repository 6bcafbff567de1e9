/*
 * Specialises SummaryWindow with hooks that tie the boxes to scope and group; among the summary
 * windows only this one overrides refusesEmpty.
 */
#pragma once

#include "summarywindow.h"

// What an owner still owes: "Stampa scoperti proprietari".
class frmSCOPRO : public SummaryWindow {
    Q_OBJECT

public:
    explicit frmSCOPRO(platform::Database &db, QWidget *parent = nullptr);
    void annulla() override;

protected:
    int fill(const Summaries::Choice &choice) override;
    bool refusesEmpty() const override { return true; }
    void scopeClicked(bool refilled) override;
    void groupChosen() override;
};
