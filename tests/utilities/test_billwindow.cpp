#include "billestate.h"

#include "support/datecases.h"
#include "support/ledger.h"
#include "support/windowfocus.h"

#include "utilities/frmENELFATT.h"

#include "platform/clock.h"
#include "platform/printer.h"
#include "shell/funzioni.h"
#include "shell/keyboard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <memory>

using platform::Answer;

namespace {

class BillWindowTest : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        platform::setClock(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        db().exec("UPDATE TBMOV SET TBM_PERCAS = '4', TBM_PERIVA = '22', TBM_PERRIT = '20', TBM_CTMOV = 41");
        const char *supplies[][6] = {{"IT001E123", "001", "", "00001", "100", "001"},
                                     {"RIT01", "001", "", "00002", "100", "001"},
                                     {"GONE01", "001", "", "00099", "100", "001"},
                                     {"SUPER01", "", "01", "00001", "100", "009"}};
        for (const auto &s : supplies)
            db().exec("INSERT INTO TBENEL (TEN_CODENE, TEN_CODCON, TEN_CODSUP, TEN_CODGES, TEN_CODFOR, TEN_TIPMOV, "
                      "TEN_CONTO, TEN_SOTTO) VALUES (?, ?, ?, '0001', ?, ?, '10', ?)",
                      {s[0], s[1], s[2], s[3], s[4], s[5]});
        db().exec("UPDATE TBENEL SET TEN_IMPFAT = 50, TEN_IMPMOV = 45 WHERE TEN_CODENE = 'IT001E123'");
        window = std::make_unique<frmENELFATT>(db());
    }
    void TearDown() override
    {
        window.reset();
        platform::setClock(QDateTime());
        BillTest::TearDown();
    }

    void select(const QString &code)
    {
        window->supplyCodes()->setEditText(code);
        window->seleziona();
    }
    QLineEdit *field(int i) { return window->form().field(i); }
    QLineEdit *date(int i) { return window->form().date(i); }
    QString label(int i) { return window->form().label(i)->text(); }

    std::unique_ptr<frmENELFATT> window;
};

}  // namespace

TEST_F(BillWindowTest, SelezionaPresetsTheSupplyOrRefuses)
{
    window->seleziona();
    select("NOPE");
    EXPECT_EQ(boxes.texts(), (QStringList{"Inserire il codice utenza!", "Codice utenza inesistente !"}));

    boxes.clear();
    select("IT001E123");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("; ").toStdString();
    const BillState &s = window->state();
    EXPECT_EQ(QStringList({s.codCondo, s.codSuper, s.codGestione, s.codUtenza, s.codBanca, s.codConto, s.codSotto,
                           s.flagRip, s.codFornitore}),
              (QStringList{"001", "", "0001", "IT001E123", "100", "10", "001", "S", "00001"}));
    EXPECT_FALSE(s.fornRitenuta);
    EXPECT_EQ(window->form().combo(0)->currentText(), "ROSSI");
    EXPECT_EQ(window->form().combo(2)->currentText(), "2026");
    EXPECT_EQ(window->form().accountLabel()->text(), "10 SPESE GENERALI");
    EXPECT_EQ(QStringList({date(0)->text(), date(1)->text(), date(3)->text(), label(15)}),
              (QStringList{"10/03/2026", "10/03/2026", "16/04/2026", "10/03/2026"}));
    EXPECT_EQ(QStringList({field(2)->text(), field(3)->text(), label(1)}), (QStringList{"50,00", "45,00", "-5,00"}));
    EXPECT_FALSE(window->form().tabs()->isTabVisible(1));
    EXPECT_TRUE(field(3)->isEnabled());

    // A supply whose sub-account the chart lacks leaves none chosen; a supercondominium's shows only it.
    select("SUPER01");
    EXPECT_EQ(window->form().combo(0)->count(), 0);
    EXPECT_EQ(window->form().combo(1)->currentText(), "GRANDE");
    EXPECT_EQ(window->form().combo(5)->currentIndex(), -1);
    EXPECT_EQ(window->state().codConto, "");
}

TEST_F(BillWindowTest, SupplierModesAndTheKindOfAGoneSupplier)
{
    select("RIT01");
    const BillState &s = window->state();
    EXPECT_TRUE(s.fornRitenuta);
    EXPECT_TRUE(window->form().tabs()->isTabVisible(1));
    EXPECT_EQ(QStringList({field(5)->text(), field(7)->text(), field(9)->text()}), (QStringList{"4", "22", "20"}));
    EXPECT_EQ(window->form().combo(4)->count(), 0);
    for (QWidget *w : {static_cast<QWidget *>(window->form().combo(4)), static_cast<QWidget *>(date(0)),
                       static_cast<QWidget *>(date(2)), static_cast<QWidget *>(field(2)),
                       static_cast<QWidget *>(field(3))})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(s.codBancaRit, "002");
    EXPECT_EQ(s.codBancaPag, "003");

    // Not a professional: no cash fund, 4 %.
    db().exec("UPDATE ANFORN SET AFO_PROF = 'NO' WHERE AFO_CODFOR = '00002'");
    select("RIT01");
    EXPECT_EQ(QStringList({field(5)->text(), field(6)->text(), field(9)->text()}), (QStringList{"0", "0,00", "4"}));
    EXPECT_TRUE(field(5)->isHidden());

    // A supplier the list no longer holds: no supplier, and no withholding kind left over.
    select("GONE01");
    EXPECT_FALSE(s.fornRitenuta);
    EXPECT_EQ(s.codFornitore, "");
    EXPECT_FALSE(window->form().tabs()->isTabVisible(1));
}

TEST_F(BillWindowTest, DatesCopyAndAmountsComputeAsTyped)
{
    select("IT001E123");
    typeInto(date(0), "05/03/24__");
    EXPECT_EQ(date(0)->text(), "05/03/2024");
    EXPECT_EQ(QStringList({date(1)->text(), date(2)->text(), date(3)->text(), date(4)->text(), label(15)}),
              (QStringList{"05/03/2024", "05/03/2024", "16/04/2024", "05/03/2024", "05/03/2024"}));
    typeInto(date(1), "10/12/2024");
    EXPECT_EQ(date(3)->text(), "16/01/2025");
    typeInto(date(1), "31/02/2024");
    EXPECT_EQ(boxes.texts().last(), "Data non corretta !");

    // Entering a computed box with its source still empty reads it as 0 and keeps the window.
    select("RIT01");
    EXPECT_EQ(date(1)->text(), "31/02/2024");  // Seleziona keeps the dates typed
    boxes.clear();
    field(4)->clear();
    focusIn(field(6));
    EXPECT_EQ(field(6)->text(), "0,00");
    EXPECT_TRUE(boxes.texts().isEmpty());

    // Past the largest amount on leaving: the box is emptied, never read as 0 in silence.
    typeInto(field(8), "10000000000");
    EXPECT_EQ(boxes.texts(), QStringList{"Valore massimo 9.999.999.999,99!"});
    EXPECT_EQ(field(8)->text(), "");

    // 100,00 taxable, 4 %, 22 %, 1,00 exempt, 20 %, no interest, 1,50 and 2,00 charges.
    const std::pair<int, QString> typed[] = {{4, "100"}, {5, "4"}, {7, "22"}, {8, "1"}, {9, "20"},
                                             {15, "0"}, {11, "1,5"}, {13, "2"}};
    for (const auto &[i, text] : typed)
        typeInto(field(i), text);
    for (int computed : {6, 16, 10, 12})
        focusIn(field(computed));
    window->riCalcolaT();
    EXPECT_EQ(QStringList({field(6)->text(), field(16)->text(), field(10)->text(), field(12)->text(), label(3)}),
              (QStringList{"4,00", "22,88", "20,00", "107,88", "131,38"}));
}

// "31/02/2024" typed into "Data fattura" and left with Tab: told once and never copied; the focus comes
// back to the box with its text selected, and neither the message box taking the focus nor the focus
// coming back makes another box check itself, so the message never comes again.
TEST_F(BillWindowTest, AnImpossibleDateIsToldOnceAndNeverLoops)
{
    select("IT001E123");
    focusOnceShown(window.get());
    date(0)->setFocus();
    date(0)->selectAll();
    QTest::keyClicks(date(0), "31022024");
    QTest::keyClick(date(0), Qt::Key_Tab);
    // What the message box does on screen: the box the Tab was going to loses the focus to it.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(date(1), &out);
    QApplication::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{kBadDate});
    EXPECT_EQ(QApplication::focusWidget(), date(0));
    EXPECT_EQ(date(0)->selectedText(), "31/02/2024");
    EXPECT_EQ(QStringList({date(1)->text(), date(2)->text(), date(3)->text(), date(4)->text()}),
              (QStringList{"10/03/2026", "10/03/2026", "16/04/2026", "10/03/2026"}));

    // The correction typed replaces the refused text; a full date typed from its start replaces it too.
    QTest::keyClicks(date(0), "280224");
    QTest::keyClick(date(0), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{kBadDate});
    EXPECT_EQ(date(0)->text(), "28/02/2024");
    EXPECT_EQ(date(1)->text(), "28/02/2024");
    date(0)->setFocus();
    date(0)->deselect();
    date(0)->setCursorPosition(0);
    QTest::keyClicks(date(0), "010325");
    EXPECT_EQ(date(0)->displayText(), "01/03/25__");
    QTest::keyClick(date(0), Qt::Key_Tab);
    EXPECT_EQ(date(0)->text(), "01/03/2025");
    EXPECT_EQ(boxes.texts(), QStringList{kBadDate});
}

// Every date of the table in the invoice, movement and value dates, "&Salva" pressed from inside the
// box: a date that is none is refused once and nothing is posted; a date is stored.
TEST_F(BillWindowTest, EveryDateOfTheTableMeetsTheSave)
{
    int written = 0;
    for (int box : {0, 1, 2}) {
        for (const DateCase &c : dateCases()) {
            select("IT001E123");
            field(0)->setText("LUCE");
            date(box)->setText(c.typed);
            boxes.clear();
            boxes.answer(Answer::Yes);
            window->salva();
            const std::string what = c.typed.toStdString() + " in box " + std::to_string(box);
            if (c.kind == DateCase::Bad) {
                EXPECT_EQ(boxes.texts(), QStringList{kBadDate}) << what;
            } else if (c.kind == DateCase::Empty) {
                ASSERT_EQ(boxes.texts().size(), 1) << what;
                EXPECT_NE(boxes.texts().front(), kBadDate) << what;
            } else {
                ASSERT_EQ(boxes.texts().size(), 2) << what << boxes.texts().join("; ").toStdString();
                ++written;
                const char *column[] = {"AMO_DDFATT", "AMO_DTMOV", "AMO_DTVAL"};
                EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM ANMOVIME ORDER BY rowid DESC LIMIT 1")
                                    .arg(QLatin1String(column[box])))
                              .toDate(),
                          c.date)
                    << what;
            }
            EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), written) << what;
            // The next bill starts from good dates again.
            for (int i = 0; i < 5; ++i)
                date(i)->setText(i == 3 ? "16/04/2026" : "10/03/2026");
        }
    }
}

// After a bank, another account disables the value date: it then holds the movement date, and "&Salva"
// never asks for a box the user cannot reach.
TEST_F(BillWindowTest, AValueDateTheUserCannotReachIsNeverAskedFor)
{
    select("IT001E123");
    QComboBox *banks = window->form().combo(4);
    banks->setCurrentIndex(banks->findData("003"));
    banks->setCurrentIndex(banks->findData("100"));
    ASSERT_TRUE(date(2)->isEnabled());
    date(2)->setText(kEmptyDate);
    banks->setCurrentIndex(banks->findData("003"));
    EXPECT_FALSE(date(2)->isEnabled());
    EXPECT_EQ(date(2)->text(), "10/03/2026");
    field(0)->setText("LUCE");
    boxes.answer(Answer::Yes);
    window->salva();
    EXPECT_EQ(boxes.texts(), (QStringList{"Confermi inserimento ?", "Inserito movimento 42"}));
    EXPECT_EQ(value("SELECT AMO_DTVAL FROM ANMOVIME").toDate(), QDate(2026, 3, 10));
}

TEST_F(BillWindowTest, TheThreeResets)
{
    select("IT001E123");
    field(0)->setText("LUCE");
    window->form().note()->setPlainText("Luce scale");
    window->codeClicked();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(window->form().combo(i)->count(), 0) << i;
    EXPECT_EQ(field(2)->text(), "");
    EXPECT_EQ(field(6)->text(), "0,00");
    EXPECT_EQ(window->form().accountLabel()->text(), "");
    EXPECT_FALSE(field(0)->isEnabled());
    EXPECT_FALSE(window->form().combo(5)->isEnabled());
    EXPECT_EQ(field(0)->text(), "LUCE");  // the causale, description and dates stay
    EXPECT_EQ(window->form().note()->toPlainText(), "Luce scale");
    EXPECT_EQ(date(1)->text(), "10/03/2026");
    EXPECT_EQ(window->state().codConto, "10");  // the codes wait for the next Seleziona

    // Seleziona empties the amounts but keeps the account label, the causale and the description.
    select("IT001E123");
    field(10)->setText("5");
    select("IT001E123");
    EXPECT_EQ(field(10)->text(), "0,00");
    EXPECT_EQ(window->form().accountLabel()->text(), "10 SPESE GENERALI");
    EXPECT_TRUE(field(0)->isEnabled());

    // The save's reset: ready for the next supply, the dates and causale kept.
    boxes.answer(Answer::Yes);
    window->salva();
    EXPECT_EQ(window->supplyCodes()->currentText(), "");
    EXPECT_EQ(window->form().note()->toPlainText(), "");
    EXPECT_EQ(QStringList({field(3)->text(), field(12)->text(), label(2)}), (QStringList{"", "0,00", ""}));
    EXPECT_FALSE(window->form().label(2)->isEnabled());
    EXPECT_EQ(field(0)->text(), "LUCE");
    EXPECT_TRUE(window->form().debit()->isChecked());
    // Salva again without a new Seleziona stops at the bill total.
    boxes.clear();
    window->salva();
    EXPECT_EQ(boxes.texts(), QStringList{"Inserire totale fattura!"});
}

TEST_F(BillWindowTest, SavingPostsRecordsTheSupplyAndPrintsTheVoucher)
{
    platform::PrinterCapture printers;
    select("IT001E123");
    field(0)->setText("LUCE FEBBRAIO");
    typeInto(field(2), "120");
    typeInto(field(3), "100");
    EXPECT_EQ(label(1), "-20,00");
    window->form().print()->setChecked(true);
    boxes.answer(Answer::Yes);
    window->salva();
    EXPECT_EQ(boxes.texts(), (QStringList{"Confermi inserimento ?", "Inserito movimento 42"}));
    EXPECT_EQ(rows("SELECT TEN_IMPFAT, TEN_IMPMOV FROM TBENEL WHERE TEN_CODENE = 'IT001E123'"), QStringList{"120|100"});
    EXPECT_TRUE(rowsOffTheirMovements(db(), "0001").isEmpty());

    ASSERT_EQ(printers.recordings().size(), 1u);
    QStringList printed;
    for (const auto &t : printers.recordings().front()->texts)
        printed << QString("%1,%2:%3").arg(t.x).arg(t.y).arg(t.text);
    EXPECT_EQ(printed, (QStringList{"1000,1000:Condominio", "3700,1000:ROSSI", "1000,1400:Gestione", "3700,1400:2026",
                                    "1000,1800:Fornitore", "3700,1800:LUCE SPA ", "1000,2200:Fattura del",
                                    "3700,2200:10/03/2026", "1000,2600:Data movimento", "3700,2600:10/03/2026",
                                    "1000,3000:Num. movimento", "3700,3000:     42", "1000,3400:Banca/Cassa",
                                    "3700,3400:BANCA UNO", "1000,3800:Data valuta", "3700,3800:10/03/2026",
                                    "1000,4200:Codice conto", "3700,4200:10 001 ACQUA", "1000,4600:D/A",
                                    "3700,4600:Dare", "1000,5000:Causale", "3700,5000:LUCE FEBBRAIO",
                                    "1000,5400:Totale fattura", "3700,5400:         120,00", "1000,5800:Importo",
                                    "3700,5800:         100,00", "1000,6200:Differenza", "3700,6200:         -20,00"}));
    EXPECT_EQ(printers.recordings().front()->texts.front().fontName, "Courier new");

    // A withholding supplier's bill: four lines, their numbers on the second tab, the supply untouched.
    boxes.clear();
    select("RIT01");
    typeInto(field(4), "100");
    for (int computed : {6, 16, 10, 12})
        focusIn(field(computed));
    window->riCalcolaT();
    boxes.answer(Answer::Yes);
    window->salva();
    EXPECT_EQ(boxes.texts(), (QStringList{"Confermi inserimento ?", "Inseriti movimenti 43-44-45-46"}));
    EXPECT_EQ(rows("SELECT TEN_IMPFAT FROM TBENEL WHERE TEN_CODENE = 'RIT01'"), QStringList{""});
    EXPECT_EQ(chartTotals(db(), "0001", "$", "00"), "126.88|126.88|0");
    EXPECT_TRUE(rowsOffTheirMovements(db(), "0001").isEmpty());
    ASSERT_EQ(printers.recordings().size(), 2u);
    QStringList second;
    for (const auto &t : printers.recordings().back()->texts)
        if (t.y == 3000 || t.y == 3400 || t.y == 5800 || t.y == 9000)
            second << t.text;
    EXPECT_EQ(second, (QStringList{"Num. movimento", "     43", "Banca/Cassa", "FATTURE DA PAGARE", "Cassa",
                                   "  4% " + QString(11, ' ') + "4,00", "Totale", QString(14, ' ') + "126,88"}));
}

// A professional's bill typed with the keyboard from the causale: Tab runs through the withholding tab
// in its order (the net after the withholding, then each line's charges, bank and date),
// the interest and the withholding's charges are booked on the withholding line and in the bill's
// total, and the voucher dates the bill by its movement, not by the invoice date an earlier bill left.
TEST_F(BillWindowTest, AWithholdingBillWithChargesIsTypedInOrderAndPostedWhole)
{
    platform::PrinterCapture printers;
    select("IT001E123");
    date(0)->setText("01/02/2026");
    date(1)->setText("10/03/2026");
    select("RIT01");
    window->form().print()->setChecked(true);
    followReadingOrder(window.get());  // as every window opened from the menu
    focusOnceShown(window.get());
    field(0)->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(field(0), "PARCELLA");

    QStringList order;
    const auto tab = [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        order << QApplication::focusWidget()->objectName();
    };
    const auto type = [&](const char *text) {
        tab();
        QTest::keyClicks(QApplication::focusWidget(), text);
    };
    tab();
    if (QApplication::focusWidget() == window->form().note()) {
        order.removeLast();
        tab();
    }
    EXPECT_EQ(window->form().tabs()->currentIndex(), 1);
    QTest::keyClicks(field(4), "100");
    type("4");
    tab();
    type("22");
    tab();
    type("1");
    type("20");
    tab();
    tab();
    type("0,5");
    type("1,5");
    tab();
    tab();
    type("2");
    tab();
    EXPECT_EQ(order, (QStringList{"txtFields(4)", "txtFields(5)", "txtFields(6)", "txtFields(7)", "txtFields(16)",
                                  "txtFields(8)", "txtFields(9)", "txtFields(10)", "txtFields(12)", "txtFields(15)",
                                  "txtFields(11)", "Combokey(6)", "MaskEdFields(3)", "txtFields(13)", "Combokey(7)"}));
    EXPECT_EQ(QStringList({field(6)->text(), field(16)->text(), field(10)->text(), field(12)->text(), label(3)}),
              (QStringList{"4,00", "22,88", "20,00", "107,88", "131,88"}));

    boxes.answer(Answer::Yes);
    window->salva();
    EXPECT_EQ(boxes.texts(), (QStringList{"Confermi inserimento ?", "Inseriti movimenti 42-43-44-45"}));
    EXPECT_EQ(rows("SELECT AMO_CAUSALE, AMO_IMPORTO, AMO_INTERESSI, AMO_SPPAG1, AMO_SPPAG2 FROM ANMOVIME "
                   "ORDER BY AMO_CODMOV"),
              (QStringList{"RIT PARCELLA|22|0.5||", "PAG PARCELLA|109.88|0.5||", "PARCELLA|131.88|0.5|1.5|2",
                           "CONTRO PARCELLA|131.88|||"}));
    EXPECT_EQ(chartTotals(db(), "0001", "$", "00"), "131.88|131.88|0");
    EXPECT_TRUE(rowsOffTheirMovements(db(), "0001").isEmpty());
    ASSERT_EQ(printers.recordings().size(), 1u);
    QStringList invoiceDate;
    for (const auto &t : printers.recordings().front()->texts)
        if (t.y == 2200)
            invoiceDate << t.text;
    EXPECT_EQ(invoiceDate, (QStringList{"Fattura del", "10/03/2026"}));
}

// A rate or the taxable amount changed and the box left by a click, or not left at all before "&Salva":
// what follows from it is worked out as it is typed.
TEST_F(BillWindowTest, WhatARateGivesFollowsItAsItIsTyped)
{
    select("RIT01");
    field(0)->setText("PARCELLA");
    const auto retype = [](QLineEdit *box, const char *text) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    };
    retype(field(4), "100");
    retype(field(5), "10");
    retype(field(9), "4");
    EXPECT_EQ(QStringList({field(6)->text(), field(16)->text(), field(10)->text(), field(12)->text(), label(3)}),
              (QStringList{"10,00", "24,20", "4,00", "130,20", "134,20"}));
    // A rate emptied on the way counts nothing until it is typed; the box is not filled in for the user.
    retype(field(7), "");
    EXPECT_EQ(field(7)->text(), "");
    EXPECT_EQ(field(16)->text(), "0,00");
    QTest::keyClicks(field(7), "10");
    EXPECT_EQ(field(16)->text(), "11,00");
    EXPECT_TRUE(boxes.texts().isEmpty());

    boxes.answer(Answer::Yes);
    window->salva();
    EXPECT_EQ(rows("SELECT AMO_IMPORTO, AMO_CASSA, AMO_IVA FROM ANMOVIME ORDER BY AMO_CODMOV LIMIT 3"),
              (QStringList{"4||", "117||", "121|10|11"}));
}

// A closed year is told by Seleziona without taking the keyboard: the causale typed right after it
// arrives whole. Leaving the causale by a click on "Data movimento" leaves the focus there, on the
// first tab, so that the date typed next is a date; Tab goes on to the withholding tab.
TEST_F(BillWindowTest, SelezionaAndTheCausaleLeaveTheTypingWhereTheUserIs)
{
    db().exec("UPDATE ANGEST SET AGE_CHIUSA = 1 WHERE AGE_CODGES = '0001'");
    db().exec("UPDATE ANCONS SET ACN_DETTAGLIO = 'N' WHERE ACN_CONTO = '10' AND ACN_SOTTO = '001'");
    focusOnceShown(window.get());
    window->supplyCodes()->setEditText("RIT01");
    window->findChild<QPushButton *>("Cmd_sel")->click();
    ASSERT_EQ(boxes.texts(), QStringList{"GESTIONE CHIUSA!"});
    EXPECT_TRUE(boxes.shown().front().notice);
    EXPECT_EQ(QApplication::focusWidget(), field(0));
    QTest::keyClicks(QApplication::focusWidget(), "PARCELLA MARZO");
    EXPECT_EQ(field(0)->text(), "PARCELLA MARZO");

    QTest::mouseClick(date(1), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), date(1));
    EXPECT_EQ(window->form().tabs()->currentIndex(), 0);
    date(1)->selectAll();
    QTest::keyClicks(date(1), "050324");
    QTest::keyClick(date(1), Qt::Key_Tab);
    EXPECT_EQ(date(1)->text(), "05/03/2024");
    EXPECT_EQ(field(4)->text(), "");

    field(0)->setFocus();
    QApplication::processEvents();
    QTest::keyClick(field(0), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(window->form().tabs()->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), field(4));
}

// A code typed into the list and its button's access key select the supply the first time: the code leaving
// the box as Seleziona moves the focus on is no click on the list. A code picked from the list still readies
// the window for the next Seleziona.
TEST_F(BillWindowTest, ATypedCodeIsSelectedByTheFirstAltL)
{
    ASSERT_EQ(focusNameOnceShown(window.get()), "DBComboCU");
    // A code refused comes back selected: the right one typed at once replaces it.
    QTest::keyClicks(QApplication::focusWidget(), "NOPE");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
    QTRY_COMPARE_WITH_TIMEOUT(boxes.texts(), QStringList{"Codice utenza inesistente !"}, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(window->supplyCodes()->lineEdit()->hasSelectedText(), 60000);
    boxes.clear();
    QTest::keyClicks(QApplication::focusWidget(), "IT001E123");
    EXPECT_EQ(window->supplyCodes()->currentText(), "IT001E123");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
    // The button's access key clicks it as the user sees it pressed.
    QElapsedTimer waited;  // a guard against a selection that never comes, not a timing
    waited.start();
    while (window->state().codUtenza.isEmpty() && waited.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::processEvents();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("; ").toStdString();
    EXPECT_EQ(window->state().codUtenza, "IT001E123");
    EXPECT_EQ(window->supplyCodes()->currentText(), "IT001E123");
    EXPECT_TRUE(field(0)->isEnabled());
    EXPECT_GT(window->form().combo(5)->count(), 0);
    EXPECT_EQ(window->form().accountLabel()->text(), "10 SPESE GENERALI");

    // Back in the list, Down steps to the next code: the window waits for its Seleziona.
    window->supplyCodes()->setFocus();
    QApplication::processEvents();
    QTest::keyClick(window->supplyCodes(), Qt::Key_Down);
    EXPECT_NE(window->supplyCodes()->currentText(), "IT001E123");
    EXPECT_FALSE(field(0)->isEnabled());
    EXPECT_EQ(window->form().combo(5)->count(), 0);
}

// "Totale fattura" typed over the supply's last total and the bill saved at once by "&Salva"'s access key: the box
// is left first, as by a click, so the amount follows the total and the movement and the supply take the total just
// typed, not the one shown before.
TEST_F(BillWindowTest, ATotalTypedLastIsTheOneTheAccessKeySaves)
{
    ASSERT_EQ(focusNameOnceShown(window.get()), "DBComboCU");
    select("IT001E123");
    field(0)->setText("LUCE FEBBRAIO");
    field(2)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field(2)->hasFocus() && field(2)->hasSelectedText(); }, 60000));
    QTest::keyClicks(QApplication::focusWidget(), "120");
    boxes.answer(Answer::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.texts().size() >= 2; }, 60000)) << boxes.texts().join("; ").toStdString();
    EXPECT_EQ(boxes.texts(), (QStringList{"Confermi inserimento ?", "Inserito movimento 42"}));
    EXPECT_EQ(rows("SELECT TEN_IMPFAT, TEN_IMPMOV FROM TBENEL WHERE TEN_CODENE = 'IT001E123'"), QStringList{"120|120"});
    EXPECT_EQ(rows("SELECT AMO_TOTFAT FROM ANMOVIME WHERE AMO_CODMOV LIKE '%42'"), QStringList{"120"});
}
