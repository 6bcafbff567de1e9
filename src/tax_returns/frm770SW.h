#pragma once

#include "purchases.h"

#include "forms/returnwindow.h"

// "Modello UNICO Quadro AC": the schedule of the purchases of the chosen condominium or
// supercondominium in the typed year, always in whole euros (no tick box, one template).
class frm770SW : public ReturnWindow {
    Q_OBJECT

public:
    explicit frm770SW(platform::Database &db, QWidget *parent = nullptr);

protected:
    int gather(const ReturnAgent &agent) override;
    void prepare(const ReturnAgent &agent) override;
    QString templateName(const ReturnAgent &) const override { return QStringLiteral("st770ac"); }
    QString printTitle() const override { return QStringLiteral("Stampa modello unico Quadro AC"); }

private:
    // What the last press found: written into TMP770AC only once the print is confirmed.
    Purchases::Selection selection_;
};
