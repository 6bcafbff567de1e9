/*
 * Checks the rule for an invoice's total in two forms, a function on plain values and an SQL
 * expression run over posted movement rows. The function keeps a stored total and falls back on
 * the invoice line's amount when the stored one is less than a cent. The database test posts three
 * invoices with one shared counter, then reads the expression row by row and as a sum.
 */
#include "support/apptest.h"

#include "invoices.h"

#include "tax_forms/invoicetotal.h"

#include <gtest/gtest.h>

TEST(InvoiceTotal, ALineOfAnInvoiceWithWithholdingTakesTheInvoiceLinesAmount)
{
    const struct {
        double totfat;
        std::optional<double> invoiceAmount;
        double shown;
    } cases[] = {
        {0, 1000.0, 1000},      // posted with withholding: the zero is replaced
        {0.004, 1000.0, 1000},  // still no cent
        {750, 1000.0, 750},     // a stored total stays
        {0, std::nullopt, 0},   // no withholding: the stored zero
        {500, std::nullopt, 500},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tax_forms::invoiceTotal(c.totfat, c.invoiceAmount), c.shown) << c.totfat;
}

class InvoiceTotalSqlTest : public AppTest {};

TEST_F(InvoiceTotalSqlTest, GivesEveryLineOfTheInvoiceItsTotalAndSumsOnceOffTheTransitAccount)
{
    estate().standard();
    int number = 0;
    Invoice withheld;
    withheld.codcon = QStringLiteral("001");
    withheld.total = 1234.56;
    postInvoice(estate(), number, withheld);
    Invoice plain = withheld;
    plain.withholding = false;
    plain.total = 500;
    plain.paidFrom = QStringLiteral("004");
    postInvoice(estate(), number, plain);
    // A supplier movement with no total and no withholding line keeps its zero.
    Invoice none = plain;
    none.total = 0;
    postInvoice(estate(), number, none);

    const QString total = tax_forms::invoiceTotalSql(QStringLiteral("M"));
    // The first invoice expands to four rows and the other two leave one LAV row each, hence six
    // results in movement order.
    EXPECT_EQ(rows(QStringLiteral("SELECT substr(M.AMO_CAUSALE, 1, 3), ") + total +
                   QStringLiteral(" FROM ANMOVIME AS M ORDER BY M.AMO_CODMOV")),
              (QStringList{"RIT|1234.56", "PAG|1234.56", "LAV|1234.56", "CON|1234.56", "LAV|500", "LAV|0"}));
    // Leaving out the '$' rows counts each invoice once: 1234.56 + 500 + 0 = 1734.56.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SUM(") + tax_forms::invoiceTotalSql() +
                           QStringLiteral(") FROM ANMOVIME WHERE AMO_CONTO <> '$'"))
                         .toDouble(),
                     1734.56);
}
