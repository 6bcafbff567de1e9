/*
 * Checks how a year's budget becomes numbered print lines and how the window previews them. The
 * tests seed budget rows through estate(), let fill() write the work table TMPSTPREV and read it
 * back as text joined with '|'. A refusal comes back as a value, so ASSERT_FALSE(fill()) means
 * that the lines were written. The window tests press the real buttons instead, with the previews
 * caught by a ReportCapture and the messages by boxes.
 */
#include "closing_budget/budgetprint.h"
#include "closing_budget/frmSTPREV.h"

#include "forms/selectors.h"
#include "platform/report.h"
#include "shell/globals.h"
#include "support/apptest.h"

#include <QComboBox>
#include <QRadioButton>

namespace {

class BudgetPrintTest : public AppTest {
protected:
    // The updates need the rows that standard() creates, so they come after it. The
    // supercondominium gets a first heading text alone, which is why its second heading is
    // expected empty.
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        db().exec("UPDATE ANCONDO SET ACO_INTREN1 = 'CONDOMINIO ROSSI', ACO_INTREN2 = 'VIA ROMA 1' WHERE ACO_CODCON = '001'");
        db().exec("UPDATE ANSUPER SET ASU_INTREN1 = 'SUPER GRANDE' WHERE ASU_CODSUP = '01'");
    }

    // The budget of the worked example: two accounts, one on each side.
    void workedExample()
    {
        // The row with an empty sub-account is the account's own and carries the sum of its
        // sub-accounts: 300 is 100 + 200. Side D prints as a positive amount, side A as a negative
        // one.
        estate()
            .budgetRow("0001", "01", "", "SPESE GENERALI", "D", 300)
            .budgetRow("0001", "01", "001", "PULIZIA", "D", 100)
            .budgetRow("0001", "01", "002", "LUCE", "D", 200)
            .budgetRow("0001", "02", "", "RIMBORSI", "A", 50)
            .budgetRow("0001", "02", "001", "AFFITTO", "A", 50);
    }

    // The flag also picks the matching code, "01" or "001", so a test cannot ask for a
    // supercondominium with a condominium's code.
    std::optional<Refusal> fill(bool super = false, const QString &year = "0001", const QString &descr = "2026",
                                bool euro = true)
    {
        return BudgetPrint::fill(db(), {super, super ? "01" : "001", year, descr}, euro);
    }

    QStringList lines() { return rows("SELECT RIGA, DESCRIZ, IMPORTO_1C FROM TMPSTPREV ORDER BY RIGA"); }
};

}  // namespace

TEST_F(BudgetPrintTest, WritesTheBudgetLineByLineWithTotals)
{
    workedExample();
    estate()
        .budgetRow("0001", "03", "", "NULLA", "D", 0)          // no amount: left out
        .budgetRow("0001", "ZZ", "", "Versamenti", "A", 10)    // reserved accounts: left out
        .budgetRow("0001", "ZY", "", "Riporti", "D", 10)
        .budgetRow("0001", "$", "", "Storni", "A", 10);
    ASSERT_FALSE(fill());
    // An account prints as heading, underline as long as the heading, sub-accounts, then a total
    // without description. The grand total follows a blank line: 300 - 50 = 250.
    EXPECT_EQ(lines(), (QStringList{"1|SPESE GENERALI|0", "2|==============|0", "3|PULIZIA|100", "4|LUCE|200", "5||300",
                                    "6|RIMBORSI|0", "7|========|0", "8|AFFITTO|-50", "9||-50", "10||0",
                                    "11|Totale preventivo |250"}));
    EXPECT_EQ(rows("SELECT DISTINCT INT1, INT2, INT3, INT4 FROM TMPSTPREV"),
              QStringList{"CONDOMINIO ROSSI|VIA ROMA 1||PREVENTIVO 2026 DAL 01/01/2026 AL 31/12/2026"});
}

// In lire every line is whole lire and each total adds up the lire printed above it: 0,13 euro is 252
// lire, two of them 504, where 0,26 euro would read 503.
TEST_F(BudgetPrintTest, LireTotalsAreTheSumOfTheLirePrinted)
{
    // At 1936.27 lire to the euro, 0.13 gives 251.72 and so 252, while the account's own 0.26
    // would give 503.43. The grand total adds the printed totals in the same way: 504 + 252 = 756.
    estate()
        .budgetRow("0001", "01", "", "SPESE", "D", 0.26)
        .budgetRow("0001", "01", "001", "A", "D", 0.13)
        .budgetRow("0001", "01", "002", "B", "D", 0.13)
        .budgetRow("0001", "02", "", "ALTRE", "D", 0.13)
        .budgetRow("0001", "02", "001", "C", "D", 0.13);
    ASSERT_FALSE(fill(false, "0001", "2026", false));
    EXPECT_EQ(lines(), (QStringList{"1|SPESE|0", "2|=====|0", "3|A|252", "4|B|252", "5||504", "6|ALTRE|0",
                                    "7|=====|0", "8|C|252", "9||252", "10||0", "11|Totale preventivo |756"}));
}

TEST_F(BudgetPrintTest, RoundsHalvesToEvenAndUnderlinesAtMostFortyCharacters)
{
    const QString longDescr = QString(45, 'X');
    // Both amounts lie exactly halfway between two cents: 12.5 goes down to 12 and 37.5 up to 38,
    // the even neighbours. The total is again the sum of what is printed, 0.12 + 0.38 = 0.5.
    estate()
        .budgetRow("0001", "01", "", longDescr, "D", 0.5)
        .budgetRow("0001", "01", "001", "A", "D", 0.125)
        .budgetRow("0001", "01", "002", "B", "D", 0.375)
        // An account whose own row is 0 (its sub-accounts cancel out): no heading, a total of 0.
        .budgetRow("0001", "02", "", "ZERO", "D", 0)
        .budgetRow("0001", "02", "001", "PIU", "D", 5)
        .budgetRow("0001", "02", "002", "MENO", "A", 5);
    ASSERT_FALSE(fill());
    EXPECT_EQ(lines(), (QStringList{"1|" + longDescr + "|0", "2|" + QString(40, '=') + "|0", "3|A|0.12", "4|B|0.38",
                                    "5||0.5", "6|PIU|5", "7|MENO|-5", "8||0", "9||0", "10|Totale preventivo |0.5"}));
}

TEST_F(BudgetPrintTest, RefusesAYearWithoutBudgetAndKeepsThePreviousLines)
{
    workedExample();
    ASSERT_FALSE(fill());
    // The second year has a row, but on a reserved account, so it still counts as having no
    // budget.
    estate().year("0002", "001", "01", "2027", "2027-01-01", "2027-12-31").budgetRow("0002", "ZZ", "", "Versamenti", "A", 5);
    const auto refusal = fill(false, "0002", "2027");
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "Preventivo inesistente!");
    // These are the 11 lines of the first fill: the refusal has to come before the work table is
    // emptied.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPSTPREV"), 11);
}

TEST_F(BudgetPrintTest, SupercondominiumHeadingsAndAYearNameWithAnApostrophe)
{
    // The year has no condominium code, just the supercondominium's. Its name must come through to
    // the title with the apostrophe intact.
    estate().year("0002", "", "01", "Anno d'oro", "2027-01-01", "2027-12-31").budgetRow("0002", "01", "", "SPESE", "D", 10);
    ASSERT_FALSE(fill(true, "0002", "Anno d'oro"));
    EXPECT_EQ(rows("SELECT DISTINCT INT1, INT2, INT3, INT4 FROM TMPSTPREV"),
              QStringList{"SUPER GRANDE|||PREVENTIVO Anno d'oro DAL 01/01/2027 AL 31/12/2027"});
}

TEST_F(BudgetPrintTest, WindowPreviewsInEuroOrLireAndAsksForAYear)
{
    workedExample();
    // The global is set before the window is built, so that the window opens on ROSSI and just the
    // year is left to choose.
    CondominioCorrente = "ROSSI";
    frmSTPREV window(db());
    platform::ReportCapture capture;
    click(&window, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare gestione!"});

    window.selection().chooseYear(0);
    click(&window, "Cmd_sta");
    // The second press differs from the first in this option alone, so the two captured previews
    // are the euro one and then the lire one.
    window.findChild<QRadioButton *>("OptionEL(1)")->setChecked(true);
    click(&window, "Cmd_sta");
    ASSERT_EQ(capture.shown().size(), 2u);
    EXPECT_EQ(capture.shown()[0].title, "Stampa preventivo");
    EXPECT_TRUE(capture.shown()[0].templatePath.endsWith("stampe/stPreventivoE.RPT"));
    EXPECT_TRUE(capture.shown()[1].templatePath.endsWith("stampe/stPreventivoL.RPT"));
    // Headings and underlines print without an amount; in lire the table holds whole lire.
    QStringList euro, lire;
    for (const auto &line : capture.shown()[0].report.linesOf(platform::ReportLine::Kind::Detail))
        euro << line.texts().join('|');
    for (const auto &line : capture.shown()[1].report.linesOf(platform::ReportLine::Kind::Detail))
        lire << line.texts().join('|');
    EXPECT_EQ(euro, (QStringList{"SPESE GENERALI|", "==============|", "PULIZIA|100,00", "LUCE|200,00", "|300,00",
                                 "RIMBORSI|", "========|", "AFFITTO|-50,00", "|-50,00", "|", "Totale preventivo |250,00"}));
    // 100 euro × 1936.27 is 193627 lire, shown with a dot for the thousands and no decimals.
    EXPECT_EQ(lire.at(2), "PULIZIA|193.627");

    // Another condominium refills the years: no year is chosen any more.
    choose(&window, "Combokey(0)", 1);
    // Earlier messages are dropped so that the next check sees just what this press says.
    boxes.clear();
    click(&window, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare gestione!"});
    click(&window, "Cmd_esci");
    EXPECT_EQ(CondominioCorrente, "VERDI");
}

TEST_F(BudgetPrintTest, AYearWithoutItsDatesIsSaidAtItsChoice)
{
    // With the end date missing, the message comes as soon as the year is chosen, without any
    // print button. titleLine still gives a title, with underscores in place of the date.
    db().exec("UPDATE ANGEST SET AGE_DTFIN = NULL");
    CondominioCorrente = "ROSSI";
    frmSTPREV window(db());
    window.selection().chooseYear(0);
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare Supercondominio o Condominio e gestione"});
    EXPECT_EQ(BudgetPrint::titleLine(db(), "0001", "2026"), "PREVENTIVO 2026 DAL 01/01/2026 AL __/__/____");
}
