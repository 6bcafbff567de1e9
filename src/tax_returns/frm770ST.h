#pragma once

#include "forms/returnwindow.h"
#include "tax_returns/stschedule.h"

// Modello 770, ST schedule: the withholdings paid over, by month of payment, twelve lines to a row of TMP770ST.
class frm770ST : public ReturnWindow {
public:
    explicit frm770ST(platform::Database &db, QWidget *parent = nullptr);

protected:
    int gather(const ReturnAgent &agent) override;
    void prepare(const ReturnAgent &agent) override;
    QString templateName(const ReturnAgent &agent) const override;
    QString printTitle() const override;

private:
    std::vector<tax_returns::StScheduleLine> lines_;
};
