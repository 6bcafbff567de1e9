#pragma once

#include "slips.h"

#include "forms/slipselection.h"
#include "payments/dues.h"
#include "platform/database.h"

#include <QDialog>

#include <optional>

class QGridLayout;
class QHBoxLayout;
class QPushButton;

// What the three postal slip windows share: the selection, "&Stampa" (Cmd_sta) at the left of the
// buttons, "&Annulla" (Cmd_annulla) and "&Esci" (Cmd_esci) at the right, the gathering of the amounts
// due and the slips' work tables, emptied when the window closes.
class PostalSlipWindow : public QDialog {
    Q_OBJECT

public:
    SlipSelection &selection() { return *selection_; }

    virtual void stampa() = 0;
    virtual void annulla();
    void esci();

protected:
    PostalSlipWindow(platform::Database &db, const QString &name, const QString &title, bool withAccount,
                     QWidget *parent);

    // The amounts due of the choice, gathered under the progress with "Annulla"; "Nessuna rata
    // selezionata!" is shown when nothing at all is due. Empty when the user stopped it or the database
    // failed (the failure was shown).
    std::optional<Dues::Result> gather(const SlipChoice &choice);
    // The slips of OWNERS written to TMPCC and shown through the template NAME under TITLE, as one wait
    // the user may stop; with ACCOUNT, its number and heading on every slip.
    void preview(const std::vector<Dues::DovutoProprietario> &owners, const Slips::Account *account,
                 const QString &name, const QString &title);

    platform::Database &db_;
    SlipSelection *selection_;
    QGridLayout *grid_;
    QHBoxLayout *buttons_;
};
