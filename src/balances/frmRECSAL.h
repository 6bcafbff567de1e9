#pragma once

#include "recovery.h"

#include "forms/selectors.h"
#include "platform/database.h"

#include <QDialog>

class QComboBox;
class QLabel;

// "Recupero saldi": a condominium or a supercondominium, the year whose unpaid balances are charged
// ("Dalla gestione"), the year that bears them ("Alla gestione") and its sub-account.
class frmRECSAL : public QDialog {
    Q_OBJECT

public:
    explicit frmRECSAL(platform::Database &db, QWidget *parent = nullptr);

    OwnerSelection &selection() { return *selection_; }
    // The choice as "E&labora" reads it.
    BalanceRecovery::Choice choice() const;

    void chooseTarget(int index);
    void chooseAccount(int index);
    void elabora();
    void annulla();
    void esci();

private:
    void ownerChosen();
    void clearAccounts();

    platform::Database &db_;
    OwnerSelection *selection_;
    QComboBox *sources_;
    QComboBox *targets_;
    QComboBox *accounts_;
    QLabel *labelConto_;
    QString targetCarries_;  // txtKeyGAR
    QString conto_;          // txtKeyCO
    QString sotto_;          // txtKeySO
};
