#pragma once

#include "platform/database.h"

#include <QDialog>


class QComboBox;
class QRadioButton;

// "Elenco locatori/conduttori": the landlords and tenants of a condominium or supercondominium.
class frmSTLC : public QDialog {
    Q_OBJECT

public:
    explicit frmSTLC(platform::Database &db, QWidget *parent = nullptr);

    void chooseCondominium(int index);
    void chooseSupercondominium(int index);
    void anteprima();
    void annulla();
    void esci();

private:
    void fillOwners();

    platform::Database &db_;
    QComboBox *condo_;
    QComboBox *super_;
    QRadioButton *options_[3];
};
