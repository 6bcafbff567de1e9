#pragma once

#include "allocation.h"
#include "ripprints.h"

#include "platform/database.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// Allocation of a year's budget to the units by millesimal tables, the instalment plan and the requests
// of payment: the choice of condominium or supercondominium (narrowed to a staircase or to one of its
// condominiums), year, rounding step and outputs, and the run of "&Ripartisci".
class frmRIPPRE : public QDialog {
    Q_OBJECT

public:
    explicit frmRIPPRE(platform::Database &db, QWidget *parent = nullptr);

    // Window state: the chosen codes ("" for none) and the print options.
    QString txtKeyC, txtKeyS, txtKeySc, txtKeyG;
    QString sTiposel = QStringLiteral("A4");
    QString sTipoPO = QStringLiteral("V");

    QComboBox *combo(int index) const { return combos_[index]; }
    QLineEdit *rounding() const { return rounding_; }
    QCheckBox *check(int index) const { return checks_[index]; }

    // The clicks of the lists, as the user makes them.
    void chooseCondominium(int index);
    void chooseSupercondominium(int index);
    void chooseStaircase(int index);
    void chooseYear(int index);

    void ripartisci();
    void stampaRiparto();
    void stampaRateazione();
    void nominativi();
    void annulla();
    void esci();

    // The run's choices as they stand.
    Allocation::Choice choice() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void load();
    void fillOwners();
    RipPrints::ListTexts listTexts() const;
    // A list click: a failure shows the window's request to choose and ends the handler.
    void listStep(const std::function<void()> &action);
    void leaveRounding();

    platform::Database &db_;
    QComboBox *combos_[4] = {};
    QLineEdit *rounding_ = nullptr;
    QCheckBox *checks_[4] = {};
    bool leaving_ = false;
};
