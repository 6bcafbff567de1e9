#pragma once

#include "platform/database.h"

#include <QDialog>

class OwnerSelection;
class QComboBox;
class QLabel;
class QLineEdit;

// Copies one final-accounts account with its sub-accounts and settings under a new code in the same year.
class frmCOCOPCS : public QDialog {
    Q_OBJECT

public:
    explicit frmCOCOPCS(platform::Database &db, QWidget *parent = nullptr);

    OwnerSelection &selection() { return *selection_; }
    void chooseAccount(int index);
    void copia();

protected:
    void done(int result) override;

private:
    void yearChosen();
    void clearAccounts();

    platform::Database &db_;
    OwnerSelection *selection_;
    QComboBox *accounts_;
    QLabel *LabelConto;
    QLineEdit *newCode_;
    QString year_;
    QString fromCode_;
};
