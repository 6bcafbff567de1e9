#pragma once

#include "generation.h"

#include "forms/selectors.h"
#include "platform/database.h"

#include <QDialog>

// "Generazione saldi": a condominium or a supercondominium and the year whose balances are generated.
class frmGENSAL : public QDialog {
    Q_OBJECT

public:
    explicit frmGENSAL(platform::Database &db, QWidget *parent = nullptr);

    OwnerSelection &selection() { return *selection_; }
    // The choice as "E&labora" reads it.
    BalanceGeneration::Choice choice() const;

    void elabora();
    void annulla();
    void esci();

private:
    void yearPicked();

    platform::Database &db_;
    OwnerSelection *selection_;
    BalanceGeneration::YearMarks marks_;  // of the chosen year, as read when it was chosen
};
