/*
 * Drives the two interest windows, frmINMORA and frmINMORAP, through their controls and checks
 * lists, messages, the previewed report and the rows written. SetUp fills the database and names
 * the current condominium, a test builds a window on it, chooses a year, types rate and minimum
 * and presses Cmd_sta. Message texts collect in boxes and reports in a ReportCapture, so neither
 * needs a user. The last test uses real focus changes, because the closing date is checked when
 * its field is left.
 */
#include "support/apptest.h"

#include "interest/frmINMORA.h"

#include "forms/selectors.h"
#include "platform/report.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// ROSSI's year 2026 with a cause of 1000,00 left unpaid by unit 0001; the sub-account B/01 without a
// millesimal table and A/01 with one; a bank account 100 linked to ROSSI.
class InterestWindowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate().year("0002", "001", "", "2025", "2025-01-01");
        estate().cause("000001", "0001", "1", 0, "2026-03-31");
        estate().finalRow("0001", "A", "", "GENERALI", "D", "0001");
        estate().finalRow("0001", "A", "01", "Pulizie", "D", "0001");
        estate().finalRow("0001", "B", "", "INTERESSI", "D");
        estate().finalRow("0001", "B", "01", "Mora", "D", {}, 0, 0, {{"ACN_FLAG", "N"}});
        estate().row("ANTIPMOV", {{"ATI_TIPMOV", "100"}, {"ATI_DESCR", "BANCA"}, {"ATI_BCA", "B"}});
        estate().row("ANTIPCON", {{"ATC_CODCON", "001"}, {"ATC_TIPMOV", "100"}});
        estate().row("ANRICH", {{"ARI_CODCON", "001"}, {"ARI_CODGES", "0001"}, {"ARI_CODINT", "0001"},
                                {"ARI_CODPER", "00001"}, {"ARI_CODCAU", "000001"}, {"ARI_IMPORTO", 1000.0},
                                {"ARI_DTSCAD", "2026-03-31"}});
        // A global, set before a window is built: the tests find the years and accounts of ROSSI
        // listed without choosing a condominium first.
        CondominioCorrente = "ROSSI";
    }

    // The named box must exist, since it is used without a null check; a window that lacks a box
    // is tested with findChild instead.
    static QStringList entries(QWidget *w, const char *list)
    {
        QStringList out;
        auto *box = w->findChild<QComboBox *>(list);
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    static QLineEdit *field(QWidget *w, const char *name) { return w->findChild<QLineEdit *>(name); }
};

}  // namespace

TEST_F(InterestWindowTest, ListsChoicesAndPreview)
{
    frmINMORA window(db());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Interessi di mora"));
    EXPECT_EQ(entries(&window, "Combokey(2)"), (QStringList{"2026", "2025"}));
    EXPECT_EQ(entries(&window, "Combokey(4)"), (QStringList{"CASSA", "BANCA"}));
    EXPECT_EQ(field(&window, "txtFields(2)")->text(), QStringLiteral("0,00"));

    choose(&window, "Combokey(2)", 0);
    EXPECT_EQ(field(&window, "MaskEdFields(0)")->text(), QStringLiteral("31/12/2026"));
    // A/01 is absent because it has a millesimal table; the interest is charged to units by their
    // own sums, so the list offers the sub-account without one.
    EXPECT_EQ(entries(&window, "Combokey(3)"), QStringList{"B 01 Mora"});

    // Nothing chosen yet: the checks of the run speak first.
    click(&window, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList{"Inserire tasso di interesse!"});

    typeInto(field(&window, "txtFields(1)"), "5");
    typeInto(field(&window, "txtFields(2)"), "10");
    EXPECT_EQ(field(&window, "txtFields(2)")->text(), QStringLiteral("10,00"));
    window.chooseSubAccount(0);
    EXPECT_EQ(window.findChild<QLabel *>("LabelConto")->text(), QStringLiteral("B INTERESSI"));
    choose(&window, "Combokey(4)", 1);
    field(&window, "txtFields(3)")->setText("Interessi 2026");
    // An account verified after the closing date only warns.
    db().exec("UPDATE ANTIPMOV SET ATI_DTVER = '2027-01-15' WHERE ATI_TIPMOV = '100'");
    // Has to be in place before the click, as it collects the report that Cmd_sta shows.
    platform::ReportCapture capture;
    boxes.clear();
    click(&window, "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList{"Conto verificato al 15/01/2027"});
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_EQ(capture.shown()[0].title, QStringLiteral("Stampa interessi di mora"));
    EXPECT_TRUE(capture.shown()[0].templatePath.endsWith("stampe/stInmora.RPT"));
    // 1000,00 unpaid from 31/03 to 31/12: 275 days at 5 %.
    EXPECT_EQ(rows("SELECT AMO_TIPMOV, AMO_CONTO, AMO_SOTTO, AMO_IMPORTO, AMO_RIP, AMO_CAUSALE FROM ANMOVIME"),
              QStringList{"100|B|01|37.67|Z|Interessi 2026"});
    QStringList printed;
    for (const platform::ReportLine &l : capture.shown()[0].report.linesOf(platform::ReportLine::Kind::GroupFooter))
        printed << l.texts().join('|').simplified();
    EXPECT_TRUE(printed.join('\n').contains("37,67")) << printed.join('\n').toStdString();
    QStringList headers;
    for (const platform::ReportLine &l : capture.shown()[0].report.linesOf(platform::ReportLine::Kind::GroupHeader))
        headers << l.label;
    EXPECT_EQ(headers, (QStringList{"CONDOMINIO ROSSI GESTIONE 2026  31/12/2026",
                                    "TASSO INTERESSE APPLICATO 5%   GIORNI DI FRANCHIGIA 0", "APPARTAMENTO 0001 BIANCHI ANNA"}));

    // Annulla goes further than emptying the inputs: the minimum returns to its starting 0,00, the
    // sub-account list is emptied and the condominium itself is no longer chosen.
    click(&window, "Cmd_annulla");
    EXPECT_EQ(entries(&window, "Combokey(3)"), QStringList{});
    EXPECT_EQ(field(&window, "txtFields(2)")->text(), QStringLiteral("0,00"));
    EXPECT_EQ(window.selection().condominiumChosen(), false);
    click(&window, "Cmd_esci");
    EXPECT_EQ(CondominioCorrente, QString());
}

TEST_F(InterestWindowTest, RequestEditionHasTheCommonInputsOnly)
{
    frmINMORAP window(db());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Interessi di mora Olmeto"));
    // The sub-account list and the causale field must be missing altogether, not just hidden,
    // because findChild would still return a hidden control.
    EXPECT_EQ(window.findChild<QComboBox *>("Combokey(3)"), nullptr);
    EXPECT_EQ(window.findChild<QLineEdit *>("txtFields(3)"), nullptr);
    choose(&window, "Combokey(2)", 0);
    typeInto(field(&window, "txtFields(1)"), "5");
    typeInto(field(&window, "txtFields(2)"), "1");
    platform::ReportCapture capture;
    click(&window, "Cmd_sta");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(capture.shown().size(), 1u);
    // Year and cause are written out here, whereas test_run.cpp takes them from
    // InterestRun::Olmeto. The sum is again 1000 × 0.05 × 275 / 365 = 37.67, now in a new request
    // of unit 0001.
    EXPECT_EQ(rows("SELECT ARI_CODINT, ARI_CODGES, ARI_CODCAU, ARI_IMPORTO FROM ANRICH WHERE ARI_CODGES = '0116'"),
              QStringList{"0001|0116|003232|37.67"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 0);
}

// "Annulla" and "Esci" drop a closing date that is none without a word; moving on inside the window
// checks it.
TEST_F(InterestWindowTest, AnnullaAndEsciLeaveAnImpossibleDateUnchecked)
{
    frmINMORA window(db());
    // Key and mouse events move the focus between fields as for a user only in an active window,
    // and the date check depends on that move.
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 60000));
    QLineEdit *closing = field(&window, "MaskEdFields(0)");
    // The messages are cleared last, so that what is counted afterwards was raised by the next key
    // or click and not by returning to the field.
    const auto typeBadDate = [&] {
        closing->setFocus();
        closing->setText("31/02/2026");
        boxes.clear();
    };
    typeBadDate();
    QTest::keyClick(closing, Qt::Key_Tab);
    EXPECT_EQ(boxes.texts(), QStringList{"Data non corretta !"});

    typeBadDate();
    // A mouse event and not a direct click() call: pressing the button can take the focus from the
    // bad date, which is the moment the Tab above raises the message.
    QTest::mouseClick(window.findChild<QPushButton *>("Cmd_annulla"), Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
    EXPECT_EQ(field(&window, "txtFields(2)")->text(), "0,00");

    typeBadDate();
    QTest::mouseClick(window.findChild<QPushButton *>("Cmd_esci"), Qt::LeftButton);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
    EXPECT_FALSE(window.isVisible());
}
