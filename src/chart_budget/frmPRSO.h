#pragma once

#include "budgetchart.h"

#include "charts/chartrecord.h"

#include <optional>

class frmPRSOGRID;
class QLineEdit;

// One budget sub-account, inserted under the account of the list's current row or changed. Each save
// sets the account row to the signed sum of its sub-accounts and moves the list's budget total.
class frmPRSO : public ChartSubAccountWindow {
    Q_OBJECT

public:
    frmPRSO(platform::Database &db, frmPRSOGRID &list);

private:
    QString save() override;
    QWidget *boxOf(ChartBox box) const override;

    frmPRSOGRID &list_;
    double Mimporto = 0;
    std::optional<BudgetRow> original_;
    QLineEdit *amount_;
};
