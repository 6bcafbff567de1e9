/*
 * Checks the final statement that FinalStatement::fill writes into the work table TMPSTCONS, and
 * the window that prints it. Tests set up chart rows, movements and linked-year data through the
 * estate builder, run the fill and read the rows back as texts joined by '|'. A value returned by
 * fill is a refusal with its message; an empty result means the statement was written. The fill
 * looks at the stored chart totals first, then rebuilds them from the movements and checks again
 * before writing, so a test that wants a statement must leave a printable stored balance
 * beforehand.
 */
#include "closing_final/frmSTCONS.h"
#include "closing_final/rebuild.h"
#include "closing_final/statement.h"

#include "forms/selectors.h"
#include "platform/report.h"
#include "shell/globals.h"
#include "support/apptest.h"
#include "support/ledger.h"

#include <QRadioButton>

namespace {

class StatementTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        // The doubled quote is SQL escaping: the stored text has one apostrophe, VIA DELL'ORTO 1,
        // and the check of INT2 also covers its passage into the work table.
        db().exec("UPDATE ANCONDO SET ACO_INTREN1 = 'CONDOMINIO ROSSI', ACO_INTREN2 = 'VIA DELL''ORTO 1' "
                  "WHERE ACO_CODCON = '001'");
        // A heading of its own for the supercondominium lets a test tell which of the two tables
        // the headings were read from.
        db().exec("UPDATE ANSUPER SET ASU_INTREN1 = 'SUPER GRANDE' WHERE ASU_CODSUP = '01'");
    }

    // Posts one movement without touching the chart totals, so a test must call
    // RicalcolaTotaliConsuntivo when the stored totals have to agree. "D" adds to the balance and
    // "A" takes away: D 60, A 40 and D 10 on sub-account 002 leave 30.
    void move(const QString &conto, const QString &sotto, const QString &daav, double amount, const QString &date,
              const QVariant &note = {}, const QString &year = "0001")
    {
        estate().movement(year, conto, sotto,
                          {{"AMO_DAAV", daav}, {"AMO_IMPORTO", amount}, {"AMO_DTMOV", date}, {"AMO_NOTE", note}});
    }

    // The chart of the year, its movements posted, and a linked year 2025 with its adjustment causals.
    void statementYear()
    {
        // ACN_DETTAGLIO chooses between one line and a list: "N" or null prints the sub-account as
        // a single line with its balance, while LUCE, left at the builder's default, lists its
        // movements. ACN_FLAG "N" on account 30 keeps out the account's own row, but its
        // sub-account is still printed.
        estate()
            .finalRow("0001", "10", "", "SPESE GENERALI", "D")
            .finalRow("0001", "10", "001", "PULIZIA", "D", {}, 0, 0, {{"ACN_DETTAGLIO", "N"}})
            .finalRow("0001", "10", "002", "LUCE", "D")
            .finalRow("0001", "10", "003", "PARI", "D")                                  // nets to 0: left out
            .finalRow("0001", "10", "004", "SENZA FLAG", "D", {}, 0, 0, {{"ACN_FLAG", QVariant()}})  // left out
            .finalRow("0001", "20", "", "RIMBORSI", "A")
            .finalRow("0001", "20", "001", "AFFITTO", "A", {}, 0, 0, {{"ACN_DETTAGLIO", QVariant()}})
            .finalRow("0001", "30", "", "ESCLUSE", "D", {}, 0, 0, {{"ACN_FLAG", "N"}})
            .finalRow("0001", "30", "001", "VARIE", "D", {}, 0, 0, {{"ACN_DETTAGLIO", "N"}})
            .finalRow("0001", "ZZ", "", "VERSAMENTI", "A")
            .finalRow("0001", "ZZ", "001", "rata 001", "A")
            .finalRow("0001", "ZY", "", "RIPORTI", "D")
            .finalRow("0001", "ZY", "000", "RIPORTI", "D")
            .finalRow("0001", "$", "", "STORNI", "D")
            .finalRow("0001", "$", "001", "STORNI", "D");
        move("10", "001", "D", 100, "2026-01-10");
        // A note of two lines gives two printed lines with the amount on the last one. The credit
        // of 15 January is posted after this movement but comes out first, since the lines follow
        // the movement date.
        move("10", "002", "D", 60, "2026-02-01", "Bolletta gennaio\r\nBolletta febbraio");
        move("10", "002", "A", 40, "2026-01-15");
        move("10", "002", "D", 10, "2026-03-01", "  Conguaglio\r\n  ");
        move("10", "003", "D", 5, "2026-01-01");
        move("10", "003", "A", 5, "2026-01-02");
        // These 7 euro print no line of their own but stay in the balance of account 10: 100 + 30
        // + 0 + 7 = 137.
        move("10", "004", "D", 7, "2026-01-01");
        move("20", "001", "A", 150, "2026-01-01");
        move("30", "001", "D", 25, "2026-01-01");
        move("ZZ", "001", "A", 80, "2026-01-01");
        // The 30 euro on ZY and on $ show up in no line. The carried balance also reads 30, but it
        // comes from the linked year's requests, 20.5 + 9.5: without an adjustment causal it falls
        // to 0 while this movement is still there.
        move("ZY", "000", "D", 30, "2026-01-01");
        move("$", "001", "D", 30, "2026-01-01");
        // Until this call the chart still holds zeros, and fill would refuse on them before
        // reaching its own rebuild.
        RicalcolaTotaliConsuntivo(db(), "0001");

        estate().year("0000", "001", "01", "2025", "2025-01-01", "2025-12-31");
        // AGE_RCODGES ties the year to 0000, and AGE_RDESCR is the text printed after "Riporto
        // saldi". With AGE_XREC at 0 the payments on the adjustment causal join the ZZ balance, 80
        // + 12 = 92; at 1 the 80 stand alone.
        db().exec("UPDATE ANGEST SET AGE_RCODGES = '0000', AGE_RDESCR = 'Gestione 2025', AGE_XREC = 0 "
                  "WHERE AGE_CODGES = '0001'");
        estate()
            .causeRow("000011", "0000", "997", 0, {}, "C")  // a later "C" causal does not count
            .causeRow("000010", "0000", "998", 0, {}, "C")
            .causeRow("000009", "0000", "001", 0, {}, "N");
        // Only the requests under 000010 are carried. The 1000 of causal 000011 and the 500 of the
        // "N" causal 000009 would stand out in the total if the wrong causal were picked, as would
        // the 300 payment below.
        request("000010", "0001", 20.5);
        request("000010", "0002", 9.5);
        request("000011", "0001", 1000);
        request("000009", "0001", 500);
        payment("000010", "0001", 12);
        payment("000009", "0001", 300);
    }

    void request(const QString &cau, const QString &unit, double amount, const QString &year = "0000")
    {
        estate().row("ANRICH", {{"ARI_CODGES", year}, {"ARI_CODCAU", cau}, {"ARI_CODINT", unit}, {"ARI_IMPORTO", amount}});
    }
    void payment(const QString &cau, const QString &unit, double amount, const QString &year = "0000")
    {
        estate().row("ANPAGAM", {{"APA_CODGES", year}, {"APA_CODCAU", cau}, {"APA_CODINT", unit}, {"APA_IMPORTO", amount}});
    }

    // The flag that opens the scope also picks the code that goes with it, supercondominium 01 or
    // condominium 001. The description ends up in the heading and in the text of the balance line.
    std::optional<Refusal> fill(bool super = false, const QString &year = "0001", const QString &descr = "2026")
    {
        return FinalStatement::fill(db(), {super, super ? "01" : "001", year, descr});
    }

    // IFNULL tells a null code from an empty one: an account's own row has an empty SOTTO, while
    // the closing lines have null in both columns.
    QStringList lines()
    {
        return rows("SELECT RIGA, DESCRIZ, IMPORTO_1C, IMPORTO_2C, IMPORTO_3C, IFNULL(CONTO, 'null'), "
                    "IFNULL(SOTTO, 'null') FROM TMPSTCONS ORDER BY RIGA");
    }
    // A null CONTO marks the closing lines, but also the total of the last account, which is why
    // the expected lists begin with an unnamed amount such as "|25". Totals of the accounts before
    // it keep their code and are not returned here.
    QStringList closingLines() { return rows("SELECT DESCRIZ, IMPORTO_3C FROM TMPSTCONS WHERE CONTO IS NULL ORDER BY RIGA"); }
};

}  // namespace

TEST_F(StatementTest, WritesTheStatementLineByLineFromTheRebuiltTotals)
{
    statementYear();
    // Stored totals that drifted from the movements: the print rebuilds them first.
    db().exec("UPDATE ANCONS SET ACN_IMPORTOD = 999, ACN_SALDO = 999 WHERE ACN_CONTO = '10' AND ACN_SOTTO = '001'");
    ASSERT_FALSE(fill());
    EXPECT_TRUE(rowsOffTheirMovements(db(), "0001").isEmpty());
    // Movement amounts stand in IMPORTO_1C, sub-account balances in IMPORTO_2C, account totals and
    // closing lines in IMPORTO_3C. The totals 137 - 150 + 25 give 12, and 12 + 30 - 92 leaves -50,
    // a credit because it is below zero.
    EXPECT_EQ(lines(), (QStringList{
                           "1|SPESE GENERALI|0|0|0|10|",
                           "2|PULIZIA|0|100|0|10|001",
                           "3|LUCE|0|0|0|10|002",
                           "4||-40|0|0|10|002",
                           "5| Bolletta gennaio|0|0|0|10|002",
                           "6| Bolletta febbraio|60|0|0|10|002",
                           "7| Conguaglio|0|0|0|10|002",
                           "8| |10|0|0|10|002",
                           "9||0|30|0|10|002",
                           "10||0|0|137|10|",  // the unprinted sub-accounts are in the account's own balance
                           "11|RIMBORSI|0|0|0|20|",
                           "12|AFFITTO|0|-150|0|20|001",
                           "13||0|0|-150|20|",
                           // An account whose own row stays out shows and counts its printed sub-accounts.
                           "14|VARIE|0|25|0|30|001",
                           "15||0|0|25|null|null",
                           "16|Totale spese |0|0|12|null|null",
                           "17|Riporto saldi Gestione 2025|0|0|30|null|null",
                           "18|Totale acconti|0|0|92|null|null",
                           "19|Saldo a credito 2026|0|0|-50|null|null",
                       }));
    // One row out of DISTINCT proves that every line carries the same headings. INT4 is composed
    // from the description and the first and last day of the year.
    EXPECT_EQ(rows("SELECT DISTINCT INT1, INT2, INT3, INT4 FROM TMPSTCONS"),
              QStringList{"CONDOMINIO ROSSI|VIA DELL'ORTO 1||RENDICONTO 2026 DAL 01/01/2026 AL 31/12/2026"});
}

TEST_F(StatementTest, CarriedBalancesAndPaymentsFollowTheLinkedYear)
{
    statementYear();
    // The setups pile up on one database, so the order of the cases matters. AGE_XREC stays 1
    // after the first, which keeps the payments at 80 in the second: 12 + 0 - 80 = -68. The last
    // case still has the ZZ movement at 12 from the one before it, hence the same lines.
    struct Case {
        const char *name;
        const char *setup;
        QStringList closing;
    } cases[] = {
        {"the balances were received: payments are the ZZ balance alone", "UPDATE ANGEST SET AGE_XREC = 1 WHERE AGE_CODGES = '0001'",
         {"|25", "Totale spese |12", "Riporto saldi Gestione 2025|30", "Totale acconti|80", "Saldo a credito 2026|-38"}},
        {"no adjustment causal in the linked year: nothing carried or added", "DELETE FROM ANCAUS WHERE ACA_PERS = 'C'",
         {"|25", "Totale spese |12", "Riporto saldi Gestione 2025|0", "Totale acconti|80", "Saldo a credito 2026|-68"}},
        {"no linked year: no carried balances line", "UPDATE ANGEST SET AGE_RCODGES = NULL WHERE AGE_CODGES = '0001'",
         {"|25", "Totale spese |12", "Totale acconti|80", "Saldo a credito 2026|-68"}},
        {"a balance of exactly 0 is a debit", "UPDATE ANMOVIME SET AMO_IMPORTO = 12 WHERE AMO_CONTO = 'ZZ'",
         {"|25", "Totale spese |12", "Totale acconti|12", "Saldo a debito 2026|0"}},
        {"a linked year given as the empty text is none", "UPDATE ANGEST SET AGE_RCODGES = '' WHERE AGE_CODGES = '0001'",
         {"|25", "Totale spese |12", "Totale acconti|12", "Saldo a debito 2026|0"}},
    };
    for (const Case &c : cases) {
        db().exec(QString::fromLatin1(c.setup));
        // The changed ZZ movement of the fourth case counts without an explicit recalculation
        // because fill rebuilds the totals itself.
        ASSERT_FALSE(fill()) << c.name;
        EXPECT_EQ(closingLines(), c.closing) << c.name;
    }
}

// Printed in lire, every amount is written in whole lire and every total is the sum of the lire above it:
// 100 and 50 euro are 193.627 and 96.814 lire (96.813,5 goes to the even lira), so their account shows
// 290.441 lire, not the 290.440 of 150 euro, whether its own row is printed or not.
TEST_F(StatementTest, InLireEachTotalIsTheSumOfTheLireRowsAboveIt)
{
    // Account 10 prints its own row and account 20 does not, yet both must reach 193.627 + 96.814
    // = 290.441. Converting the whole expense of 300 euro at once would give 580.881, one lira
    // less than the two accounts together.
    estate()
        .finalRow("0001", "10", "", "SPESE", "D")
        .finalRow("0001", "10", "001", "PULIZIA", "D", {}, 0, 0, {{"ACN_DETTAGLIO", "N"}})
        .finalRow("0001", "10", "002", "LUCE", "D", {}, 0, 0, {{"ACN_DETTAGLIO", "S"}})
        .finalRow("0001", "20", "", "ALTRE", "D", {}, 0, 0, {{"ACN_FLAG", "N"}})
        .finalRow("0001", "20", "001", "VARIE", "D", {}, 0, 0, {{"ACN_DETTAGLIO", "N"}})
        .finalRow("0001", "20", "002", "POSTA", "D", {}, 0, 0, {{"ACN_DETTAGLIO", "N"}})
        .finalRow("0001", "ZZ", "", "VERSAMENTI", "A")
        .finalRow("0001", "ZZ", "001", "rata 001", "A");
    move("10", "001", "D", 100, "2026-01-10");
    move("10", "002", "D", 50, "2026-01-11");
    move("20", "001", "D", 100, "2026-01-12");
    move("20", "002", "D", 50, "2026-01-13");
    move("ZZ", "001", "A", 80, "2026-01-14");
    RicalcolaTotaliConsuntivo(db(), "0001");

    ASSERT_FALSE(FinalStatement::fill(db(), {false, "001", "0001", "2026"}, false));
    // The balance is taken from the two rounded lines, 580.882 - 154.902 = 425.980; converting 220
    // euro directly would give 425.979.
    EXPECT_EQ(lines(), (QStringList{
                           "1|SPESE|0|0|0|10|",
                           "2|PULIZIA|0|193627|0|10|001",
                           "3|LUCE|0|0|0|10|002",
                           "4||96814|0|0|10|002",
                           "5||0|96814|0|10|002",
                           "6||0|0|290441|10|",
                           "7|VARIE|0|193627|0|20|001",
                           "8|POSTA|0|96814|0|20|002",
                           "9||0|0|290441|null|null",
                           "10|Totale spese |0|0|580882|null|null",
                           "11|Totale acconti|0|0|154902|null|null",  // 154.901,6
                           "12|Saldo a debito 2026|0|0|425980|null|null",
                       }));

    // The last argument is true for euro and false for lire. A second run replaces the rows of the
    // first, so only the euro lines are left to read.
    ASSERT_FALSE(FinalStatement::fill(db(), {false, "001", "0001", "2026"}, true));
    EXPECT_EQ(closingLines(),
              (QStringList{"|150", "Totale spese |300", "Totale acconti|80", "Saldo a debito 2026|220"}));
}

TEST_F(StatementTest, RefusesWhenNothingIsPrintableBeforeOrAfterTheRebuild)
{
    statementYear();
    ASSERT_FALSE(fill());
    // Kept to show that a refused run leaves the work table as the last successful one filled it.
    const QStringList before = lines();

    // Stored totals without a printable row: refused even though the movements would give some, nothing rebuilt.
    estate()
        .year("0002", "001", "01", "2027", "2027-01-01", "2027-12-31")
        .finalRow("0002", "10", "", "SPESE", "D")
        .finalRow("0002", "10", "001", "PULIZIA", "D")
        .finalRow("0002", "10", "002", "SOLO TOTALI", "D", {}, 5, 5);  // totals but no balance
    // Posted without a recalculation, so the stored balance stays 0 and the first check refuses.
    // Totals still at 0 afterwards show that no rebuild ran, as it would have brought in the 70.
    move("10", "001", "D", 70, "2027-01-01", {}, "0002");
    EXPECT_EQ(messageOf(fill(false, "0002", "2027")), "Consuntivo inesistente!");
    EXPECT_EQ(chartTotals(db(), "0002", "10", "001"), "0|0|0");
    EXPECT_EQ(lines(), before);

    // Stored totals printable, movements netting to nothing: rebuilt, then refused with the work table kept.
    db().exec("DELETE FROM ANMOVIME WHERE AMO_CODGES = '0002'");
    // A stored balance of 9 with no movement behind it passes the first check. Here the zeros
    // found afterwards mean the opposite: the 9 was overwritten, so the rebuild ran and the
    // refusal came after it.
    db().exec("UPDATE ANCONS SET ACN_IMPORTOD = 9, ACN_SALDO = 9 WHERE ACN_CODGES = '0002' AND ACN_SOTTO = '001'");
    EXPECT_EQ(messageOf(fill(false, "0002", "2027")), "Consuntivo inesistente!");
    EXPECT_EQ(chartTotals(db(), "0002", "10", "001"), "0|0|0");
    EXPECT_EQ(lines(), before);
}

TEST_F(StatementTest, ASupercondominiumTakesItsHeadingsAndItsOwnAdjustmentCausal)
{
    // A supercondominium's year has an empty condominium code. Its expense of 10 plus the 4
    // requested under its own causal makes 14; taking causal 000019, which bears condominium 001,
    // would carry 100 instead.
    estate()
        .year("0003", "", "01", "Super d'oro", "2026-01-01", "2026-12-31")
        .year("0004", "", "01", "Super 2025", "2025-01-01", "2025-12-31")
        .finalRow("0003", "10", "", "SPESE", "D")
        .finalRow("0003", "10", "001", "PULIZIA", "D", {}, 0, 0, {{"ACN_DETTAGLIO", "N"}});
    move("10", "001", "D", 10, "2026-01-01", {}, "0003");
    RicalcolaTotaliConsuntivo(db(), "0003");
    db().exec("UPDATE ANGEST SET AGE_RCODGES = '0004', AGE_RDESCR = 'Super 2025' WHERE AGE_CODGES = '0003'");
    estate().causeRow("000020", "0004", "998", 0, {}, "C");
    // A member condominium's causal of the same year is not the supercondominium's.
    estate().causeRow("000019", "0004", "998", 0, {}, "C", {{"ACA_CODCON", "001"}});
    request("000020", "0001", 4, "0004");
    request("000019", "0001", 100, "0004");
    ASSERT_FALSE(fill(true, "0003", "Super d'oro"));
    EXPECT_EQ(closingLines(), (QStringList{"|10", "Totale spese |10", "Riporto saldi Super 2025|4", "Totale acconti|0",
                                           "Saldo a debito Super d'oro|14"}));
    EXPECT_EQ(rows("SELECT DISTINCT INT1, INT2, INT3, INT4 FROM TMPSTCONS"),
              QStringList{"SUPER GRANDE|||RENDICONTO Super d'oro DAL 01/01/2026 AL 31/12/2026"});
}

TEST_F(StatementTest, WindowPreviewsInEuroOrLireAndAsksForAYear)
{
    statementYear();
    CondominioCorrente = "ROSSI";
    frmSTCONS window(db());
    platform::ReportCapture capture;
    // With the selection emptied, the first print click stops at the message box and previews
    // nothing, so only two reports are counted later.
    window.selection().reset();
    click(&window, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare gestione!"});

    choose(&window, "Combokey(0)", 0);
    window.selection().chooseYear(0);
    ASSERT_EQ(window.selection().codges(), "0001");  // the newest year first
    click(&window, "Cmd_sta");
    // Euro is in force until this button is checked: the first preview uses the E template, the
    // second the L one.
    window.findChild<QRadioButton *>("OptionEL(1)")->setChecked(true);
    click(&window, "Cmd_sta");
    ASSERT_EQ(capture.shown().size(), 2u);
    EXPECT_EQ(capture.shown()[0].title, "Stampa rendiconto");
    EXPECT_TRUE(capture.shown()[0].templatePath.endsWith("stampe/stConsuntivoE.RPT"));
    EXPECT_TRUE(capture.shown()[1].templatePath.endsWith("stampe/stConsuntivoL.RPT"));
    QStringList euro, lire;
    for (const auto &line : capture.shown()[0].report.linesOf(platform::ReportLine::Kind::Detail))
        euro << line.texts().join('|');
    for (const auto &line : capture.shown()[1].report.linesOf(platform::ReportLine::Kind::Detail))
        lire << line.texts().join('|');
    // The report has one detail line for each row of the work table, so index n here is RIGA n +
    // 1: at(9) is the 137 of account 10.
    ASSERT_EQ(euro.size(), 19);
    EXPECT_EQ(euro.at(0), "SPESE GENERALI|||");
    EXPECT_EQ(euro.at(1), "PULIZIA||100,00|");
    EXPECT_EQ(euro.at(3), "|-40,00||");
    EXPECT_EQ(euro.at(9), "|||137,00");
    EXPECT_EQ(euro.at(18), "Saldo a credito 2026|||-50,00");
    EXPECT_EQ(lire.at(1), "PULIZIA||193.627|");
    // The lire balance adds the lire lines above it; the lire of -50 euro would be -96.814.
    EXPECT_EQ(lire.at(18), "Saldo a credito 2026|||-96.813");

    click(&window, "Cmd_esci");
    EXPECT_EQ(CondominioCorrente, "ROSSI");
}
