#pragma once

#include "texts.h"

#include "forms/slipselection.h"
#include "platform/database.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

// Notices and reminders: the stored text chosen in "Lettera" printed to every owner who still owes, with
// the table of his instalments.
class frmSTA4 : public QDialog {
    Q_OBJECT

public:
    explicit frmSTA4(platform::Database &db, QWidget *parent = nullptr);

    SlipSelection &selection() { return *selection_; }
    QComboBox *Combokey(int index) const { return index == 2 ? letter_ : selection_->Combokey(index); }
    QCheckBox *Check1() const { return noLire_; }

    void stampa();
    void annulla();

private:
    void scopeChosen();

    platform::Database &db_;
    SlipSelection *selection_;
    QComboBox *letter_;
    QCheckBox *noLire_;
    Texts::Heading heading_;
};
