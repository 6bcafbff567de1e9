#pragma once

#include "platform/database.h"

#include <QDialog>

class OwnerSelection;
class QRadioButton;

// "Stampa preventivo": a year's budget through the templates stPreventivoE / stPreventivoL.
class frmSTPREV : public QDialog {
    Q_OBJECT

public:
    explicit frmSTPREV(platform::Database &db, QWidget *parent = nullptr);

    OwnerSelection &selection() { return *selection_; }
    void anteprima();
    void annulla();
    void esci();

private:
    void yearPicked();

    platform::Database &db_;
    OwnerSelection *selection_;
    QRadioButton *euro_;
};
