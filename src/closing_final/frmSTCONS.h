#pragma once

#include "platform/database.h"

#include <QDialog>

class OwnerSelection;
class QRadioButton;

// "Stampa consuntivo": a year's final-accounts statement through the templates stConsuntivoE / stConsuntivoL.
class frmSTCONS : public QDialog {
    Q_OBJECT

public:
    explicit frmSTCONS(platform::Database &db, QWidget *parent = nullptr);

    OwnerSelection &selection() { return *selection_; }
    void anteprima();
    void annulla();
    void esci();

private:
    platform::Database &db_;
    OwnerSelection *selection_;
    QRadioButton *euro_;
};
