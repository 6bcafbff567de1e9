#pragma once

#include "receipt.h"

#include "platform/database.h"

#include <QDialog>

// The receipt of an owner's payment, printed while the payment is being saved.
class frmVERPROPST : public QDialog {
    Q_OBJECT

public:
    frmVERPROPST(platform::Database &db, const ReceiptInput &input, QWidget *parent = nullptr);

private:
    platform::Database &db_;
    ReceiptInput input_;
};
