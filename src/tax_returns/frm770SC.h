#pragma once

#include "forms/returnwindow.h"
#include "platform/database.h"

// Modello 770, payees: one line per supplier subject to withholding paid in the year, from QST770SC.
class frm770SC : public ReturnWindow {
public:
    explicit frm770SC(platform::Database &db, QWidget *parent = nullptr);

protected:
    int gather(const ReturnAgent &agent) override;
    void prepare(const ReturnAgent &agent) override;
    QString templateName(const ReturnAgent &agent) const override;
    QString printTitle() const override;

private:
    platform::Database::NamedQuery query_;
};
