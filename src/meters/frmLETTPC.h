#pragma once

#include "readingswindow.h"

// "Letture contatori a prezzo costante": readings and minimums of a meter's year, their confirmation
// into the meter table and their print.
class frmLETTPC : public ReadingsWindow {
    Q_OBJECT

public:
    explicit frmLETTPC(platform::Database &db, QWidget *parent = nullptr);
    void salva();
    void anteprima();
    void confermaConsumi();
};
