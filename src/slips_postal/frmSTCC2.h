#pragma once

#include "slips.h"
#include "slipwindow.h"

class QComboBox;

// Postal slips on blank paper, through the template stcc2, with the number and heading of the postal
// account chosen in Combokey(2); "PT" (Cmd_PT) writes the same slips as a file for the postal service.
class frmSTCC2 : public PostalSlipWindow {
    Q_OBJECT

public:
    explicit frmSTCC2(platform::Database &db, QWidget *parent = nullptr);

    QComboBox *accounts() const { return accounts_; }
    const Slips::Account &heldAccount() const { return account_; }

    void stampa() override;
    void pt();
    void annulla() override;
    void chooseAccount(int index);

private:
    // The checks of both actions, the account's among them; the choice when they pass.
    std::optional<SlipChoice> checked();

    QComboBox *accounts_;
    Slips::Account account_;
};
