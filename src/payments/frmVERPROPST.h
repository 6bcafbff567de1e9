#pragma once

#include "receipt.h"

#include "platform/database.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The receipt of an owner's payment, printed while the payment is being saved. Every copy printed
// in one opening bears the same number, taken from the receipt book at the first copy; closing
// without printing takes none.
class frmVERPROPST : public QDialog {
    Q_OBJECT

public:
    frmVERPROPST(platform::Database &db, const ReceiptInput &input, QWidget *parent = nullptr);

    void stampa();  // Cmd_sta: one copy
    // Cmd_esci and the title bar's close box alike: place and memo kept for the next receipt.
    void reject() override;

private:
    QString memoTyped() const;

    platform::Database &db_;
    ReceiptInput input_;
    QString number_;  // empty until the first copy takes it
    QString place_;   // as last printed, or as loaded

    QLabel *question_ = nullptr;
    QPlainTextEdit *memo_ = nullptr;
    QLineEdit *placeField_ = nullptr;
    QPushButton *exit_ = nullptr;
};
