#pragma once

#include "controlframe.h"

class QRadioButton;

// "Stampa di controllo fornitori": the supplier movements of a period of invoice dates.
class frmSTCONTFOR : public ControlPrintFrame {
    Q_OBJECT

public:
    explicit frmSTCONTFOR(platform::Database &db, QWidget *parent = nullptr);

    QRadioButton *OptionCS(int index) const { return modes_[index]; }
    // 0 "Tutti", 3 "Quadro AC", 4 "Altri".
    QRadioButton *OptionSEL(int index) const;
    // A click on a class button.
    void chooseClass(int index);

    void anteprima() override;

protected:
    void condominiumChosen() override;
    void supercondominiumChosen() override;

private:
    QRadioButton *modes_[2] = {nullptr, nullptr};
    QRadioButton *classes_[3] = {nullptr, nullptr, nullptr};
};
