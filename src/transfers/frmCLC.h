#pragma once

#include "splitwindow.h"

// "Suddivisione spese locatore/conduttore": one let unit's final accounts for its landlord or its tenant.
class frmCLC : public SplitWindow {
    Q_OBJECT

public:
    explicit frmCLC(platform::Database &db, QWidget *parent = nullptr) : SplitWindow(db, Kind::Tenancy, parent) {}
};
