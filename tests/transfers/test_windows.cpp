/*
 * Drives the five windows of this area as a user would, choosing entries in their lists and
 * clicking their buttons by object name. Message boxes and printed reports are captured, so each
 * test compares the texts shown and the title, template and detail lines of the reports. The
 * figures behind them are tested with the splits and statements; here the point is that a window
 * passes on the right choice and keeps or clears it at the right moment.
 */
#include "printing.h"
#include "support/apptest.h"

#include "transfers/frmCES.h"
#include "transfers/frmCLC.h"
#include "transfers/frmSTESC.h"
#include "transfers/frmSTLC.h"
#include "transfers/frmSUD.h"

#include "platform/report.h"
#include "shell/globals.h"

#include <QComboBox>

namespace {

// ROSSI's unit 0001: BIANCHI sold it on 30/06/2026 to D'ANGELO, who lets it to ROSA.
class TransferWindowsTest : public AppTest {
protected:
    // Year 0003 has an end date but no start date, for the refusal in the transfer list.
    // CondominioCorrente is set before a test builds its window, since the tests pick years and
    // staircases without choosing a condominium first.
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate()
            .person("00006", "D'ANGELO", "RITA")
            .person("00007", "ROSA", "ELIO")
            .ownership("0001", "00006", "S", "L", "2026-07-01")
            .ownership("0001", "00007", "S", "C")
            .year("0003", "001", "01", "SENZA DATE", {}, "2027-12-31")
            .cause("000001", "0001", "001", 0)
            .finalRow("0001", "10", "", "SPESE GENERALI", "D", "0001", 1000, 0,
                      {{"ACN_INICOMP", "2026-01-01"}, {"ACN_FINCOMP", "2026-12-31"}})
            .finalRow("0001", "10", "001", "PULIZIA", "D", {}, 1000, 0, {{"ACN_PCONDUT", 30}, {"ACN_DETTAGLIO", "N"}})
            .movement("0001", "10", "001", {{"AMO_IMPORTO", 1000}, {"AMO_DAAV", "D"}});
        db().exec("UPDATE ANPROP SET APR_DTVEN = '2026-06-30' WHERE APR_CODINT = '0001' AND APR_CODPER = '00001'");
        CondominioCorrente = "ROSSI";
    }
    // The list is found by its object name, such as "Combokey(3)", and must exist: the pointer is
    // used without a check.
    static QStringList entries(QWidget *window, const char *list)
    {
        const auto *box = window->findChild<QComboBox *>(list);
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // Gives -1 when the text is not in the list, so a test depends on the exact wording of the
    // entry.
    static int indexOf(QWidget *window, const char *list, const QString &text)
    {
        return static_cast<int>(entries(window, list).indexOf(text));
    }
    platform::ReportCapture capture;
};

TEST_F(TransferWindowsTest, TransferListRefusesAYearWithoutDates)
{
    frmCES window(db());
    // Both print clicks use the same window: the year without a start date must give no report,
    // and choosing 2026 afterwards must be enough to print.
    choose(&window, "Combokey(3)", indexOf(&window, "Combokey(3)", "SENZA DATE"));
    click(&window, "Cmd_sta");
    choose(&window, "Combokey(3)", indexOf(&window, "Combokey(3)", "2026"));
    click(&window, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), (QStringList{"Inserire data inizio gestione!", "Selezionare una gestione!"}));
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_EQ(capture.shown()[0].title, "Stampa cessioni avvenute nella gestione");
    EXPECT_TRUE(capture.shown()[0].templatePath.endsWith("stampe/stCessioni.RPT"));
    const auto details = capture.shown()[0].report.linesOf(platform::ReportLine::Kind::Detail);
    // BIANCHI sold and D'ANGELO bought within the year. ROSA's tenancy has no dates, so it is no
    // transfer and gets no line.
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(details[0].texts().mid(2, 5), (QStringList{"BIANCHI", "ANNA", "01/01/2026", "30/06/2026", "181"}));
    click(&window, "Cmd_esci");
    // Working in the window and closing it must leave the current condominium as it was.
    EXPECT_EQ(CondominioCorrente, "ROSSI");
}

TEST_F(TransferWindowsTest, SellerSplitForgetsTheUnitOfAnotherStaircase)
{
    frmSUD window(db());
    choose(&window, "Combokey(3)", indexOf(&window, "Combokey(3)", "2026"));
    choose(&window, "Combokey(4)", 0);
    choose(&window, "Combokey(2)", 0);
    EXPECT_EQ(window.choice().codint, "0001");
    // Another staircase makes the chosen unit meaningless, so it must be emptied at once. The
    // click that follows is then refused instead of splitting a unit that is no longer shown.
    choose(&window, "Combokey(4)", 1);
    EXPECT_EQ(window.choice().codint, "");
    click(&window, "Cmd_sta");
    choose(&window, "Combokey(4)", 0);
    choose(&window, "Combokey(2)", 0);
    click(&window, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), (QStringList{"Selezionare un interno!"}));
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_EQ(capture.shown()[0].title, "Stampa suddivisione quote di spesa per subentri");
    const auto details = capture.shown()[0].report.linesOf(platform::ReportLine::Kind::Detail);
    // ROSA holds the unit as tenant only, so she gets no lines in a split between owners.
    ASSERT_EQ(details.size(), 4u);  // the account and TOTALE, for each owner
    EXPECT_EQ(details[1].texts().at(2), "D'ANGELO");
}

TEST_F(TransferWindowsTest, TenancySplitPrintsTheChosenParty)
{
    frmCLC window(db());
    choose(&window, "Combokey(3)", indexOf(&window, "Combokey(3)", "2026"));
    choose(&window, "Combokey(4)", 0);
    choose(&window, "Combokey(2)", 0);
    // Printed without touching the option, so this run shows that the tenant is the party chosen
    // at the start.
    click(&window, "Cmd_sta");
    // Takes away the only landlord while the window is open. The refusal of the next click shows
    // that roles are read again at each print.
    db().exec("UPDATE ANPROP SET APR_LOCACOND = NULL WHERE APR_CODPER = '00006'");
    window.findChild<QWidget *>("Option1(0)")->setProperty("checked", true);
    click(&window, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), (QStringList{"Non è stato definito il locatore per la U.I. selezionata!"}));
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_TRUE(capture.shown()[0].templatePath.endsWith("stampe/stSudSpeseConduttore.RPT"));
    EXPECT_EQ(capture.shown()[0].title, "Stampa suddivisione spese locatore/conduttore");
    // The tenant's 30 % of 1000,00 at 250 of 1000.
    EXPECT_EQ(capture.shown()[0].report.linesOf(platform::ReportLine::Kind::Detail)[0].texts().last(), "75,00");
}

TEST_F(TransferWindowsTest, TenancyListAndCompetenceStatementPreview)
{
    frmSTLC list(db());
    click(&list, "Cmd_sta");
    // The list prints before this click and is refused after it, so cancelling clears the
    // condominium the window started with.
    click(&list, "Cmd_annulla");
    click(&list, "Cmd_sta");
    frmSTESC statement(db());
    // Clicked before a year is chosen, to get the second message; the same window must then print
    // once 2026 is selected.
    click(&statement, "Cmd_sta");
    choose(&statement, "Combokey(3)", indexOf(&statement, "Combokey(3)", "2026"));
    click(&statement, "Cmd_sta");
    // The messages and reports of both windows arrive in shared lists, in the order of the clicks,
    // so the indexes below depend on the list window being driven first.
    EXPECT_EQ(boxes.texts(), (QStringList{"Selezionare condominio o supercondominio!", "Selezionare gestione!"}));
    ASSERT_EQ(capture.shown().size(), 2u);
    EXPECT_EQ(capture.shown()[0].title, "Elenco locatori/conduttori");
    EXPECT_EQ(capture.shown()[0].report.linesOf(platform::ReportLine::Kind::Detail).size(), 2u);
    EXPECT_EQ(capture.shown()[1].title, "Estratto spese di competenza conduttore");
    EXPECT_TRUE(capture.shown()[1].templatePath.endsWith("stampe/stConsuConduttore.RPT"));
}

}  // namespace
