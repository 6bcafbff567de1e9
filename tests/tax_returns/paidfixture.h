#pragma once

#include "support/apptest.h"

#include <QDate>
#include <QString>

// Supplier invoices with withholding posted as the movement entry posts them, on the standard estate:
// condominiums 001 ROSSI (tax code 80000000001) and 002 VERDI, supercondominium 01 GRANDE (tax code
// 90000000001). Accounts: B01 a bank, A01 another kind, 004 cash, and the program's 001, 002, 003, 005.
// Suppliers: 00001 BIANCHI and 00004 ROSSI MARIO (subject to withholding, cause W1, tax code 1020),
// 00005 ROSSI ANNA (cause W2, 1019), 00002 NERI (not subject), 00003 GIALLI (cause missing from TBCAUSALI).
class PaidFixture : public AppTest {
protected:
    void SetUp() override;

    struct Invoice {
        QString codcon = QStringLiteral("001");
        QString codsup = QStringLiteral("");
        QString supplier = QStringLiteral("00001");
        QString invoiceDate = QStringLiteral("2026-02-01");
        QString paidOn = QStringLiteral("2026-03-10");  // empty: no payment line
        QString paidFrom = QStringLiteral("B01");
        QString paidOverOn = QStringLiteral("2026-04-16");
        QString withholdingOn = QStringLiteral("005");  // '002' while not yet paid over; empty: no line
        QVariant imponib = 1000.0;
        QVariant spespa = 50.0;
        double rite = 200.0;
    };
    // Posts the invoice and returns the code of its invoice line.
    QString post(const Invoice &invoice);

private:
    int number_ = 0;
};
