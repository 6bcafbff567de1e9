#pragma once

#include "causal.h"

#include "platform/database.h"

#include <QDate>
#include <QDialog>
#include <QVariant>

class QLineEdit;

// The adjustment causal of a year that has none: its description and due date, proposed from the year,
// saved with its "ZZ"/"998" chart row. "&Annulla" leaves without a causal and stops the run that asked.
class frmRIPCONS1 : public QDialog {
    Q_OBJECT

public:
    // `yearText` is the year as the year list shows it; `endDate` its end date (null for none).
    frmRIPCONS1(platform::Database &db, const AdjustmentCausal::Owner &owner, const QString &yearText,
                const QVariant &endDate, QWidget *parent = nullptr);

    QLineEdit *description() const { return description_; }
    QLineEdit *dueDate() const { return due_; }

    void salva();

    // The saved causal (empty code until "&Salva" has saved one).
    QString Ccodcau;
    QDate Cdscad;

private:
    platform::Database &db_;
    AdjustmentCausal::Owner owner_;
    QLineEdit *description_ = nullptr;
    QLineEdit *due_ = nullptr;
};
