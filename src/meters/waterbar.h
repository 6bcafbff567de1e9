#pragma once

#include "platform/database.h"

#include <QObject>
#include <QString>

class QComboBox;
class QGridLayout;
class QWidget;

// The selection bar of the water windows: Combokey(0) condominiums, Combokey(1) supercondominiums
// (choosing one empties the other), Combokey(2) the chosen owner's meter tables and Combokey(3) its
// own years. The keys are empty while nothing is chosen in their list.
class WaterBar : public QObject {
    Q_OBJECT

public:
    // Adds the captions and lists to GRID, on its first rows. With TWOYEARS, Combokey(3) is the year to
    // carry from ("Da gestione", keyG) and Combokey(4) the year to carry to ("A gestione", keyGA).
    WaterBar(platform::Database &db, QWidget *window, QGridLayout *grid, bool twoYears = false);

    // Fills the owner lists and proposes the condominium named CondominioCorrente (the last of several).
    void load();
    // Empties every list and key and fills the owner lists again without a choice.
    void reset();

    QString keyC() const { return keyC_; }
    QString keyS() const { return keyS_; }
    QString keyCN() const { return keyCN_; }
    QString keyG() const { return keyG_; }
    QString keyGA() const { return keyGA_; }
    bool super() const { return !keyS_.isEmpty(); }
    bool ownerChosen() const { return !keyC_.isEmpty() || !keyS_.isEmpty(); }
    // The owner's description: the supercondominium's when one is chosen, else the condominium's.
    QString ownerText() const;
    QString meterText() const;
    QString yearText() const;
    QString condominiumText() const;  // for CondominioCorrente

    QComboBox *list(int index) const { return lists_[index]; }
    int listCount() const { return lists_[4] ? 5 : 4; }

    void chooseCondominium(int index);
    void chooseSupercondominium(int index);
    void chooseMeter(int index);
    void chooseYear(int index);
    void chooseTargetYear(int index);

signals:
    void ownerPicked();
    void meterPicked();
    void yearPicked();

private:
    void fillOwners();
    void fillMetersAndYears();

    platform::Database &db_;
    QComboBox *lists_[5] = {};
    QString keyC_, keyS_, keyCN_, keyG_, keyGA_;
};
