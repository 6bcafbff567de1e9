#pragma once

#include "budgetchart.h"

#include "platform/database.h"

#include "chartrecorddialog.h"
#include <QVariantMap>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// A budget account: created under the chart's codes or changed (description and table only).
class frmPRCO : public ChartRecordDialog {
    Q_OBJECT

public:
    // `row`: the list's current account row (field names upper case), read in modify mode.
    frmPRCO(platform::Database &db, const ChartKey &key, bool insert, const QVariantMap &row,
            QWidget *parent = nullptr);

private:
    bool save() override;
    void readyForNext() override;
    void chooseTable(int index);

    platform::Database &db_;
    ChartKey key_;
    QString loadedCode_;
    QString codtbm_;
    QString daav_ = QStringLiteral("D");
    QLineEdit *code_;
    QLineEdit *descr_;
    QComboBox *tables_;
    QRadioButton *dare_;
    QRadioButton *avere_;
    QPushButton *cont_;
};
