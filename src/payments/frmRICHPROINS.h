#pragma once

#include "requests.h"

#include "platform/database.h"

#include <QDate>
#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class frmRICHPRO;

// Adds one request by hand for the owner, unit and year chosen in the requests window, under a cause
// of that year he has not been asked for on that unit yet; the requests window's grid then shows it.
class frmRICHPROINS : public QDialog {
    Q_OBJECT

public:
    frmRICHPROINS(platform::Database &db, frmRICHPRO &requests, QWidget *parent = nullptr);

    QString sCausale;  // the chosen cause's code

    QComboBox *Combokey(int) const { return causes_; }
    QLineEdit *txtFields(int) const { return amount_; }
    QLabel *LabelSca() const { return due_; }

    void chooseCause();
    void salva();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    bool lire() const;

    platform::Database &db_;
    frmRICHPRO &requests_;
    QComboBox *causes_ = nullptr;
    QLineEdit *amount_ = nullptr;
    QLabel *owner_ = nullptr, *condominium_ = nullptr, *unit_ = nullptr, *due_ = nullptr;
    std::vector<Requests::Cause> rows_;
    QDate dueDate_;
};
