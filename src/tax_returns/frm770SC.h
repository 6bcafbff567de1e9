#pragma once

#include "tax_returns/schedulewindow.h"

// Modello 770, payees: one line per supplier subject to withholding paid in the year, from QST770SC.
class frm770SC : public ScheduleWindow {
public:
    explicit frm770SC(platform::Database &db, QWidget *parent = nullptr);
};
