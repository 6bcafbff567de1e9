#pragma once

#include "forms/returnwindow.h"

class QLineEdit;
class QRadioButton;

// "Stampa certificazione dei compensi assoggettati a ritenuta alla fonte": the certifications of an agent's
// year, in euro or in lire, dated as typed.
class frmSTCERTI : public ReturnWindow {
    Q_OBJECT

public:
    explicit frmSTCERTI(platform::Database &db, QWidget *parent = nullptr);

    QLineEdit *MaskEdFields0() const { return date_; }
    QRadioButton *OptionEL(int index) const { return index == 0 ? euro_ : lire_; }

    // Cmd_vis: no printer check and no question; nothing found is "Nessun dato presente!".
    void printAction() override;

protected:
    int gather(const ReturnAgent &agent) override;
    QString templateName(const ReturnAgent &agent) const override;
    QString printTitle() const override;

private:
    QLineEdit *date_ = nullptr;
    QRadioButton *euro_ = nullptr;
    QRadioButton *lire_ = nullptr;
};
