#pragma once

#include "finalchart.h"

#include "charts/chartrecord.h"

class frmCOSOGRID;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// A final-accounts sub-account: created under the account of the list's current row, or changed,
// with its detail flag, tenant percentage and split link.
class frmCOSO : public ChartSubAccountWindow {
    Q_OBJECT

public:
    frmCOSO(platform::Database &db, frmCOSOGRID &list, bool insert, QWidget *parent = nullptr);

    // The click of an entry of the split target list.
    void chooseTarget(int index);

private:
    QString save() override;
    QWidget *boxOf(ChartBox box) const override;
    void setSplitEnabled(bool enabled);

    frmCOSOGRID &list_;
    QString loadedSotto_;
    QString codtbm_;
    QString dettaglio_ = QStringLiteral("S");
    QString contof_, sottof_;
    QLineEdit *percent_;
    QLabel *percentLabel_;
    QLineEdit *quota_;
    QComboBox *targets_;
    QGroupBox *detailFrame_;
    QGroupBox *splitFrame_;
    QRadioButton *detailButtons_[2];  // "Si", "No"
};
