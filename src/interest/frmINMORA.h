#pragma once

#include "platform/database.h"

#include <QDialog>
#include <QString>

class OwnerSelection;
class QComboBox;
class QLabel;
class QLineEdit;

// The late-interest window: the condominium or supercondominium, the year, the closing date, the
// grace days, the rate and the minimum; in the standard edition also the interest sub-account, the
// bank or cash account and the movement's description. "A&nteprima" runs the computation and
// previews its print.
class InterestWindow : public QDialog {
    Q_OBJECT

public:
    void anteprima();
    void annulla();
    void esci();

    OwnerSelection &selection() { return *selection_; }
    void chooseSubAccount(int index);  // as a click in "C/s interessi" does

protected:
    InterestWindow(platform::Database &db, bool requests, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ownerChosen();
    void yearChosen();
    void startValues();
    QLineEdit *addField(const char *name, int maxLength, Qt::Alignment align);

    platform::Database &db_;
    bool requests_;
    OwnerSelection *selection_ = nullptr;
    QLineEdit *closing_ = nullptr;
    QLineEdit *fields_[4] = {};
    QComboBox *subAccounts_ = nullptr;
    QComboBox *banks_ = nullptr;
    QLabel *accountCaption_ = nullptr;
    QString account_;
    QString subAccount_;
    QString allocationFlag_;
};

// The standard edition's window: interest charged as personal expenses with one movement.
class frmINMORA : public InterestWindow {
    Q_OBJECT
public:
    frmINMORA(platform::Database &db, QWidget *parent = nullptr) : InterestWindow(db, false, parent) {}
};

// The request edition's window: interest charged as a request of payment.
class frmINMORAP : public InterestWindow {
    Q_OBJECT
public:
    frmINMORAP(platform::Database &db, QWidget *parent = nullptr) : InterestWindow(db, true, parent) {}
};
