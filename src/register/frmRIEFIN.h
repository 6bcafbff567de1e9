#pragma once

#include "platform/database.h"

#include <QDialog>

class OwnerChoice;
class QLineEdit;

// "Riepilogo finanziario": the summary of a condominium or supercondominium at a date, per year and per
// cash, bank or other account, leaving out the amounts in a band around zero.
class frmRIEFIN : public QDialog {
    Q_OBJECT

public:
    explicit frmRIEFIN(platform::Database &db, QWidget *parent = nullptr);

    void anteprima();
    void annulla();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void resetChoice();
    bool bandLeft(QLineEdit *box);

    platform::Database &db_;
    OwnerChoice *owner_;
    QLineEdit *date_;
    QLineEdit *band_[2];
};
