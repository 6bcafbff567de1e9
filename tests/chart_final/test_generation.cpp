/*
 * Fills a year's final-accounts chart (ANCONS) from another year's chart or from a budget
 * (ANPREV), copies single accounts inside a year and prints the chart, comparing the outcome with
 * exact expectations. Tests call the FinalChart functions directly or drive the windows over them,
 * then compare message texts and raw table rows, so a change of wording, column default or sort
 * order shows up here. The direct generation tests share a target year 0012 that already has its
 * reserved accounts and a source year 0007 with a fuller chart. Message texts pile up in boxes in
 * the order shown.
 */
#include "finalfixture.h"

#include "chart_final/finalchart.h"
#include "chart_final/frmCOCOPCS.h"
#include "chart_final/frmCOGAUTO.h"
#include "chart_final/frmSTPCC.h"

#include "chart_budget/frmPRGAUTO.h"
#include "forms/selectors.h"

#include "platform/report.h"
#include "shell/globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The target is fixed: condominium 001 under supercondominium 03, year 0012. Callers vary the
// source, and fromFinal chooses whether it is read from ANCONS (true) or ANPREV (false).
FinalChart::GenerationRequest request(const QString &sourceOwner, const QString &sourceYear, bool fromFinal)
{
    FinalChart::GenerationRequest r;
    r.targetOwner = QStringLiteral("001");
    r.targetSup = QStringLiteral("03");
    r.targetYear = QStringLiteral("0012");
    r.sourceOwner = sourceOwner;
    r.sourceYear = sourceYear;
    r.sourceIsFinal = fromFinal;
    return r;
}

}  // namespace

// Leaves three account rows in 0012 and nine rows in 0007. A full run from 0007 brings four of
// them over, which makes seven in the target.
class FinalGenerationTest : public FinalChartTest {
protected:
    void SetUp() override
    {
        FinalChartTest::SetUp();
        // The target year as its instalment set-up leaves it.
        for (const char *code : {"ZZ", "$", "%"})
            addRow("0012", code, "");
        // The source final-accounts chart of 2025.
        for (const char *code : {"01", "ZZ", "ZY", "$", "%"})
            addRow("0007", code, "");
        // Has amounts of 50 and 10, which must not reach the target year.
        addRow("0007", "01", "001", "0001", 50, 10);
        // A row linked to %/003 with quota 4, so that the copy has link columns to carry over.
        addRow("0007", "01", "002", "0002", 0, 0, "%", "003", 4);
        addRow("0007", "%", "003");
        // Like ZY above, ZZ/001 does not appear in the expected target: the generation leaves both
        // out.
        addRow("0007", "ZZ", "001");
        // Each value probes one rule of the copy: the Null percentage must arrive as 0, the
        // apostrophe must survive the writing of the row, the flag N must come back as S, and the
        // 2020 start date must give way to the target year's own period.
        db().exec("UPDATE ANCONS SET ACN_PCONDUT = NULL, ACN_DESCR = 'L''ACQUA', ACN_FLAG = 'N', ACN_INICOMP = '2020-05-05' "
                  "WHERE ACN_CODGES = '0007' AND ACN_SOTTO = '001'");
        // The year stored on this supply later tells whether a run has moved it.
        addSupply("0007", "01", "001");
    }
    std::vector<QVariantList> targetRows()
    {
        // Sorted by both codes, so an expected list must follow the order $, %, 01, ZZ, with the
        // account row (empty ACN_SOTTO) ahead of its sub-accounts.
        return db().rows("SELECT ACN_CODSUP, ACN_CODCON, ACN_CONTO, ACN_SOTTO, ACN_DESCR, ACN_CODTBM, ACN_DETTAGLIO, "
                         "ACN_FLAG, ACN_INICOMP, ACN_FINCOMP, ACN_CONTOF, ACN_SOTTOF, ACN_QUOTAF, ACN_PCONDUT, "
                         "ACN_IMPORTOD FROM ANCONS WHERE ACN_CODGES = '0012' ORDER BY ACN_CONTO, ACN_SOTTO");
    }
};

// Runs one request twice. The first run adds 01, 01/001, 01/002 and %/003 to the three rows
// present; the second must be refused and change nothing.
TEST_F(FinalGenerationTest, FinalSourceCopiesStructureAndSettingsWithoutAmounts)
{
    FinalChart::GenerationRequest r = request("001", "0007", true);
    r.moveSupplies = true;
    const FinalChart::GenerationResult result = FinalChart::generate(db(), r);
    EXPECT_EQ(result.message, "Piano dei conti consuntivo caricato !");
    const QVariant none;
    // 01/001 uses table 0001 and gets the whole of 2026 as its accrual period, while 01/002 on
    // table 0002 gets none. The link of 01/002 to %/003 is kept with its quota 4, and the amount
    // 50 of 01/001 has become 0.
    EXPECT_EQ(targetRows(),
              (std::vector<QVariantList>{
                  {"03", "001", "$", "", "R $", "", "S", "S", none, none, "", "", 0, 100.0, 0.0},
                  {"03", "001", "%", "", "R %", "", "S", "S", none, none, "", "", 0, 100.0, 0.0},
                  {"03", "001", "%", "003", "R %003", "", "S", "S", none, none, "", "", 0, 100.0, 0.0},
                  {"03", "001", "01", "", "R 01", "", "S", "S", none, none, "", "", 0, 100.0, 0.0},
                  {"03", "001", "01", "001", "L'ACQUA", "0001", "S", "S", "2026-01-01", "2026-12-31", "", "", 0, 0.0, 0.0},
                  {"03", "001", "01", "002", "R 01002", "0002", "S", "S", none, none, "%", "003", 4, 100.0, 0.0},
                  {"03", "001", "ZZ", "", "R ZZ", "", "S", "S", none, none, "", "", 0, 100.0, 0.0}}));
    EXPECT_EQ(db().scalar("SELECT TEN_CODGES FROM TBENEL").toString(), "0012");

    // Run again: nothing is written and the supplies stay where they are.
    db().exec("UPDATE TBENEL SET TEN_CODGES = '0007'");
    EXPECT_EQ(FinalChart::generate(db(), r).message, "Piano dei conti già caricato !");
    EXPECT_EQ(rowCount("0012"), 7);
    // The supply was put back on 0007 by hand, so 0012 here would mean that the refused run had
    // still moved it.
    EXPECT_EQ(db().scalar("SELECT TEN_CODGES FROM TBENEL").toString(), "0007");
}

// A single clash, 01/002, refuses the whole run. 01 and 01/001 are free in the target and still
// not written, so the count stays at three reserved rows plus the clashing one.
TEST_F(FinalGenerationTest, ARowAlreadyPresentStopsTheRunBeforeAnyWrite)
{
    addRow("0012", "01", "002");
    FinalChart::GenerationRequest r = request("001", "0007", true);
    r.moveSupplies = true;
    EXPECT_EQ(FinalChart::generate(db(), r).message, "Piano dei conti già caricato !");
    EXPECT_EQ(rowCount("0012"), 4);
    EXPECT_EQ(db().scalar("SELECT TEN_CODGES FROM TBENEL").toString(), "0007");

    db().exec("DELETE FROM ANCONS");
    // An empty source chart has its own message; it does not pass as a successful copy of no rows.
    EXPECT_EQ(FinalChart::generate(db(), r).message, "Piano dei conti inesistente !");
}

TEST_F(FinalGenerationTest, BudgetAndOtherOwnersSources)
{
    // The target already has a ZZ account, and the ZZ row of the budget must not count as a clash
    // with it.
    db().exec("INSERT INTO ANPREV (APV_CODSUP, APV_CODCON, APV_CODGES, APV_CONTO, APV_SOTTO, APV_DESCR, APV_DAAV, "
              "APV_CODTBM, APV_IMPORTO) VALUES ('03', '001', '0007', '05', '', 'B', 'A', '0001', 10), "
              "('03', '001', '0007', '05', '001', 'B1', 'A', '0001', 10), ('03', '001', '0007', 'ZZ', '', 'V', 'A', '', 0)");
    const QVariant none;
    ASSERT_EQ(FinalChart::generate(db(), request("001", "0007", false)).message, "Piano dei conti consuntivo caricato !");
    const std::vector<QVariantList> rows =
        db().rows("SELECT ACN_CONTO, ACN_SOTTO, ACN_DAAV, ACN_DETTAGLIO, ACN_FLAG, ACN_PCONDUT, ACN_INICOMP, "
                  "ACN_CONTOF, ACN_QUOTAF FROM ANCONS WHERE ACN_CODGES = '0012' AND ACN_CONTO = '05' ORDER BY ACN_SOTTO");
    // Percentage 100 and flag S are filled in by the generation, as the budget rows above give
    // neither. The start date follows from table 0001. The link columns stay Null, where a copy
    // from a final chart carried over an empty code and 0.
    EXPECT_EQ(rows, (std::vector<QVariantList>{{"05", "", "A", "", "S", 100.0, "2026-01-01", none, none},
                                               {"05", "001", "A", "", "S", 100.0, "2026-01-01", none, none}}));

    // Another condominium's final chart: no table, so no accrual period; its supplies never move.
    db().exec("DELETE FROM ANCONS WHERE ACN_CODGES = '0012'");
    // Hands the source chart to condominium 002, to match the sourceOwner of the request below.
    db().exec("UPDATE ANCONS SET ACN_CODCON = '002' WHERE ACN_CODGES = '0007'");
    FinalChart::GenerationRequest other = request("002", "0007", true);
    // Set although the owners differ: the run must succeed and still leave the supply on 0007.
    other.moveSupplies = true;
    ASSERT_EQ(FinalChart::generate(db(), other).message, "Piano dei conti consuntivo caricato !");
    // 01/001 has table 0001 in the source, which would bring an accrual period with it; a count of
    // 0 shows that neither was written.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ANCONS WHERE ACN_CODGES = '0012' AND (ACN_CODTBM <> '' "
                          "OR ACN_INICOMP IS NOT NULL)").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT TEN_CODGES FROM TBENEL").toString(), "0007");
}

// Clicks Cmd_ins again after each further choice, so the four messages at the end record the order
// of the checks: owner, kind of source, source year, and then the run itself.
TEST_F(FinalGenerationTest, SupercondominiumWindowChecksItsChoices)
{
    addRow("0020", "07", "");
    // The empty condominium code marks the row as the supercondominium's own, and the generated
    // row must have it too.
    db().exec("UPDATE ANCONS SET ACN_CODCON = '' WHERE ACN_CODGES = '0020'");
    db().exec("INSERT INTO ANGEST (AGE_CODGES, AGE_DESCR, AGE_CODCON, AGE_CODSUP, AGE_DTINI, AGE_DTFIN) VALUES "
              "('0021', 'S2027', '', '03', '2027-01-01', '2027-12-31')");
    FinalGenerationWindow window(db(), true);
    EXPECT_EQ(window.combo(0)->currentIndex(), -1);
    window.findChild<QPushButton *>("Cmd_ins")->click();
    window.chooseInList(0, 0);
    window.chooseInList(2, 0);  // S2027
    window.findChild<QPushButton *>("Cmd_ins")->click();
    window.checkAgg()->setChecked(true);
    window.chooseInList(3, 0);
    // The first kind of source unticks and disables the box that was ticked just before. The
    // second kind, the final accounts, is the one used for the run.
    EXPECT_FALSE(window.checkAgg()->isChecked());
    EXPECT_FALSE(window.checkAgg()->isEnabled());
    window.chooseInList(3, 1);
    window.findChild<QPushButton *>("Cmd_ins")->click();
    window.chooseInList(4, 1);  // S2026
    window.findChild<QPushButton *>("Cmd_ins")->click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Selezionare il supercondominio da preparare!",
                                           "Selezionare preventivo o consuntivo (copiatura struttura)!",
                                           "Selezionare la gestione da cui copiare la struttura del preventivo o consuntivo !",
                                           "Piano dei conti consuntivo caricato !"}));
    EXPECT_EQ(db().rows("SELECT ACN_CODSUP, ACN_CODCON, ACN_CONTO FROM ANCONS WHERE ACN_CODGES = '0021'"),
              (std::vector<QVariantList>{{"03", "", "07"}}));
}

// Copies account 05 and its sub-account to a new code in the same year. Description, table, detail
// flag, percentage and accrual start go along; amounts, balance and the link to %/003 do not.
TEST_F(FinalChartTest, CopyKeepsSettingsAndLeavesTotalsAndSplitBehind)
{
    addRow("0012", "05", "", "0001");
    addRow("0012", "05", "001", "0001", 40, 5, "%", "003", 2);
    db().exec("UPDATE ANCONS SET ACN_DESCR = 'L''ANDRONE', ACN_INICOMP = '2026-02-01', ACN_DETTAGLIO = 'N', "
              "ACN_PCONDUT = 55.5 WHERE ACN_SOTTO = '001'");
    addRow("0012", "ZZ", "");
    addRow("0012", "$", "");
    addRow("0012", "%", "");
    // ZZ and $ are not offered for copying, but % is.
    EXPECT_EQ(FinalChart::copyableAccounts(db(), "0012"), (QStringList{"%", "05"}));

    // Each case fails a different way. The lower-case zy is refused, so reserved codes are
    // compared without regard to case. A space inside a code is refused, while the trailing one in
    // "7 " further down is trimmed. % is accepted as a code and fails because the account exists.
    struct Case {
        const char *from, *code, *message;
    } refused[] = {{"", "09", "Selezionare conto da copiare!"},
                   {"05", "  ", "Indicare sigla nuovo conto!"},
                   {"05", "ZZ", "Conto non inseribile !"},
                   {"05", "zy", "Conto non inseribile !"},
                   {"05", "9 9", "Conto non inseribile !"},
                   {"05", "%", "Conto già presente!"}};
    for (const Case &c : refused)
        EXPECT_EQ(FinalChart::copyAccount(db(), "0012", c.from, c.code).message, QString::fromUtf8(c.message)) << c.code;
    // Still the five rows added above: a refusal writes nothing.
    EXPECT_EQ(rowCount("0012"), 5);

    const ChartCopyResult done = FinalChart::copyAccount(db(), "0012", "05", "7 ");
    EXPECT_TRUE(done.copied);
    EXPECT_EQ(done.message, "Conto e sottoconti copiati!");
    const QVariant none;
    // Amounts restart at 0, but the link columns become Null, so the copy has no target.
    EXPECT_EQ(db().rows("SELECT ACN_CODCON, ACN_SOTTO, ACN_DESCR, ACN_CODTBM, ACN_FLAG, ACN_DETTAGLIO, ACN_PCONDUT, "
                        "ACN_INICOMP, ACN_FINCOMP, ACN_IMPORTOD, ACN_IMPORTOA, ACN_SALDO, ACN_CONTOF, ACN_QUOTAF "
                        "FROM ANCONS WHERE ACN_CONTO = '7' ORDER BY ACN_SOTTO"),
              (std::vector<QVariantList>{
                  {"001", "", "R 05", "0001", "S", "S", 100.0, none, none, 0.0, 0.0, 0.0, none, none},
                  {"001", "001", "L'ANDRONE", "0001", "S", "N", 55.5, "2026-02-01", none, 0.0, 0.0, 0.0, none, none}}));
}

TEST_F(FinalChartTest, CopyWindowOffersTheYearsAccounts)
{
    // The window takes its condominium from this global, so it is set before the window is built.
    CondominioCorrente = QStringLiteral("ALFA");
    addRow("0012", "05", "");
    frmCOCOPCS window(db());
    window.selection().chooseYear(0);
    window.chooseAccount(0);
    window.findChild<QLineEdit *>("txtFields(0)")->setText("06");
    window.copia();
    EXPECT_EQ(boxes.texts(), QStringList{"Conto e sottoconti copiati!"});
    EXPECT_EQ(boxes.shown().at(0).icon, platform::Icon::Information);
    // The description comes from the source account, hence R 05 under the code 06.
    EXPECT_EQ(field("0012", "06", "", "ACN_DESCR").toString(), "R 05");
}

// Prints one year and reads the rows back through the named query QSTPCC. The reserved accounts
// are printed with the others, and the apostrophe in the heading must not break the query.
TEST_F(FinalChartTest, PrintListsEveryRowOfTheYearUnderBoundHeadings)
{
    CondominioCorrente = QStringLiteral("ALFA");
    db().exec("UPDATE ANCONDO SET ACO_DESCR2 = 'Via dell''Orto' WHERE ACO_CODCON = '001'");
    for (const char *code : {"ZZ", "$", "01", "%"})
        addRow("0012", code, "");
    addRow("0012", "01", "001", "", 0, 0, "%", "003", 2);
    platform::setTemplateProgramFolder(QStringLiteral(TESSARO_SOURCE_DIR));
    frmSTPCC window(db());
    platform::ReportCapture capture;
    // Without a year the window asks for one and shows no report, so the capture holds exactly one
    // after the second click.
    window.findChild<QPushButton *>("Cmd_sta")->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare gestione!"});
    window.selection().chooseYear(0);
    window.findChild<QPushButton *>("Cmd_sta")->click();
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_EQ(capture.shown().front().title, "Stampa piano dei conti consuntivo");
    EXPECT_TRUE(capture.shown().front().templatePath.endsWith("stampe/stPCConsuntivo.RPT"));
    EXPECT_FALSE(db().hasNamedQuery("QSTPCP"));
    std::vector<QVariantList> rows;
    platform::Query q = db().openNamedQuery("QSTPCC");
    // Columns are read by position, which makes the column order of the query part of the test. 11
    // and 12 are the linked sub-account and its quota, empty and 0 on rows without a link.
    while (q.next())
        rows.push_back({q.value(1), q.value(3), q.value(4), q.value(5), q.value(11), q.value(12)});
    const QVariant none;
    EXPECT_EQ(rows, (std::vector<QVariantList>{{"Via dell'Orto", "2026", "$", "", "", 0},
                                               {"Via dell'Orto", "2026", "%", "", "", 0},
                                               {"Via dell'Orto", "2026", "01", "", "", 0},
                                               {"Via dell'Orto", "2026", "01", "001", "003", 2},
                                               {"Via dell'Orto", "2026", "ZZ", "", "", 0}}));
    // Cleared so that the folder does not carry over into later tests.
    platform::setTemplateProgramFolder({});
}

// A condominium without supercondominium (its code Null) gets '' as the code in the rows of both
// generations, as every other writer stores a code without value.
TEST_F(FinalChartTest, BothGenerationsStoreAnEmptySupercondominiumCode)
{
    db().exec("UPDATE ANCONDO SET ACO_CODSUP = NULL WHERE ACO_CODCON = '002'");
    db().exec("INSERT INTO ANGEST (AGE_CODGES, AGE_DESCR, AGE_CODCON, AGE_CODSUP, AGE_DTINI, AGE_DTFIN) VALUES "
              "('0014', '2025', '002', '', '2025-01-01', '2025-12-31')");
    addRow("0014", "01", "");
    addRow("0014", "01", "001");
    db().exec("UPDATE ANCONS SET ACN_CODCON = '002' WHERE ACN_CODGES = '0014'");
    CondominioCorrente = QStringLiteral("BETA");
    {
        // Each window lives in its own block, so the first is gone before the second is built.
        // Both take the final chart of 2025 as their structure and write to year 0013, one into
        // ANPREV and the other into ANCONS.
        BudgetGenerationWindow budget(db(), false);
        ASSERT_EQ(budget.A_codcon, "002");
        budget.chooseInList(2, 0);  // 2026, the target
        budget.chooseInList(3, 1);  // structure of the final accounts
        budget.chooseInList(4, 1);  // of 2025
        budget.findChild<QRadioButton *>("Option2")->click();  // no amounts
        budget.findChild<QPushButton *>("Cmd_ins")->click();
    }
    {
        FinalGenerationWindow closing(db(), false);
        ASSERT_EQ(closing.A_codcon, "002");
        closing.chooseInList(2, 0);
        closing.chooseInList(3, 1);
        closing.chooseInList(4, 1);
        closing.findChild<QPushButton *>("Cmd_ins")->click();
    }
    // Stops here if a message is missing, since the next lines read both by index.
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_TRUE(boxes.texts().at(0).startsWith("Piano dei conti preventivo caricato"))
        << boxes.texts().at(0).toStdString();
    EXPECT_EQ(boxes.texts().at(1), "Piano dei conti consuntivo caricato !");
    const std::vector<QVariantList> both{{"", "002", "01", ""}, {"", "002", "01", "001"}};
    // IFNULL turns a stored Null into the text null, which then differs from the empty code
    // expected.
    EXPECT_EQ(db().rows("SELECT IFNULL(APV_CODSUP, 'null'), APV_CODCON, APV_CONTO, APV_SOTTO FROM ANPREV "
                        "WHERE APV_CODGES = '0013' ORDER BY APV_CONTO, APV_SOTTO"),
              both);
    EXPECT_EQ(db().rows("SELECT IFNULL(ACN_CODSUP, 'null'), ACN_CODCON, ACN_CONTO, ACN_SOTTO FROM ANCONS "
                        "WHERE ACN_CODGES = '0013' ORDER BY ACN_CONTO, ACN_SOTTO"),
              both);
}
