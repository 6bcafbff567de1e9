/*
 * Drives the balance windows the way a user does: it picks list entries, clicks buttons found by
 * object name, and checks the message boxes, the windows' choice() and the database. One window
 * generates balances, one recovers unpaid ones and one prints the assembly list. The windows open
 * on the condominium named in the global CondominioCorrente, which the fixture sets before any
 * window is built. Modal dialogs are answered by a handler registered before the click that opens
 * them, and printed reports are caught by a ReportCapture.
 */
#include "support/apptest.h"

#include "balances/frmGENSAL.h"
#include "balances/frmRECSAL.h"
#include "balances/frmSTDIST.h"

#include "platform/report.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// ROSSI ("001") has the years 2026 ("0001", which carries 2025) and 2025 ("0000", adjustment causal "000010");
// VERDI ("002") the year 2024 ("0002").
class BalanceWindowsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate()
            .year("0000", "001", "01", "Anno 2025", "2025-01-01", "2025-12-31")
            .year("0002", "002", "01", "2024", "2024-01-01", "2024-12-31")
            .causeRow("000010", "0000", "998", 0, "2025-12-31", "C")
            .causeRow("000021", "0001", "998", 0, "2027-01-31", "C");
        // Both of ROSSI's years get the account row ZZ but no sub-account under it; the recovery
        // has to add ZZ/999 by itself.
        for (const char *year : {"0000", "0001"})
            estate().finalRow(year, "ZZ", "", "VERSAMENTI", "A");
        // This has to be set before a window is constructed: the tests choose years straight away
        // and count on the lists showing ROSSI's.
        CondominioCorrente = "ROSSI";
    }

    // Returns the texts of a combo box in list order, which is also the order of the indexes
    // passed to choose(). The name must be that of an existing combo box, since the pointer is
    // used unchecked.
    static QStringList entries(QWidget *window, const char *list)
    {
        const auto *box = window->findChild<QComboBox *>(list);
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    static QPushButton *button(QWidget *window, const char *name) { return window->findChild<QPushButton *>(name); }
};

TEST_F(BalanceWindowsTest, GenerationRunsOnceForTheChosenYear)
{
    // Linking 2026 to 2025 is what makes the window's choice report "0000" as the previous year.
    db().exec("UPDATE ANGEST SET AGE_RCODGES = '0000' WHERE AGE_CODGES = '0001'");
    estate().row("TMPCONS", {{"TTP_CODSUP", "01"}, {"TTP_CODCON", "001"}, {"TTP_CODGES", "0001"}, {"TTP_CODINT", "0001"},
                             {"TTP_CODPER", "00001"}, {"TTP_CODCAU", "000021"}, {"TTP_IMPORTO", 80}});
    frmGENSAL window(db());
    // VERDI's 2024 is not offered. Entry 0 is 2026, the year chosen below.
    EXPECT_EQ(entries(&window, "Combokey(3)"), (QStringList{"2026", "Anno 2025"}));
    button(&window, "Cmd_ela")->click();
    choose(&window, "Combokey(3)", 0);
    EXPECT_EQ(window.choice().previousYear, "0000");
    EXPECT_EQ(window.choice().codsup, "");  // a condominium's year carries no supercondominium code
    // Of these two clicks the first generates and the second is refused, so the four movements
    // counted below all come from a single run.
    button(&window, "Cmd_ela")->click();
    button(&window, "Cmd_ela")->click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Selezionare gestione!", "Generazione saldi effettuata!",
                                          "Generazione saldi già effettuata!"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 4);

    // Another condominium: no year chosen any more.
    choose(&window, "Combokey(0)", 1);
    EXPECT_EQ(window.choice().year, "");
    // Leaving the window stores its condominium in the global, so the choice made here outlives
    // the window.
    button(&window, "Cmd_esci")->click();
    EXPECT_EQ(CondominioCorrente, "VERDI");
}

TEST_F(BalanceWindowsTest, RecoveryAsksTheDescriptionAndLeavingWritesNothing)
{
    // The rows cover the reasons for leaving an account out: 20 is allocated by table 0001, named
    // on its account row only, and ZY is reserved like the ZZ of the fixture. The apostrophes in
    // 4' and its descriptions would break any SQL that pasted them in unescaped.
    estate()
        .finalRow("0001", "10", "", "SPESE", "D")
        .finalRow("0001", "10", "001", "SPESE PERSONALI", "D")
        .finalRow("0001", "20", "", "GENERALI", "D", "0001")
        .finalRow("0001", "20", "001", "PULIZIA", "D")
        .finalRow("0001", "ZY", "000", "SALDI", "D")
        .finalRow("0001", "4'", "", "DELL'ANNO", "D")
        .finalRow("0001", "4'", "1", "L'ALTRO", "D");
    estate().row("ANRICH", {{"ARI_CODCON", "001"}, {"ARI_CODGES", "0000"}, {"ARI_CODCAU", "000010"},
                            {"ARI_CODINT", "0001"}, {"ARI_CODPER", "00001"}, {"ARI_IMPORTO", 100}});
    frmRECSAL window(db());
    // The first list is the source year and the second the target, so this recovers 2025 into
    // 2026.
    choose(&window, "Combokey(2)", 1);
    choose(&window, "Combokey(3)", 0);
    // Reserved accounts and accounts allocated by a table are not offered.
    EXPECT_EQ(entries(&window, "Combokey(5)"), (QStringList{"10 001 SPESE PERSONALI", "4' 1 L'ALTRO"}));
    choose(&window, "Combokey(5)", 1);
    EXPECT_EQ(window.choice().conto, "4'");
    EXPECT_EQ(window.choice().sotto, "1");
    // The list entry names the sub-account, while the label shows the account above it.
    EXPECT_EQ(window.findChild<QLabel *>("LabelConto")->text(), "4' DELL'ANNO");
    // Another target year clears the chosen account.
    choose(&window, "Combokey(3)", 0);
    // Entry 0 is the target year already chosen; choosing it again is enough to clear the account.
    // The click below is then refused for want of a sub-account.
    EXPECT_EQ(window.choice().sotto, "");
    EXPECT_EQ(window.findChild<QLabel *>("LabelConto")->text(), "");
    button(&window, "Cmd_ela")->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare un sottoconto!"});
    // Emptied so that the later expectations see only the messages that follow.
    boxes.clear();

    choose(&window, "Combokey(5)", 0);
    QString proposed;
    // The handler must be in place before the click, because the dialog opens during it.
    // Cancelling must leave the request at 100, write no expense and show no message.
    onNextModal("frmRECSAL1", [&](QWidget *dialog) {
        proposed = dialog->findChild<QLineEdit *>("txtFields(0)")->text();
        button(dialog, "Cmd_annulla")->click();
    });
    button(&window, "Cmd_ela")->click();
    EXPECT_EQ(proposed, "Saldi non pagati anno 2025");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANSPERS"), 0);
    EXPECT_EQ(value("SELECT ARI_IMPORTO FROM ANRICH").toDouble(), 100);
    EXPECT_EQ(boxes.texts(), QStringList());

    // An empty description is refused but the dialog stays open, so the same dialog accepts the
    // second save. That gives two messages from one click on the window's button.
    onNextModal("frmRECSAL1", [&](QWidget *dialog) {
        dialog->findChild<QLineEdit *>("txtFields(0)")->clear();
        button(dialog, "Cmd_salva")->click();
        dialog->findChild<QLineEdit *>("txtFields(0)")->setText("Conguaglio 2025");
        button(dialog, "Cmd_salva")->click();
    });
    button(&window, "Cmd_ela")->click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Descrizione obbligatoria!", "Recupero saldi terminato!"}));
    EXPECT_EQ(rows("SELECT AMO_CODGES, AMO_CONTO, AMO_SOTTO, AMO_IMPORTO, AMO_CAUSALE FROM ANMOVIME ORDER BY AMO_CODMOV"),
              (QStringList{"0001|10|001|100|Conguaglio 2025", "0000|ZZ|999|100|Conguaglio 2025"}));
}

TEST_F(BalanceWindowsTest, AssemblyListSumsEachPrincipalOwnerOnce)
{
    // The report templates are read from the source tree during the test. The folder is a global
    // setting, so the test puts it back at the end.
    platform::setTemplateProgramFolder(QStringLiteral(TESSARO_SOURCE_DIR));
    db().exec("UPDATE ANCONDO SET ACO_DESCR1 = 'Condominio ROSSI', ACO_DESCR2 = 'Via dell''Orto 3' "
              "WHERE ACO_CODCON = '001'");
    db().exec("UPDATE ANTBMILL SET ATB_DESCR = 'PROPRIETA'' GENERALE'");
    // BIANCHI is principal owner of units 1 to 3, and only a secondary owner of unit 4.
    db().exec("UPDATE ANPROP SET APR_CODPER = '00001' WHERE APR_CODINT IN ('0002', '0003')");
    // Unit 4 goes from person 00004 to a new person with the same name, CONTI UGO. BIANCHI's
    // secondary share in it must not count, so her sum covers units 1 to 3 only.
    estate().ownership("0004", "00001", "S").person("00007", "CONTI", "UGO").ownership("0004", "00007", "P");
    db().exec("DELETE FROM ANPROP WHERE APR_CODINT = '0004' AND APR_CODPER = '00004'");
    // The other CONTI UGO holds VERDI's unit, valued in the table too.
    db().exec("UPDATE ANPROP SET APR_CODPER = '00004' WHERE APR_CODINT = '0005'");
    // The list follows the table's values, so unit 0005 appears with its 100 although it belongs
    // to VERDI.
    estate().value("0001", "0005", 100);
    frmSTDIST window(db());
    platform::ReportCapture capture;
    button(&window, "Cmd_sta")->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare tabella!"});
    choose(&window, "Combokey(3)", 0);
    button(&window, "Cmd_sta")->click();
    // Has to stop the test when it fails, since front() on an empty list is undefined.
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_EQ(capture.shown().front().title, "Stampa distinta assemblea");
    EXPECT_TRUE(capture.shown().front().templatePath.endsWith("stampe/stDistintaass.RPT"));
    QStringList listed;
    // Printing leaves its data in the named query QSTDIST, read here column by column: headings,
    // table title, owner, sum. Grouping by name instead of by person would merge the two CONTI UGO
    // into one row of 350.
    for (platform::Query q = db().openNamedQuery("QSTDIST"); q.next();)
        listed << q.row().at(0).toString() + "|" + q.row().at(1).toString() + "|" + q.row().at(2).toString() + "|"
                      + q.row().at(3).toString() + "|" + q.row().at(4).toString() + "|" + q.row().at(5).toString();
    // Two persons named CONTI UGO are two rows.
    EXPECT_EQ(listed, (QStringList{"Condominio ROSSI|Via dell'Orto 3||TABELLA PROPRIETA' GENERALE|BIANCHI ANNA|750",
                                   "Condominio ROSSI|Via dell'Orto 3||TABELLA PROPRIETA' GENERALE|CONTI UGO|100",
                                   "Condominio ROSSI|Via dell'Orto 3||TABELLA PROPRIETA' GENERALE|CONTI UGO|250"}));
    const auto details = capture.shown().front().report.linesOf(platform::ReportLine::Kind::Detail);
    ASSERT_EQ(details.size(), 3u);
    // The report prints values with three decimals and a decimal comma, so "750,000" is seven
    // hundred and fifty.
    EXPECT_EQ(details.front().texts(), (QStringList{"BIANCHI ANNA", "750,000"}));
    platform::setTemplateProgramFolder({});
}

// The list orders its owners as every list of names does: letter case and accents set aside, whatever the
// report engine's own order of texts would be.
TEST_F(BalanceWindowsTest, AssemblyListOrdersLowerCaseAndAccentedNamesAmongTheOthers)
{
    platform::setTemplateProgramFolder(QStringLiteral(TESSARO_SOURCE_DIR));
    // With case and accents set aside the two surnames are equal, so the first names decide: anna
    // before Bruno. A plain comparison of character codes would put BIANCHI first, as capital B
    // comes before small a, and À after both.
    db().exec("UPDATE ANPERS SET APE_COGNOME = 'alberti', APE_NOME = 'anna' WHERE APE_CODPER = '00002'");
    db().exec("UPDATE ANPERS SET APE_COGNOME = 'Àlberti', APE_NOME = 'Bruno' WHERE APE_CODPER = '00003'");
    frmSTDIST window(db());
    platform::ReportCapture capture;
    choose(&window, "Combokey(3)", 0);
    button(&window, "Cmd_sta")->click();
    ASSERT_EQ(capture.shown().size(), 1u);
    QStringList names;
    for (const auto &line : capture.shown().front().report.linesOf(platform::ReportLine::Kind::Detail))
        names << line.texts().front();
    // More owners may follow; only the first three places matter here.
    ASSERT_GE(names.size(), 3);
    EXPECT_EQ(names.mid(0, 3), (QStringList{"alberti anna", "Àlberti Bruno", "BIANCHI ANNA"})) << names.join("|").toStdString();
    platform::setTemplateProgramFolder({});
}

}  // namespace
