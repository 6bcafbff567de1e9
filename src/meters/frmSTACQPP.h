#pragma once

#include "platform/database.h"

#include <QDialog>

class QComboBox;
class QLabel;
class WaterBar;

// "Stampa contatori prezzo progressivo": prices a meter's consumption of a year through the tariff
// bands, charges it to the units on the chosen water sub-account and previews the results.
class frmSTACQPP : public QDialog {
    Q_OBJECT

public:
    explicit frmSTACQPP(platform::Database &db, QWidget *parent = nullptr);

    WaterBar &bar() { return *bar_; }
    void anteprima();
    void annulla();
    void esci();
    void chooseWater(int index);

private:
    void ownerPicked();
    void yearPicked();

    platform::Database &db_;
    WaterBar *bar_;
    QComboBox *water_;
    QLabel *account_;
};
