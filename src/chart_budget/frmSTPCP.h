#pragma once

#include "platform/database.h"

#include <QDialog>

class OwnerSelection;

// Prints a year's budget chart through the template stPCPreventivo.
class frmSTPCP : public QDialog {
    Q_OBJECT

public:
    explicit frmSTPCP(platform::Database &db, QWidget *parent = nullptr);

    OwnerSelection &selection() { return *selection_; }
    void anteprima();
    void annulla();
    void esci();

private:
    platform::Database &db_;
    OwnerSelection *selection_;
};
