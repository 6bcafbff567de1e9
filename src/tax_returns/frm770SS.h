#pragma once

#include "tax_returns/schedulewindow.h"

// Modello 770, SS schedule: the total withheld on the invoices paid in the year, from QST770SS.
class frm770SS : public ScheduleWindow {
public:
    explicit frm770SS(platform::Database &db, QWidget *parent = nullptr);
};
