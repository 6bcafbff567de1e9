/*
 * Drives the F24 window through its fields and buttons and checks the message boxes, the chosen
 * report template and the ledger rows that result. A fixed clock makes the proposed dates
 * predictable, boxes records messages and supplies the answers queued before a click, and the
 * captures stand in for preview and printer. Because a change of the period's end overwrites the
 * payment date, tests that need two different dates set MaskEdFields(0) first and MaskEdFields(1)
 * after it.
 */
#include "support/apptest.h"
#include "support/datecases.h"

#include "tax_forms/frmF24.h"

#include "platform/clock.h"
#include "platform/printer.h"
#include "platform/report.h"
#include "platform/settings.h"
#include "shell/globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <tuple>

namespace {

// ROSSI (001) owes a withholding of 300 (interest 5) paid from bank B01; VERDI (002) none.
class F24WindowTest : public AppTest {
protected:
    // The withholding line is 305, that is 300 plus 5 of interest, and shares AMO_PUNT with its
    // payment line from B01. B01 is also ROSSI's only principal account, as the fills require.
    void SetUp() override
    {
        AppTest::SetUp();
        // Fixed before any window is built, since the constructor proposes the 16th of the current
        // month: 10 March 2026 gives 16/03/2026.
        platform::setClock(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        estate().standard();
        estate()
            .row(QStringLiteral("ANTIPMOV"), {{"ATI_TIPMOV", "B01"}, {"ATI_DESCR", "BANCA"}, {"ATI_BCA", "B"}})
            .row(QStringLiteral("ANTIPCON"), {{"ATC_CODCON", "001"}, {"ATC_TIPMOV", "B01"}, {"ATC_PRINCIP", 1}})
            .supplier(QStringLiteral("00001"), QStringLiteral("BIANCHI"),
                      {{"AFO_CODICE", "W1 - Ritenute 4% codice trib. 1020"}})
            .finalRow(QStringLiteral("0001"), QStringLiteral("$"), {}, QStringLiteral("Storni"), QStringLiteral("A"))
            .finalRow(QStringLiteral("0001"), QStringLiteral("$"), QStringLiteral("00"), {}, QStringLiteral("A"));
        for (const auto &[codmov, causale, tipmov, importo] :
             {std::tuple{"    101", "RIT LAVORI", "002", 305.0}, std::tuple{"    102", "PAG LAVORI", "B01", 1200.0}})
            estate().row(QStringLiteral("ANMOVIME"),
                         {{"AMO_CODMOV", codmov}, {"AMO_CODCON", "001"}, {"AMO_CODSUP", ""}, {"AMO_CODGES", "0001"},
                          {"AMO_CODFOR", "00001"}, {"AMO_TIPMOV", tipmov}, {"AMO_DTMOV", QDate(2026, 2, 16)},
                          {"AMO_CONTO", "$"}, {"AMO_SOTTO", "00"}, {"AMO_CAUSALE", causale},
                          {"AMO_IMPORTO", importo}, {"AMO_DAAV", "D"}, {"AMO_PUNT", "    103"}, {"AMO_RITE", 300},
                          {"AMO_INTERESSI", 5}});
    }
    void TearDown() override
    {
        // The clock is set through a free function, so without this reset the fixed time could
        // carry over into the next test.
        platform::setClock({});
        AppTest::TearDown();
    }
};

}  // namespace

TEST_F(F24WindowTest, OpensWithTheCondominiumModeTheSixteenthAndTheSavedMinimum)
{
    // Stored before the window is built, because the constructor reads it. The text is in Italian
    // notation, a point for thousands and a comma for decimals, and is shown again with two
    // decimals.
    platform::Settings::set(platform::Settings::kMain, QStringLiteral("ImpMinF24"), QStringLiteral("1.234,5"));
    frmF24 w(db());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Modello F24"));
    EXPECT_TRUE(w.OptionCS(0)->isChecked());
    EXPECT_TRUE(w.Combokey(0)->isEnabled());
    EXPECT_FALSE(w.Combokey(1)->isEnabled());
    EXPECT_EQ(w.Combokey(0)->currentIndex(), -1);
    EXPECT_EQ(w.MaskEdFields(0)->text(), QStringLiteral("16/03/2026"));
    EXPECT_EQ(w.MaskEdFields(1)->text(), QStringLiteral("16/03/2026"));
    EXPECT_EQ(w.txtFields()->text(), QStringLiteral("1.234,50"));
    EXPECT_FALSE(w.Check(1)->isEnabled());

    // Switching the kind of payer also switches which of the two payer boxes can be used, so only
    // one is enabled at a time.
    w.OptionCS(1)->click();
    EXPECT_FALSE(w.Combokey(0)->isEnabled());
    EXPECT_TRUE(w.Combokey(1)->isEnabled());

    // The end of the period is copied into the payment date at every change.
    w.MaskEdFields(0)->setText(QStringLiteral("16/04/2026"));
    EXPECT_EQ(w.MaskEdFields(1)->text(), QStringLiteral("16/04/2026"));

    // A minimum that is no amount keeps the field; a good one is shown with two decimals.
    for (const char *bad : {",", "1,2,3"}) {
        w.txtFields()->setText(QString::fromLatin1(bad));
        EXPECT_FALSE(w.minimumLeft()) << bad;
    }
    // One message for each of the two bad texts, and none yet from the good value that follows.
    EXPECT_EQ(boxes.texts(), QStringList(2, QStringLiteral("Numero non corretto!")));
    w.txtFields()->setText(QStringLiteral("12,5"));
    EXPECT_TRUE(w.minimumLeft());
    EXPECT_EQ(w.txtFields()->text(), QStringLiteral("12,50"));

    CondominioCorrente = QStringLiteral("VERDI");
    // Closing clears the current condominium shared with the rest of the program and saves the
    // minimum as the text on display, "12,50".
    w.esci();
    EXPECT_EQ(CondominioCorrente, QString());
    EXPECT_EQ(platform::Settings::get(platform::Settings::kMain, QStringLiteral("ImpMinF24")), QStringLiteral("12,50"));
}

TEST_F(F24WindowTest, ListPaymentAndFormsAskAndPreview)
{
    frmF24 w(db());
    platform::ReportCapture reports;
    platform::PrinterCapture printers;

    // The list with an empty end date stops at once.
    w.MaskEdFields(0)->clear();
    // Set after clearing the period's end, which has just emptied this field too. The single box
    // expected below is therefore about the withholding date alone.
    w.MaskEdFields(1)->setText(QStringLiteral("20/03/2026"));
    click(&w, QStringLiteral("Cmd_ele"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Selezionare la data ritenute!")});
    boxes.clear();

    w.MaskEdFields(0)->setText(QStringLiteral("16/03/2026"));
    // Differs from the end of the period so that the date written by the payment further down can
    // be told apart from it.
    w.MaskEdFields(1)->setText(QStringLiteral("20/03/2026"));
    w.txtFields()->clear();  // an empty minimum is 0
    // The answer must be queued before the click, as the question is asked while the click is
    // being handled.
    boxes.answer(platform::Answer::Yes);
    click(&w, QStringLiteral("Cmd_ele"));
    EXPECT_EQ(w.txtFields()->text(), QStringLiteral("0,00"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Confermi lancio stampa?")});
    ASSERT_EQ(reports.shown().size(), 1u);
    EXPECT_TRUE(reports.shown().back().templatePath.endsWith(QStringLiteral("stampe/stf24Elenco.RPT")));
    EXPECT_EQ(reports.shown().back().title, QStringLiteral("Stampa modello F24"));
    boxes.clear();

    // The forms: one copy without totals.
    w.findChild<QRadioButton *>(QStringLiteral("OptionLM(2)"))->click();
    // Together with the option for one copy this leaves the totals out, which selects stf24mono.
    w.Check(2)->setChecked(true);
    boxes.answer(platform::Answer::Yes);
    click(&w, QStringLiteral("Cmd_sta"));
    ASSERT_EQ(reports.shown().size(), 2u);
    EXPECT_TRUE(reports.shown().back().templatePath.endsWith(QStringLiteral("stampe/stf24mono.RPT")));
    boxes.clear();

    // The payment asks, pays, and is not offered again.
    boxes.answer(platform::Answer::Yes);
    click(&w, QStringLiteral("Cmd_ese"));
    EXPECT_EQ(boxes.texts(), (QStringList{QStringLiteral("Confermi lancio funzione pagamento ritenute?"),
                                          QStringLiteral("Aggiornata banca e data pagamento!")}));
    // The paid line takes 20 March, the payment date, and not 16 March, the end of the period.
    EXPECT_EQ(rows(QStringLiteral("SELECT AMO_TIPMOV, AMO_DTMOV FROM ANMOVIME WHERE AMO_CODMOV = '    101'")),
              QStringList{QStringLiteral("005|2026-03-20")});
    // The bank side and the '005' side both carry 305, so the interest is paid along with the
    // withholding.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_CAUSALE = 'F24' AND AMO_IMPORTO = 305")), 2);
    boxes.clear();
    click(&w, QStringLiteral("Cmd_ese"));
    // No question comes before this message: the window looks for lines to pay first and asks for
    // confirmation only when it has some.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Nessun record selezionato.")});
    boxes.clear();

    // Without a payment date the payment does not start.
    w.MaskEdFields(1)->clear();
    click(&w, QStringLiteral("Cmd_ese"));
    // Nothing is left to pay at this point either, so this message shows that the date is checked
    // before the lines are searched.
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Selezionare la data pagamento!")});
}

// Every date of the table as the payment date, "&Pagamento" pressed from inside the box: a date that is none
// is refused before anything is written; a date pays the withholding on that date (it is paid once, by the
// first date of the table).
TEST_F(F24WindowTest, EveryDateOfTheTableMeetsThePayment)
{
    frmF24 w(db());
    const QString movements = QStringLiteral("SELECT * FROM ANMOVIME ORDER BY AMO_CODMOV");
    bool paid = false;
    // Refused dates come first so that each of them meets a withholding that is still due.
    // Unchanged movements are then owed to the date and not to an empty selection.
    for (const DateCase &c : dateCasesRefusedFirst()) {
        // Once paid, the withholding is gone, and a further valid date would only get "Nessun
        // record selezionato."
        if (c.kind == DateCase::Valid && paid)
            continue;
        SCOPED_TRACE(c.typed.toStdString());
        const QStringList before = rows(movements);
        w.MaskEdFields(1)->setText(c.typed);
        boxes.clear();
        // No answer is queued for a refused date, since the window must not get as far as the
        // question.
        if (c.kind == DateCase::Valid)
            boxes.answer(platform::Answer::Yes);
        click(&w, QStringLiteral("Cmd_ese"));
        if (c.kind == DateCase::Valid) {
            paid = true;
            EXPECT_EQ(boxes.texts().last(), QStringLiteral("Aggiornata banca e data pagamento!"));
            EXPECT_EQ(value(QStringLiteral("SELECT AMO_DTMOV FROM ANMOVIME WHERE AMO_CODMOV = '    101'")).toDate(), c.date);
        } else {
            // Two refusals are told apart: a text that is no date gets kBadDate, and the remaining
            // kind gets the request to select a date.
            EXPECT_EQ(boxes.texts(), QStringList{c.kind == DateCase::Bad ? kBadDate
                                                                         : QStringLiteral("Selezionare la data pagamento!")});
            EXPECT_EQ(rows(movements), before);
        }
    }
    // Fails if the table holds no valid date, in which case the paying branch would never have
    // run.
    EXPECT_TRUE(paid);
}

// The list and the forms print the payment date when one is typed: a date that is none stops them.
TEST_F(F24WindowTest, ListAndFormsRefuseAPaymentDateThatIsNone)
{
    frmF24 w(db());
    platform::ReportCapture reports;
    platform::PrinterCapture printers;
    w.MaskEdFields(0)->setText(QStringLiteral("16/03/2026"));
    // Shaped like a date, but February has no 31st. It is set after the period's end, which would
    // otherwise replace it.
    w.MaskEdFields(1)->setText(QStringLiteral("31/02/2026"));
    for (const char *button : {"Cmd_ele", "Cmd_sta"}) {
        SCOPED_TRACE(button);
        boxes.clear();
        click(&w, QLatin1String(button));
        // The refusal is the only box, so it comes before the print confirmation.
        EXPECT_EQ(boxes.texts(), QStringList{kBadDate});
    }
    EXPECT_TRUE(reports.shown().empty());
}

TEST_F(F24WindowTest, FormsNeedAPrinter)
{
    frmF24 w(db());
    // Zero printers. The period's end is emptied as well, yet only the printer message appears, so
    // the printer is checked before the dates.
    platform::PrinterCapture none(0);
    w.MaskEdFields(0)->clear();
    click(&w, QStringLiteral("Cmd_sta"));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Nessuna stampante definita nel sistema!")});
}
