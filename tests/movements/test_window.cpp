#include "support/apptest.h"
#include "support/currency.h"
#include "support/datecases.h"
#include "support/windowfocus.h"
#include "support/ledger.h"
#include "support/refusalasked.h"

#include "movements/frmMOVINS.h"
#include "movements/voucher.h"

#include "platform/clock.h"
#include "platform/printer.h"
#include "shell/funzioni.h"
#include "shell/globals.h"

#include <QApplication>
#include <QAction>
#include <QMenu>
#include <QContextMenuEvent>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTest>

using platform::Answer;

namespace {

class EntryWindowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        platform::setClock(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
        estate().standard();
        estate()
            .supplier("00001", "IDRAULICA", {{"AFO_NOME", "SRL"}})
            .supplier("00002", "STUDIO BIANCHI", {{"AFO_TIPFAT", "SI"}, {"AFO_PROF", "SI"}})
            .supplier("00003", "GIARDINI VERDI", {{"AFO_TIPFAT", "SI"}, {"AFO_PROF", "NO"}})
            .row("ANTIPMOV", {{"ATI_TIPMOV", "100"}, {"ATI_DESCR", "BANCA UNO"}, {"ATI_BCA", "B"}})
            .row("ANTIPMOV", {{"ATI_TIPMOV", "101"}, {"ATI_DESCR", "CASSA PICCOLA"}, {"ATI_BCA", "C"}})
            .row("ANTIPCON", {{"ATC_CODCON", "001"}, {"ATC_TIPMOV", "100"}})
            .row("ANTIPCON", {{"ATC_CODCON", "001"}, {"ATC_TIPMOV", "004"}})
            .finalRow("0001", "$", "", "Storni", "A")
            .finalRow("0001", "$", "00", "", "A")
            .finalRow("0001", "ZZ", "", "Versamenti", "A")
            .finalRow("0001", "ZZ", "001", "rata 001", "A")
            .finalRow("0001", "10", "", "SPESE GENERALI", "D", "0001")
            .finalRow("0001", "10", "001", "PULIZIE", "D")
            .finalRow("0001", "20", "", "SPESE PERSONALI", "A")
            .finalRow("0001", "20", "001", "RIMBORSI", "A", {}, 0, 0, {{"ACN_DETTAGLIO", "N"}});
        db().exec("UPDATE TBMOV SET TBM_PERCAS = '4', TBM_PERIVA = '22', TBM_PERRIT = '20'");
        CondominioCorrente = "ROSSI";
        GestioneCorrente = "2026";
        window = std::make_unique<frmMOVINS>(db());
        window->show();
    }

    void TearDown() override
    {
        window.reset();
        platform::setClock({});
        AppTest::TearDown();
    }

    static QStringList entries(const QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    void chooseSupplier(const QString &name)
    {
        window->supplierList()->setCurrentIndex(window->supplierList()->findText(name, Qt::MatchStartsWith));
    }
    QString label(const char *name) { return window->findChild<QLabel *>(name)->text(); }

    std::unique_ptr<frmMOVINS> window;
};

TEST_F(EntryWindowTest, ACashAccountLinkedToTheCondominiumIsListedOnce)
{
    estate().row("ANTIPCON", {{"ATC_CODCON", "001"}, {"ATC_TIPMOV", "101"}});
    frmMOVINS again(db());
    EXPECT_EQ(entries(again.combo(4)),
              (QStringList{"CASSA PICCOLA", "BANCA UNO", "CASSA", "FATTURE DA PAGARE", "RITENUTE DA VERSARE"}));
}

TEST_F(EntryWindowTest, OpensOnTheCurrentCondominiumWithItsListsFilled)
{
    EXPECT_EQ(window->combo(0)->currentText(), "ROSSI");
    EXPECT_EQ(window->CodCondominio, "001");
    EXPECT_EQ(window->combo(2)->currentText(), "2026");  // GestioneCorrente
    EXPECT_EQ(window->CodGestione, "0001");
    // Cash accounts but 004, the condominium's own accounts, the others but 001 and 005.
    EXPECT_EQ(entries(window->combo(4)),
              (QStringList{"CASSA PICCOLA", "BANCA UNO", "CASSA", "FATTURE DA PAGARE", "RITENUTE DA VERSARE"}))
        << entries(window->combo(4)).join("|").toStdString();
    EXPECT_EQ(window->CodBancaRit, "002");
    EXPECT_EQ(window->CodBancaPag, "003");
    EXPECT_EQ(window->combo(4)->currentIndex(), -1);
    // Only the user's own sub-accounts.
    EXPECT_EQ(entries(window->combo(5)), (QStringList{"10 001 PULIZIE", "20 001 RIMBORSI"}));
    EXPECT_EQ(window->date(0)->text(), "05/03/2026");
    EXPECT_EQ(window->date(3)->text(), "16/04/2026");
    EXPECT_EQ(window->date(4)->text(), "05/03/2026");
    EXPECT_FALSE(window->tabs()->isTabVisible(1));
    EXPECT_EQ(window->TipoInserimento, 1);

    // Choosing a sub-account sets the side, the allocation flag, the account and the description's state.
    choose(window.get(), "Combokey(5)", 1);
    EXPECT_EQ(window->CodConto, "20");
    EXPECT_EQ(window->CodSotto, "001");
    EXPECT_EQ(window->FlagRip, "S");
    EXPECT_TRUE(window->findChild<QRadioButton *>("Option2")->isChecked());
    EXPECT_FALSE(window->findChild<QWidget *>("txtFields(1)")->isEnabled());
    EXPECT_EQ(label("LabelConto"), "20 SPESE PERSONALI");
    choose(window.get(), "Combokey(5)", 0);
    EXPECT_EQ(window->FlagRip, "Z");
    EXPECT_TRUE(window->findChild<QWidget *>("txtFields(1)")->isEnabled());

    // A bank of type B enables the value date; a supplier choice disables it again.
    choose(window.get(), "Combokey(4)", 1);
    EXPECT_TRUE(window->date(2)->isEnabled());
    chooseSupplier("IDRAULICA SRL");
    EXPECT_FALSE(window->date(2)->isEnabled());
    EXPECT_EQ(window->TipoInserimento, 2);
}

TEST_F(EntryWindowTest, ComingBackFromTheBanksListChoosesTheOwnerAgain)
{
    choose(window.get(), "Combokey(5)", 0);
    choose(window.get(), "Combokey(4)", 1);
    window->IndiceRiscelta = window->combo(0)->currentIndex();  // as "Cmd_insban" leaves it
    estate().row("ANTIPMOV", {{"ATI_TIPMOV", "102"}, {"ATI_DESCR", "BANCA DUE"}, {"ATI_BCA", "B"}})
        .row("ANTIPCON", {{"ATC_CODCON", "001"}, {"ATC_TIPMOV", "102"}});
    estate().supplier("00004", "ELETTRICISTA");
    window->activate();
    EXPECT_TRUE(entries(window->combo(4)).contains("BANCA DUE"));
    EXPECT_EQ(window->CodBanca, "");
    EXPECT_EQ(window->CodBancaRit, "002");
    EXPECT_EQ(window->combo(2)->currentText(), "2026");  // GestioneCorrente names it
    EXPECT_EQ(window->CodConto, "");                     // the sub-account is chosen again
    EXPECT_EQ(window->IndiceRiscelta, -1);
    EXPECT_GE(window->supplierList()->findText("ELETTRICISTA", Qt::MatchStartsWith), 0);
    // A later activation chooses nothing again.
    choose(window.get(), "Combokey(4)", 0);
    window->activate();
    EXPECT_EQ(window->CodBanca, "101");
}

TEST_F(EntryWindowTest, TheSupplierDecidesTheKindOfEntry)
{
    chooseSupplier("STUDIO BIANCHI");
    EXPECT_EQ(window->TipoInserimento, 3);
    EXPECT_TRUE(window->tabs()->isTabVisible(1));
    EXPECT_EQ(window->field(9)->text(), "20");
    EXPECT_EQ(window->field(5)->text(), "4");
    EXPECT_FALSE(window->combo(4)->isEnabled());
    EXPECT_FALSE(window->field(3)->isEnabled());

    chooseSupplier("GIARDINI VERDI");
    EXPECT_EQ(window->field(9)->text(), "4");
    EXPECT_EQ(window->field(5)->text(), "0");
    EXPECT_EQ(window->field(6)->text(), "0,00");  // no cash fund: an amount, unlike its rate
    EXPECT_TRUE(window->field(5)->isHidden());

    window->supplierList()->setCurrentIndex(0);  // the blank entry
    EXPECT_EQ(window->TipoInserimento, 1);
    EXPECT_EQ(window->CodFornitore, "");
    EXPECT_FALSE(window->tabs()->isTabVisible(1));
    EXPECT_FALSE(window->date(0)->isEnabled());
    EXPECT_TRUE(window->combo(4)->isEnabled());
}

TEST_F(EntryWindowTest, DatesCopyThemselvesForwardAndAreChecked)
{
    chooseSupplier("IDRAULICA SRL");
    window->date(0)->setText("05/03/24");
    focusOut(window->date(0));
    EXPECT_EQ(window->date(0)->text(), "05/03/2024");
    EXPECT_EQ(window->date(1)->text(), "05/03/2024");
    EXPECT_EQ(window->date(2)->text(), "05/03/2024");
    EXPECT_EQ(window->date(3)->text(), "16/04/2024");
    EXPECT_EQ(window->date(4)->text(), "05/03/2024");
    // The movement date lies outside the year: a warning only.
    EXPECT_EQ(boxes.texts(), QStringList{});
    focusOut(window->date(1));
    EXPECT_EQ(boxes.texts(), QStringList{"Data fuori gestione!"});
    boxes.clear();
    window->date(1)->setText("15/12/2026");
    EXPECT_EQ(window->date(3)->text(), "16/01/2027");
    window->date(1)->setText("31/02/2026");
    focusOut(window->date(1));
    EXPECT_EQ(boxes.texts(), QStringList{"Data non corretta !"});
}

// A refused movement date keeps the focus in its box with its text selected, so that the date typed next
// replaces it: a date that is none as one outside the year. Outside the year is a warning, given once: left
// again as it stands, the box is left.
TEST_F(EntryWindowTest, ARefusedMovementDateKeepsTheFocusWithItsTextSelected)
{
    chooseSupplier("IDRAULICA SRL");
    focusOnceShown(window.get());
    DateField *date = window->date(1);
    const struct {
        const char *typed;
        QString message;
        platform::Icon icon;
        bool refusedAgain;
    } cases[] = {
        {"31022026", kBadDate, platform::Icon::None, true},
        {"05032024", "Data fuori gestione!", platform::Icon::Critical, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        date->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return date->hasFocus() && date->hasSelectedText(); }, 60000));
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
        const QString shown = date->text();
        boxes.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(boxes.texts(), QStringList{c.message});
        EXPECT_EQ(boxes.shown().front().icon, c.icon);
        ASSERT_TRUE(QTest::qWaitFor([&] { return date->hasFocus() && date->selectedText() == shown; }, 60000));
        EXPECT_EQ(date->text(), shown);

        boxes.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(boxes.texts(), c.refusedAgain ? QStringList{c.message} : QStringList{});
        if (c.refusedAgain) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return date->hasFocus() && date->selectedText() == shown; }, 60000));
        } else {
            QApplication::processEvents();
            EXPECT_FALSE(date->hasFocus());
        }
    }
    // Typed over, the date replaces the refused one and the box is left as usual.
    date->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return date->hasFocus() && date->hasSelectedText(); }, 60000));
    boxes.clear();
    QTest::keyClicks(QApplication::focusWidget(), "05032026");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(date->text(), "05/03/2026");
    EXPECT_FALSE(date->hasFocus());
}

// Only a whole date is copied: an impossible or half-typed one stays in its own box, a two-digit year
// is copied once leaving the box completes it.
TEST_F(EntryWindowTest, OnlyADateIsCopiedForward)
{
    chooseSupplier("IDRAULICA SRL");
    window->date(0)->setText("31/02/2024");
    for (int i : {1, 2, 4})
        EXPECT_EQ(window->date(i)->displayText(), "05/03/2026") << i;
    EXPECT_EQ(window->date(3)->displayText(), "16/04/2026");
    // While the year is typed nothing is copied: "05/11/20__" would read as 2020.
    window->date(0)->setText("05/11/20__");
    EXPECT_EQ(window->date(1)->displayText(), "05/03/2026");
    window->date(0)->setText("05/11/24__");
    focusOut(window->date(0));
    for (int i : {1, 2, 4})
        EXPECT_EQ(window->date(i)->displayText(), "05/11/2024") << i;
    EXPECT_EQ(window->date(3)->displayText(), "16/12/2024");
}

// Every date of the table typed into the movement or the value date, "&Salva" pressed from inside the
// box as Alt+S does: a date that is none is refused once and nothing is written, the box gets the focus
// back with its text selected; an empty one meets its own message; a date is stored.
TEST_F(EntryWindowTest, EveryDateOfTheTableMeetsTheSave)
{
    focusOnceShown(window.get());
    window->supplierList()->setCurrentIndex(0);
    choose(window.get(), "Combokey(4)", 1);  // BANCA UNO: the value date is typed
    choose(window.get(), "Combokey(5)", 0);
    window->field(0)->setText("PULIZIA SCALE");
    int written = 0;
    for (int box : {1, 2}) {
        for (const DateCase &c : dateCases()) {
            window->date(1)->setText("05/03/2026");
            window->date(2)->setText("05/03/2026");
            window->field(0)->setFocus();
            window->date(box)->setText(c.typed);
            window->field(3)->setText("10");
            if (c.kind == DateCase::Bad)
                window->date(box)->setFocus();
            boxes.clear();
            boxes.answer(Answer::Yes);
            window->findChild<QPushButton *>("Cmd_salva")->click();
            QApplication::processEvents();
            const std::string what = c.typed.toStdString() + " in box " + std::to_string(box);
            if (c.kind == DateCase::Bad) {
                EXPECT_EQ(boxes.texts(), QStringList{kBadDate}) << what;
                EXPECT_EQ(QApplication::focusWidget(), window->date(box)) << what;
                EXPECT_EQ(window->date(box)->selectedText(), window->date(box)->displayText()) << what;
            } else if (c.kind == DateCase::Empty) {
                ASSERT_EQ(boxes.texts().size(), 1) << what;
                EXPECT_NE(boxes.texts().front(), kBadDate) << what;
            } else {
                EXPECT_EQ(boxes.texts().size(), 2) << what;
                ++written;
                EXPECT_EQ(value(box == 1 ? "SELECT AMO_DTMOV FROM ANMOVIME ORDER BY rowid DESC LIMIT 1"
                                         : "SELECT AMO_DTVAL FROM ANMOVIME ORDER BY rowid DESC LIMIT 1")
                              .toDate(),
                          c.date)
                    << what;
            }
            EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), written) << what;
        }
    }
}

// The value date is typed only for a bank. After a bank, another account leaves it disabled: it then
// follows the movement date, and the save never asks for a box the user cannot reach.
TEST_F(EntryWindowTest, AValueDateTheUserCannotReachIsNeverAskedFor)
{
    window->supplierList()->setCurrentIndex(0);
    choose(window.get(), "Combokey(4)", 1);  // BANCA UNO
    ASSERT_TRUE(window->date(2)->isEnabled());
    window->date(2)->setText(kEmptyDate);
    choose(window.get(), "Combokey(4)", 0);  // CASSA PICCOLA
    EXPECT_FALSE(window->date(2)->isEnabled());
    EXPECT_EQ(window->date(2)->displayText(), "05/03/2026");
    choose(window.get(), "Combokey(5)", 0);
    window->field(0)->setText("PULIZIA SCALE");
    typeInto(window->field(3), "10");
    boxes.answer(Answer::Yes);
    window->findChild<QPushButton *>("Cmd_salva")->click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Confermi inserimento ?", "Inserito movimento 1"}));
    EXPECT_EQ(value("SELECT AMO_DTVAL FROM ANMOVIME").toDate(), QDate(2026, 3, 5));
}

// A message box or another window taking the focus is no leaving: a bad date or amount says nothing
// then, and a wrong key in an amount box is told once.
TEST_F(EntryWindowTest, AMessageBoxTakingTheFocusIsNoLeaving)
{
    window->date(1)->setText("31/02/2026");
    window->field(3)->setText("1,2,");
    for (QWidget *box : {static_cast<QWidget *>(window->date(1)), static_cast<QWidget *>(window->field(3))})
        for (Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
            QFocusEvent out(QEvent::FocusOut, reason);
            QApplication::sendEvent(box, &out);
        }
    EXPECT_TRUE(boxes.texts().isEmpty());
    focusOut(window->date(1));
    EXPECT_EQ(boxes.texts(), QStringList{kBadDate});

    boxes.clear();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    QApplication::sendEvent(window->field(3), &key);
    EXPECT_EQ(boxes.texts(), QStringList{"Errore nella digitazione!"});
    EXPECT_EQ(window->field(3)->text(), "0,00");  // mended before its message shows
}

// An amount that is nothing once rounded to the cent it is stored in moves nothing: refused.
TEST_F(EntryWindowTest, AnAmountOfNothingToTheCentIsRefused)
{
    window->supplierList()->setCurrentIndex(0);
    choose(window.get(), "Combokey(4)", 1);
    choose(window.get(), "Combokey(5)", 0);
    window->field(0)->setText("PULIZIA SCALE");
    for (const char *amount : {"0,001", "0,00", "0"}) {
        boxes.clear();
        window->field(3)->setText(amount);
        window->findChild<QPushButton *>("Cmd_salva")->click();
        EXPECT_EQ(boxes.texts(), QStringList{"Inserire importo movimento"}) << amount;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 0);
}

// A refused amount comes back selected however the save was asked: "0,00" saved by Alt+S from inside the box or
// by a click on "Salva", then 100 typed is 100 (100,00 once left), not 0,00100.
TEST_F(EntryWindowTest, ARefusedAmountComesBackSelectedForTheNextOneTyped)
{
    focusOnceShown(window.get());
    window->supplierList()->setCurrentIndex(0);
    choose(window.get(), "Combokey(4)", 1);
    choose(window.get(), "Combokey(5)", 0);
    window->field(0)->setText("PULIZIA SCALE");
    auto *save = window->findChild<QPushButton *>("Cmd_salva");
    for (const Asked asked : {Asked::ByKey, Asked::ByClick}) {
        SCOPED_TRACE(askedName(asked));
        ASSERT_TRUE(refusedThenTyped(boxes, window->field(3), "0,00", save, asked, "Inserire importo movimento", "100"))
            << boxes.texts().join('|').toStdString();
        EXPECT_EQ(QApplication::focusWidget(), window->field(3));
        EXPECT_EQ(window->field(3)->text(), "100");
        QTest::keyClick(window->field(3), Qt::Key_Tab);
        EXPECT_EQ(window->field(3)->text(), "100,00");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 0);
}

// A text that is no number, met by the next key or by a recomputation, gives way to the zero of its box:
// an amount's in the currency shown, a rate's plain "0".
TEST_F(EntryWindowTest, AnUnreadableTextBecomesTheZeroOfItsBox)
{
    chooseSupplier("STUDIO BIANCHI");
    const struct {
        bool lire;
        int box;
        int entered;  // -1: met by the next key; else by entering this box, worked out from the others
        const char *mended;
    } cases[] = {
        {false, 3, -1, "0,00"}, {true, 3, -1, "0"},    {false, 7, -1, "0"},
        {false, 4, 16, "0,00"}, {true, 4, 16, "0"}, {false, 5, 6, "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "box " << c.box << (c.lire ? " in lire" : " in euro"));
        window->findChild<QRadioButton *>(c.lire ? "OptionEL(1)" : "OptionEL(0)")->click();
        boxes.clear();
        window->field(c.box)->setText(",-");  // short enough for a rate box
        if (c.entered < 0) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, "4");
            QApplication::sendEvent(window->field(c.box), &key);
        } else {
            QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
            QApplication::sendEvent(window->field(c.entered), &in);
        }
        EXPECT_EQ(boxes.texts(), QStringList{"Errore nella digitazione!"});
        EXPECT_EQ(window->field(c.box)->text(), c.mended);
        window->field(c.box)->setText("4");
    }
}

TEST_F(EntryWindowTest, TheWorkedInvoiceComputesBoxByBox)
{
    chooseSupplier("STUDIO BIANCHI");
    typeInto(window->field(4), "1000");
    EXPECT_EQ(window->field(4)->text(), "1.000,00");
    focusIn(window->field(6));
    EXPECT_EQ(window->field(6)->text(), "40,00");
    focusOut(window->field(6));
    focusIn(window->field(16));
    EXPECT_EQ(window->field(16)->text(), "228,80");
    focusOut(window->field(16));
    focusIn(window->field(10));
    EXPECT_EQ(window->field(10)->text(), "200,00");
    focusOut(window->field(10));
    EXPECT_EQ(window->field(12)->text(), "1.068,80");
    EXPECT_EQ(label("Label3"), "1.268,80");
    // Leaving the net box puts the computed net back.
    typeInto(window->field(12), "5");
    EXPECT_EQ(window->field(12)->text(), "1.068,80");
    // A percentage left empty keeps the focus.
    typeInto(window->field(7), "");
    EXPECT_EQ(boxes.texts(), QStringList{"Inserire percentuale!"});
}

// The rates and the taxable amount typed, the boxes never left: cash fund, VAT, withholding, net and
// total follow each key, in euro and in lire (where the rates stay as typed).
TEST_F(EntryWindowTest, WhatARateGivesFollowsItAsItIsTyped)
{
    struct Case {
        bool lire;
        const char *taxable, *cashRate;
        QStringList worked;  // cash fund, VAT, withholding, net, total
    };
    const Case cases[] = {
        {false, "1000", "4", {"40,00", "228,80", "200,00", "1.068,80", "1.268,80"}},
        {true, "100000", "2,5", {"2.500", "22.550", "20.000", "105.050", "125.050"}},
    };
    for (const Case &c : cases) {
        window->findChild<QRadioButton *>(c.lire ? "OptionEL(1)" : "OptionEL(0)")->click();
        chooseSupplier("STUDIO BIANCHI");
        const std::pair<int, const char *> typed[] = {{4, c.taxable}, {5, c.cashRate}, {7, "22"}, {9, "20"}};
        for (const auto &[box, text] : typed) {
            window->field(box)->selectAll();
            QTest::keyClick(window->field(box), Qt::Key_Backspace);
            QTest::keyClicks(window->field(box), text);
        }
        EXPECT_EQ(QStringList({window->field(6)->text(), window->field(16)->text(), window->field(10)->text(),
                               window->field(12)->text(), label("Label3")}),
                  c.worked)
            << (c.lire ? "lire" : "euro");
    }
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(EntryWindowTest, TypingIsCheckedAndTheCurrencySwitches)
{
    QLineEdit *amount = window->field(3);
    amount->setText("1,2,3");
    QKeyEvent key(QEvent::KeyPress, Qt::Key_4, Qt::NoModifier, "4");
    QApplication::sendEvent(amount, &key);
    EXPECT_EQ(boxes.texts(), QStringList{"Errore nella digitazione!"});
    EXPECT_EQ(amount->text(), "0,00");
    boxes.clear();
    amount->setText("99999999999");
    QApplication::sendEvent(amount, &key);
    EXPECT_EQ(boxes.texts(), QStringList{"Valore massimo 9.999.999.999,99!"});
    EXPECT_EQ(amount->text(), "");

    typeInto(amount, "1000");
    typeInto(window->field(4), "100,50");
    window->findChild<QRadioButton *>("OptionEL(1)")->click();
    EXPECT_EQ(amount->text(), "1.936.270");
    EXPECT_EQ(window->field(4)->text(), "194.595");
    EXPECT_EQ(window->field(10)->text(), "0");
    window->findChild<QRadioButton *>("OptionEL(0)")->click();
    EXPECT_EQ(amount->text(), "1.000,00");

    // In lire the rates stay as typed: 2,5 % of 100.000 lire is 2.500, not 2.000.
    window->findChild<QRadioButton *>("OptionEL(1)")->click();
    chooseSupplier("STUDIO BIANCHI");
    typeInto(window->field(4), "100000");
    typeInto(window->field(5), "2,5");
    focusIn(window->field(6));
    EXPECT_EQ(window->field(6)->text(), "2.500");
}

// "Esci" always closes the window, whatever was typed: a date that is none is checked when the user moves
// on inside the window or saves, never on the way out.
TEST_F(EntryWindowTest, EsciClosesTheWindowWithAnImpossibleDateTyped)
{
    for (const bool withKey : {false, true}) {
        SCOPED_TRACE(withKey ? "Alt+E" : "click");
        QPointer<frmMOVINS> entry = new frmMOVINS(db());
        entry->show();
        entry->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(entry, 60000));
        entry->date(1)->setFocus();
        entry->date(1)->setText("31/02/2026");
        boxes.clear();
        if (withKey)
            QTest::keyClick(entry->date(1), Qt::Key_E, Qt::AltModifier);
        else
            QTest::mouseClick(entry->findChild<QPushButton *>("Cmd_annulla"), Qt::LeftButton);
        // An access key clicks its button a moment later; the guard only ends a window that never closes.
        QTest::qWaitFor([&] { return entry.isNull(); }, 60000);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
        EXPECT_TRUE(entry.isNull());
        delete entry.data();
    }
}

TEST_F(EntryWindowTest, ChoosingTheCurrencyAlreadyChosenConvertsNothing)
{
    typeInto(window->field(3), "80");
    const QStringList typed = currency::fields(window.get());
    ASSERT_TRUE(typed.contains("txtFields(3)=80,00")) << typed.join("|").toStdString();
    currency::chooseAgain(window.get());
    EXPECT_EQ(currency::fields(window.get()), typed);
    EXPECT_TRUE(currency::option(window.get(), true)->isChecked());

    currency::choose(window.get(), false);
    EXPECT_EQ(window->field(3)->text(), "154.902");
    currency::chooseAgain(window.get());
    EXPECT_EQ(window->field(3)->text(), "154.902");
    currency::choose(window.get(), true);
    EXPECT_EQ(currency::fields(window.get()), typed);
}

TEST_F(EntryWindowTest, SavingWritesPostsReportsAndPrintsTheVoucher)
{
    platform::PrinterCapture printers;
    db().exec("UPDATE TBMOV SET TBM_CTMOV = 41");
    window->supplierList()->setCurrentIndex(0);
    choose(window.get(), "Combokey(4)", 1);  // BANCA UNO
    choose(window.get(), "Combokey(5)", 0);
    window->field(0)->setText("PULIZIA SCALE");
    typeInto(window->field(3), "1234,5");
    window->findChild<QCheckBox *>("Check1")->setChecked(true);
    boxes.answer(Answer::Yes);
    window->findChild<QPushButton *>("Cmd_salva")->click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Confermi inserimento ?", "Inserito movimento 42"}));
    EXPECT_EQ(chartTotals(db(), "0001", "10", "001"), "1234.5|0|1234.5");
    EXPECT_TRUE(rowsOffTheirMovements(db(), "0001").isEmpty());
    // Ready for the next one: amounts back to 0, shown as amounts are, the choices kept.
    EXPECT_EQ(window->field(3)->text(), "0,00");
    EXPECT_EQ(window->field(2)->text(), "0,00");
    EXPECT_EQ(window->field(0)->text(), "PULIZIA SCALE");
    EXPECT_EQ(window->CodBanca, "100");

    ASSERT_EQ(printers.recordings().size(), 1u);
    const auto &texts = printers.last()->texts;
    const auto at = [&](double y) {
        QStringList row;
        for (const auto &t : texts)
            if (t.y == y)
                row << QString::number(t.x) + ":" + t.text;
        return row.join(" ");
    };
    EXPECT_EQ(at(1000), "1000:Condominio 3700:ROSSI");
    EXPECT_EQ(at(1800), "1000:Fornitore");  // the no-supplier entry: chosen, with no name
    EXPECT_EQ(at(2200), "");  // no invoice for a movement without supplier
    EXPECT_EQ(at(3000), "1000:Num. movimento 3700:     42");
    EXPECT_EQ(at(3400), "1000:Banca/Cassa 3700:BANCA UNO");
    EXPECT_EQ(at(4200), "1000:Codice conto 3700:10 001 PULIZIE");
    EXPECT_EQ(at(5800), "1000:Importo 3700:       1.234,50");
    EXPECT_EQ(texts.front().fontName, "Courier new");

    // No answers "Confermi inserimento ?": nothing more is written, no number taken.
    typeInto(window->field(3), "10");
    boxes.clear();
    boxes.answer(Answer::No);
    window->findChild<QPushButton *>("Cmd_salva")->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 1);
    EXPECT_EQ(value("SELECT TBM_CTMOV FROM TBMOV").toInt(), 42);
}

// Tab from the causale fills the description with it, the cursor at its end and nothing selected: what is
// typed is added to it, as in every text of several lines.
TEST_F(EntryWindowTest, TabFromTheCausaleFillsTheDescriptionWithTheCursorAtItsEnd)
{
    focusOnceShown(window.get());
    window->field(0)->setFocus();
    QTest::keyClicks(window->field(0), "PULIZIA");
    QTest::keyClick(window->field(0), Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), window->note());
    QTest::keyClicks(window->note(), " scale");
    EXPECT_EQ(window->note()->toPlainText(), "PULIZIA scale");
}

// A button pressed by its access key from the box just typed in ends as a click on it does: the box is left first.
// The causale typed last fills the description the movement is saved with; a movement date after the year's end is
// told before anything is asked, nothing is saved and the date comes back selected; a refusal that hands the amount
// the focus is met alike, and the save asked again from there keeps the description.
TEST_F(EntryWindowTest, AButtonsAccessKeyEndsAsAClickOnIt)
{
    focusOnceShown(window.get());
    window->supplierList()->setCurrentIndex(0);
    choose(window.get(), "Combokey(4)", 1);
    choose(window.get(), "Combokey(5)", 0);
    QPushButton *save = window->findChild<QPushButton *>("Cmd_salva");
    const auto lastNote = [this] { return value("SELECT AMO_NOTE FROM ANMOVIME ORDER BY rowid DESC LIMIT 1").toString(); };
    const auto fill = [this](const char *date, const char *amount) {
        window->date(1)->setText(date);
        window->date(2)->setText(date);
        window->field(3)->setText(amount);
        window->note()->clear();
    };
    const struct {
        Asked asked;
        const char *outside;
    } ways[] = {{Asked::ByClick, "05032027"}, {Asked::ByKey, "06032027"}};
    for (const auto &way : ways) {
        SCOPED_TRACE(askedName(way.asked));
        fill("05/03/2026", "10");
        int saved = count("SELECT COUNT(*) FROM ANMOVIME");
        boxes.clear();
        boxes.answer(Answer::Yes);
        ASSERT_TRUE(refusedThenTyped(boxes, window->field(0), "PULIZIA SCALE", save, way.asked, "Confermi inserimento ?", ""));
        EXPECT_EQ(boxes.texts().front(), "Confermi inserimento ?");
        EXPECT_GT(count("SELECT COUNT(*) FROM ANMOVIME"), saved);
        EXPECT_EQ(lastNote(), "PULIZIA SCALE");

        fill("05/03/2026", "10");
        window->field(0)->setText("PULIZIA SCALE");
        saved = count("SELECT COUNT(*) FROM ANMOVIME");
        boxes.clear();
        ASSERT_TRUE(refusedThenTyped(boxes, window->date(1), way.outside, save, way.asked, "Data fuori gestione!", ""));
        EXPECT_EQ(boxes.texts(), QStringList{"Data fuori gestione!"});
        EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), saved);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->date(1)->hasFocus() && window->date(1)->hasSelectedText(); }, 60000));

        fill("05/03/2026", "0");
        saved = count("SELECT COUNT(*) FROM ANMOVIME");
        boxes.clear();
        ASSERT_TRUE(refusedThenTyped(boxes, window->field(0), "SCALA B", save, way.asked, "Inserire importo movimento", "5"));
        EXPECT_EQ(boxes.texts(), QStringList{"Inserire importo movimento"});
        EXPECT_EQ(QApplication::focusWidget(), window->field(3));
        boxes.clear();
        boxes.answer(Answer::Yes);
        ASSERT_TRUE(refusedThenTyped(boxes, window->field(3), QString(), save, way.asked, "Confermi inserimento ?", ""));
        EXPECT_GT(count("SELECT COUNT(*) FROM ANMOVIME"), saved);
        EXPECT_EQ(lastNote(), "SCALA B");
    }
}

// "Incolla" from the causale's context menu pastes at the cursor the user left, and the description filled
// from the causale follows what was pasted.
TEST_F(EntryWindowTest, PastingFromTheContextMenuPastesAtTheCursor)
{
    focusOnceShown(window.get());
    QLineEdit *causale = window->field(0);
    causale->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return causale->hasFocus(); }, 60000));
    QTest::keyClicks(causale, "Prova");
    QTest::keyClick(causale, Qt::Key_Left);
    QTest::keyClick(causale, Qt::Key_Left);
    QApplication::clipboard()->setText(" fuoco ");
    const QPoint middle = causale->rect().center();
    QContextMenuEvent opened(QContextMenuEvent::Keyboard, middle, causale->mapToGlobal(middle));
    QApplication::sendEvent(causale, &opened);
    QMenu *menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }, 60000));
    // The paste action, whatever the language of its caption: the one that names the paste key.
    const QString pasteKey = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    QAction *paste = nullptr;
    for (QAction *action : menu->actions())
        if (action->text().endsWith(QLatin1Char('\t') + pasteKey))
            paste = action;
    ASSERT_TRUE(paste && paste->isEnabled());
    paste->trigger();
    menu->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return causale->hasFocus(); }, 60000));
    EXPECT_EQ(causale->text(), "Pro fuoco va");
    QTest::keyClick(causale, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(window->note()->toPlainText(), "Pro fuoco va");
}

TEST_F(EntryWindowTest, AnInvoiceVoucherAlignsItsRates)
{
    Voucher v;
    v.owner = "ROSSI";
    v.invoice = true;
    v.number = "    100";
    v.taxable = "1.000,00";
    v.cashRate = "4";
    v.cashFund = "40,00";
    v.vatRate = "22";
    v.vat = "228,80";
    v.withholdingRate = "4";
    v.withholding = "40,00";
    v.net = "1.228,80";
    v.total = "1.268,80";
    v.exempt = "0";
    auto recording = std::make_shared<platform::PrintRecording>();
    platform::Printer printer = platform::Printer::recording(recording);
    printVoucher(printer, v);
    QStringList values;
    for (const auto &t : recording->texts)
        if (t.x == 3700 && t.y >= 5400)
            values << t.text;
    EXPECT_EQ(values, (QStringList{"            1.000,00", "  4%           40,00", " 22%          228,80",
                                   "  4%           40,00", "            1.228,80", "            1.268,80"}));
}

}  // namespace
