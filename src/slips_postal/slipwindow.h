#pragma once

#include "forms/slipselection.h"
#include "payments/dues.h"
#include "platform/database.h"

#include <QDialog>

#include <optional>

class QGridLayout;
class QHBoxLayout;
class QPushButton;

// What the three postal slip windows share: the selection, "&Stampa" (Cmd_sta) at the left of the
// buttons, "&Annulla" (Cmd_annulla) and "&Esci" (Cmd_esci) at the right, and the gathering of the
// amounts due.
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

    // The amounts due of the choice under the wait cursor; "Nessuna rata selezionata!" is shown when
    // nothing at all is due. Empty when the database failed (the failure was shown).
    std::optional<Dues::Result> gather(const SlipChoice &choice);

    platform::Database &db_;
    SlipSelection *selection_;
    QGridLayout *grid_;
    QHBoxLayout *buttons_;
};
