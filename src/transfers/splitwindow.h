#pragma once

#include "splitcommon.h"

#include "platform/database.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QRadioButton;

// The window of a split of one unit's final accounts: Combokey(0) condominiums, Combokey(1)
// supercondominiums, Combokey(3) years, Combokey(4) staircases and Combokey(2) units, and "A&nteprima"
// running the split and its print. The seller/buyer split and the landlord/tenant split differ in how the
// lists follow each other and in what "A&nteprima" runs.
class SplitWindow : public QDialog {
    Q_OBJECT

public:
    enum class Kind { Transfers, Tenancy };

    SplitCommon::Choice choice() const;

    void chooseCondominium(int index);
    void chooseSupercondominium(int index);
    void chooseYear(int index);
    void chooseStaircase(int index);
    void chooseUnit(int index);
    void anteprima();
    void annulla();
    void esci();

protected:
    SplitWindow(platform::Database &db, Kind kind, QWidget *parent);

private:
    void fillOwners();
    void fillUnits(const QString &codsca);
    QComboBox *list(int index) const { return lists_[index]; }
    bool guardedChoice(const std::function<void()> &action);

    platform::Database &db_;
    const Kind kind_;
    QComboBox *lists_[5];
    QRadioButton *landlord_ = nullptr;
    QRadioButton *tenant_ = nullptr;
    QString codcon_;
    QString codsup_;
    QString codges_;
    QString linkedYear_;
    QString codsca_;
    QString codint_;
    QDate yearStart_;
    QDate yearEnd_;
};
