#pragma once

#include "platform/database.h"

#include <QString>

#include <vector>

namespace tax_returns {

// Whose return and which year: a condominium (code of 3 digits) or a supercondominium (2 digits).
struct ReturnKey {
    bool super = false;
    QString code;
    int year = 0;
};

// The invoices that enter the return of a year: a pair of an invoice line (ANMOVIME) and a line
// pointing to it (ANMOVIME_1) counts when
//  1. the pointing line's causal begins with "PAG",
//  2. the pointing line is dated in the year (the payment's year, never the invoice's),
//  3. the invoice's supplier is subject to withholding (AFO_TIPFAT 'SI'),
//  4. the invoice belongs to the agent (AMO_CODCON or AMO_CODSUP),
//  5. the pointing line stands on a bank or cash account, or on '005' or '002' when that account is
//     neither bank nor cash,
//  6. the supplier's withholding cause is in TBCAUSALI and the agent's record exists.
// The prints select from the tables under these names: ANMOVIME, ANMOVIME_1, ANTIPMOV, ANFORN, TBCAUSALI
// and the agent's table (ANCONDO or ANSUPER).
class PaidInvoices {
public:
    explicit PaidInvoices(ReturnKey key);

    // " FROM ... WHERE ..." of the rule, with its placeholders; params() binds them in order.
    QString fromWhere() const;
    platform::Params params() const;

    // The agent's table and its field NAME ("CODFISC" gives "ANCONDO.ACO_CODFISC" or "ANSUPER.ASU_CODFISC").
    QString agentTable() const;
    QString agentField(const QString &name) const;
    // The invoice line's code column of the agent: "ANMOVIME.AMO_CODCON" or "ANMOVIME.AMO_CODSUP".
    QString agentCodeColumn() const;

    struct Pair {
        QString invoice;  // AMO_CODMOV of the invoice line
        QString payment;  // AMO_CODMOV of the pointing line
    };
    // The pairs that count, by invoice and payment code.
    std::vector<Pair> pairs(platform::Database &db) const;

private:
    ReturnKey key_;
};

}  // namespace tax_returns
