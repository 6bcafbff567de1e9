#pragma once

#include "platform/database.h"

#include <QDialog>

class OwnerSelection;

// Prints a year's final-accounts chart through the template stPCConsuntivo.
class frmSTPCC : public QDialog {
    Q_OBJECT

public:
    explicit frmSTPCC(platform::Database &db, QWidget *parent = nullptr);

    OwnerSelection &selection() { return *selection_; }
    void anteprima();
    void annulla();
    void esci();

private:
    platform::Database &db_;
    OwnerSelection *selection_;
};
