#pragma once

#include "controlframe.h"

class QCheckBox;
class QRadioButton;

// "Stampa di controllo ritenute": the withholding lines dated in a period, due or paid over.
class frmSTCONTRIT : public ControlPrintFrame {
    Q_OBJECT

public:
    explicit frmSTCONTRIT(platform::Database &db, QWidget *parent = nullptr);

    QRadioButton *OptionCS(int index) const { return modes_[index]; }
    // 0 "Tutti", 1 "Professionisti", 2 "Spa, Srl, Coop", 3 "Sas, Snc, Ditte individuali".
    QRadioButton *OptionSEL(int index) const { return classes_[index]; }
    QCheckBox *Check1() const { return paidOnly_; }
    // A click on a mode button: only its list can be used.
    void chooseMode(int index);
    // A click on a class button.
    void chooseClass(int index);

    void anteprima() override;

private:
    QRadioButton *modes_[2] = {nullptr, nullptr};
    QRadioButton *classes_[4] = {nullptr, nullptr, nullptr, nullptr};
    QCheckBox *paidOnly_ = nullptr;
};
