/*
 * Checks the instalment print from the choice of causes to the rendered report. fillCauses() lists
 * the causes in TMPSTSUBITO, a mark in ACA_SEL picks and orders those to print, and fill() turns
 * them into lines per unit in TMPSTVSUBITO, which the report templates read. The order matters:
 * marks live in the list, so they are set after it is filled and before printing. The window tests
 * go the same way through the buttons, and also check what is remembered between openings.
 */
#include "closing_budget/frmSTSUBITO.h"
#include "closing_budget/instalmentprint.h"

#include "forms/selectors.h"
#include "platform/report.h"
#include "platform/settings.h"
#include "shell/globals.h"
#include "support/apptest.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

using namespace InstalmentPrint;

namespace {

class InstalmentPrintTest : public AppTest {
protected:
    // Cause 000004 belongs to the supercondominium's year and the other three to ROSSI's, so a
    // list that mixes the two shows up at once. The two updates give the names and unit labels the
    // lines are built from, such as "BIANCHI ANNA" and "A1".
    void SetUp() override
    {
        AppTest::SetUp();
        estate()
            .standard()
            .causeRow("000001", "0001", "001", 1, "2026-06-30", "N", {{"ACA_DESCR", "Prima rata dell'anno"}})
            .causeRow("000002", "0001", "002", 1, "2026-01-31")
            .causeRow("000003", "0001", "003", 1, {})  // no due date: listed first
            .year("0002", "", "01", "SUPER 2026", "2026-01-01", "2026-12-31")
            .causeRow("000004", "0002", "001", 1, "2026-05-31");
        db().exec("UPDATE ANPERS SET APE_NOMRIP = APE_COGNOME || ' ' || APE_NOME");
        db().exec("UPDATE ANINTER SET AIN_DESCB = 'A' || CAST(CAST(AIN_CODINT AS INTEGER) AS TEXT)");
        ask("0001", "00001", "000001", 100.10);
        ask("0001", "00001", "000002", 50);
        ask("0002", "00002", "000001", 0.5);
        ask("0003", "00099", "000001", 70);  // a former owner's: not the principal owner's request
    }

    void ask(const QString &unit, const QString &person, const QString &cause, double amount)
    {
        estate().row("ANRICH", {{"ARI_CODSUP", "01"}, {"ARI_CODCON", "001"}, {"ARI_CODGES", "0001"}, {"ARI_CODINT", unit},
                                {"ARI_CODPER", person}, {"ARI_CODCAU", cause}, {"ARI_IMPORTO", amount}});
    }

    // The mark goes into the work list and not into ANCAUS, so another fillCauses() would lose it.
    void markCause(const QString &cause, const QString &mark)
    {
        db().exec("UPDATE TMPSTSUBITO SET ACA_SEL = ? WHERE ACA_CODCAU = ?", {mark, cause});
    }

    std::optional<Refusal> print(bool merged = false, bool euro = true)
    {
        return fill(db(), {false, "001", "ROSSI", merged, euro});
    }

    // rowid order is the order of writing, so the comparison also covers the sequence of the
    // lines.
    QStringList printed()
    {
        return rows("SELECT TTS_INT1, TTS_INTORD, TTS_DENOM, TTS_DESORD, TTS_DESCAU, TTS_DESDAT, TTS_IMPORTO "
                    "FROM TMPSTVSUBITO ORDER BY rowid");
    }
};

}  // namespace

TEST_F(InstalmentPrintTest, ListsTheCausesOfACondominiumOrOfASupercondominiumByDueDate)
{
    // A mark already stored with the cause must be carried into the list.
    db().exec("UPDATE ANCAUS SET ACA_SEL = '2' WHERE ACA_CODCAU = '000001'");
    fillCauses(db(), false, "001");
    EXPECT_EQ(rows("SELECT ACA_CODCAU, AGE_DESCR, ACA_DESCR, ACA_SEL FROM TMPSTSUBITO ORDER BY rowid"),
              (QStringList{"000003|2026|rata 003|", "000002|2026|rata 002|", "000001|2026|Prima rata dell'anno|2"}));
    // The second call replaces the list: none of the condominium's three causes is left in it.
    fillCauses(db(), true, "01");
    EXPECT_EQ(rows("SELECT ACA_CODCAU, AGE_DESCR FROM TMPSTSUBITO"), QStringList{"000004|SUPER 2026"});
}

TEST_F(InstalmentPrintTest, WritesEachUnitsCausesInMarkOrderAndItsTotal)
{
    fillCauses(db(), false, "001");
    // The marks leave a gap on purpose. They give the order, while the lines are numbered 0 and 1
    // without the gap; the total has 3, after the highest place four causes can take.
    markCause("000002", "3");
    markCause("000001", "1");
    ASSERT_FALSE(print());
    // The cause text is cut to ten characters, so "Prima rata dell'anno" prints as "Prima rata".
    // The total line has blanks in place of a date.
    const QString p1 = "|0|Prima rata|30/06/2026|", p2 = "|1|rata 002|31/01/2026|", tot = "|3|TOTALE    |          |";
    QStringList expected;
    const char *names[] = {"BIANCHI ANNA", "NERI LUCA", "ALBERTI PIA", "CONTI UGO"};
    // One row per unit: first cause, second cause, total. The third unit shows 0 although 70 was
    // asked on it, because that request is in the name of 00099 and not of its principal owner.
    const char *amounts[][3] = {{"100.1", "50", "150.1"}, {"0.5", "0", "0.5"}, {"0", "0", "0"}, {"0", "0", "0"}};
    for (int u = 0; u < 4; ++u) {
        const QString line = "CONDOMINIO ROSSI|" + QString::number(u) + "|A" + QString::number(u + 1) + "  "
                             + QString(names[u]).leftJustified(20);
        expected << line + p1 + amounts[u][0] << line + p2 + amounts[u][1] << line + tot + amounts[u][2];
    }
    EXPECT_EQ(printed(), expected);
}

TEST_F(InstalmentPrintTest, MergedLinesAreKeyedByOwnerAndLireRoundedBeforeTheTotal)
{
    // Ownership and requests move together: a request left under the former owner's code would not
    // be counted for 00001.
    db().exec("UPDATE ANPROP SET APR_CODPER = '00001' WHERE APR_CODINT = '0002'");
    db().exec("UPDATE ANRICH SET ARI_CODPER = '00001' WHERE ARI_CODINT = '0002'");
    ask("0002", "00001", "000002", 0.5);
    fillCauses(db(), false, "001");
    markCause("000001", "1");
    markCause("000002", "2");
    ASSERT_FALSE(print(true, false));
    // 0,50 euro is 968,135 lire: 968 each, and the total is the sum of the rounded amounts.
    EXPECT_EQ(rows("SELECT TTS_INTORD, TTS_DENOM, TTS_DESORD, TTS_IMPORTO FROM TMPSTVSUBITO WHERE rowid <= 6 ORDER BY rowid"),
              (QStringList{"1|BIANCHI ANNA        |0|193821", "1|BIANCHI ANNA        |1|96814", "1|BIANCHI ANNA        |3|290635",
                           "1|BIANCHI ANNA        |0|968", "1|BIANCHI ANNA        |1|968", "1|BIANCHI ANNA        |3|1936"}));
}

TEST_F(InstalmentPrintTest, RefusesWithoutMarksOrOwnersAndKeepsThePreviousLines)
{
    fillCauses(db(), false, "001");
    auto refusal = print();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "Selezionare dati!!");

    markCause("000001", "1");
    ASSERT_FALSE(print());
    // Unit 0003 still has an owner but no principal one, and the message names the unit by its
    // printed label, A3.
    db().exec("UPDATE ANPROP SET APR_PRISEC = 'S' WHERE APR_CODINT = '0003'");
    refusal = print();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "Nessun proprietario principale definito per l'interno A3 !");
    db().exec("UPDATE ANPROP SET APR_PRISEC = 'P'");
    // Here the ownership row stays and the person it points to is gone, which is a different
    // refusal. The principal owners are restored first, or unit 0003 would be refused again.
    db().exec("DELETE FROM ANPERS WHERE APE_CODPER = '00004'");
    refusal = print();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "Non trovato proprietario per l'interno A4 !");
    // The one print that succeeded wrote 4 units × (1 cause + 1 total) = 8 lines, and neither
    // refusal after it touched them.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPSTVSUBITO"), 8);

    markCause("000002", "2");
    markCause("000003", "3");
    // Two causes sharing mark 4 bring the marked ones to five. The person of unit 0004 is still
    // missing, so this message also shows that the number of causes is checked before the owners.
    db().exec("INSERT INTO TMPSTSUBITO (ACA_CODCAU, ACA_SEL) VALUES ('000008', '4'), ('000009', '4')");
    refusal = print();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "Selezionare al massimo quattro rate!");
}

TEST_F(InstalmentPrintTest, WindowMarksCausesWithItsButtonsAndPrints)
{
    CondominioCorrente = "ROSSI";
    frmSTSUBITO window(db());
    platform::ReportCapture capture;
    ASSERT_EQ(window.currentRow(), 0);
    click(&window, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare dati!!"});

    click(&window, "Cmd_3sel");  // the first row, then the current row moves on
    window.setCurrentRow(2);
    click(&window, "Cmd_1sel");  // the last row: no current row afterwards
    // The button used for mark 3 is disabled now; it is enabled again after Cmd_annulla has
    // cleared the marks.
    EXPECT_FALSE(window.findChild<QPushButton *>("Cmd_3sel")->isEnabled());
    EXPECT_EQ(window.currentRow(), -1);
    EXPECT_EQ(rows("SELECT ACA_CODCAU, ACA_SEL FROM TMPSTSUBITO ORDER BY rowid"),
              (QStringList{"000003|3", "000002|", "000001|1"}));
    click(&window, "Cmd_2sel");  // nothing happens without a current row
    boxes.clear();
    click(&window, "Cmd_sta");
    // Two causes are marked by now, so this is not the refusal seen above: it ends in one
    // exclamation mark instead of two. The print goes through once a row is current again and
    // Check1(0) is ticked.
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare dati!"});

    window.setCurrentRow(0);
    window.findChild<QCheckBox *>("Check1(0)")->setChecked(true);
    click(&window, "Cmd_sta");
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_EQ(capture.shown()[0].title, "Stampa Subito");
    EXPECT_TRUE(capture.shown()[0].templatePath.endsWith("stampe/stSubitoE.RPT"));
    // Marks 1 and 3 become places 0 and 1, so place 1 holds the cause marked 3, which is 000003.
    EXPECT_EQ(value("SELECT TTS_DESCAU FROM TMPSTVSUBITO WHERE TTS_DESORD = 1").toString(), "rata 003");

    click(&window, "Cmd_annulla");
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPSTSUBITO WHERE ACA_SEL <> ''"), 0);
    EXPECT_TRUE(window.findChild<QPushButton *>("Cmd_3sel")->isEnabled());

    choose(&window, "Combokey(1)", 0);  // the supercondominium: the condominium is no longer chosen
    EXPECT_EQ(rows("SELECT ACA_CODCAU FROM TMPSTSUBITO"), QStringList{"000004"});
    click(&window, "Cmd_esci");
    // With no condominium chosen at closing, the global is emptied and does not keep ROSSI.
    EXPECT_EQ(CondominioCorrente, "");
}

TEST_F(InstalmentPrintTest, EveryTemplateRenders)
{
    fillCauses(db(), false, "001");
    markCause("000001", "1");
    ASSERT_FALSE(print());
    for (bool merged : {false, true})
        for (bool euro : {false, true}) {
            // The lines are written once and only the template changes, so the four reports must
            // show the same 8 detail lines: 4 units with one cause and a total.
            const auto report = platform::Report::render(db(), platform::templatePath(templateName(merged, euro)), "T");
            EXPECT_EQ(report.linesOf(platform::ReportLine::Kind::Detail).size(), 8u) << merged << euro;
        }
}

TEST_F(InstalmentPrintTest, WindowOpensMaximisedOnceThenWhereItWasLeft)
{
    {
        // The inner block destroys the first window before the settings are read, and the second
        // window then starts from what the first one stored.
        frmSTSUBITO window(db());
        window.show();
        EXPECT_TRUE(window.isMaximized());
        window.close();
    }
    EXPECT_FALSE(platform::Settings::get(platform::Settings::kMain, "StsubitoLeft").isEmpty());
    EXPECT_FALSE(platform::Settings::get(platform::Settings::kMain, "StsubitoCol 0Height").isEmpty());
    frmSTSUBITO window(db());
    window.show();
    EXPECT_FALSE(window.isMaximized());
}
