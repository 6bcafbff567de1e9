#pragma once

#include "readingswindow.h"

// "Letture contatori a prezzo progressivo": readings and base allowances of a meter's year.
class frmLETTPP : public ReadingsWindow {
    Q_OBJECT

public:
    explicit frmLETTPP(platform::Database &db, QWidget *parent = nullptr);
    void salva();
};
