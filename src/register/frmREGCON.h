#pragma once

#include "accountingregister.h"

#include "platform/database.h"

#include <QDialog>

#include <optional>

class DateField;
class OwnerChoice;
class QLineEdit;
class QPushButton;

// "Registro contabilità": the numbered register of a condominium or supercondominium, and "Aggiorna",
// which stores the numbers of the print it follows.
class frmREGCON : public QDialog {
    Q_OBJECT

public:
    explicit frmREGCON(platform::Database &db, QWidget *parent = nullptr);

    void anteprima();
    void aggiorna();
    void annulla();

private:
    void resetPanel();
    void showLastRegister();
    void forgetPrint();
    // The box a refusal of the checks names (AccountingRegister::Field); null for none.
    QWidget *fieldOf(int field) const;

    platform::Database &db_;
    OwnerChoice *owner_;
    DateField *dates_[3];
    QLineEdit *number_;
    QPushButton *update_;
    // The print that "Aggiorna" stores; none until a print, and none again after any change of choice.
    std::optional<AccountingRegister::Printed> printed_;
};
