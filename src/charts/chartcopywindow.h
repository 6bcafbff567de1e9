#pragma once

#include "copyresult.h"

#include "forms/selectors.h"
#include "platform/database.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

// The window that copies one account with its sub-accounts under a new code in the same year; the budget
// and the final-accounts chart differ only in their captions and in the data calls.
class ChartCopyWindow : public QDialog {
    Q_OBJECT

public:
    struct Kind {
        QString objectName;
        QString title;
        QString exitTip;
        QStringList (*copyableAccounts)(platform::Database &, const QString &codges);
        QString (*accountDescription)(platform::Database &, const QString &codges, const QString &conto);
        ChartCopyResult (*copyAccount)(platform::Database &, const QString &codges, const QString &fromCode,
                                               const QString &newCodeTyped);
        OwnerLists owners;
    };

    ChartCopyWindow(platform::Database &db, const Kind &kind, QWidget *parent = nullptr);

    OwnerSelection &selection() { return *selection_; }
    void chooseAccount(int index);
    void copia();

protected:
    void done(int result) override;

private:
    void yearChosen();
    void clearAccounts();

    platform::Database &db_;
    const Kind kind_;
    OwnerSelection *selection_;
    QComboBox *accounts_;
    QLabel *LabelConto;
    QLineEdit *newCode_;
    QString year_;
    QString fromCode_;
};
