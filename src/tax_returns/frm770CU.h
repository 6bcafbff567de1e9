#pragma once

#include "forms/returnwindow.h"
#include "platform/database.h"

// The CU model: the certification to each payee of the year, from QST770SC with columns of its own.
class frm770CU : public ReturnWindow {
public:
    explicit frm770CU(platform::Database &db, QWidget *parent = nullptr);

protected:
    int gather(const ReturnAgent &agent) override;
    void prepare(const ReturnAgent &agent) override;
    QString templateName(const ReturnAgent &agent) const override;
    QString printTitle() const override;

private:
    platform::Database::NamedQuery query_;
};
