#pragma once

#include "forms/returnwindow.h"

// "Modello 770 Frontespizio": the front page of the return of the chosen condominium or
// supercondominium; no year, no choice of template.
class frm770SX : public ReturnWindow {
    Q_OBJECT

public:
    explicit frm770SX(platform::Database &db, QWidget *parent = nullptr);

protected:
    int gather(const ReturnAgent &agent) override;
    void prepare(const ReturnAgent &agent) override;
    QString templateName(const ReturnAgent &) const override { return QStringLiteral("st770sx"); }
    QString printTitle() const override { return QStringLiteral("Stampa modello 770 Quadro SX"); }
};
