#pragma once

#include "budgetchart.h"

#include "charts/chartrecord.h"

#include <QVariantMap>

// A budget account: created under the chart's codes or changed (description and table only).
class frmPRCO : public ChartAccountWindow {
    Q_OBJECT

public:
    // `row`: the list's current account row (field names upper case), read in modify mode.
    frmPRCO(platform::Database &db, const ChartKey &key, bool insert, const QVariantMap &row,
            QWidget *parent = nullptr);

private:
    QString save() override;
};
