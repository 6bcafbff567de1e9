#pragma once

#include "platform/database.h"

#include <QDialog>

class OwnerSelection;
class QRadioButton;

// "Stampa riassuntiva scale": a year's final accounts by staircase through the templates stRiascaE /
// stRiascaL, after the check of the movements still to be charged to units.
class frmSTRIASCA : public QDialog {
    Q_OBJECT

public:
    explicit frmSTRIASCA(platform::Database &db, QWidget *parent = nullptr);

    OwnerSelection &selection() { return *selection_; }
    void anteprima();
    void annulla();
    void esci();

private:
    platform::Database &db_;
    OwnerSelection *selection_;
    QRadioButton *euro_;
};
