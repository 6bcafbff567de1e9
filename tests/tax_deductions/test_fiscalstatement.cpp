/*
 * Checks how FiscalStatement::fill turns a year's movements into the numbered rows of TMPSTCONS,
 * and then the frmSTCONS36 window that runs it and previews the result. The fixture builds a
 * ledger, choice() gives valid answers for a test to alter or spoil, and lines() and
 * closingLines() read the written rows back as text. A fill checks the choice, rebuilds the stored
 * totals in ANCONS from the movements, and then writes the rows; the refusals tested here leave
 * the earlier rows of TMPSTCONS in place.
 */
#include "tax_deductions/fiscalstatement.h"
#include "tax_deductions/frmSTCONS36.h"

#include "closing_final/rebuild.h"
#include "platform/clock.h"
#include "platform/report.h"
#include "shell/globals.h"
#include "support/apptest.h"
#include "support/ledger.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using StatementChoice = FiscalStatement::Choice;
using Period = DeductionRun::Period2012;

class FiscalStatementTest : public AppTest {
protected:
    // An intervention code in AGE_TIPINT makes 0001 a deduction year. The two heading texts and
    // the tax code come back in INT1, INT2 and CODFISC of the statement rows, and the apostrophe
    // in the address must survive the writing.
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        db().exec("UPDATE ANGEST SET AGE_TIPINT = 'A', AGE_DESCR = 'Detrazioni 2026' WHERE AGE_CODGES = '0001'");
        db().exec("UPDATE ANCONDO SET ACO_INTREN1 = 'CONDOMINIO ROSSI', ACO_INTREN2 = 'VIA DELL''ORTO 1', "
                  "ACO_CODFISC = '80012345678' WHERE ACO_CODCON = '001'");
    }

    // Books one movement, on side D or A as daav says. The defaults make it an expense paid, type
    // 001, in year 0001 without a note. The ANCONS totals are not touched: they stay as finalRow
    // set them until a fill rebuilds them.
    void move(const QString &conto, const QString &sotto, const QString &daav, double amount, const QString &date,
              const QVariant &note = {}, const QString &tipmov = "001", const QString &year = "0001")
    {
        estate().movement(year, conto, sotto,
                          {{"AMO_DAAV", daav}, {"AMO_IMPORTO", amount}, {"AMO_DTMOV", date}, {"AMO_NOTE", note},
                           {"AMO_TIPMOV", tipmov}});
    }

    // The chart and movements of the deduction year 0001, its linked year 0000 with the adjustment causal
    // 000010, requests due and payments made in and out of the periods.
    void statementYear()
    {
        // ACN_DETTAGLIO N gives one row with the sub-account's sum; without it, as for LUCE, each
        // movement of the period gets its own rows and the sum follows. ACN_FLAG N drops the row
        // but not the amount. ZZ holds the payments received and is not listed among the expenses,
        // nor is ZY.
        estate()
            .finalRow("0001", "10", "", "SPESE GENERALI", "D")
            .finalRow("0001", "10", "001", "PULIZIA", "D", {}, 0, 0, {{"ACN_DETTAGLIO", "N"}})
            .finalRow("0001", "10", "002", "LUCE", "D")
            .finalRow("0001", "10", "003", "ANNO PRIMA", "D", {}, 0, 0, {{"ACN_DETTAGLIO", "N"}})
            .finalRow("0001", "10", "004", "ESCLUSA", "D", {}, 0, 0, {{"ACN_FLAG", "N"}})
            .finalRow("0001", "20", "", "FORNITURE", "D")
            .finalRow("0001", "20", "001", "CALDAIA", "D", {}, 0, 0, {{"ACN_DETTAGLIO", "N"}})
            .finalRow("0001", "30", "", "RIMBORSI", "A")
            .finalRow("0001", "30", "001", "AFFITTO", "A", {}, 0, 0, {{"ACN_DETTAGLIO", "N"}})
            .finalRow("0001", "ZZ", "", "VERSAMENTI", "A")
            .finalRow("0001", "ZZ", "001", "rata 001", "A")
            .finalRow("0001", "ZY", "", "RIPORTI", "D")
            .finalRow("0001", "ZY", "000", "RIPORTI", "D");
        move("10", "001", "D", 100, "2026-01-10");
        // The notes try the line splitting: a carriage return with line feed starts a new row,
        // spaces round a line are cut, a blank note gives an empty text, and a lone line feed does
        // not split.
        move("10", "002", "D", 60, "2026-02-01", "Bolletta gennaio\r\nBolletta febbraio");
        move("10", "002", "A", 40, "2026-01-15");
        move("10", "002", "D", 10, "2026-03-01", "  Conguaglio\r\n  ");
        move("10", "002", "D", 5, "2026-04-01", "   ");
        move("10", "002", "D", 3, "2026-05-01", "riga uno\nriga due");
        move("10", "002", "D", 1000, "2026-06-01", {}, "003");  // a supplier invoice: not an expense paid
        move("10", "003", "D", 20, "2025-12-31");
        move("10", "004", "D", 7, "2026-01-01");  // not listed, yet in its account's total
        move("20", "001", "D", 300, "2026-01-01", {}, "003");
        move("30", "001", "A", 150, "2026-02-01");
        move("ZZ", "001", "A", 500, "2026-03-01");
        move("ZZ", "001", "D", 50, "2026-04-01");
        move("ZZ", "001", "A", 99, "2025-12-31");
        move("ZZ", "001", "A", 1000, "2026-05-01", {}, "003");
        move("ZY", "000", "D", 30, "2026-01-01");

        // The linked year, reached through AGE_RCODGES. With AGE_XREC 0 its payments count in the
        // statement; with 1 they are left out.
        estate().year("0000", "001", "", "2025", "2025-01-01", "2025-12-31");
        db().exec("UPDATE ANGEST SET AGE_RCODGES = '0000', AGE_RDESCR = 'Gestione dell''anno 2025', AGE_XREC = 0 "
                  "WHERE AGE_CODGES = '0001'");
        // The last argument is ACA_PERS: C marks the adjustment causal, whose requests and
        // payments enter the statement, while those of 000009, with N, do not.
        estate().causeRow("000010", "0000", "998", 0, {}, "C").causeRow("000009", "0000", "001", 0, {}, "N");
        request("000010", "0001", 20.5, "2026-01-31");
        request("000010", "0002", 9.5, "2026-02-28");
        request("000010", "0003", 1000, "2025-12-31");  // due before the period
        request("000009", "0001", 500, "2026-01-31");   // not the adjustment causal
        payment("000010", "0001", 12, "2026-02-10");
        payment("000010", "0002", 7, "2025-11-01");  // before the payments window
        payment("000009", "0001", 300, "2026-02-10");
    }

    // Adds a request to the linked year, not to 0001. Its due date decides whether it counts:
    // 20,50 and 9,50 due in 2026 make the carried balance of 30, and the 1000 due on 31/12/2025
    // stays out.
    void request(const QString &cau, const QString &unit, double amount, const QString &due)
    {
        estate().row("ANRICH", {{"ARI_CODGES", "0000"}, {"ARI_CODCAU", cau}, {"ARI_CODINT", unit},
                                {"ARI_IMPORTO", amount}, {"ARI_DTSCAD", due}});
    }
    // Adds a payment to the linked year. Its date is held against the payments window of the
    // choice, so the 12 paid in February 2026 counts and the 7 paid in November 2025 does not.
    void payment(const QString &cau, const QString &unit, double amount, const QString &date)
    {
        estate().row("ANPAGAM", {{"APA_CODGES", "0000"}, {"APA_CODCAU", cau}, {"APA_CODINT", unit},
                                 {"APA_IMPORTO", amount}, {"APA_DTPAGA", date}});
    }

    // A choice that passes the checks on the ledger of statementYear(). The period matters for
    // 2012 alone: with the first half as default, the 2026 tests still get the whole year. The
    // payments window is a pair of dates of its own, set here to the limits of the tax year.
    static StatementChoice choice(const QString &taxYear = "2026", Period period = Period::FirstHalf)
    {
        StatementChoice c;
        c.taxYear = taxYear;
        c.period = period;
        c.yearChosen = true;
        c.ownerCode = "001";
        c.yearCode = "0001";
        c.yearDescr = "Detrazioni 2026";
        c.paymentsFrom = "01/01/" + taxYear;
        c.paymentsTo = "31/12/" + taxYear;
        return c;
    }

    // A NULL account code is written as the word null, which keeps it apart from the empty
    // sub-account code of an account row.
    QStringList lines()
    {
        return rows("SELECT RIGA, DESCRIZ, IMPORTO_1C, IMPORTO_2C, IMPORTO_3C, IFNULL(CONTO, 'null'), "
                    "IFNULL(SOTTO, 'null') FROM TMPSTCONS ORDER BY RIGA");
    }
    // Reads the rows without an account code: the closing totals and, before them, the total of
    // the last account listed, which has none either. A caller that wants the closing totals alone
    // must skip that first row.
    QStringList closingLines()
    {
        return rows("SELECT RIGA, DESCRIZ, IMPORTO_3C FROM TMPSTCONS WHERE CONTO IS NULL ORDER BY RIGA");
    }
};

}  // namespace

TEST_F(FiscalStatementTest, WritesTheExpensesPaidInTheYearFromTheRebuiltTotals)
{
    statementYear();
    // Stored totals of nothing: the statement is judged on the totals rebuilt from the movements.
    db().exec("UPDATE ANCONS SET ACN_IMPORTOD = 0, ACN_IMPORTOA = 0, ACN_SALDO = 0");
    // A fill gives back a message when it refuses and nothing when it has written the rows, so
    // false means success.
    ASSERT_FALSE(FiscalStatement::fill(db(), choice()));
    EXPECT_TRUE(rowsOffTheirMovements(db(), "0001").isEmpty());
    // LUCE comes in date order, not in order of booking: -40, 60, 10, 5 and 3 make 38, and a note
    // of several lines carries its amount on the last. PULIZIA 100, LUCE 38 and the unlisted 7 of
    // ESCLUSA make 145. ANNO PRIMA has no movement in 2026 and FORNITURE just an invoice, so
    // neither gets a row. RIMBORSI is an A account and lowers the expenses: 145 - 150 = -5. Adding
    // the carried 30 and taking off 450 + 12 = 462 of payments leaves -437.
    EXPECT_EQ(lines(), (QStringList{
                           "1|SPESE GENERALI|0|0|0|10|",
                           "2|PULIZIA|0|100|0|10|001",
                           "3|LUCE|0|0|0|10|002",
                           "4||-40|0|0|10|002",
                           "5| Bolletta gennaio|0|0|0|10|002",
                           "6| Bolletta febbraio|60|0|0|10|002",
                           "7| Conguaglio|0|0|0|10|002",
                           "8| |10|0|0|10|002",
                           "9||5|0|0|10|002",
                           "10| riga unoriga due|3|0|0|10|002",
                           "11||0|38|0|10|002",
                           // every sub-account's movements of the period, listed or not
                           "12||0|0|145|10|",
                           "13|RIMBORSI|0|0|0|30|",
                           "14|AFFITTO|0|-150|0|30|001",
                           "15||0|0|-150|null|null",
                           "16|Totale spese dal 01/01/2026 al 31/12/2026|0|0|-5|null|null",
                           "17|Riporto saldi Gestione dell'anno 2025|0|0|30|null|null",
                           // 500 received less 50 given back, and the linked year's payments of the window
                           "18|Tot. acconti dal 01/01/2026 al 31/12/2026|0|0|462|null|null",
                           "19|Differenza|0|0|-437|null|null",
                       }));
    EXPECT_EQ(rows("SELECT DISTINCT INT1, INT2, INT3, INT4, CODFISC FROM TMPSTCONS"),
              QStringList{"CONDOMINIO ROSSI|VIA DELL'ORTO 1||RENDICONTO FISCALE Detrazioni 2026 DAL 01/01/2026 AL "
                          "31/12/2026|80012345678"});
}

// Printed in lire, the amounts are whole lire and each total the sum of the lire above it: 100 and 50 euro
// are 193.627 and 96.814 lire, so the account and the expenses show 290.441, not the 290.440 of 150 euro.
TEST_F(FiscalStatementTest, InLireEachTotalIsTheSumOfTheLireRowsAboveIt)
{
    estate()
        .finalRow("0001", "10", "", "SPESE", "D")
        .finalRow("0001", "10", "001", "PULIZIA", "D", {}, 0, 0, {{"ACN_DETTAGLIO", "N"}})
        .finalRow("0001", "10", "002", "LUCE", "D", {}, 0, 0, {{"ACN_DETTAGLIO", "S"}})
        .finalRow("0001", "ZZ", "", "VERSAMENTI", "A")
        .finalRow("0001", "ZZ", "001", "rata 001", "A");
    move("10", "001", "D", 100, "2026-01-10");
    move("10", "002", "D", 50, "2026-01-11");
    move("ZZ", "001", "A", 80, "2026-01-12");
    // False asks for lire. 80 euro are 154.901,6 lire, shown as 154.902, and the difference is
    // taken from the rounded figures: 290.441 less 154.902 is 135.539.
    ASSERT_FALSE(FiscalStatement::fill(db(), choice(), false));
    EXPECT_EQ(lines(), (QStringList{
                           "1|SPESE|0|0|0|10|",
                           "2|PULIZIA|0|193627|0|10|001",
                           "3|LUCE|0|0|0|10|002",
                           "4||96814|0|0|10|002",
                           "5||0|96814|0|10|002",
                           "6||0|0|290441|null|null",
                           "7|Totale spese dal 01/01/2026 al 31/12/2026|0|0|290441|null|null",
                           "8|Tot. acconti dal 01/01/2026 al 31/12/2026|0|0|154902|null|null",
                           "9|Differenza|0|0|135539|null|null",
                       }));
}

TEST_F(FiscalStatementTest, CarriedBalanceAndPaymentsFollowTheLinkedYear)
{
    statementYear();
    // The setup changes one thing in the ledger of statementYear() and undo puts it back, so the
    // cases do not build on each other. The last one deletes movements and has no undo: a case
    // added after it would run without them.
    struct Case {
        const char *name;
        const char *setup;
        const char *undo;
        QStringList closing;
    } cases[] = {
        {"balances taken over: the payments are the ZZ movements only",
         "UPDATE ANGEST SET AGE_XREC = 1 WHERE AGE_CODGES = '0001'",
         "UPDATE ANGEST SET AGE_XREC = 0 WHERE AGE_CODGES = '0001'",
         {"16|Totale spese dal 01/01/2026 al 31/12/2026|-5", "17|Riporto saldi Gestione dell'anno 2025|30",
          "18|Tot. acconti dal 01/01/2026 al 31/12/2026|450", "19|Differenza|-425"}},
        {"no adjustment causal in the linked year: nothing carried or added",
         "UPDATE ANCAUS SET ACA_PERS = 'N' WHERE ACA_CODCAU = '000010'",
         "UPDATE ANCAUS SET ACA_PERS = 'C' WHERE ACA_CODCAU = '000010'",
         {"16|Totale spese dal 01/01/2026 al 31/12/2026|-5", "17|Riporto saldi Gestione dell'anno 2025|0",
          "18|Tot. acconti dal 01/01/2026 al 31/12/2026|450", "19|Differenza|-455"}},
        {"no linked year: no carried balance, the rows run on without a gap",
         "UPDATE ANGEST SET AGE_RCODGES = NULL WHERE AGE_CODGES = '0001'",
         "UPDATE ANGEST SET AGE_RCODGES = '0000' WHERE AGE_CODGES = '0001'",
         {"16|Totale spese dal 01/01/2026 al 31/12/2026|-5", "17|Tot. acconti dal 01/01/2026 al 31/12/2026|450",
          "18|Differenza|-455"}},
        {"money given back on ZZ alone lowers the payments",
         "DELETE FROM ANMOVIME WHERE AMO_CONTO = 'ZZ' AND AMO_DAAV = 'A'", "",
         {"16|Totale spese dal 01/01/2026 al 31/12/2026|-5", "17|Riporto saldi Gestione dell'anno 2025|30",
          "18|Tot. acconti dal 01/01/2026 al 31/12/2026|-38", "19|Differenza|63"}},
    };
    // From expenses of -5 the differences are -5 + 30 - 450 = -425 without the linked year's
    // payments, and -5 - 450 = -455 with nothing carried or no linked year. With the 500 received
    // gone, the payments are -50 + 12 = -38, and taking them off gives -5 + 30 + 38 = 63.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(c.setup);
        ASSERT_FALSE(FiscalStatement::fill(db(), choice()));
        EXPECT_EQ(closingLines().mid(1), c.closing);
        if (*c.undo)
            db().exec(c.undo);
    }
}

// A movement booked on an account row itself counts nowhere in the rebuilt chart: nor in the statement.
TEST_F(FiscalStatementTest, AMovementOnAnAccountRowCountsAsInTheRebuiltChart)
{
    estate()
        .finalRow("0001", "10", "", "SPESE GENERALI", "D")
        .finalRow("0001", "10", "001", "PULIZIA", "D", {}, 0, 0, {{"ACN_DETTAGLIO", "N"}});
    move("10", "001", "D", 100, "2026-01-10");
    // Booked with an empty sub-account code, on the account itself. Counting it would make the
    // account 140; the chart and the statement must both stay at 100.
    move("10", "", "D", 40, "2026-01-11");
    ASSERT_FALSE(FiscalStatement::fill(db(), choice()));
    EXPECT_EQ(chartTotals(db(), "0001", "10", ""), "100|0|100");
    EXPECT_EQ(lines().mid(0, 4), (QStringList{"1|SPESE GENERALI|0|0|0|10|", "2|PULIZIA|0|100|0|10|001",
                                              "3||0|0|100|null|null",
                                              "4|Totale spese dal 01/01/2026 al 31/12/2026|0|0|100|null|null"}));
}

// For 2012 the chosen period replaces the year; its sums count every movement type while the lines of
// a detailed sub-account leave the supplier invoices out.
TEST_F(FiscalStatementTest, TheYear2012OffersThreePeriods)
{
    // The movements of 25 and 26 June try the limit between the halves from both sides: the first
    // half takes the 100, the second the 40 and the 10 of the last day of the year.
    estate().year("0002", "001", "", "Lavori 2012", "2012-01-01", "2012-12-31", 0, {{"AGE_TIPINT", "B"}});
    estate().finalRow("0002", "10", "", "SPESE", "D").finalRow("0002", "10", "001", "LAVORI", "D");
    move("10", "001", "D", 100, "2012-06-25", {}, "001", "0002");
    move("10", "001", "D", 40, "2012-06-26", {}, "003", "0002");
    move("10", "001", "D", 10, "2012-12-31", {}, "001", "0002");
    RicalcolaTotaliConsuntivo(db(), "0002");
    // In the second half just the 10 gets a row of its own, since the 40 is a supplier invoice,
    // yet the sum is 50. The whole year lists 100 and 10 and sums to 150.
    struct Case {
        Period period;
        const char *title;
        QStringList lines;
    } cases[] = {
        {Period::FirstHalf, " DAL 01/01/2012 AL 25/06/2012",
         {"SPESE|0|0|0", "LAVORI|0|0|0", "|100|0|0", "|0|100|0", "|0|0|100",
          "Totale spese dal 01/01/2012 al 25/06/2012|0|0|100"}},
        {Period::SecondHalf, " DAL 26/06/2012 AL 31/12/2012",
         {"SPESE|0|0|0", "LAVORI|0|0|0", "|10|0|0", "|0|50|0", "|0|0|50",
          "Totale spese dal 26/06/2012 al 31/12/2012|0|0|50"}},
        {Period::WholeYear, " DAL 01/01/2012 AL 31/12/2012",
         {"SPESE|0|0|0", "LAVORI|0|0|0", "|100|0|0", "|10|0|0", "|0|150|0", "|0|0|150",
          "Totale spese dal 01/01/2012 al 31/12/2012|0|0|150"}},
    };
    for (const Case &c : cases) {
        StatementChoice ch = choice("2012", c.period);
        ch.yearCode = "0002";
        ch.yearDescr = "Lavori 2012";
        ASSERT_FALSE(FiscalStatement::fill(db(), ch));
        const QStringList all = rows("SELECT DESCRIZ, IMPORTO_1C, IMPORTO_2C, IMPORTO_3C FROM TMPSTCONS ORDER BY RIGA");
        EXPECT_EQ(all.mid(0, c.lines.size()), c.lines) << c.title;
        EXPECT_EQ(value("SELECT DISTINCT INT4 FROM TMPSTCONS").toString(), QString("RENDICONTO FISCALE Lavori 2012") + c.title);
    }
}

TEST_F(FiscalStatementTest, ChecksComeInOrderAndTouchNothing)
{
    statementYear();
    // Stands for the rows of an earlier statement. It must outlive each refusal, which shows that
    // fill does not empty the table before its checks are through.
    db().exec("INSERT INTO TMPSTCONS (RIGA, DESCRIZ) VALUES (1, 'precedente')");
    // Three of the cases spoil a later answer as well, so the message also proves the order: tax
    // year, management year, first date, last date.
    struct Case {
        const char *message;
        std::function<void(StatementChoice &)> change;
    } cases[] = {
        {"Selezionare anno!", [](StatementChoice &c) { c.taxYear = ""; c.yearChosen = false; }},
        {"Selezionare anno!", [](StatementChoice &c) { c.taxYear = "12"; }},  // no four-digit year dates no sum
        {"Selezionare gestione!", [](StatementChoice &c) { c.yearChosen = false; c.yearCode.clear(); c.paymentsFrom = "__/__/____"; }},
        {"Inserire data iniziale!", [](StatementChoice &c) { c.paymentsFrom = "__/__/____"; c.paymentsTo = "__/__/____"; }},
        {"Inserire data finale!", [](StatementChoice &c) { c.paymentsTo = "__/__/____"; }},
    };
    for (const Case &c : cases) {
        StatementChoice ch = choice();
        c.change(ch);
        EXPECT_EQ(messageOf(FiscalStatement::fill(db(), ch)), c.message);
    }
    EXPECT_EQ(rows("SELECT DESCRIZ FROM TMPSTCONS"), QStringList{"precedente"});
    EXPECT_EQ(chartTotals(db(), "0001", "10", ""), "0|0|0");  // the rebuild waits for the checks

    // A year whose movements net to nothing has nothing to print, whatever its stored totals said.
    estate().year("0003", "001", "", "Vuota", "2026-01-01", "2026-12-31", 0, {{"AGE_TIPINT", "A"}});
    estate().finalRow("0003", "10", "", "SPESE", "D", {}, 50, 0, {{"ACN_SALDO", 50}});
    estate().finalRow("0003", "10", "001", "LAVORI", "D", {}, 50, 0, {{"ACN_SALDO", 50}});
    move("10", "001", "D", 50, "2026-01-01", {}, "001", "0003");
    move("10", "001", "A", 50, "2026-01-02", {}, "001", "0003");
    StatementChoice empty = choice();
    empty.yearCode = "0003";
    // This check needs the rebuilt totals, so it comes after the rebuild: ANCONS is left with 50
    // and 50 and a balance of 0 in place of the stored 50, although the statement is refused.
    EXPECT_EQ(messageOf(FiscalStatement::fill(db(), empty)), "Consuntivo inesistente!");
    EXPECT_EQ(chartTotals(db(), "0003", "10", "001"), "50|50|0");
    EXPECT_EQ(rows("SELECT DESCRIZ FROM TMPSTCONS"), QStringList{"precedente"});
}

// The rebuild's worked example, seen through the statement that runs it: the rebuild adds as the posting
// does, so 100,125 keeps its third decimal.
TEST_F(FiscalStatementTest, ThePrintRebuildsTheYearsTotals)
{
    // The account row is tried on both sides, because its side sets the sign of its balance: D
    // less A for a D account, A less D for an A account.
    for (const char *side : {"D", "A"}) {
        SCOPED_TRACE(side);
        db().exec("DELETE FROM ANCONS");
        db().exec("DELETE FROM ANMOVIME");
        // The stored 999, 1 and 2 match no movement: a rebuild that added to them instead of
        // starting from zero would show in the totals below.
        estate()
            .finalRow("0001", "10", "", "SPESE", side, {}, 999, 999)
            .finalRow("0001", "10", "001", "PULIZIA", "D", {}, 1, 2)
            .finalRow("0001", "10", "002", "RIMBORSO", "A");
        move("10", "001", "D", 100.125, "2026-01-01");
        move("10", "001", "A", 20, "2026-01-02");
        move("10", "002", "A", 50, "2026-01-03");
        ASSERT_FALSE(FiscalStatement::fill(db(), choice()));
        EXPECT_EQ(chartTotals(db(), "0001", "10", "001"), "100.125|20|80.125");
        EXPECT_EQ(chartTotals(db(), "0001", "10", "002"), "0|50|50");
        // The account adds up its sub-accounts side by side, not their balances: 100,125 on D and
        // 20 + 50 = 70 on A. The balance is then 30,125 for a D account and -30,125 for an A
        // account.
        EXPECT_EQ(chartTotals(db(), "0001", "10", ""), QString(side) == "D" ? "100.125|70|30.125" : "100.125|70|-30.125");
        const QStringList before = rows("SELECT * FROM ANCONS ORDER BY ACN_CONTO, ACN_SOTTO");
        ASSERT_FALSE(FiscalStatement::fill(db(), choice()));
        EXPECT_EQ(rows("SELECT * FROM ANCONS ORDER BY ACN_CONTO, ACN_SOTTO"), before);  // a second print: the same
    }
}

TEST_F(FiscalStatementTest, WindowOpensOnThePreviousYearAndPreviewsInEuroOrLire)
{
    statementYear();
    // In 2013 the previous year is 2012, the year with the three periods, so the window opens with
    // them in view.
    platform::setClock(QDateTime(QDate(2013, 5, 10), QTime(9, 0)));
    estate()
        .year("0004", "001", "", "Ordinaria 2027", "2027-01-01", "2027-12-31")  // no intervention: not listed
        .year("0005", "001", "", "Detrazioni 2024", "2024-01-01", "2024-12-31", 0, {{"AGE_TIPINT", "B"}})
        .year("0006", "", "01", "Super 2026", "2026-01-01", "2026-12-31", 0, {{"AGE_TIPINT", "A"}});
    CondominioCorrente = "ROSSI";
    frmSTCONS36 window(db());
    platform::ReportCapture capture;
    auto *years = window.findChild<QComboBox *>("Combokey(3)");
    auto *year = window.findChild<QLineEdit *>("Text1");
    auto *from = window.findChild<QLineEdit *>("MaskEdFields(0)");
    auto *to = window.findChild<QLineEdit *>("MaskEdFields(1)");
    auto *frame = window.findChild<QGroupBox *>("Frame2012");
    EXPECT_EQ(window.windowTitle(), "Stampa consuntivo detrazioni fiscali");
    ASSERT_EQ(years->count(), 2);
    EXPECT_EQ(years->itemText(0), "Detrazioni 2026");
    EXPECT_EQ(years->itemText(1), "Detrazioni 2024");
    EXPECT_EQ(years->currentIndex(), -1);
    EXPECT_EQ(year->text(), "2012");
    EXPECT_EQ(from->displayText(), "01/01/2012");
    EXPECT_EQ(to->displayText(), "31/12/2012");
    EXPECT_FALSE(frame->isHidden());
    EXPECT_TRUE(window.findChild<QRadioButton *>("Option2012(0)")->isChecked());

    typeInto(year, "2026");
    EXPECT_TRUE(frame->isHidden());
    EXPECT_EQ(from->displayText(), "01/01/2026");
    typeInto(year, "12");  // no date of the mask: the dates stay
    EXPECT_EQ(to->displayText(), "31/12/2026");

    click(&window, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare anno!"});
    typeInto(year, "2026");
    choose(&window, "Combokey(3)", 0);
    click(&window, "Cmd_sta");
    // Chosen after the first preview, so the same statement is made again in lire and shown with
    // the other template.
    window.findChild<QRadioButton *>("OptionEL(1)")->setChecked(true);
    click(&window, "Cmd_sta");
    ASSERT_EQ(capture.shown().size(), 2u);
    EXPECT_EQ(capture.shown()[0].title, "Stampa rendiconto");
    EXPECT_TRUE(capture.shown()[0].templatePath.endsWith("stampe/stConsuntivo36E.RPT"));
    EXPECT_TRUE(capture.shown()[1].templatePath.endsWith("stampe/stConsuntivo36L.RPT"));
    QStringList euro, lire;
    for (const auto &line : capture.shown()[0].report.linesOf(platform::ReportLine::Kind::Detail))
        euro << line.texts().join('|');
    for (const auto &line : capture.shown()[1].report.linesOf(platform::ReportLine::Kind::Detail))
        lire << line.texts().join('|');
    // As many rows as the euro statement above wrote to TMPSTCONS; a zero amount comes out as an
    // empty column.
    ASSERT_EQ(euro.size(), 19);
    EXPECT_EQ(euro.at(0), "SPESE GENERALI|||");
    EXPECT_EQ(euro.at(1), "PULIZIA||100,00|");
    EXPECT_EQ(euro.at(11), "|||145,00");
    EXPECT_EQ(euro.at(18), "Differenza|||-437,00");
    EXPECT_EQ(lire.at(1), "PULIZIA||193.627|");

    // A supercondominium empties the condominium choice and lists its own deduction years.
    choose(&window, "Combokey(1)", 0);
    EXPECT_EQ(window.findChild<QComboBox *>("Combokey(0)")->currentIndex(), -1);
    ASSERT_EQ(years->count(), 1);
    EXPECT_EQ(years->itemText(0), "Super 2026");

    // Empties the list of years and sets the tax year back to 2012, but does not rewrite the
    // dates, so the two no longer agree.
    window.annulla();
    EXPECT_EQ(years->count(), 0);
    EXPECT_EQ(year->text(), "2012");
    EXPECT_EQ(from->displayText(), "01/01/2026");  // the dates stay
    click(&window, "Cmd_esci");
    EXPECT_EQ(CondominioCorrente, "");
    // This fixture has no TearDown of its own, so the test that set the clock also puts it back.
    platform::setClock({});
}
