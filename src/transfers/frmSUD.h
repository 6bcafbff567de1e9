#pragma once

#include "splitwindow.h"

// "Stampa suddivisione quote di spesa per cessioni": one unit's final accounts divided among the owners who
// bought or sold it during the year.
class frmSUD : public SplitWindow {
    Q_OBJECT

public:
    explicit frmSUD(platform::Database &db, QWidget *parent = nullptr) : SplitWindow(db, Kind::Transfers, parent) {}
};
