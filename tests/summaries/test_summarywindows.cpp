/*
 * Drives the summary windows through their object names and checks what a print refuses, writes
 * and shows. The usual test builds on the estate of SetUp, opens a window on that database, makes
 * choices and presses Cmd_vis. The outcome is read from the scripted message boxes, the rows left
 * in TMPVERGLO and the ReportCapture made before the print. Choices build up within a test, so the
 * order of its steps matters. The last test opens no window and renders the templates directly.
 */
#include "support/apptest.h"
#include "support/lengthcases.h"
#include "support/windowfocus.h"

#include "summaries/frmESTCON.h"
#include "summaries/frmESTPRO.h"
#include "summaries/frmSCOCON.h"
#include "summaries/frmSCOPRO.h"
#include "summaries/frmVERCOND.h"
#include "summaries/frmVERGLO.h"
#include "summaries/frmVERPRO.h"

#include "platform/report.h"
#include "shell/globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The standard estate (persons by name: ALBERTI, BIANCHI, CONTI, DONATI, NERI), ROSSI's year 2026 and
// GRANDE's own year; BIANCHI owes 100 on unit 0001, ALBERTI paid all he was asked.
class SummaryWindowsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate()
            .year("0003", "", "01", "2026 GRANDE", "2026-01-01", "2026-12-31")
            .year("0002", "001", "01", "2025", "2025-01-01", "2025-12-31")
            .causeRow("C1", "0001", "001", 100);
        // Two requests of 100 fall due on 2026-03-31, one to 00001 for unit 0001 and one to 00003
        // for unit 0003. Only the second gets a payment below, so the arrears are 100 - 0 = 100
        // for BIANCHI and 100 - 100 = 0 for ALBERTI; the rows expected further down rest on these
        // figures.
        estate().row("ANRICH", {{"ARI_CODCON", "001"}, {"ARI_CODSUP", ""}, {"ARI_CODGES", "0001"},
                                {"ARI_CODINT", "0001"}, {"ARI_CODPER", "00001"}, {"ARI_CODCAU", "C1"},
                                {"ARI_IMPORTO", 100}, {"ARI_DTSCAD", "2026-03-31"}});
        estate().row("ANRICH", {{"ARI_CODCON", "001"}, {"ARI_CODSUP", ""}, {"ARI_CODGES", "0001"},
                                {"ARI_CODINT", "0003"}, {"ARI_CODPER", "00003"}, {"ARI_CODCAU", "C1"},
                                {"ARI_IMPORTO", 100}, {"ARI_DTSCAD", "2026-03-31"}});
        // The payment names movement 1, which is not among the rows added here: the arrears still
        // count the payment, while the condominium payments list leaves it out.
        estate().row("ANPAGAM", {{"APA_CODINT", "0003"}, {"APA_CODPER", "00003"}, {"APA_CODCAU", "C1"},
                                 {"APA_IMPORTO", 100}, {"APA_DTPAGA", "2026-03-01"}, {"APA_CODMOV", "1"}});
        // What a previous print left: a refused print must not touch it.
        db().exec("INSERT INTO TMPVERGLO (DENOM) VALUES ('PRIMA')");
    }

    static QCheckBox *box(QWidget *w, int i) { return w->findChild<QCheckBox *>(QStringLiteral("Check1(%1)").arg(i)); }
    static QLineEdit *date(QWidget *w, int i) { return w->findChild<QLineEdit *>(QStringLiteral("MaskEdFields(%1)").arg(i)); }
    static QComboBox *combo(QWidget *w, int i) { return w->findChild<QComboBox *>(QStringLiteral("Combokey(%1)").arg(i)); }
    static QString checks(QWidget *w)
    {
        // Writes 1 or 0 for each box the window has, followed by a minus when the box is disabled.
        // 1-0 thus means two boxes, the first checked and locked, the second unchecked and free.
        QString out;
        for (int i = 0; i < 4; ++i)
            if (QCheckBox *b = box(w, i))
                out += QString(b->isChecked() ? "1" : "0") + (b->isEnabled() ? "" : "-");
        return out;
    }
    bool untouched() { return rows("SELECT DENOM FROM TMPVERGLO") == QStringList{"PRIMA"}; }
    static QString shownTemplate(const platform::ReportCapture &capture)
    {
        return capture.shown().empty() ? QString() : capture.shown().back().templatePath.section('/', -1);
    }
};

TEST_F(SummaryWindowsTest, TheChecksOfThePrintRunInOrderAndWriteNothing)
{
    frmSCOPRO w(db());
    platform::ReportCapture capture;
    // The steps share one window and add to each other: the owner chosen in the second is still
    // there later, and the third only adds the start date 01/01/27, one day after the end date
    // 31/12/2026 already typed.
    struct Step {
        std::function<void()> act;
        const char *message;
    } steps[] = {
        {[] {}, "Selezionare un proprietario!"},
        {[&] { choose(&w, "DBComboPro", 1); typeInto(date(&w, 1), "31/12/2026"); }, "Selezionare entrambe le date!"},
        {[&] { typeInto(date(&w, 0), "01/01/27"); }, "La data finale deve essere maggiore di quella iniziale!"},
        // The scope changed by hand unchecks the detail boxes: no template for that.
        {[&] { date(&w, 0)->clear(); date(&w, 1)->clear(); click(&w, "Option2"); },
         "Selezione - raggruppamento non previsto!"},
    };
    for (const Step &s : steps) {
        boxes.clear();
        s.act();
        click(&w, "Cmd_vis");
        ASSERT_EQ(boxes.texts(), QStringList{s.message});
        EXPECT_EQ(boxes.shown().front().icon, platform::Icon::Critical);
    }
    EXPECT_TRUE(untouched());
    EXPECT_TRUE(capture.shown().empty());
}

TEST_F(SummaryWindowsTest, OwnerArrearsRefuseAnEmptyPrintAndNameTheTemplateByDigitAndCurrency)
{
    frmSCOPRO w(db());
    platform::ReportCapture capture;
    EXPECT_EQ(checks(&w), "1-0");

    choose(&w, "DBComboPro", 0);  // ALBERTI paid everything
    click(&w, "Cmd_vis");
    EXPECT_EQ(boxes.texts(), QStringList{"Nessun dato selezionato!"});
    EXPECT_EQ(boxes.shown().front().icon, platform::Icon::Information);
    EXPECT_TRUE(capture.shown().empty());

    choose(&w, "DBComboPro", 1);  // BIANCHI
    ASSERT_EQ(combo(&w, 0)->count(), 1);
    click(&w, "Cmd_vis");
    ASSERT_EQ(capture.shown().size(), 1u);
    // With no group chosen the name gets digit 1, and E for the currency left as it was; the
    // choices further down turn that into 6 and L.
    EXPECT_EQ(shownTemplate(capture), "stScoPro1E.RPT");
    EXPECT_EQ(capture.shown().back().title, "Stampa scoperti proprietari");
    EXPECT_EQ(rows("SELECT DENOM, DESCRB, APA_IMPORTO FROM TMPVERGLO"), QStringList{"BIANCHI ANNA|ROSSI|100"});

    choose(&w, "Combokey(0)", 0);
    choose(&w, "Combokey(2)", 0);
    click(&w, "Check1(1)");
    w.findChild<QRadioButton *>("OptionEL(1)")->setChecked(true);
    click(&w, "Cmd_vis");
    EXPECT_EQ(shownTemplate(capture), "stScoPro6L.RPT");

    // A supercondominium chosen switches the scope: the condominium dropped, the boxes reset, its years.
    choose(&w, "Combokey(1)", 0);
    EXPECT_EQ(chosenCode(combo(&w, 0)), "");
    EXPECT_EQ(checks(&w), "1-0");
    EXPECT_EQ(combo(&w, 2)->itemText(0), "2026 GRANDE");
    // Passing through the owner's list keeps the choices; another owner lists his groups anew while the
    // year stays chosen: no template.
    choose(&w, "Combokey(2)", 0);
    focusOut(w.findChild<QComboBox *>("DBComboPro"));
    EXPECT_EQ(chosenCode(combo(&w, 1)), "01");
    choose(&w, "DBComboPro", 0);
    choose(&w, "DBComboPro", 1);
    boxes.clear();
    click(&w, "Cmd_vis");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezione - raggruppamento non previsto!"});
}

TEST_F(SummaryWindowsTest, DetailBoxChainsKeepALeadingRun)
{
    frmVERGLO glo(db());
    // Each click starts from the state the one before left. Checking a box also checks those
    // before it, unchecking it also unchecks those after it: from 1111 a click on box 1 gives
    // 1000, then box 2 gives 1110, bringing box 1 back.
    struct Click {
        int box;
        const char *after;
    } clicks[] = {{3, "1111"}, {1, "1000"}, {2, "1110"}, {0, "0000"}, {1, "1100"}};
    for (const Click &c : clicks) {
        click(&glo, QStringLiteral("Check1(%1)").arg(c.box));
        EXPECT_EQ(checks(&glo), c.after) << c.box;
    }

    // The unit detail of the arrears of a condominium unlocks the minimum; losing it puts it back.
    frmSCOCON con(db());
    auto *minimum = con.findChild<QLineEdit *>("txtFields(0)");
    EXPECT_FALSE(minimum->isEnabled());
    click(&con, "Check1(3)");
    EXPECT_EQ(checks(&con), "1111");
    EXPECT_TRUE(minimum->isEnabled());
    minimum->setText("50");
    click(&con, "Check1(1)");
    EXPECT_EQ(checks(&con), "1000");
    // The 50 must not linger in a field the user can no longer edit, so it gives way to the text
    // that stands for no minimum.
    EXPECT_EQ(minimum->text(), "-99999999999,99");
    EXPECT_FALSE(minimum->isEnabled());
}

TEST_F(SummaryWindowsTest, ArrearsOfACondominiumReadTheMinimumBeforeWritingAnything)
{
    frmSCOCON w(db());
    platform::ReportCapture capture;
    choose(&w, "Combokey(0)", 0);  // ROSSI locks its box
    choose(&w, "Combokey(2)", 0);  // and a year the year's
    EXPECT_EQ(checks(&w), "1-1-00");
    click(&w, "Check1(3)");
    auto *minimum = w.findChild<QLineEdit *>("txtFields(0)");
    // Two commas make no number. The refusal has to come before the work table is emptied, hence
    // the check on the PRIMA row.
    minimum->setText("1,2,3");
    click(&w, "Cmd_vis");
    EXPECT_EQ(boxes.texts(), QStringList{"Numero non corretto!"});
    EXPECT_TRUE(untouched());

    minimum->setText("10,125");
    w.findChild<QRadioButton *>("OptionEL(1)")->setChecked(true);
    click(&w, "Cmd_vis");
    EXPECT_EQ(shownTemplate(capture), "stScoCon3L.RPT");
    EXPECT_EQ(capture.shown().back().title, "Stampa scoperti condominio / supercondominio");
    // The comma is the decimal sign and two decimals are kept: 10,125 arrives as 10.12, not 10.13.
    // BIANCHI's 100 is above that minimum; ALBERTI, with nothing left to pay, is not listed.
    EXPECT_EQ(rows("SELECT IMPMIN, DENOM, APA_IMPORTO FROM TMPVERGLO"), QStringList{"10.12|BIANCHI ANNA|100"});
}

// The minimum shown as none fills its box: a click at the end of it selects it all, so that the amount typed replaces
// it and is the minimum the print uses. Full, the box tells a key more and still takes Backspace and Delete.
TEST_F(SummaryWindowsTest, AMinimumTypedAfterAClickIntoTheFullBoxIsTheMinimum)
{
    frmSCOCON w(db());
    platform::ReportCapture capture;
    // The mouse click and the typing below need a shown window that has the focus, unlike click()
    // and typeInto(), which do without. If the focus does not come, the test stops here.
    ASSERT_NE(focusOnceShown(&w), nullptr);
    choose(&w, "Combokey(0)", 0);
    choose(&w, "Combokey(2)", 0);
    click(&w, "Check1(3)");
    auto *minimum = w.findChild<QLineEdit *>("txtFields(0)");
    ASSERT_EQ(minimum->text(), "-99999999999,99");
    // A mouse press by itself places the cursor and drops a selection, so only a real click shows
    // that the value selected on entry stays selected.
    QTest::mouseClick(minimum, Qt::LeftButton, {}, QPoint(minimum->width() - 4, minimum->height() / 2));
    ASSERT_TRUE(minimum->hasFocus());
    // The 15 is the length of the text already in the box: a sign, 11 digits, a comma and 2
    // decimals. Another key fits only if it replaces something.
    expectTypedOverAndFull({"Importo minimo", minimum, minimum, 15, u'1'}, boxes, "10,125", "10,125");
    // A second click in the box it is in places the cursor.
    QTest::mouseClick(minimum, Qt::LeftButton, {}, QPoint(minimum->width() - 4, minimum->height() / 2));
    EXPECT_FALSE(minimum->hasSelectedText());
    w.findChild<QRadioButton *>("OptionEL(1)")->setChecked(true);
    click(&w, "Cmd_vis");
    EXPECT_EQ(shownTemplate(capture), "stScoCon3L.RPT");
    EXPECT_EQ(rows("SELECT IMPMIN, DENOM, APA_IMPORTO FROM TMPVERGLO"), QStringList{"10.12|BIANCHI ANNA|100"});
}

TEST_F(SummaryWindowsTest, CondominiumPaymentsStartFromTheCurrentCondominiumAndSetItOnlyOnExit)
{
    CondominioCorrente = "ROSSI";
    frmVERCOND w(db());
    platform::ReportCapture capture;
    EXPECT_EQ(combo(&w, 0)->currentText(), "ROSSI");
    EXPECT_EQ(combo(&w, 3)->itemText(0), "2026");  // newest first
    click(&w, "Cmd_vis");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare gestione!"});
    choose(&w, "Combokey(3)", 0);
    click(&w, "Check1(1)");
    click(&w, "Cmd_vis");
    // The template is shown although the table comes out empty: this print, unlike the owner's
    // arrears, does not refuse an empty result.
    EXPECT_EQ(shownTemplate(capture), "stVerCond2E.RPT");
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPVERGLO"), 0);  // the payment's movement does not exist

    click(&w, "Cmd_annulla");
    boxes.clear();
    click(&w, "Cmd_vis");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare condominio o supercondominio!"});
    // A supercondominium's own year lists alike with a Null condominium.
    db().exec("UPDATE ANGEST SET AGE_CODCON = NULL WHERE AGE_CODGES = '0003'");
    choose(&w, "Combokey(1)", 0);
    EXPECT_EQ(combo(&w, 3)->itemText(0), "2026 GRANDE");
    // Closing the window leaves the global alone; esci() is what changes it. By then no
    // condominium is chosen, so ROSSI gives way to an empty text.
    w.close();
    EXPECT_EQ(CondominioCorrente, "ROSSI");
    w.esci();
    EXPECT_EQ(CondominioCorrente, "");
}

TEST_F(SummaryWindowsTest, StatementsPrintEvenEmptyAndTakeTheirDigitFromTheChoices)
{
    platform::ReportCapture capture;
    frmESTPRO pro(db());
    EXPECT_EQ(checks(&pro), "1-1-1-1-");
    choose(&pro, "DBComboPro", 3);  // DONATI: no request
    click(&pro, "Cmd_vis");
    EXPECT_EQ(shownTemplate(capture), "stEstPro1E.RPT");
    choose(&pro, "DBComboPro", 1);
    choose(&pro, "Combokey(0)", 0);
    // The years run newest first, so index 1 is 2025. With the condominium and the year chosen the
    // digit goes from 1 to 3.
    choose(&pro, "Combokey(2)", 1);
    click(&pro, "Cmd_vis");
    EXPECT_EQ(shownTemplate(capture), "stEstPro3E.RPT");
    EXPECT_EQ(capture.shown().back().title, "Stampa estratto conto proprietario");
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPVERGLO"), 0);  // the year 2025 has no request

    frmESTCON con(db());
    typeInto(date(&con, 0), "01/01/2026");
    typeInto(date(&con, 1), "31/03/2026");
    choose(&con, "Combokey(0)", 0);
    click(&con, "Cmd_vis");
    EXPECT_EQ(shownTemplate(capture), "stEstCon2E.RPT");
    // The end date is included: both requests fall due on 31/03/2026 itself and are listed.
    // Sorting by the amount paid puts BIANCHI's 0 before ALBERTI's 100, which fixes the order
    // compared.
    EXPECT_EQ(rows("SELECT PERIODO, ARI_IMPORTO, APA_IMPORTO FROM TMPVERGLO ORDER BY APA_IMPORTO"),
              QStringList({"DAL 01/01/2026 AL 31/03/2026|100|0", "DAL 01/01/2026 AL 31/03/2026|100|100"}));
    click(&con, "Cmd_annulla");
    EXPECT_EQ(date(&con, 0)->displayText(), "__/__/____");
    EXPECT_EQ(chosenCode(combo(&con, 0)), "");
}

TEST_F(SummaryWindowsTest, InstalmentsOfAnOwnerDropTheOtherScopesChoice)
{
    frmVERPRO w(db());
    platform::ReportCapture capture;
    choose(&w, "DBComboPro", 1);
    choose(&w, "Combokey(0)", 0);
    // Of the four boxes checks() looks for, this window has only this one. The plain 0 expected
    // below means that the change of scope unchecked it and left it enabled.
    click(&w, "Check1(1)");
    choose(&w, "Combokey(1)", 0);
    EXPECT_TRUE(w.findChild<QRadioButton *>("Option2")->isChecked());
    EXPECT_EQ(chosenCode(combo(&w, 0)), "");
    EXPECT_EQ(checks(&w), "0");
    click(&w, "Cmd_vis");
    EXPECT_EQ(shownTemplate(capture), "stVerPro3E.RPT");
    EXPECT_EQ(capture.shown().back().title, "Stampa rate pagate proprietari");

    click(&w, "Cmd_annulla");
    // Cancelling drops the owner, and the condominium list empties with him. The print then still
    // runs without an owner, where frmSCOPRO asks for one.
    EXPECT_EQ(combo(&w, 0)->count(), 0);
    click(&w, "Cmd_vis");
    EXPECT_EQ(shownTemplate(capture), "stVerPro1E.RPT");
}

TEST_F(SummaryWindowsTest, AFailingPrintIsReportedAndLeavesTheWorkTablesAsTheyWere)
{
    frmSCOCON w(db());
    w.show();
    platform::ReportCapture capture;
    click(&w, "Check1(2)");
    // The last statement fails after the matching has run.
    db().exec("DROP TABLE ANSCALE");
    click(&w, "Cmd_vis");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.texts().front().startsWith("frmSCOCON ")) << boxes.texts().front().toStdString();
    EXPECT_EQ(boxes.shown().front().icon, platform::Icon::Critical);
    // Whatever the statements before the failing one wrote has been undone: TMPVERGLO holds just
    // the PRIMA row again and TMPRICH is empty.
    EXPECT_TRUE(untouched());
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPRICH"), 0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(capture.shown().empty());
}

TEST_F(SummaryWindowsTest, AMissingTemplateIsReportedWithTheWindowOpen)
{
    QTemporaryDir empty;
    // Replaces the folder that AppTest::SetUp chose with one that holds no template; TearDown
    // resets it.
    platform::setTemplateProgramFolder(empty.path());
    frmVERGLO w(db());
    w.show();
    platform::ReportCapture capture;
    choose(&w, "DBComboPro", 1);
    click(&w, "Cmd_vis");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.texts().front().startsWith("frmVERGLO ")) << boxes.texts().front().toStdString();
    EXPECT_TRUE(w.isVisible());
}

TEST_F(SummaryWindowsTest, EveryTemplateRendersTheWorkTable)
{
    // A default Choice narrows nothing down, so the statement writes one row for each of the two
    // requests; hence the 2 detail lines expected of every template.
    Summaries::Choice choice;
    Summaries::statementOfCondominium(db(), choice);
    db().exec("UPDATE TMPVERGLO SET DENOM = 'BIANCHI ANNA', DESCRB = 'ROSSI', IMPMIN = 0, AMO_PUNT = '1'");
    // Each character of the second text is one digit of a template name: stScoCon with 0123 makes
    // stScoCon0E, stScoCon0L and so on up to stScoCon3L. The 28 digits with two currencies give 56
    // templates.
    const std::pair<const char *, const char *> bases[] = {{"stVerGlo", "12345"}, {"stVerPro", "123456"},
                                                           {"stVerCond", "12"},   {"stScoPro", "123456"},
                                                           {"stScoCon", "0123"},  {"stEstPro", "123"},
                                                           {"stEstCon", "12"}};
    for (const auto &[base, digits] : bases)
        for (const char *d = digits; *d; ++d)
            for (const char *currency : {"E", "L"}) {
                const QString name = QString::fromLatin1(base) + QLatin1Char(*d) + QLatin1String(currency);
                platform::RenderedReport report;
                ASSERT_NO_THROW(report = platform::Report::render(db(), platform::templatePath(name), "Titolo"))
                    << name.toStdString();
                EXPECT_EQ(report.linesOf(platform::ReportLine::Kind::Detail).size(), 2u) << name.toStdString();
                EXPECT_EQ(report.title, "Titolo");
            }
}

}  // namespace
