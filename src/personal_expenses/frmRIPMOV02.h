#pragma once

#include "platform/database.h"

#include <QDialog>

class OwnerSelection;
class QComboBox;
class QLabel;
class QLineEdit;

// The search of a year's movements still to allocate, narrowed at will to an account or sub-account
// and to a range of dates, previewed as a list from which the user reads the number to allocate.
class frmRIPMOV02 : public QDialog {
    Q_OBJECT

public:
    frmRIPMOV02(platform::Database &db, bool euro, QWidget *parent = nullptr);

    OwnerSelection &selection() { return *selection_; }
    QComboBox *accounts() const { return accounts_; }
    QLabel *LabelConto() const { return accountLabel_; }
    QLineEdit *MaskEdFields(int i) const { return dates_[i]; }

    void anteprima();
    void chooseAccount(int index);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void fillAccounts();

    platform::Database &db_;
    const bool euro_;
    OwnerSelection *selection_ = nullptr;
    QComboBox *accounts_ = nullptr;
    QLabel *accountLabel_ = nullptr;
    QLineEdit *dates_[2] = {};
};
