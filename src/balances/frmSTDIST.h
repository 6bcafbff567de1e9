#pragma once

#include "forms/selectors.h"
#include "platform/database.h"

#include <QDialog>

// "Stampa distinta assemblea": the principal owners of one millesimal table of a condominium or
// supercondominium with their thousandths, through the template stDistintaass.
class frmSTDIST : public QDialog {
    Q_OBJECT

public:
    explicit frmSTDIST(platform::Database &db, QWidget *parent = nullptr);

    // The owners and their tables (the selection's "years" list is the table list Combokey(3)).
    OwnerSelection &selection() { return *selection_; }

    void anteprima();
    void annulla();
    void esci();

private:
    platform::Database &db_;
    OwnerSelection *selection_;
};
