#pragma once

#include "chart_budget/budgetchart.h"

#include "platform/database.h"

#include "chart_budget/chartrecorddialog.h"

#include <QDate>
#include <QVariantMap>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// A final-accounts account: created under the chart's codes, or changed with its table, statement
// flag and tenant percentage carried onto all its rows.
class frmCOCO : public ChartRecordDialog {
    Q_OBJECT

public:
    // `row`: the list's current account row (field names upper case), read in modify mode;
    // `dtini`, `dtfin`: the year's dates proposed as a new account's accrual period.
    frmCOCO(platform::Database &db, const ChartKey &key, bool insert, const QVariantMap &row, const QDate &dtini,
            const QDate &dtfin, QWidget *parent = nullptr);

    void chooseTable(int index);
    // Completes a two-digit year and checks the date field; false when "Data non corretta !" was shown.
    bool checkDate(QLineEdit *field);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool save() override;
    void readyForNext() override;
    void setDatesEnabled(bool enabled);

    platform::Database &db_;
    ChartKey key_;
    QString loadedCode_;
    QString codtbm_;
    QString daav_ = QStringLiteral("D");
    QString flag_ = QStringLiteral("S");
    QLineEdit *code_;
    QLineEdit *descr_;
    QComboBox *tables_;
    QLineEdit *dates_[2];
    QLineEdit *percent_;
    QRadioButton *si_;
    QRadioButton *no_;
    QRadioButton *dare_;
    QRadioButton *avere_;
    QPushButton *cont_;
};
