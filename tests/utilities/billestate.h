#pragma once

#include "support/apptest.h"

#include "utilities/bills.h"

#include <QStringList>

#include <ostream>

// Lists of rows read back as texts in a failure's message.
inline void PrintTo(const QStringList &list, std::ostream *os) { *os << "{" << list.join(" ; ").toStdString() << "}"; }

// The estate of the bill tests: condominium ROSSI's year "0001" with a bank, the withholding and
// payment accounts, a water sub-account 10/001, the transit rows of "$", and the split sub-account
// %/001 spread over 20/001 (account with a millesimal table), 20/002 and 30/001 (accounts without).
class BillTest : public AppTest {
protected:
    void SetUp() override;

    // A complete bill of an ordinary supplier on 10/001; a withholding supplier's on the same.
    static Bills::Input ordinary();
    static Bills::Input withholding();
    // Sets the split quotas of 20/001, 20/002, 30/001 (0 leaves a row out of the criterion).
    void quotas(int q1, int q2, int q3);

    void expectLedgerSound();
    QString totals(const QString &conto, const QString &sotto);
};
