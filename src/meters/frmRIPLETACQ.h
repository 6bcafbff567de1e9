#pragma once

#include "platform/database.h"

#include <QDialog>

class WaterBar;

// "Riporto letture acqua": a meter's final readings and allowances of one year become the initial
// readings and allowances of another.
class frmRIPLETACQ : public QDialog {
    Q_OBJECT

public:
    explicit frmRIPLETACQ(platform::Database &db, QWidget *parent = nullptr);
    WaterBar &bar() { return *bar_; }
    void elabora();

private:
    platform::Database &db_;
    WaterBar *bar_;
};
