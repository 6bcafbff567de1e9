#pragma once

#include "forms/chartlist.h"

class QRadioButton;

// The whole final-accounts chart of a year with its running totals, in full ("Tutti") or only the
// rows that take part in splits ("Frazionati"); sub-accounts are inserted and changed through
// frmCOSO, deleted while nothing has been posted on them or refers to them.
class frmCOSOGRID : public ChartListWindow {
    Q_OBJECT

public:
    explicit frmCOSOGRID(platform::Database &db, QWidget *parent = nullptr);

    void inserimento() override;
    void modifica() override;
    void elimina() override;
    // The click of OptionSEL(view).
    void chooseView(int view);

protected:
    void cellEdited(const QVariantMap &row, const QString &text) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QRadioButton *views_[2];
};
