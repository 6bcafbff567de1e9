/*
 * Runs the expense prints against a small estate and reads back what would have been printed. A
 * ReportCapture collects each report with its template and title, so the tests compare detail
 * lines, template names and the stored query instead of paper. Some tests drive the search and
 * detail windows, others call the print functions directly. The windows take their starting
 * condominium from the global CondominioCorrente, which has to be set before they are built.
 */
#include "expensefixture.h"

#include "personal_expenses/expensedata.h"
#include "personal_expenses/frmRIPMOV02.h"
#include "personal_expenses/frmSTDETRIP.h"

#include "forms/selectors.h"
#include "platform/report.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QLineEdit>

#include <memory>

namespace {

// Adds three movements to the fixture's movement 1: 2 and 3 fall on sub-accounts of account 20,
// and 4 has a flag that keeps it out of allocation. The tests rely on these numbers in their
// expected lists.
class ExpensePrintsTest : public ExpenseTest {
protected:
    void SetUp() override
    {
        ExpenseTest::SetUp();
        estate().finalRow("0001", "20", "", "ACQUA", "D").finalRow("0001", "20", "002", "LETTURE", "D");
        addMovement("2", 20, {{"AMO_CONTO", "20"}, {"AMO_SOTTO", "002"}, {"AMO_DTMOV", "2026-05-10"}});
        addMovement("3", 30, {{"AMO_CONTO", "20"}, {"AMO_SOTTO", "001"}, {"AMO_DTMOV", "2026-06-10"}});
        addMovement("4", 40, {{"AMO_RIP", "Z"}});
        CondominioCorrente = "ROSSI";
    }

    // Reads one column of the detail lines of the latest report. At least one report must have
    // been captured, because back() on an empty list is undefined.
    QStringList listed(const platform::ReportCapture &capture, int column)
    {
        QStringList out;
        for (const auto &line : capture.shown().back().report.linesOf(platform::ReportLine::Kind::Detail))
            out << line.texts().value(column);
        return out;
    }
};

TEST_F(ExpensePrintsTest, SearchFiltersByAccountAndDates)
{
    // With an expense row of its own, movement 3 counts as allocated and drops out of the search.
    // That leaves 1, 2 and 5, since 4 is not subject to allocation.
    db().exec("INSERT INTO ANSPERS (ASS_CODMOV, ASS_CODINT, ASS_IMPORTO) VALUES ('      3', '0001', 30)");
    addMovement("5", 50, {{"AMO_CONTO", "20"}, {"AMO_SOTTO", "002"}, {"AMO_DTMOV", "2026-07-01"}});
    frmRIPMOV02 window(db(), true);
    ASSERT_TRUE(window.selection().condominiumChosen());
    window.selection().chooseYear(0);
    ASSERT_GT(window.accounts()->count(), 0);
    platform::ReportCapture capture;
    // Account 20 without a sub-account takes in its sub-accounts, so it finds 2 and 5, both on
    // 002. Both dates are inclusive: 10/05/2026 as the start keeps movement 2, and 01/07/2026 as
    // both start and end finds movement 5.
    struct Case {
        const char *account;  // the entry's text, empty for none
        const char *from;
        const char *to;
        QStringList numbers;
    } cases[] = {
        {"", "", "", {"      1", "      2", "      5"}},
        {"20··ACQUA", "", "", {"      2", "      5"}},
        {"10·001·PULIZIE", "", "", {"      1"}},
        {"20··ACQUA", "10/05/2026", "30/06/2026", {"      2"}},
        {"", "01/07/2026", "01/07/2026", {"      5"}},
    };
    for (const Case &c : cases) {
        const int index = window.accounts()->findText(QString::fromUtf8(c.account));
        // Only the empty text may have no entry. A misspelt account would otherwise give index -1,
        // clear the combo and run as a search without an account.
        ASSERT_TRUE(index >= 0 || !*c.account) << c.account;
        window.accounts()->setCurrentIndex(index);
        if (index >= 0)
            window.chooseAccount(index);
        window.MaskEdFields(0)->setText(c.from);
        window.MaskEdFields(1)->setText(c.to);
        window.anteprima();
        EXPECT_EQ(listed(capture, 1), c.numbers) << c.account << " " << c.from;
    }
    // The label still shows the choice of the fourth case, the last one to name an account.
    EXPECT_EQ(window.LabelConto()->text(), "20 ACQUA");
    EXPECT_TRUE(capture.shown().back().templatePath.endsWith("/stampe/stRipmov02E.RPT"));
    EXPECT_TRUE(boxes.texts().isEmpty());

    // Three refusals follow in turn: an end before the start, a start without an end, and a valid
    // period that holds no movement. Equal dates passed above, so only an earlier end is refused.
    window.MaskEdFields(0)->setText("02/07/2026");
    window.MaskEdFields(1)->setText("01/07/2026");
    window.anteprima();
    window.MaskEdFields(1)->clear();
    window.anteprima();
    window.MaskEdFields(0)->setText("01/01/2020");
    window.MaskEdFields(1)->setText("31/12/2020");
    window.anteprima();
    EXPECT_EQ(boxes.texts(), QStringList({"La data finale deve essere maggiore di quella iniziale!",
                                          "Selezionare entrambe le date!", "Nessun movimento da ripartire!"}));
}

TEST_F(ExpensePrintsTest, SearchOfASupercondominiumLeavesOutMovementsChargedToOneUnit)
{
    estate().year("0009", "", "01", "SUPER 2026", "2026-01-01", "2026-12-31");
    addMovement("6", 60, {{"AMO_CODCON", ""}, {"AMO_CODGES", "0009"}});
    addMovement("7", 70, {{"AMO_CODCON", ""}, {"AMO_CODGES", "0009"}});
    // Movement 6 is charged to a unit under an empty condominium code, the same code the movement
    // has, so only 7 is still unallocated.
    db().exec("INSERT INTO ANSPERS (ASS_CODCON, ASS_CODMOV, ASS_CODINT, ASS_IMPORTO) VALUES ('', '      6', '0001', 60)");
    platform::ReportCapture capture;
    ExpensePrints::SearchScope scope;
    scope.supercondominium = true;
    scope.yearCode = "0009";
    EXPECT_FALSE(ExpensePrints::previewUnallocated(db(), scope));
    EXPECT_EQ(listed(capture, 1), QStringList{"      7"});
}

TEST_F(ExpensePrintsTest, DetailCountsCreditRowsAsNegative)
{
    // Two rows of one movement, 60 as 'D' and 40 as 'A'. The query must give 60 and -40.
    db().exec("INSERT INTO ANSPERS (ASS_CODCON, ASS_CODGES, ASS_CODMOV, ASS_CODINT, ASS_CONTO, ASS_SOTTO, ASS_IMPORTO, "
              "ASS_DAAV, ASS_CODPER) VALUES ('001', '0001', '      1', '0001', '10', '001', 60, 'D', '00001'), "
              "('001', '0001', '      1', '0002', '10', '001', 40, 'A', '00002')");
    frmSTDETRIP window(db());
    ASSERT_TRUE(window.selection().condominiumChosen());
    // No year is chosen yet, so the window asks for one and prints nothing.
    click(&window, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare la Gestione"});
    boxes.clear();
    window.selection().chooseYear(0);
    platform::ReportCapture capture;
    click(&window, "Cmd_sta");
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_TRUE(capture.shown()[0].templatePath.endsWith("/stampe/stDetrip01E.RPT"));
    EXPECT_EQ(capture.shown()[0].title, "Stampa dettaglio spese personali");
    // Printing leaves its query stored under this name. Running it here, with its own parameters
    // and a fixed order, checks the figures before any formatting.
    const auto named = db().namedQuery("QSTDETRIP01");
    QStringList amounts;
    for (const QVariantList &row :
         db().rows("SELECT AMO_CODMOV, AIN_CODINT, Importo FROM (" + named.sql + ") ORDER BY 1, 2", named.params))
        amounts << row.value(0).toString() + "|" + row.value(1).toString() + "|" + row.value(2).toString();
    // Movement 4 is not subject to allocation; 2 and 3 are listed once without rows.
    EXPECT_EQ(amounts, QStringList({"      1|0001|60", "      1|0002|-40", "      2||", "      3||"}));

    // An account without its flag takes no part, as in the statements and allocations: "N" is the same.
    db().exec("UPDATE ANCONS SET ACN_FLAG = NULL WHERE ACN_CONTO = '20' AND ACN_SOTTO = ''");
    click(&window, "Cmd_sta");
    const auto kept = db().namedQuery("QSTDETRIP01");
    // Movements 2 and 3 hang on account 20, which has just lost its flag, so only movement 1 is
    // left.
    EXPECT_EQ(db().rows("SELECT DISTINCT AMO_CODMOV FROM (" + kept.sql + ") ORDER BY 1", kept.params).size(), 1u);
    // This reaches every main account, including 10, so movement 1 goes as well and the print is
    // refused.
    db().exec("UPDATE ANCONS SET ACN_FLAG = 'N' WHERE ACN_SOTTO = ''");
    click(&window, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList{"Nessun movimento ripartito!"});

    // Closing the window writes its choice back to the global. With a supercondominium chosen no
    // single condominium is current, so the name becomes empty.
    window.selection().chooseSupercondominium(0);
    window.close();
    EXPECT_EQ(CondominioCorrente, "");
}

TEST_F(ExpensePrintsTest, EveryTemplateReadsItsQuery)
{
    estate().year("0009", "", "01", "SUPER 2026", "2026-01-01", "2026-12-31").finalRow("0009", "10", "", "GENERALI", "D");
    addMovement("6", 60, {{"AMO_CODCON", ""}, {"AMO_CODGES", "0009"}});
    db().exec("INSERT INTO ANSPERS (ASS_CODCON, ASS_CODGES, ASS_CODMOV, ASS_CODINT, ASS_CONTO, ASS_SOTTO, ASS_IMPORTO, "
              "ASS_DAAV, ASS_CODPER) VALUES ('', '0009', '      6', '0005', '10', '001', 60, 'A', '00005')");
    platform::ReportCapture capture;
    // Each round makes three prints, so the capture holds six: the E templates first, then the L
    // ones. The expected names and the index used below depend on this order.
    for (bool euro : {true, false}) {
        ExpensePrints::previewAllocation(db(), movement("6"), euro);
        ExpensePrints::DetailScope detail{true, "0009", euro};
        EXPECT_FALSE(ExpensePrints::previewDetail(db(), detail));
        // Year 0001 has no expense rows in this test, yet its print has detail lines, because
        // movements without rows are listed too.
        detail = {false, "0001", euro};
        EXPECT_FALSE(ExpensePrints::previewDetail(db(), detail));
    }
    QStringList shown;
    for (const auto &print : capture.shown()) {
        shown << print.templatePath.section('/', -1);
        EXPECT_FALSE(print.report.linesOf(platform::ReportLine::Kind::Detail).empty()) << print.templatePath.toStdString();
    }
    EXPECT_EQ(shown, QStringList({"stRipmov05E.RPT", "stDetrip02E.RPT", "stDetrip01E.RPT", "stRipmov05L.RPT",
                                  "stDetrip02L.RPT", "stDetrip01L.RPT"}));
    // The supercondominium's print names the unit's principal owner; the credit row is negative.
    const auto detail = capture.shown()[1].report.linesOf(platform::ReportLine::Kind::Detail);
    // The amount is the last column: 60 stored as 'A' is printed with a minus sign and two
    // decimals.
    EXPECT_EQ(detail.front().texts().last(), "-60,00");
}

}  // namespace
