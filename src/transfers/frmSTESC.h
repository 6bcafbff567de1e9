#pragma once

#include "forms/selectors.h"
#include "platform/database.h"

#include <QDialog>

class QRadioButton;

// "Estratto spese di competenza": a year's expenses of a condominium or supercondominium that fall to the
// landlords or to the tenants.
class frmSTESC : public QDialog {
    Q_OBJECT

public:
    explicit frmSTESC(platform::Database &db, QWidget *parent = nullptr);

    OwnerSelection &selection() { return *selection_; }
    void anteprima();
    void annulla();
    void esci();

private:
    platform::Database &db_;
    OwnerSelection *selection_;
    QRadioButton *landlords_;
    QRadioButton *tenants_;
};
