#pragma once

#include "chart_budget/budgetchart.h"

#include "charts/chartrecord.h"

#include <QDate>
#include <QVariantMap>

class QLineEdit;
class QRadioButton;

// A final-accounts account: created under the chart's codes, or changed with its table, statement
// flag and tenant percentage carried onto all its rows.
class frmCOCO : public ChartAccountWindow {
    Q_OBJECT

public:
    // `row`: the list's current account row (field names upper case), read in modify mode;
    // `dtini`, `dtfin`: the year's dates proposed as a new account's accrual period.
    frmCOCO(platform::Database &db, const ChartKey &key, bool insert, const QVariantMap &row, const QDate &dtini,
            const QDate &dtfin, QWidget *parent = nullptr);

private:
    QString save() override;
    QWidget *boxOf(ChartBox box) const override;
    void tableChosen() override;
    void setDatesEnabled(bool enabled);

    QString flag_ = QStringLiteral("S");
    QLineEdit *dates_[2];
    QLineEdit *percent_;
    QRadioButton *flagButtons_[2];  // "Si", "No"
};
