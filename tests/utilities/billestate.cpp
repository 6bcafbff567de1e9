/*
 * Prepares the chart of accounts, suppliers and bank that the bill tests post to, supplies two
 * complete bills for them to alter, and checks the ledger afterwards. SetUp leaves the split
 * account without a criterion, so a test must call quotas before it can post a bill there. After
 * posting, expectLedgerSound compares the chart with the movements.
 */
#include "billestate.h"

#include "support/ledger.h"

void BillTest::SetUp()
{
    AppTest::SetUp();
    // A row with an empty sub-account is the account itself, and its sub-accounts follow it. Only
    // account 20 is given a table, and the split test expects AMO_RIP "Z" on its lines but "S" on
    // those of account 30.
    estate()
        .standard()
        .supplier("00001", "LUCE SPA")
        .supplier("00002", "STUDIO BIANCHI", {{"AFO_TIPFAT", "SI"}, {"AFO_PROF", "SI"}})
        .row("ANTIPMOV", {{"ATI_TIPMOV", "100"}, {"ATI_DESCR", "BANCA UNO"}, {"ATI_BCA", "B"}})
        .row("ANTIPCON", {{"ATC_TIPMOV", "100"}, {"ATC_CODCON", "001"}})
        .finalRow("0001", "$", "", "Storni", "A")
        .finalRow("0001", "$", "00", "", "A")
        .finalRow("0001", "10", "", "SPESE GENERALI", "D")
        .finalRow("0001", "10", "001", "ACQUA", "D")
        .finalRow("0001", "%", "", "FRAZIONAMENTI", "D")
        .finalRow("0001", "%", "001", "LUCE", "D")
        .finalRow("0001", "20", "", "SCALA A", "D", "0001")
        .finalRow("0001", "20", "001", "LUCE SCALA A", "D")
        .finalRow("0001", "20", "002", "LUCE BOX", "D")
        .finalRow("0001", "30", "", "SCALA B", "D")
        .finalRow("0001", "30", "001", "LUCE SCALA B", "D");
}

// Each call overwrites all three rows, so quotas from an earlier call do not add up. A zero also
// sets the link to %/001 to NULL, because a row that is linked with quota 0 would still count as
// part of the criterion.
void BillTest::quotas(int q1, int q2, int q3)
{
    const std::pair<const char *, int> rows[] = {{"20/001", q1}, {"20/002", q2}, {"30/001", q3}};
    for (const auto &[row, quota] : rows) {
        const QStringList code = QString::fromLatin1(row).split('/');
        db().exec("UPDATE ANCONS SET ACN_CONTOF = ?, ACN_SOTTOF = ?, ACN_QUOTAF = ? "
                  "WHERE ACN_CODGES = '0001' AND ACN_CONTO = ? AND ACN_SOTTO = ?",
                  {quota ? QVariant("%") : QVariant(), quota ? QVariant("001") : QVariant(), quota, code[0], code[1]});
    }
}

// Amounts and dates are texts as typed in the Italian form: "1.234,50" is stored as 1234.5 and
// "05/03/2026" as 2026-03-05. The bill passes the checks unchanged, so after one change a refusal
// comes from that change.
Bills::Input BillTest::ordinary()
{
    Bills::Input in;
    in.supply = "IT001E123";
    in.codcon = "001";
    in.codsup = "";
    in.codges = "0001";
    in.codfor = "00001";
    in.bank = "100";
    in.account = "10";
    in.subAccount = "001";
    in.flagRip = "S";
    in.causale = "BOLLETTA LUCE";
    in.debit = true;
    in.invoiceDate = "01/03/2026";
    in.movementDate = "05/03/2026";
    in.valueDate = "06/03/2026";
    in.withholdingDate = "16/04/2026";
    in.paymentDate = "05/03/2026";
    in.invoiceTotal = "1.234,50";
    in.amount = "1.200,00";
    return in;
}

// The bank, bill total and amount are blanked so that a test fails if the checks still ask for
// them. The amounts posted come from withholding, net and the two charges.
Bills::Input BillTest::withholding()
{
    Bills::Input in = ordinary();
    in.codfor = "00002";
    in.withholdingSupplier = true;
    in.bank.clear();
    in.withholdingBank = "002";
    in.paymentBank = "100";
    in.invoiceTotal = "0,00";
    in.amount = "0,00";
    in.taxable = "1.000,00";
    in.cashRate = "2,5";
    in.cashFund = "25,00";
    in.vatRate = "22";
    in.vat = "225,50";
    in.exempt = "0";
    in.withholdingRate = "20,6";
    in.withholding = "200,00";
    in.interest = "0";
    in.withholdingCharges = "1,50";
    in.net = "800,00";
    in.paymentCharges = "2,00";
    return in;
}

// Gives debit, credit and balance joined by bars, such as "1200|200|1000". An empty sotto asks for
// the account row.
QString BillTest::totals(const QString &conto, const QString &sotto) { return chartTotals(db(), "0001", conto, sotto); }

void BillTest::expectLedgerSound()
{
    const QStringList wrong = rowsOffTheirMovements(db(), "0001");
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(", ").toStdString();
    // The transit and split rows only pass amounts on, so their debit and credit must be equal
    // once a bill is completely posted.
    const QStringList transit = totals("$", "00").split('|');
    EXPECT_EQ(transit[0], transit[1]) << "transit row " << totals("$", "00").toStdString();
    const QStringList split = totals("%", "001").split('|');
    EXPECT_EQ(split[0], split[1]) << "split sub-account " << totals("%", "001").toStdString();
}
