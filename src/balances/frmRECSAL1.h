#pragma once

#include <QDialog>

class QLineEdit;

// Asks the description of the recovery's movements ("INSERIRE CAUSALE MOVIMENTO"). "&Salva" accepts a
// description that is not empty; leaving the dialog by "&Annulla" gives up the recovery.
class frmRECSAL1 : public QDialog {
    Q_OBJECT

public:
    frmRECSAL1(const QString &proposed, QWidget *parent = nullptr);

    QString description() const;
    void salva();

private:
    QLineEdit *field_;
};
