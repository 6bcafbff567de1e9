/*
 * Drives the four return windows from opening to preview, with printers, reports and message boxes
 * captured. The payees, SS and CU windows print from a stored query, while the ST window fills a
 * table first. In each case the agent and year are chosen, the user confirms, and only then is the
 * stored query or table changed and a template opened. Where there is a tick box, it decides
 * between whole euro and cents. The fixture posts two invoices whose amounts make that difference
 * visible.
 */
#include "paidfixture.h"

#include "tax_returns/frm770CU.h"
#include "tax_returns/frm770SC.h"
#include "tax_returns/frm770SS.h"
#include "tax_returns/frm770ST.h"

#include "platform/clock.h"
#include "platform/printer.h"
#include "platform/report.h"
#include "shell/globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

class ReturnPrintsTest : public PaidFixture {
protected:
    // With the clock in February 2027 the windows propose 2026. The amounts are chosen for
    // truncation: 1234.99 becomes 1.234 and 0.60 becomes zero, while with cents they add up to
    // 1.235,59. The second invoice has its own date of paying over, so it stays a separate line of
    // the ST schedule.
    void SetUp() override
    {
        PaidFixture::SetUp();
        platform::setClock(QDateTime(QDate(2027, 2, 28), QTime(9, 0)));
        CondominioCorrente = QStringLiteral("ROSSI");
        Invoice big;
        big.rite = 1234.99;
        post(big);
        Invoice small;
        small.supplier = QStringLiteral("00004");
        small.rite = 0.60;
        small.paidOverOn = QStringLiteral("2026-05-16");
        post(small);
    }
    void TearDown() override
    {
        platform::setClock({});
        PaidFixture::TearDown();
    }

    // Every text the report shows in its detail lines and form fields.
    static QStringList shownTexts(const platform::RenderedReport &report)
    {
        QStringList out;
        for (const auto kind : {platform::ReportLine::Kind::Detail, platform::ReportLine::Kind::FormField})
            for (const auto &line : report.linesOf(kind))
                out << line.texts();
        return out;
    }

    // Both captures are members, so they are in place before a window is opened and collect all
    // the reports of a test. Later checks therefore look at index 1 and a size of two.
    platform::PrinterCapture printers;
    platform::ReportCapture reports;
};

// The box starts ticked, as the first confirmed print uses the truncating template without the
// test touching it.
TEST_F(ReturnPrintsTest, PayeesPrintSetsItsQueryOnYesAndTheTickBoxPicksTheTemplate)
{
    frm770SC w(db());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Modello 770 Percipienti"));
    EXPECT_EQ(w.Text1()->text(), QStringLiteral("2026"));
    EXPECT_EQ(w.chosenCode(), QStringLiteral("001"));

    boxes.answer(platform::Answer::No);
    w.stampa();
    // The query is stored only after a Yes, so a refusal in a fresh database leaves none behind.
    EXPECT_FALSE(db().hasNamedQuery(QStringLiteral("QST770SC")));
    EXPECT_TRUE(reports.shown().empty());

    boxes.answer(platform::Answer::Yes);
    w.stampa();
    ASSERT_EQ(reports.shown().size(), 1u);
    EXPECT_TRUE(reports.shown()[0].templatePath.endsWith(QStringLiteral("/stampe/st770sc.RPT")));
    EXPECT_EQ(reports.shown()[0].title, QStringLiteral("Stampa modello 770 Quadro SC"));
    // Kept for comparison, to show later that neither the other template nor a search without
    // result changes the stored query.
    const auto truncatedQuery = db().namedQuery(QStringLiteral("QST770SC"));
    EXPECT_TRUE(shownTexts(reports.shown()[0].report).contains(QStringLiteral("1.234")));

    w.Check1()->setChecked(false);
    boxes.answer(platform::Answer::Yes);
    w.stampa();
    ASSERT_EQ(reports.shown().size(), 2u);
    EXPECT_TRUE(reports.shown()[1].templatePath.endsWith(QStringLiteral("/stampe/st770scnotronca.RPT")));
    EXPECT_TRUE(shownTexts(reports.shown()[1].report).contains(QStringLiteral("1.234,99")));
    // The same SQL and parameters serve both templates, so the cut to whole euro is made by the
    // template and not by the query.
    EXPECT_EQ(db().namedQuery(QStringLiteral("QST770SC")).sql, truncatedQuery.sql);
    EXPECT_EQ(db().namedQuery(QStringLiteral("QST770SC")).params, truncatedQuery.params);

    // Another year without payments: nothing found, the stored query stays.
    w.Text1()->setText(QStringLiteral("2025"));
    boxes.clear();
    w.stampa();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Nessun record selezionato.")});
    EXPECT_EQ(db().namedQuery(QStringLiteral("QST770SC")).params, truncatedQuery.params);
}

TEST_F(ReturnPrintsTest, SsScheduleAndCuPrintTheirQueries)
{
    {
        frm770SS w(db());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Modello 770 Prospetto SS"));
        w.Check1()->setChecked(false);
        // No answer is queued here, and the print still goes through: a question without a
        // scripted answer does not stop it.
        w.stampa();
        ASSERT_EQ(reports.shown().size(), 1u);
        EXPECT_TRUE(reports.shown()[0].templatePath.endsWith(QStringLiteral("/stampe/st770ssnotronca.RPT")));
        EXPECT_EQ(reports.shown()[0].title, QStringLiteral("Stampa modello 770 Prospetto SS"));
        // The two withholdings are added with their cents, 1234.99 + 0.60 = 1235.59.
        EXPECT_TRUE(shownTexts(reports.shown()[0].report).contains(QStringLiteral("1.235,59")));
    }
    frm770CU w(db());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Modello CU"));
    EXPECT_EQ(w.Check1(), nullptr);
    w.stampa();
    ASSERT_EQ(reports.shown().size(), 2u);
    EXPECT_TRUE(reports.shown()[1].templatePath.endsWith(QStringLiteral("/stampe/stcu2015.RPT")));
    EXPECT_EQ(reports.shown()[1].title, QStringLiteral("Stampa modello CU"));
    // The CU print stores its SQL under the same name as the payees print and replaces what was
    // there. The NOME column tells the two apart.
    EXPECT_TRUE(db().namedQuery(QStringLiteral("QST770SC")).sql.contains(QStringLiteral("AS NOME")));
    const QStringList texts = shownTexts(reports.shown()[1].report);
    EXPECT_TRUE(texts.contains(QStringLiteral("1.234,99")));
    // The printed date is that of the fixed clock, not of the return year.
    EXPECT_TRUE(texts.contains(QStringLiteral("28/02/2027")));
}

TEST_F(ReturnPrintsTest, StScheduleFillsItsTableOnlyAfterYes)
{
    frm770ST w(db());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Modello 770 Prospetto ST"));
    boxes.answer(platform::Answer::No);
    w.stampa();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TMP770ST")), 0);
    // TMP770 is there even after the No, while TMP770ST, which holds the printed rows, is still
    // empty.
    EXPECT_TRUE(db().tableExists(QStringLiteral("TMP770")));

    w.stampa();
    ASSERT_EQ(reports.shown().size(), 1u);
    EXPECT_TRUE(reports.shown()[0].templatePath.endsWith(QStringLiteral("/stampe/st770st.RPT")));
    EXPECT_EQ(reports.shown()[0].title, QStringLiteral("Stampa modello 770 Prospetto ST"));
    // Truncated, 0.60 prints as zero and gets no slot, so the second column is empty.
    EXPECT_EQ(rows(QStringLiteral("SELECT SAMO_RITE01, SAMO_RITE02 FROM TMP770ST")), QStringList{"1.234|"});

    w.Check1()->setChecked(false);
    w.stampa();
    ASSERT_EQ(reports.shown().size(), 2u);
    EXPECT_TRUE(reports.shown()[1].templatePath.endsWith(QStringLiteral("/stampe/st770stnotronca.RPT")));
    // The second print replaces the earlier row instead of adding one, and with cents the small
    // amount takes the second slot.
    EXPECT_EQ(rows(QStringLiteral("SELECT SAMO_RITE01, SAMO_RITE02 FROM TMP770ST")), QStringList{"1.234,99|0,60"});
    EXPECT_TRUE(shownTexts(reports.shown()[1].report).contains(QStringLiteral("0,60")));
}

}  // namespace
