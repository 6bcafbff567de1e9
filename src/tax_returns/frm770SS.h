#pragma once

#include "forms/returnwindow.h"
#include "platform/database.h"

// Modello 770, SS schedule: the total withheld on the invoices paid in the year, from QST770SS.
class frm770SS : public ReturnWindow {
public:
    explicit frm770SS(platform::Database &db, QWidget *parent = nullptr);

protected:
    int gather(const ReturnAgent &agent) override;
    void prepare(const ReturnAgent &agent) override;
    QString templateName(const ReturnAgent &agent) const override;
    QString printTitle() const override;

private:
    platform::Database::NamedQuery query_;
};
