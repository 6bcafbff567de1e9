#pragma once

#include "controlframe.h"

// "Fatturato fornitori": one condominium's or supercondominium's supplier movements, of a year and a
// period of movement dates at will.
class frmSTCONTFORFAT : public ControlPrintFrame {
    Q_OBJECT

public:
    explicit frmSTCONTFORFAT(platform::Database &db, QWidget *parent = nullptr);

    QComboBox *years() const { return years_; }  // Combokey(2)
    QString yearCode() const { return yearCode_; }
    void chooseYear(int index);

    void anteprima() override;

protected:
    void condominiumChosen() override;
    void supercondominiumChosen() override;

private:
    QComboBox *years_ = nullptr;
    QString yearCode_;
};
