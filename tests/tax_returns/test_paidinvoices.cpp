/*
 * Tests which supplier invoices belong in an agent's return for a year, and which payment line
 * goes with each. Invoices are posted through the shared fixture, whose fixed numbering lets the
 * expected pairs be worked out from the posting order. A single table of cases is posted whole and
 * then queried for several agents and years, so each query also shows that the others' invoices
 * stay out.
 */
#include "paidfixture.h"

#include "tax_returns/paidinvoices.h"

using tax_returns::PaidInvoices;
using tax_returns::ReturnKey;

namespace {

class PaidInvoicesTest : public PaidFixture {
protected:
    // Gives each pair as "invoice/payment" with the padding of the codes removed.
    QStringList paidIn(bool super, const QString &code, int year)
    {
        QStringList out;
        for (const auto &p : PaidInvoices(ReturnKey{super, code, year}).pairs(db()))
            out << p.invoice.trimmed() + QLatin1Char('/') + p.payment.trimmed();
        return out;
    }
};

TEST_F(PaidInvoicesTest, TakesTheInvoicesWhosePaymentLineMeetsEveryCondition)
{
    // Each case changes as little as possible from the default invoice, which counts. The position
    // matters too: case n gets invoice code n * 10 + 3, so a case inserted before the last three
    // would shift the literal codes checked further down.
    const struct {
        const char *what;
        Invoice invoice;
        bool counts;  // in the 2026 return of condominium 001
    } cases[] = {
        {"bank", {}, true},
        {"cash", [] { Invoice i; i.paidFrom = QStringLiteral("004"); return i; }(), true},
        {"unpaid on 003", [] { Invoice i; i.paidFrom = QStringLiteral("003"); return i; }(), false},
        {"on 005, not a bank", [] { Invoice i; i.paidFrom = QStringLiteral("005"); return i; }(), true},
        {"on 002, not a bank", [] { Invoice i; i.paidFrom = QStringLiteral("002"); return i; }(), true},
        {"other kind of account", [] { Invoice i; i.paidFrom = QStringLiteral("A01"); return i; }(), false},
        {"no payment line", [] { Invoice i; i.paidOn.clear(); return i; }(), false},
        {"supplier not subject", [] { Invoice i; i.supplier = QStringLiteral("00002"); return i; }(), false},
        {"cause missing", [] { Invoice i; i.supplier = QStringLiteral("00003"); return i; }(), false},
        {"December invoice paid in January",
         [] {
             // The payment date alone puts this invoice in 2026, although it was issued in 2025.
             Invoice i;
             i.invoiceDate = QStringLiteral("2025-12-20");
             i.paidOn = QStringLiteral("2026-01-08");
             return i;
         }(),
         true},
        {"invoice of the year paid the next",
         [] {
             Invoice i;
             i.paidOn = QStringLiteral("2027-01-05");
             return i;
         }(),
         false},
        {"another condominium", [] { Invoice i; i.codcon = QStringLiteral("002"); return i; }(), false},
        {"the supercondominium",
         [] {
             // An agent is given by filling one of the two codes and leaving the other empty.
             Invoice i;
             i.codcon = QStringLiteral("");
             i.codsup = QStringLiteral("01");
             return i;
         }(),
         false},
    };
    QStringList expected;
    for (const auto &c : cases) {
        const QString invoice = post(c.invoice).trimmed();
        // The payment line is posted one code before the invoice line, so invoice 13 pairs with
        // payment 12. The list is in posting order, and the result must be too.
        if (c.counts)
            expected << invoice + QLatin1Char('/') + QString::number(invoice.toInt() - 1);
    }
    EXPECT_EQ(paidIn(false, QStringLiteral("001"), 2026), expected);

    // The year is the payment's: the January payment is not in the invoice's year, the next year's is.
    EXPECT_EQ(paidIn(false, QStringLiteral("001"), 2025), QStringList());
    // The eleventh case, paid in January 2027, has codes 113 and 112.
    EXPECT_EQ(paidIn(false, QStringLiteral("001"), 2027), QStringList{QStringLiteral("113/112")});
    EXPECT_EQ(paidIn(false, QStringLiteral("001"), 23), QStringList());
    // The supercondominium's return has its own invoice only, the other condominium's its own.
    EXPECT_EQ(paidIn(true, QStringLiteral("01"), 2026), QStringList{QStringLiteral("133/132")});
    EXPECT_EQ(paidIn(false, QStringLiteral("002"), 2026), QStringList{QStringLiteral("123/122")});
}

// The invoice has the default supplier, account and dates, which count for 001, so only the
// missing condominium 009 keeps it out.
TEST_F(PaidInvoicesTest, AnAgentMissingFromItsTableHasNoReturn)
{
    Invoice orphan;
    orphan.codcon = QStringLiteral("009");
    post(orphan);
    EXPECT_EQ(paidIn(false, QStringLiteral("009"), 2026), QStringList());
}

}  // namespace
