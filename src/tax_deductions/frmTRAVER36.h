#pragma once

#include "forms/selectors.h"
#include "platform/database.h"

#include <QDialog>

class QLineEdit;

// "Trasferimento versamenti eccedenti": moves the payments that the units' owners made beyond their share
// in a period (the negative balances that the deduction allocation left in TMPKONS) into the next period.
class frmTRAVER36 : public QDialog {
    Q_OBJECT

public:
    explicit frmTRAVER36(platform::Database &db, QWidget *parent = nullptr);

    OwnerSelection &selection() { return *selection_; }

    void elabora();
    void annulla();
    void esci();
    // Leaving "Anno": the two dates follow the year.
    void yearLeft();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPreviousYear();

    platform::Database &db_;
    OwnerSelection *selection_ = nullptr;
    QLineEdit *year_ = nullptr;
    QLineEdit *dates_[2] = {};
};
