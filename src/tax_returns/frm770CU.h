#pragma once

#include "tax_returns/schedulewindow.h"

// The CU model: the certification to each payee of the year, from QST770SC with columns of its own.
class frm770CU : public ScheduleWindow {
public:
    explicit frm770CU(platform::Database &db, QWidget *parent = nullptr);
};
