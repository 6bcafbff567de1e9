/*
 * Checks the summary that splits a year's accounts over staircases, or over member condominiums
 * for a supercondominium, and leaves printable rows in TMPSTRIASCA. The fixture's helpers write
 * accounts, unit expenses, payments and requests; fill then runs the calculation and lines reads
 * the rows back in print order. The blocks follow one another: accounts, total of expenses,
 * carry-over when a year is linked, payments, balances. A refusal comes back as a value and must
 * leave the earlier rows alone. The last test goes through the window, which adds the year check,
 * the question on unallocated movements and the preview.
 */
#include "closing_final/frmSTRIASCA.h"
#include "closing_final/staircasesummary.h"

#include "forms/selectors.h"
#include "platform/report.h"
#include "shell/globals.h"
#include "support/apptest.h"

#include <QRadioButton>

namespace {

using platform::Answer;

class StaircaseSummaryTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        // These two texts come back as INT1 and INT2, the heading repeated on the summary rows.
        db().exec("UPDATE ANCONDO SET ACO_INTREN1 = 'CONDOMINIO ROSSI', ACO_INTREN2 = 'VIA ROMA 1' WHERE ACO_CODCON = '001'");
    }

    // An account's own row; a credit account's balance is its credit less its debit.
    void account(const QString &year, const QString &conto, const QString &descr, const QString &daav, double saldo,
                 const QString &table = {}, const Estate::Fields &more = {})
    {
        // Starts from the caller's extra fields, so a test can add a flag or its own debit and
        // credit without another helper.
        Estate::Fields fields = more;
        fields.insert("ACN_SALDO", saldo);
        // The empty sotto makes this the account's own row. The balance goes to the debit or to
        // the credit side according to daav, and the other side stays 0.
        estate().finalRow(year, conto, "", descr, daav, table, daav == "D" ? saldo : 0, daav == "A" ? saldo : 0, fields);
    }

    // Charges one unit directly. This matters for accounts without a table, whose amounts are
    // added up from these rows instead of being split by millesimi.
    void expense(const QString &year, const QString &conto, const QString &unit, const QString &daav, double amount)
    {
        estate().row("ANSPERS", {{"ASS_CODMOV", "0000001"}, {"ASS_CODGES", year}, {"ASS_CONTO", conto},
                                 {"ASS_SOTTO", "001"}, {"ASS_CODINT", unit}, {"ASS_DAAV", daav}, {"ASS_IMPORTO", amount}});
    }

    void payment(const QString &year, const QString &unit, const QString &causal, double amount)
    {
        estate().row("ANPAGAM", {{"APA_CODGES", year}, {"APA_CODINT", unit}, {"APA_CODPER", "00001"},
                                 {"APA_CODCAU", causal}, {"APA_IMPORTO", amount}});
    }

    void request(const QString &year, const QString &unit, const QString &causal, double amount)
    {
        estate().row("ANRICH", {{"ARI_CODGES", year}, {"ARI_CODINT", unit}, {"ARI_CODPER", "00001"},
                                {"ARI_CODCAU", causal}, {"ARI_IMPORTO", amount}});
    }

    // An empty result means success, hence the ASSERT_FALSE(fill()) in the tests. The owner code
    // follows the flag: "01" for the supercondominium, "001" for ROSSI.
    std::optional<Refusal> fill(bool super = false, const QString &year = "0001", const QString &descr = "2026",
                                bool euro = true)
    {
        return StaircaseSummary::fill(db(), {super, super ? "01" : "001", year, descr, euro});
    }

    // ORD|staircase|millesimi|amount, the texts without their alignment blanks, in ORD1 order.
    QStringList lines()
    {
        return rows("SELECT ORD, DESCR2, TRIM(IMPORTO_1C), TRIM(IMPORTO_2C) FROM TMPSTRIASCA ORDER BY ORD1");
    }
};

}  // namespace

TEST_F(StaircaseSummaryTest, SplitsTheAccountsOverTheStaircasesThenPaymentsAndBalances)
{
    estate().table("0002", "001", "", "SUPERFICI", 100, "MQ", {{"ATB_DECIM", 2}}).value("0002", "0001", 60.5)
        .value("0002", "0002", 39.5);
    // Staircase A holds 750 of the 1000 millesimi and B 250, so 1000 gives 750 and 250.
    account("0001", "01", "SPESE GENERALI", "D", 1000, "0001");
    estate().finalRow("0001", "01", "001", "PULIZIA", "D", "0001", 1000, 0);  // a sub-account: left out
    // A credit lowers the expenses, so it is split with a minus sign: -75 for A and -25 for B.
    account("0001", "02", "RIMBORSI", "A", 100, "0001");
    // No table, so the unit expenses decide: A gets 50 - 10 = 40 from units 0001 and 0002, and B
    // gets 20 from unit 0004.
    account("0001", "03", "PERSONALI", "D", 60);
    account("0001", "04", "ESCLUSO", "D", 10, "0001", {{"ACN_FLAG", "N"}});
    account("0001", "05", "SENZA FLAG", "D", 10, "0001", {{"ACN_FLAG", QVariant()}});
    // Both units with a value in table 0002 (60.5 + 39.5 = 100) belong to A, so B gets no row, and
    // an account that falls on one staircase has no total row either.
    account("0001", "06", "SUPERFICI", "D", 30, "0002");
    // Debit and credit cancel out, and an account with balance 0 gives no block at all.
    account("0001", "07", "PAREGGIO", "D", 0, "0001", {{"ACN_IMPORTOD", 5}, {"ACN_IMPORTOA", 5}});
    account("0001", "ZZ", "Versamenti", "A", 500);
    expense("0001", "03", "0001", "D", 50);
    expense("0001", "03", "0002", "A", 10);
    expense("0001", "03", "0004", "D", 20);
    expense("0001", "01", "0004", "D", 999);  // an account with a table is never charged by unit
    payment("0001", "0001", "000001", 100);
    payment("0001", "0003", "000002", 15.5);
    payment("0001", "0005", "000001", 10);    // a unit of no staircase listed: in the total only
    payment("0003", "0004", "000001", 70);    // another year

    ASSERT_FALSE(fill());
    // Block 5 for A is 750 - 75 + 40 + 30 = 745. Block 6 has 100 + 15,50 = 115,50 for A, but
    // 125,50 in total because of unit 0005. Block 7 therefore ends at 990 - 125,50 = 864,50, which
    // is 10 less than the 629,50 and 245,00 above it.
    EXPECT_EQ(lines(), (QStringList{"1|A|750|750,00", "1|B|250|250,00", "1||1000|1.000,00",
                                    "2|A|750|-75,00", "2|B|250|-25,00", "2||1000|-100,00",
                                    "3|A||40,00", "3|B||20,00", "3|||60,00",
                                    "4|A|100,00|30,00",
                                    "5|A||745,00", "5|B||245,00", "5|||990,00",
                                    "6|A||115,50", "6|||125,50",
                                    "7|A||629,50", "7|B||245,00", "7|||864,50"}));
    EXPECT_EQ(rows("SELECT DISTINCT INT1, INT2, INT3, INT4 FROM TMPSTRIASCA"),
              QStringList{"CONDOMINIO ROSSI|VIA ROMA 1||2026"});
    // Stands for the measure column when the table names no measure. Its 30 blanks after the 46 of
    // the description put the currency at the same position as in the blocks padded to 76.
    const QString noMeasure(30, ' ');
    EXPECT_EQ(rows("SELECT DISTINCT ORD, DESCR1 FROM TMPSTRIASCA ORDER BY ORD"),
              (QStringList{"1|" + QString("SPESE GENERALI").leftJustified(46) + noMeasure + "Euro",
                           "2|" + QString("RIMBORSI").leftJustified(46) + noMeasure + "Euro",
                           "3|" + QString("PERSONALI").leftJustified(76) + "Euro",
                           "4|" + QString("SUPERFICI").leftJustified(46) + QString("MQ").leftJustified(30) + "Euro",
                           "5|" + QString("TOTALE SPESE").leftJustified(76) + "Euro",
                           "6|" + QString("ACCONTI").leftJustified(76) + "Euro",
                           "7|" + QString("SALDI 2026").leftJustified(76) + "Euro"}));
    // Fixed widths, 12 for the millesimi and 15 for the amount. Rows without millesimi hold an
    // empty text there and are left out of the check.
    EXPECT_EQ(rows("SELECT DISTINCT LENGTH(IMPORTO_1C), LENGTH(IMPORTO_2C) FROM TMPSTRIASCA WHERE IMPORTO_1C <> ''"),
              QStringList{"12|15"});
    // The third row is the total of the first account: eight characters, filled on the left with
    // seven blanks to make 15.
    EXPECT_EQ(value("SELECT IMPORTO_2C FROM TMPSTRIASCA WHERE ORD1 = 3").toString(), "       1.000,00");
}

// The carry-over of the linked year comes under its adjustment causal (the lowest "C" code); payments
// of the linked year count only under it. Lire are converted text by text from unrounded euro.
TEST_F(StaircaseSummaryTest, LinkedYearCarriesItsAdjustmentRequestsAndShowsLire)
{
    // Year 0003 is the one printed and 0001 the one it is linked to; the description of the link,
    // not that of the year itself, ends up in the carry-over heading.
    estate().year("0003", "001", "01", "2027", "2027-01-01", "2027-12-31", 0,
                  {{"AGE_RCODGES", "0001"}, {"AGE_RDESCR", "Gestione d'anno 2026"}});
    estate()
        .causeRow("000001", "0001", "001", 0, {}, "N")
        .causeRow("000003", "0001", "998", 0, {}, "C")
        .causeRow("000002", "0001", "998", 0, {}, "C");
    request("0001", "0001", "000002", 100);
    request("0001", "0004", "000002", 20);
    // Filed under the higher of the two "C" codes, so these 999 must not show up in the
    // carry-over.
    request("0001", "0001", "000003", 999);
    // A's share is 16.46 x 0.75 = 12.345 euro, or 23.903 lire at 1936,27. Rounded to 12,35 first
    // it would be 23.913, so the share has to reach the conversion unrounded.
    account("0003", "01", "SPESE GENERALI", "D", 16.46, "0001");
    // A payment of the printed year counts whatever its causal; 000009 has no causal row here.
    payment("0003", "0001", "000009", 100);
    payment("0001", "0004", "000002", 20);
    // Paid in the linked year under an ordinary causal, so it is left out; otherwise A's payments
    // would rise by 50 euro.
    payment("0001", "0002", "000001", 50);

    ASSERT_FALSE(fill(false, "0003", "2027", false));
    // Carry-over and payments are both 100 euro for A and 20 for B, so they cancel out and block 5
    // repeats block 2.
    EXPECT_EQ(lines(), (QStringList{"1|A|750|23.903", "1|B|250|7.968", "1||1000|31.871",
                                    "2|A||23.903", "2|B||7.968", "2|||31.871",
                                    "3|A||193.627", "3|B||38.725", "3|||232.352",
                                    "4|A||193.627", "4|B||38.725", "4|||232.352",
                                    "5|A||23.903", "5|B||7.968", "5|||31.871"}));
    EXPECT_EQ(rows("SELECT DISTINCT ORD, DESCR1 FROM TMPSTRIASCA WHERE ORD >= 3 ORDER BY ORD"),
              (QStringList{"3|" + QString("RIPORTO SALDI Gestione d'anno 2026").leftJustified(76) + "Lire",
                           "4|" + QString("ACCONTI").leftJustified(76) + "Lire",
                           "5|" + QString("SALDI 2027").leftJustified(76) + "Lire"}));
    EXPECT_EQ(StaircaseSummary::amountText(12.345, false), QString("23.903").rightJustified(15));
}

TEST_F(StaircaseSummaryTest, LinkedYearWithoutAdjustmentCausalCarriesNothing)
{
    estate().year("0003", "001", "01", "2027", "2027-01-01", "2027-12-31", 0, {{"AGE_RCODGES", "0001"}});
    // The linked year has just an "N" causal. The request and the payment of 100 filed under it
    // must both be ignored, and not merely cancel out.
    estate().causeRow("000001", "0001", "001", 0, {}, "N");
    request("0001", "0001", "000001", 100);
    payment("0001", "0001", "000001", 100);
    account("0003", "01", "SPESE GENERALI", "D", 100, "0001");
    ASSERT_FALSE(fill(false, "0003", "2027"));
    // The first six rows are the account and the expense total. Blocks 3 and 4 shrink to a total
    // of 0,00 without staircase rows, and the balances equal the shares of 75 and 25.
    EXPECT_EQ(lines().mid(6), (QStringList{"3|||0,00", "4|||0,00", "5|A||75,00", "5|B||25,00", "5|||100,00"}));
}

// Balances are not rounded: what is left of a third is a row of 0,00. A supercondominium's staircases
// are its member condominiums, each listed even without expenses.
TEST_F(StaircaseSummaryTest, SupercondominiumByMemberAndAnUnroundedBalance)
{
    estate().year("0002", "", "01", "2026 GRANDE", "2026-01-01", "2026-12-31");
    db().exec("UPDATE ANSUPER SET ASU_INTREN1 = 'SUPER GRANDE' WHERE ASU_CODSUP = '01'");
    account("0002", "01", "PERSONALI", "D", 333.333333);
    expense("0002", "01", "0002", "D", 333.333333);
    payment("0002", "0003", "000001", 333.33);
    ASSERT_FALSE(fill(true, "0002", "2026 GRANDE"));
    // ROSSI's balance is 333.333333 - 333.33 = 0.003333: not zero, so it keeps a row that prints
    // as 0,00. VERDI's is exactly zero and has no row in block 4, though it is listed in the
    // expense total.
    EXPECT_EQ(lines(), (QStringList{"1|ROSSI||333,33", "2|ROSSI||333,33", "2|VERDI||0,00", "2|||333,33",
                                    "3|ROSSI||333,33", "3|||333,33", "4|ROSSI||0,00", "4|||0,00"}));
    EXPECT_EQ(value("SELECT DISTINCT INT1 FROM TMPSTRIASCA").toString(), "SUPER GRANDE");
}

TEST_F(StaircaseSummaryTest, RefusalsLeaveThePreviousRows)
{
    account("0001", "01", "SPESE GENERALI", "D", 100, "0001");
    // A good run first, so that there are rows which a refusal could wrongly clear or replace.
    ASSERT_FALSE(fill());
    const QStringList before = lines();

    // One owner or table for each refusal: 003 has no staircase, supercondominium 02 no members,
    // table 0003 no values, and the 999 in table 0004 does not match its declared total.
    estate().condominium("003", "BIANCHI").year("0003", "003", "", "2026 B", "2026-01-01")
        .supercondominium("02", "PICCOLO").year("0004", "", "02", "2026 P", "2026-01-01")
        .year("0005", "001", "01", "2028", "2028-01-01")
        .table("0003", "001", "", "VUOTA").table("0004", "001", "", "SBAGLIATA").value("0004", "0001", 999)
        .table("0005", "001", "", "QUASI", 1000, {}, {{"ATB_DECIM", 3}}).value("0005", "0001", 999.9999996);
    account("0003", "01", "SPESE", "D", 10);
    account("0004", "01", "SPESE", "D", 10);
    account("0005", "01", "ALFA", "D", 10, "0005");
    // ALFA's table is accepted and BETA's is not, so the refusal comes from the second account.
    // Rows already written for the first one would show up in the comparison.
    account("0005", "02", "BETA", "D", 10, "0003");
    // The optional step changes the data just before its case and is never undone, so the order
    // counts: the last case deletes the accounts of year 0005 that the two cases before it need.
    struct Case {
        bool super;
        QString owner, year, message;
        std::function<void()> before;
    } cases[] = {
        {false, "003", "0003", "Nessuna scala definita!", {}},
        {true, "02", "0004", "Nessun condominio definito!", {}},
        {false, "001", "0005", "Valori per la tabella millesimale VUOTA inesistenti!", {}},
        {false, "001", "0005", "I valori calcolati e quelli impostati per la tabella SBAGLIATA differiscono!",
         [&] { db().exec("UPDATE ANCONS SET ACN_CODTBM = '0004' WHERE ACN_CODGES = '0005' AND ACN_CONTO = '02'"); }},
        {false, "001", "0005", "Consuntivo inesistente!", [&] { db().exec("DELETE FROM ANCONS WHERE ACN_CODGES = '0005'"); }},
    };
    for (const Case &c : cases) {
        // Calling an empty std::function throws, and the first three cases have none.
        if (c.before)
            c.before();
        const auto refusal = StaircaseSummary::fill(db(), {c.super, c.owner, c.year, "X", true});
        // Fatal on purpose, because the next line dereferences the optional.
        ASSERT_TRUE(refusal) << c.message.toStdString();
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(lines(), before);
    }
}

// 999,9999996 against a declared 1000 agrees at six decimals: the run divides by the total at the
// table's decimals.
TEST_F(StaircaseSummaryTest, TableTotalsAgreeAtSixDecimals)
{
    estate().table("0005", "001", "", "QUASI", 1000, {}, {{"ATB_DECIM", 3}}).value("0005", "0001", 999.9999996);
    account("0001", "01", "ALFA", "D", 10, "0005");
    ASSERT_FALSE(fill());
    // 999.9999996 becomes 1000.000000 at six decimals, so the table is accepted. At its own three
    // decimals it prints as 1000,000, and the whole 10 goes to A.
    EXPECT_EQ(lines().first(), "1|A|1000,000|10,00");
}

TEST_F(StaircaseSummaryTest, WindowChecksTheYearAndTheUnallocatedMovementsThenPreviews)
{
    account("0001", "01", "SPESE GENERALI", "D", 100, "0001");
    // A movement of 2026 with AMO_RIP "S" counts as not allocated, and this makes the window ask
    // before it goes on.
    estate()
        .row("ANTIPMOV", {{"ATI_TIPMOV", "100"}, {"ATI_DESCR", "CASSA"}, {"ATI_BCA", "C"}})
        .movement("0001", "01", "", {{"AMO_CODCON", "001"}, {"AMO_CODSUP", "01"}, {"AMO_TIPMOV", "100"},
                                     {"AMO_DTMOV", "2026-02-01"}, {"AMO_IMPORTO", 5.0}, {"AMO_DAAV", "D"},
                                     {"AMO_RIP", "S"}});
    CondominioCorrente = "ROSSI";
    frmSTRIASCA window(db());
    EXPECT_EQ(window.windowTitle(), "Stampa riassuntiva scale");
    platform::ReportCapture capture;
    click(&window, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare gestione!"});

    window.selection().chooseYear(0);
    // OptionEL(1) selects lire, which also decides the template: the names ending in L here, the
    // one ending in E after OptionEL(0).
    window.findChild<QRadioButton *>("OptionEL(1)")->setChecked(true);
    boxes.clear();
    boxes.answer(Answer::No);
    click(&window, "Cmd_sta");  // No: nothing written
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPSTRIASCA"), 0);
    // The list of unallocated movements is previewed even when the answer is No; what is withheld
    // is the summary.
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_TRUE(capture.shown()[0].templatePath.endsWith("stampe/stRipmov02L.RPT"));

    boxes.answer(Answer::Yes);
    click(&window, "Cmd_sta");
    // One list from the first click, then the list again and the summary from the second.
    ASSERT_EQ(capture.shown().size(), 3u);
    EXPECT_EQ(capture.shown()[2].title, "Stampa riassuntiva scale");
    EXPECT_TRUE(capture.shown()[2].templatePath.endsWith("stampe/stRiascaL.RPT"));
    QStringList printed;
    for (const auto &line : capture.shown()[2].report.linesOf(platform::ReportLine::Kind::Detail))
        printed << line.texts().join('|').simplified();
    // A's share is 100 x 0.75 = 75 euro, which is 145.220 lire. simplified() reduces the alignment
    // blanks to one, so the text does not depend on the column widths.
    EXPECT_EQ(printed.first(), "A| 750| 145.220");
    EXPECT_EQ(boxes.texts(), (QStringList{"Trovati movimenti non ripartiti.\r\nVuoi eseguire comunque l'elaborazione?",
                                          "Trovati movimenti non ripartiti.\r\nVuoi eseguire comunque l'elaborazione?"}));

    window.findChild<QRadioButton *>("OptionEL(0)")->setChecked(true);
    // With "Z" the movement no longer counts as unallocated, so the click adds a single preview,
    // the summary itself, and no question.
    db().exec("UPDATE ANMOVIME SET AMO_RIP = 'Z'");
    click(&window, "Cmd_sta");
    ASSERT_EQ(capture.shown().size(), 4u);
    EXPECT_TRUE(capture.shown()[3].templatePath.endsWith("stampe/stRiascaE.RPT"));

    // Cancelling drops the chosen year, so the next click meets the same refusal as at the start.
    click(&window, "Cmd_annulla");
    boxes.clear();
    click(&window, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare gestione!"});
    choose(&window, "Combokey(1)", 0);
    click(&window, "Cmd_esci");
    EXPECT_EQ(CondominioCorrente, "");
}
