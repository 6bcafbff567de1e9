#pragma once

#include "forms/chartlist.h"

class QLabel;

// The whole budget chart of a year, accounts and sub-accounts with their amounts, and the budget
// total that each save of frmPRSO moves.
class frmPRSOGRID : public ChartListWindow {
    Q_OBJECT

public:
    explicit frmPRSOGRID(platform::Database &db, QWidget *parent = nullptr);

    double Totaleprev = 0;
    void showTotal();
    QLabel *totalLabel() const { return total_; }

    void inserimento() override;
    void modifica() override;
    void elimina() override;

protected:
    void yearRead() override;
    void recordClosed() override { showTotal(); }
    void cellEdited(const QVariantMap &row, const QString &text) override;

private:
    QLabel *total_;
};
