#pragma once

#include "bankslips.h"

#include "forms/slipselection.h"
#include "platform/database.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
struct DirectPrint;

// Bank payment slips: the selection of the slip windows, the account in Combokey(2), the invitation
// and pay-by dates MaskEdFields(2) and (3); "&Stampa" (Cmd_sta) draws the slips on the form of the
// account's bank, the second "&Stampa" (Cmd_stagen) prints generic slips through stBan.
class frmSTBB : public QDialog {
    Q_OBJECT

public:
    explicit frmSTBB(platform::Database &db, QWidget *parent = nullptr);

    SlipSelection &selection() { return *selection_; }
    QComboBox *accounts() const { return accounts_; }
    QLineEdit *MaskEdFields(int index) const;
    const BankSlips::SlipContext &context() const { return context_; }

    void stampa();
    void stampaGenerica();
    void annulla();
    void chooseAccount(int index);

private:
    // The checks of both prints, the amounts due and the window's values for the slips; empty when a
    // check failed or nothing is due (the message was shown). A direct print checks its printer after
    // the choices and before the amounts due are gathered.
    std::optional<Dues::Result> gathered(const DirectPrint *print = nullptr);

    platform::Database &db_;
    SlipSelection *selection_;
    QComboBox *accounts_;
    QLineEdit *slipDates_[2];
    BankSlips::SlipContext context_;
};
