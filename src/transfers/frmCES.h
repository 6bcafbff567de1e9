#pragma once

#include "forms/selectors.h"
#include "platform/database.h"

#include <QDialog>


// "Stampa cessioni avvenute nella gestione": the transfers of a year of a condominium or supercondominium.
class frmCES : public QDialog {
    Q_OBJECT

public:
    explicit frmCES(platform::Database &db, QWidget *parent = nullptr);

    OwnerSelection &selection() { return *selection_; }
    void anteprima();
    void annulla();
    void esci();

private:
    void yearPicked();

    platform::Database &db_;
    OwnerSelection *selection_;
};
