/*
 * Drives the window that changes a stored movement and checks what it shows, refuses, writes and
 * prints. The fixture starts a test with one posted movement, number 7, of 100 euro on account 10
 * 001; select() loads it, the test changes widgets and clicks "Cmd_salva". Results are read from
 * the messages gathered in boxes, the widgets, the ANMOVIME rows and the chart totals. A
 * successful save empties the window, so a movement must be selected again before the next change,
 * while a refused save leaves it shown. The messages pile up until boxes.clear(), so a test clears
 * them before it checks a later step.
 */
#include "support/apptest.h"
#include "support/currency.h"
#include "support/datecases.h"
#include "support/ledger.h"
#include "support/refusalasked.h"
#include "support/windowfocus.h"

#include "movements/frmMOVMOD.h"
#include "movements/movements.h"

#include "platform/printer.h"
#include "shell/funzioni.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTest>

using Modification::State;
using platform::Answer;

namespace {

// The fixture shared by the tests below: a fresh estate, movement 7 already posted, and the window
// open with nothing selected yet.
class ModificationWindowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        // Supplier 00001 has AFO_TIPFAT "NO", which makes its movements State::Supplier; the
        // invoice test adds one with "SI". Bank 100 is linked to condominium 001 through ANTIPCON,
        // cash account 101 is not. The two sub-accounts of 10 let a test move an amount from one
        // to the other.
        estate()
            .supplier("00001", "IDRAULICA", {{"AFO_NOME", "SRL"}, {"AFO_TIPFAT", "NO"}})
            .row("ANTIPMOV", {{"ATI_TIPMOV", "100"}, {"ATI_DESCR", "BANCA UNO"}, {"ATI_BCA", "B"}})
            .row("ANTIPMOV", {{"ATI_TIPMOV", "101"}, {"ATI_DESCR", "CASSA PICCOLA"}, {"ATI_BCA", "C"}})
            .row("ANTIPCON", {{"ATC_CODCON", "001"}, {"ATC_TIPMOV", "100"}})
            .finalRow("0001", "$", "", "Storni", "A")
            .finalRow("0001", "$", "00", "", "A")
            .finalRow("0001", "10", "", "SPESE GENERALI", "D", "0001")
            .finalRow("0001", "10", "001", "PULIZIE", "D")
            .finalRow("0001", "10", "002", "LUCE", "D");
        // record() posts as well as writes, so 10 001 and its account 10 start at 100 debit and
        // rowsOffTheirMovements() has real totals to compare. The number is stored right aligned
        // in seven characters, hence the blanks before the 7.
        Movements::record(db(), {{"AMO_CODMOV", "      7"}, {"AMO_CODCON", "001"}, {"AMO_CODGES", "0001"},
                                 {"AMO_TIPMOV", "100"}, {"AMO_CONTO", "10"}, {"AMO_SOTTO", "001"},
                                 {"AMO_DAAV", "D"}, {"AMO_IMPORTO", 100.0}, {"AMO_CAUSALE", "PULIZIA SCALE"},
                                 {"AMO_DTMOV", QDate(2026, 3, 5)}, {"AMO_DTVAL", QDate(2026, 3, 5)},
                                 {"AMO_RIP", "Z"}});
        window = std::make_unique<frmMOVMOD>(db());
        window->show();
    }

    void TearDown() override
    {
        // The window was built on db(), so it goes before the base class takes down what it set
        // up.
        window.reset();
        AppTest::TearDown();
    }

    // Sends a bare key press straight to the widget, whichever one has the focus. sendEvent()
    // returns after the handlers have run, so the result can be checked on the next line, and it
    // takes no ownership of the event on the stack.
    void key(QWidget *w, Qt::Key code, const QString &text)
    {
        QKeyEvent e(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(w, &e);
    }
    // Loads a movement as the user does, by number and button. The number may be given without its
    // leading blanks. setText() raises no key event, so it does not set off the emptying that a
    // key typed in this box causes.
    void select(const QString &number)
    {
        window->field(14)->setText(number);
        click(window.get(), "Cmd_sel");
    }

    std::unique_ptr<frmMOVMOD> window;
};

// Every date of the table typed into the movement or the value date and "&Salva" pressed from inside the
// box: a date that is none is refused once, the movement stays as it was and the box gets the focus
// back with its text selected; a date is stored.
TEST_F(ModificationWindowTest, EveryDateOfTheTableMeetsTheSave)
{
    // Box 1 is the movement date and box 2 the value date.
    for (int box : {1, 2}) {
        for (const DateCase &c : dateCases()) {
            // Taken anew for each date, because a valid one earlier in the table has already
            // changed the row.
            const QString before = rows("SELECT * FROM ANMOVIME").join(QLatin1Char(';'));
            select("7");
            window->date(box)->setText(c.typed);
            boxes.clear();
            click(window.get(), "Cmd_salva");
            // Lets pending events run, so that the focus and the selection have settled before
            // they are checked.
            QApplication::processEvents();
            const std::string what = c.typed.toStdString() + " in box " + std::to_string(box);
            if (c.kind == DateCase::Valid) {
                EXPECT_EQ(boxes.texts(), QStringList{"Modificato movimento 7"}) << what;
                // No WHERE is needed: movement 7 is the one row in the table.
                EXPECT_EQ(value(box == 1 ? "SELECT AMO_DTMOV FROM ANMOVIME" : "SELECT AMO_DTVAL FROM ANMOVIME").toDate(),
                          c.date)
                    << what;
                continue;
            }
            // An ASSERT, since front() below must not be called on an empty list.
            ASSERT_EQ(boxes.texts().size(), 1) << what;
            // Compares two truths: a bad date must give exactly kBadDate, and an empty one some
            // other message.
            EXPECT_EQ(boxes.texts().front() == kBadDate, c.kind == DateCase::Bad) << what;
            EXPECT_EQ(rows("SELECT * FROM ANMOVIME").join(QLatin1Char(';')), before) << what;
            if (c.kind == DateCase::Bad)
                EXPECT_EQ(window->date(box)->selectedText(), window->date(box)->displayText()) << what;
        }
    }
}

// The chosen currency chosen again keeps what was typed; the other one shows the movement anew in it.
TEST_F(ModificationWindowTest, ChoosingTheCurrencyAlreadyChosenKeepsWhatWasTyped)
{
    select("7");
    // typeInto() also leaves the box, which turns 150 into "150,00".
    typeInto(window->field(3), "150");
    const QStringList typed = currency::fields(window.get());
    ASSERT_TRUE(typed.contains("txtFields(3)=150,00")) << typed.join("|").toStdString();
    currency::chooseAgain(window.get());
    EXPECT_EQ(currency::fields(window.get()), typed);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();

    // Switching to lire reads the movement again: 100 euro x 1936.27 is 193.627. Had the typed 150
    // been converted instead, the box would show about 290.441.
    currency::choose(window.get(), false);
    EXPECT_EQ(window->field(3)->text(), "193.627");
    currency::chooseAgain(window.get());
    EXPECT_EQ(window->field(3)->text(), "193.627");
    // Back in euro the stored 100,00 shows, so the 150 typed at the start is gone for good.
    currency::choose(window.get(), true);
    EXPECT_EQ(window->field(3)->text(), "100,00");
}

TEST_F(ModificationWindowTest, APlainMovementIsShownChangedAndTheWindowEmptied)
{
    // Set up before the first click, so that whatever the window prints during the test is
    // recorded here instead of reaching a printer.
    platform::PrinterCapture printers;
    // Nothing is selected yet, so the save has no movement to change and says so.
    click(window.get(), "Cmd_salva");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare un movimento !"});
    boxes.clear();

    select("7");
    EXPECT_EQ(window->StatoMov, State::Plain);
    EXPECT_EQ(window->combo(0)->currentText(), "ROSSI");
    EXPECT_EQ(window->combo(2)->currentText(), "2026");
    EXPECT_EQ(window->combo(4)->currentText(), "BANCA UNO");
    EXPECT_EQ(window->combo(5)->currentText(), "10 001 PULIZIE");
    EXPECT_EQ(window->date(1)->text(), "05/03/2026");
    EXPECT_TRUE(window->date(2)->isEnabled());  // a bank takes a value date
    EXPECT_EQ(window->field(3)->text(), "100,00");
    EXPECT_TRUE(window->field(3)->isEnabled());
    EXPECT_FALSE(window->field(2)->isEnabled());
    EXPECT_FALSE(window->tabs()->isTabVisible(1));

    // Moves the movement to the other sub-account and changes its amount in the same save, so that
    // both the taking back and the new posting show in the totals.
    choose(window.get(), "Combokey(5)", 1);  // 10 002 LUCE
    typeInto(window->field(3), "250");
    EXPECT_EQ(window->field(3)->text(), "250,00");
    window->findChild<QCheckBox *>("Check1")->setChecked(true);
    click(window.get(), "Cmd_salva");
    EXPECT_EQ(boxes.texts(), QStringList{"Modificato movimento 7"});
    // The totals read debit|credit|balance. The old 100 is taken back from 001, leaving zeros, and
    // the new 250 is posted to 002.
    EXPECT_EQ(chartTotals(db(), "0001", "10", "001"), "0|0|0");
    EXPECT_EQ(chartTotals(db(), "0001", "10", "002"), "250|0|250");
    EXPECT_TRUE(rowsOffTheirMovements(db(), "0001").isEmpty());

    // The voucher of a plain movement: no supplier, the bank of the movement.
    ASSERT_EQ(printers.recordings().size(), 1u);
    QStringList printed;
    for (const auto &t : printers.last()->texts)
        printed << t.text;
    EXPECT_TRUE(printed.contains("BANCA UNO"));
    EXPECT_TRUE(printed.contains("10 002 LUCE"));
    // The voucher prints the number as stored, with its leading blanks.
    EXPECT_TRUE(printed.contains("      7"));
    EXPECT_FALSE(printed.contains("Fornitore"));
    EXPECT_FALSE(printed.contains("Imponibile"));

    // After the save the window is back to having no movement: the number is blank, the list of
    // accounts is empty and the amount is disabled.
    EXPECT_EQ(window->StatoMov, State::None);
    EXPECT_EQ(window->field(14)->text(), "");
    EXPECT_EQ(window->combo(4)->count(), 0);
    EXPECT_FALSE(window->field(3)->isEnabled());
}

// The note shows the stored description, or takes the causale as the focus enters it when there is none; either
// way it is entered with the cursor at the end of its text, and what is typed is added to it and stored so. A
// description stored as one blank (an empty one) holds nothing to add to: what is typed replaces the blank.
TEST_F(ModificationWindowTest, WhatIsTypedInTheDescriptionIsAddedToTheOneShown)
{
    // The description is filled by the focus entering it, so this test needs a window that really
    // holds the focus.
    focusOnceShown(window.get());
    // A null description takes the causale; "Pulizie" stays as stored. In the last case the blank
    // is replaced by the typed " 2026", which therefore keeps one leading blank; adding to it
    // would have saved two.
    const struct {
        QVariant stored;
        const char *shown;
        const char *saved;
    } cases[] = {{QVariant(), "PULIZIA SCALE", "PULIZIA SCALE 2026"},
                 {"Pulizie", "Pulizie", "Pulizie 2026"},
                 {" ", " ", " 2026"}};
    for (const auto &c : cases) {
        // Overwrites what the round before saved, so that a case starts from its own stored text.
        db().exec("UPDATE ANMOVIME SET AMO_NOTE = ?", {c.stored});
        select("7");
        // Starting from the causale, Tab makes the focus enter the description as it does for a
        // user; setting its text directly would skip the filling under test.
        window->field(0)->setFocus();
        QTest::keyClick(window->field(0), Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), window->note()) << c.shown;
        EXPECT_EQ(window->note()->toPlainText(), c.shown);
        QTest::keyClicks(window->note(), " 2026");
        click(window.get(), "Cmd_salva");
        EXPECT_EQ(value("SELECT AMO_NOTE FROM ANMOVIME WHERE AMO_CODMOV = '      7'").toString(), c.saved);
    }
}

TEST_F(ModificationWindowTest, SelectionRefusalsLeaveTheWindowAndTypingEmptiesIt)
{
    // Both refusals happen with no movement shown; their messages are left to gather and are
    // checked together in order.
    select("");
    select("99");
    EXPECT_EQ(boxes.texts(), (QStringList{"Inserire numero di movimento !", "Numero di movimento inesistente !"}));
    select("7");
    EXPECT_EQ(window->StatoMov, State::Plain);
    boxes.clear();
    // A number that does not exist must not disturb the movement already on show.
    select("99");
    EXPECT_EQ(window->StatoMov, State::Plain);  // still the movement shown
    EXPECT_EQ(window->field(3)->text(), "100,00");
    key(window->field(14), Qt::Key_Tab, "\t");  // leaving the number keeps the movement
    EXPECT_EQ(window->StatoMov, State::Plain);
    // A character typed in the number means another movement is wanted, so the one shown is
    // dropped at once, before any new selection.
    key(window->field(14), Qt::Key_A, "a");
    EXPECT_EQ(window->StatoMov, State::None);
    EXPECT_EQ(window->combo(4)->count(), 0);
    EXPECT_EQ(window->date(1)->displayText(), "__/__/____");

    // Enter in the number selects, as "Se&leziona" does.
    window->field(14)->setText("7");
    key(window->field(14), Qt::Key_Return, "\r");
    EXPECT_EQ(window->StatoMov, State::Plain);
}

// A number refused comes back selected, Se&leziona asked by its key from inside the box or by a click: the
// number the message names, typed at once, replaces it (7, not 87).
TEST_F(ModificationWindowTest, ARefusedNumberComesBackSelectedForTheRightOneTyped)
{
    // The refusal names the number held in AMO_PUNT. Pointing to another movement is not enough to
    // be refused: in the invoice test a line on account "$" with the same AMO_PUNT is selected
    // normally.
    Movements::insert(db(), {{"AMO_CODMOV", "      8"}, {"AMO_CODCON", "001"}, {"AMO_CODGES", "0001"},
                             {"AMO_TIPMOV", "100"}, {"AMO_CONTO", "ZZ"}, {"AMO_SOTTO", "001"}, {"AMO_DAAV", "A"},
                             {"AMO_IMPORTO", 100.0}, {"AMO_PUNT", "      7"}, {"AMO_DTMOV", QDate(2026, 3, 5)}});
    focusOnceShown(window.get());
    auto *selection = window->findChild<QPushButton *>("Cmd_sel");
    // The second round starts with the 8 left by the first, so it also checks that text already in
    // the box is replaced.
    for (const Asked asked : {Asked::ByKey, Asked::ByClick}) {
        SCOPED_TRACE(askedName(asked));
        boxes.clear();
        ASSERT_TRUE(refusedThenTyped(boxes, window->field(14), "8", selection, asked, "Modificare il movimento 7 !", "7"))
            << boxes.texts().join('|').toStdString();
        EXPECT_EQ(window->field(14)->text(), "7");
        // "&Salva" with no movement selected: the number typed is no selection.
        ASSERT_TRUE(refusedThenTyped(boxes, window->field(14), QString(), window->findChild<QPushButton *>("Cmd_salva"),
                                     asked, "Selezionare un movimento !", "8"));
        // The box held 7 when the save was refused; without the selection the 8 would have been
        // added to it, giving 78.
        EXPECT_EQ(window->field(14)->text(), "8");
    }
}

TEST_F(ModificationWindowTest, ChecksAndTheCurrency)
{
    select("7");
    // Zero and a negative amount are refused with different messages, and neither reaches the
    // table.
    typeInto(window->field(3), "0");
    click(window.get(), "Cmd_salva");
    typeInto(window->field(3), "-3");
    click(window.get(), "Cmd_salva");
    EXPECT_EQ(boxes.texts(), (QStringList{"Inserire importo movimento",
                                          "Importo negativo: inserire l'importo senza segno e scegliere Dare o Avere!"}));
    EXPECT_DOUBLE_EQ(value("SELECT AMO_IMPORTO FROM ANMOVIME").toDouble(), 100.0);

    // The maximum is checked on the value the key makes.
    boxes.clear();
    QLineEdit *amount = window->field(3);
    amount->setText("999.999.999");
    amount->setCursorPosition(amount->text().size());
    key(amount, Qt::Key_9, "9");
    EXPECT_EQ(boxes.texts(), QStringList{});
    amount->setText("9.999.999.999");
    amount->setCursorPosition(amount->text().size());
    key(amount, Qt::Key_9, "9");
    EXPECT_EQ(boxes.texts(), QStringList{"Valore massimo 9.999.999.999,99!"});
    EXPECT_EQ(amount->text(), "");

    // Lire select the movement again and show it in lire.
    boxes.clear();
    window->findChild<QRadioButton *>("OptionEL(1)")->click();
    EXPECT_EQ(window->field(3)->text(), "193.627");
    // 193627 lire divided by 1936.27 is exactly 100 euro, so the round trip through lire must
    // leave the stored amount as it was.
    typeInto(window->field(3), "193627");
    click(window.get(), "Cmd_salva");
    EXPECT_EQ(boxes.texts(), QStringList{"Modificato movimento 7"});
    EXPECT_DOUBLE_EQ(value("SELECT AMO_IMPORTO FROM ANMOVIME").toDouble(), 100.0);
}

TEST_F(ModificationWindowTest, AMovementChangedMeanwhileIsSelectedAgain)
{
    select("7");
    // Changes the row behind the window's back, after it was loaded and before it is saved.
    db().exec("UPDATE ANMOVIME SET AMO_CAUSALE = 'ALTRA'");
    typeInto(window->field(3), "120");
    click(window.get(), "Cmd_salva");
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().front().startsWith("Il movimento è stato modificato"));
    EXPECT_EQ(window->StatoMov, State::Plain);
    // The window now shows the row as it stands in the table: the new causale is in and the typed
    // 120 is lost, so the user has to enter it again.
    EXPECT_EQ(window->field(0)->text(), "ALTRA");
    EXPECT_EQ(window->field(3)->text(), "100,00");
    EXPECT_DOUBLE_EQ(value("SELECT AMO_IMPORTO FROM ANMOVIME").toDouble(), 100.0);
}

TEST_F(ModificationWindowTest, ASupplierMovementShowsItsInvoiceFields)
{
    // Turns movement 7 into a supplier's, with an invoice total that differs from its amount on
    // purpose.
    db().exec("UPDATE ANMOVIME SET AMO_CODFOR = '00001', AMO_DDFATT = '2026-03-01', AMO_TOTFAT = 120");
    select("7");
    EXPECT_EQ(window->StatoMov, State::Supplier);
    EXPECT_EQ(window->supplierList()->currentText(), "IDRAULICA SRL");
    EXPECT_EQ(window->date(0)->text(), "01/03/2026");
    EXPECT_EQ(window->field(2)->text(), "120,00");
    // The label is the amount less the invoice total: 100 - 120 = -20. It follows the amount, so
    // 120 typed below brings it to 0,00.
    EXPECT_EQ(window->findChild<QLabel *>("Label1")->text(), "-20,00");
    typeInto(window->field(3), "120");
    EXPECT_EQ(window->findChild<QLabel *>("Label1")->text(), "0,00");
    click(window.get(), "Cmd_salva");
    EXPECT_EQ(boxes.texts(), QStringList{"Modificato movimento 7"});
    EXPECT_EQ(rows("SELECT AMO_CODFOR, AMO_TOTFAT, AMO_IMPORTO FROM ANMOVIME"), QStringList{"00001|120|120"});
    // The posted totals must have moved from 100 to 120 together with the movement.
    EXPECT_TRUE(rowsOffTheirMovements(db(), "0001").isEmpty());

    // No supplier: no invoice total, shown as an amount.
    select("7");
    // Found by its code, "00000", the entry that stands for no supplier, so the test does not
    // depend on its place in the list.
    choose(window.get(), "DBComboFor", window->supplierList()->findData("00000"));
    EXPECT_EQ(window->field(2)->text(), "0,00");
    EXPECT_FALSE(window->field(2)->isEnabled());
}

TEST_F(ModificationWindowTest, InvoiceLinesShowWhatTheyMayChangeAndPrintThePlainVoucher)
{
    platform::PrinterCapture printers;
    estate().supplier("00002", "STUDIO BIANCHI", {{"AFO_TIPFAT", "SI"}});
    // Makes movement 7 an invoice: 80 taxable plus 25 % VAT, 20, gives the 100 it already has.
    // Amount, side and account are left alone, so what SetUp posted still agrees with it.
    db().exec("UPDATE ANMOVIME SET AMO_CODFOR = '00002', AMO_TIPMOV = '001', AMO_DTVAL = NULL, AMO_IMPONIB = 80, "
              "AMO_IVA = 20, AMO_ALIVA = 25");
    // The payment of that invoice: AMO_PUNT ties it to movement 7, and it is recorded on "$" 00
    // with the bank as its AMO_TIPMOV.
    Movements::record(db(), {{"AMO_CODMOV", "      8"}, {"AMO_CODCON", "001"}, {"AMO_CODGES", "0001"},
                             {"AMO_CODFOR", "00002"}, {"AMO_PUNT", "      7"}, {"AMO_TIPMOV", "100"},
                             {"AMO_CONTO", "$"}, {"AMO_SOTTO", "00"}, {"AMO_DAAV", "D"}, {"AMO_IMPORTO", 100.0},
                             {"AMO_CAUSALE", "PAG PULIZIA SCALE"}, {"AMO_DTMOV", QDate(2026, 3, 5)},
                             {"AMO_DTVAL", QDate(2026, 3, 5)}, {"AMO_DDFATT", QDate(2026, 3, 1)}, {"AMO_RIP", "Z"}});

    select("7");
    EXPECT_EQ(window->StatoMov, State::Invoice);
    EXPECT_TRUE(window->tabs()->isTabVisible(1));
    EXPECT_EQ(window->field(4)->text(), "80,00");
    // A rate is shown plain, without the two decimals an amount gets.
    EXPECT_EQ(window->field(7)->text(), "25");
    EXPECT_TRUE(window->field(4)->isReadOnly());
    EXPECT_FALSE(window->field(3)->isEnabled());
    // An invoice may still change its sub-account but not its AMO_TIPMOV; for the payment line
    // below it is the other way round.
    EXPECT_TRUE(window->combo(5)->isEnabled());
    EXPECT_FALSE(window->combo(4)->isEnabled());

    select("8");
    EXPECT_EQ(window->StatoMov, State::InvoiceLine);
    EXPECT_FALSE(window->field(0)->isEnabled());  // "PAG ": the causale follows the invoice
    EXPECT_FALSE(window->combo(5)->isEnabled());
    EXPECT_FALSE(window->supplierList()->isEnabled());
    EXPECT_TRUE(window->combo(4)->isEnabled());
    EXPECT_TRUE(window->date(0)->isEnabled());
    window->findChild<QCheckBox *>("Check1")->setChecked(true);
    click(window.get(), "Cmd_salva");
    EXPECT_EQ(boxes.texts(), QStringList{"Modificato movimento 8"});
    ASSERT_EQ(printers.recordings().size(), 1u);
    QStringList printed;
    for (const auto &t : printers.last()->texts)
        printed << t.text;
    EXPECT_TRUE(printed.contains("BANCA UNO"));
    EXPECT_TRUE(printed.contains("Importo"));
    // The line belongs to an invoice, yet its voucher is the plain one with a single amount and no
    // taxable part.
    EXPECT_FALSE(printed.contains("Imponibile"));
    EXPECT_TRUE(rowsOffTheirMovements(db(), "0001").isEmpty());
}

TEST_F(ModificationWindowTest, APaymentHeaderOffersEveryAccountButTheInvoiceClearing)
{
    // An owner's payment on a bank the condominium is not linked to, and a split movement.
    estate().row("ANTIPMOV", {{"ATI_TIPMOV", "102"}, {"ATI_DESCR", "BANCA DUE"}, {"ATI_BCA", "B"}});
    // Both movements have an empty sub-account, which Posting::post() refuses, so they are put in
    // with insert() and not with record().
    Movements::insert(db(), {{"AMO_CODMOV", "      8"}, {"AMO_CODCON", "001"}, {"AMO_CODGES", "0001"},
                             {"AMO_TIPMOV", "102"}, {"AMO_CONTO", "xy"}, {"AMO_SOTTO", ""}, {"AMO_DAAV", "D"},
                             {"AMO_IMPORTO", 50.0}, {"AMO_CAUSALE", "ROSSI MARIO"}, {"AMO_DTMOV", QDate(2026, 3, 6)},
                             {"AMO_DTVAL", QDate(2026, 3, 6)}, {"AMO_RIP", "Z"}});
    Movements::insert(db(), {{"AMO_CODMOV", "      9"}, {"AMO_CODCON", "001"}, {"AMO_CODGES", "0001"},
                             {"AMO_TIPMOV", "004"}, {"AMO_CONTO", "%"}, {"AMO_SOTTO", ""}, {"AMO_DAAV", "D"},
                             {"AMO_IMPORTO", 30.0}, {"AMO_CAUSALE", "LUCE"}, {"AMO_DTMOV", QDate(2026, 3, 6)},
                             {"AMO_RIP", "Z"}});
    // BANCA DUE is here although no ANTIPCON row links it to the condominium. The lists are
    // compared as a whole, so the order counts too.
    const QStringList every{"BANCA DUE", "BANCA UNO", "CASSA", "CASSA PICCOLA", "F24", "FATTURE DA PAGARE",
                            "RITENUTE DA VERSARE"};
    // Movement 8 is the owner's payment and 9 the split one; both must offer the same accounts.
    for (const char *number : {"8", "9"}) {
        SCOPED_TRACE(number);
        select(number);
        QStringList offered;
        for (int i = 0; i < window->combo(4)->count(); ++i)
            offered << window->combo(4)->itemText(i);
        EXPECT_EQ(offered, every);
    }
    // The payment's own bank is chosen, and a bank takes a value date the user can change.
    select("8");
    EXPECT_EQ(window->StatoMov, State::Payment);
    EXPECT_EQ(window->combo(4)->currentText(), "BANCA DUE");
    EXPECT_TRUE(window->combo(4)->isEnabled());
    EXPECT_TRUE(window->date(2)->isEnabled());
}

}  // namespace
