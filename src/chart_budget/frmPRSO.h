#pragma once

#include "budgetchart.h"

#include "platform/database.h"

#include "chartrecorddialog.h"

#include <optional>

class frmPRSOGRID;
class QLineEdit;
class QPushButton;
class QRadioButton;

// One budget sub-account, inserted under the account of the list's current row or changed. Each save
// sets the account row to the signed sum of its sub-accounts and moves the list's budget total.
class frmPRSO : public ChartRecordDialog {
    Q_OBJECT

public:
    frmPRSO(platform::Database &db, frmPRSOGRID &list);

private:
    bool save() override;
    void readyForNext() override;
    void setSide(const QString &daav);

    platform::Database &db_;
    frmPRSOGRID &list_;
    ChartKey key_;
    QString Mconto;
    QString Mdaav;
    QString proposedDaav_;
    double Mimporto = 0;
    std::optional<BudgetRow> original_;
    QLineEdit *conto_;
    QLineEdit *sotto_;
    QLineEdit *descr_;
    QLineEdit *amount_;
    QRadioButton *dare_;
    QRadioButton *avere_;
    QPushButton *cont_;
};
