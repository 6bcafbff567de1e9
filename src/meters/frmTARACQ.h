#pragma once

#include "platform/database.h"

#include <QDialog>

class QLineEdit;

// "Tariffe acquedotto": the net prices, surcharge and VAT of the water tariff; saving also stores the
// gross prices computed from them.
class frmTARACQ : public QDialog {
    Q_OBJECT

public:
    explicit frmTARACQ(platform::Database &db, QWidget *parent = nullptr);

    QLineEdit *field(int index) const { return fields_[index - 6]; }  // txtFields(6) to txtFields(13)
    void salva();

private:
    platform::Database &db_;
    QLineEdit *fields_[8];
};
