#pragma once

#include "support/apptest.h"

#include <QString>

// A database with two condominiums (001 of supercondominium 03, 002 without), the supercondominium 03,
// years and a small budget chart; private settings and the source tree's templates.
class ChartTest : public AppTest {
protected:
    void SetUp() override;

    void addCondominium(const QString &code, const QString &descrb, const QString &codsup = {},
                        const QString &descr1 = {});
    void addYear(const QString &code, const QString &descr, const QString &codcon, const QString &codsup,
                 const QString &start);
    void addRow(const QString &codges, const QString &conto, const QString &sotto, const QString &daav,
                double importo, const QString &descr = QStringLiteral("X"), const QString &codcon = QStringLiteral("001"),
                const QString &codsup = QStringLiteral("03"), const QString &codtbm = {});
    void addFinalRow(const QString &codges, const QString &conto, const QString &sotto, double saldo,
                     const QString &codcon = QStringLiteral("001"));
    double amount(const QString &codges, const QString &conto, const QString &sotto = {});
    int rowCount(const QString &codges);
};
