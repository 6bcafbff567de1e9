#pragma once

#include "finalchart.h"

#include "platform/database.h"

#include "chart_budget/chartrecorddialog.h"

class frmCOSOGRID;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// A final-accounts sub-account: created under the account of the list's current row, or changed,
// with its detail flag, tenant percentage and split link.
class frmCOSO : public ChartRecordDialog {
    Q_OBJECT

public:
    frmCOSO(platform::Database &db, frmCOSOGRID &list, bool insert, QWidget *parent = nullptr);

    // The click of an entry of the split target list.
    void chooseTarget(int index);

private:
    bool save() override;
    void readyForNext() override;
    void setSplitEnabled(bool enabled);

    platform::Database &db_;
    frmCOSOGRID &list_;
    ChartKey key_;
    QString conto_;
    QString loadedSotto_;
    QString codtbm_;
    QString daav_ = QStringLiteral("D");
    QString proposedDaav_ = QStringLiteral("D");
    QString dettaglio_ = QStringLiteral("S");
    QString contof_, sottof_;
    QLineEdit *code_[3];   // account, description, sub-account
    QLineEdit *percent_;
    QLabel *percentLabel_;
    QLineEdit *quota_;
    QComboBox *targets_;
    QGroupBox *sideFrame_;
    QGroupBox *detailFrame_;
    QGroupBox *splitFrame_;
    QRadioButton *options_[4];
    QPushButton *cont_;
};
