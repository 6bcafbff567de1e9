#pragma once

#include "support/apptest.h"

#include <QString>
#include <QVariant>

// Condominium 001 "ALFA" (supercondominium 03) with the years 0007 "2025" and 0012 "2026"
// (01/01-31/12/2026), condominium 002 "BETA" with 0013 "2026", the supercondominium's own year
// 0020; tables 0001 (meter flag "N"), 0002 (no flag) of 001; private settings.
class FinalChartTest : public AppTest {
protected:
    void SetUp() override;

    void addRow(const QString &codges, const QString &conto, const QString &sotto, const QString &codtbm = {},
                double importod = 0, double importoa = 0, const QString &contof = {}, const QString &sottof = {},
                int quotaf = 0);
    void addMovement(const QString &codges, const QString &conto, const QString &sotto);
    void addSupply(const QString &codges, const QString &conto, const QString &sotto);
    QVariant field(const QString &codges, const QString &conto, const QString &sotto, const QString &name);
    int rowCount(const QString &codges);
};
