#pragma once

#include "forms/selectors.h"
#include "platform/database.h"

#include <QDialog>

// The window that prints a year's chart through a report template; the budget and the final-accounts chart
// differ only in their captions, the template and the query they prepare.
class ChartPrintWindow : public QDialog {
    Q_OBJECT

public:
    struct Kind {
        QString objectName;
        QString title;  // also the preview button's tip and the report's title
        QString exitTip;
        QString templateName;
        void (*preparePrint)(platform::Database &, bool supercondominium, const QString &ownerCode,
                             const QString &yearCode, const QString &yearDescr);
        OwnerLists owners;
    };

    ChartPrintWindow(platform::Database &db, const Kind &kind, QWidget *parent = nullptr);

    OwnerSelection &selection() { return *selection_; }
    void anteprima();
    void annulla();
    void esci();

private:
    platform::Database &db_;
    const Kind kind_;
    OwnerSelection *selection_;
};
