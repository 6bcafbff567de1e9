/*
 * Drives the window that cancels accounting movements with key, focus and click events, and checks
 * what it shows, asks and deletes. SetUp stores five movements, some linked to each other, and
 * opens one window over them; a test then types a number, selects it and reads the fields, the
 * recorded message boxes and the tables. StatoMov carries the state from step to step: 0 is
 * nothing selected, 2 a supplier's movement, 3 an invoice, 4 a withholding line, 5 an owner's
 * payment header. Deleting needs a selection first, and typing a new number drops the one that
 * stood.
 */
#include "support/apptest.h"
#include "support/currency.h"
#include "support/ledger.h"
#include "support/refusalasked.h"
#include "support/windowfocus.h"

#include "movements/frmMOVANN.h"
#include "movements/movements.h"
#include "movements/registration.h"

#include "forms/fieldwidgets.h"
#include "platform/settings.h"
#include "shell/windows.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QPushButton>
#include <QTest>

using platform::Answer;
using platform::Icon;

namespace {

// The movements are known to the tests by number, and the numbers follow the order of the record()
// calls in SetUp. A call added in between would renumber the later ones and break the AMO_PUNT
// links and the message texts written out below.
class CancellationWindowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        // The window joins these names when it shows them: supplier 00001 reads IDRAULICA SRL and
        // sub-account 001 of account 10 reads 10 001 PULIZIE. A chart row with an empty
        // sub-account is the account's own row.
        estate()
            .supplier("00001", "IDRAULICA", {{"AFO_NOME", "SRL"}})
            .supplier("00002", "STUDIO BIANCHI", {{"AFO_TIPFAT", "SI"}, {"AFO_NOME", "ANNA"}})
            .row("ANTIPMOV", {{"ATI_TIPMOV", "100"}, {"ATI_DESCR", "BANCA UNO"}, {"ATI_BCA", "B"}})
            .row("ANTIPCON", {{"ATC_CODCON", "001"}, {"ATC_TIPMOV", "100"}})
            .finalRow("0001", "$", "", "Storni", "A")
            .finalRow("0001", "$", "00", "", "A")
            .finalRow("0001", "ZZ", "", "Versamenti", "A")
            .finalRow("0001", "ZZ", "001", "rata 001", "A")
            .finalRow("0001", "10", "", "SPESE GENERALI", "D", "0001")
            .finalRow("0001", "10", "001", "PULIZIE", "D");
        // 1: a supplier's movement; 2: an invoice line with 3: its withholding line; 4: an owner's
        // payment with 5: its line.
        record({{"AMO_CODFOR", "00001"}, {"AMO_IMPORTO", 100.0}, {"AMO_TOTFAT", 90.0},
                {"AMO_DDFATT", QDate(2026, 3, 1)}, {"AMO_DTVAL", QDate(2026, 3, 6)}, {"AMO_NOTE", "Scale A e B"}});
        // 20 % of 1000 is withheld, so 200 and a net of 800. AMO_IVA is stored as zero while other
        // amounts are left out altogether, which lets a test tell 0,00 from a blank field.
        record({{"AMO_CODFOR", "00002"}, {"AMO_TIPMOV", "001"}, {"AMO_IMPORTO", 1000.0}, {"AMO_IMPONIB", 1000.0},
                {"AMO_ALIVA", 22.0}, {"AMO_IVA", 0.0}, {"AMO_ALRITE", 20.0}, {"AMO_RITE", 200.0},
                {"AMO_NETTO", 800.0}, {"AMO_DTVAL", QDate(2026, 3, 6)}});
        // AMO_PUNT holds the padded number of the movement this line belongs to, here 2. The
        // window names that number when it refuses to cancel the line by itself.
        record({{"AMO_CODFOR", "00002"}, {"AMO_TIPMOV", "002"}, {"AMO_CONTO", "$"}, {"AMO_SOTTO", "00"},
                {"AMO_IMPORTO", 200.0}, {"AMO_PUNT", "      2"}});
        record({{"AMO_CONTO", "xy"}, {"AMO_CODGES", ""}, {"AMO_IMPORTO", 70.0}, {"AMO_CAUSALE", "BIANCHI ANNA"}},
               false);
        record({{"AMO_CONTO", "ZZ"}, {"AMO_IMPORTO", 70.0}, {"AMO_DAAV", "A"}, {"AMO_PUNT", "      4"}});
        estate().row("ANPAGAM", {{"APA_CODGES", "0001"}, {"APA_CODINT", "0001"}, {"APA_CODPER", "00001"},
                                 {"APA_CODCAU", "000001"}, {"APA_CODMOV", "      5"}, {"APA_IMPORTO", 70.0}});
        window = new frmMOVANN(db());
        window->show();
    }

    void TearDown() override
    {
        // A confirmed cancellation or a closed main window's area may have destroyed the window
        // already. The QPointer is then null and the delete does nothing. It goes before the base
        // TearDown, while the database it was built on is still there.
        delete window.data();
        AppTest::TearDown();
    }

    // Stores one movement from defaults plus the given fields. The defaults describe a debit of
    // 2026-03-05 on account 10 001, so a call lists just what differs.
    void record(QVariantMap fields, bool posted = true)
    {
        // One more than the rows present gives 1, 2, 3 and so on. This holds as long as no row is
        // deleted between two calls; after a deletion a number could come up twice.
        const int number = count("SELECT COUNT(*) FROM ANMOVIME") + 1;
        QVariantMap m{{"AMO_CODMOV", Movements::storedNumber(QString::number(number))},
                      {"AMO_CODCON", "001"},
                      {"AMO_CODGES", "0001"},
                      {"AMO_TIPMOV", "100"},
                      {"AMO_DTMOV", QDate(2026, 3, 5)},
                      {"AMO_CONTO", "10"},
                      {"AMO_SOTTO", "001"},
                      {"AMO_CAUSALE", "PULIZIA SCALE"},
                      {"AMO_DAAV", "D"},
                      {"AMO_RIP", "Z"}};
        // Inserting a map into a map replaces the values of keys that both have, so the given
        // fields win over the defaults. The order matters: the other way round, the defaults would
        // overwrite them.
        m.insert(fields);
        if (posted)
            Movements::record(db(), m);
        else
            Movements::insert(db(), m);
    }

    // Into the number field, as a click there does.
    void enterNumber()
    {
        // sendEvent delivers at once, so the field's reaction is complete when this returns, and
        // it does not depend on which window the desktop has active.
        QFocusEvent e(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(window->number(), &e);
    }
    void key(int code, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(window->number(), &press);
    }
    // Types the number into the empty field key by key and presses "Se&leziona".
    void select(const QString &number)
    {
        enterNumber();
        // Without this the digits would follow the old number: 4 typed after 1 would read 14.
        window->number()->clear();
        // The character code serves as the key code because Qt::Key_0 to Qt::Key_9 equal the codes
        // of the digits. Lower-case letters have no such match, so this loop is for numbers.
        for (const QChar c : number)
            key(c.unicode(), QString(c));
        click(window, "Cmd_sel");
    }
    // Looks for a label of that name first and then for a line edit, so one call reads both kinds.
    // A name that is neither ends in a null pointer and crashes the test.
    QString text(const char *name) const
    {
        if (auto *l = window->findChild<QLabel *>(name))
            return l->text();
        return window->findChild<QLineEdit *>(name)->text();
    }
    QString current(int combo) const { return window->combo(combo)->currentText(); }

    // Turns null by itself when the window is destroyed, which is how the last test sees that it
    // closed.
    QPointer<frmMOVANN> window;
};

TEST_F(CancellationWindowTest, IsReachedFromItsMenuItemAsTheOtherMovementWindows)
{
    registerMovementWindows();
    EXPECT_EQ(windowRule("frmMOVANN"), OpenRule::Exclusive);
    EXPECT_EQ(window->windowTitle(), "Annullamento movimenti contabili");
    // The registrations live outside the fixture, so they are taken back here and do not reach the
    // next test.
    unregisterWindow("frmMOVANN");
    unregisterWindow("frmMOVINS");
}

TEST_F(CancellationWindowTest, ShowsTheSelectedMovementReadOnlyInEuroOrLire)
{
    select("1");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
    EXPECT_EQ(window->StatoMov, 2);
    // The number is kept as stored, padded with spaces to seven characters, while the field holds
    // just 1.
    EXPECT_EQ(window->sCodMov, "      1");
    EXPECT_EQ(current(0), "ROSSI");
    EXPECT_EQ(window->combo(1)->count(), 0);
    EXPECT_EQ(current(2), "2026");
    EXPECT_EQ(current(3), "IDRAULICA SRL");
    EXPECT_EQ(window->date(0)->text(), "01/03/2026");
    EXPECT_EQ(window->date(1)->text(), "05/03/2026");
    EXPECT_EQ(window->date(2)->text(), "06/03/2026");
    EXPECT_EQ(current(4), "BANCA UNO");
    EXPECT_EQ(current(5), "10 001 PULIZIE");
    EXPECT_EQ(text("LabelConto"), "10 SPESE GENERALI");
    EXPECT_TRUE(window->findChild<QRadioButton *>("Option1")->isChecked());
    EXPECT_EQ(text("txtFields(0)"), "PULIZIA SCALE");
    EXPECT_EQ(window->note()->toPlainText(), "Scale A e B");
    EXPECT_EQ(text("txtFields(2)"), "90,00");
    EXPECT_EQ(text("txtFields(3)"), "100,00");
    // The amount less the invoice total: 100,00 - 90,00.
    EXPECT_EQ(text("Label1"), "10,00");
    EXPECT_FALSE(window->tabs()->isTabVisible(1));
    // Nothing of the view takes input.
    for (QWidget *w : std::initializer_list<QWidget *>{window->combo(4), window->combo(5), window->date(1),
                                                        window->note(), window->findChild<QWidget *>("txtFields(3)"),
                                                        window->findChild<QWidget *>("Option2")})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // Lire select the movement again and show it in whole lire.
    window->findChild<QRadioButton *>("OptionEL(1)")->click();
    EXPECT_EQ(window->sFormato, "###,###,###,##0");
    // At 1936,27 lire to the euro, 100,00 is 193.627 and 90,00 is 174.264,3, shown as 174.264. The
    // difference is 10,00, or 19.362,7, shown as 19.363, which also equals the two shown figures
    // subtracted.
    EXPECT_EQ(text("txtFields(3)"), "193.627");
    EXPECT_EQ(text("txtFields(2)"), "174.264");
    EXPECT_EQ(text("Label1"), "19.363");
    currency::chooseAgain(window);
    EXPECT_EQ(text("txtFields(3)"), "193.627");
    window->findChild<QRadioButton *>("OptionEL(0)")->click();
    EXPECT_EQ(text("txtFields(3)"), "100,00");

    // Back in the number field, or on the other tab, the movement stays selected.
    enterNumber();
    window->tabs()->setCurrentIndex(1);
    EXPECT_NE(window->StatoMov, 0);
    EXPECT_EQ(text("txtFields(3)"), "100,00");
    // A number typed empties the view and selects nothing; the number stays.
    window->number()->selectAll();
    key(Qt::Key_1, "1");
    EXPECT_EQ(window->StatoMov, 0);
    EXPECT_EQ(window->combo(0)->count() + window->combo(4)->count() + window->combo(5)->count(), 0);
    EXPECT_EQ(window->date(1)->displayText(), kEmptyDate);
    EXPECT_EQ(text("txtFields(3)"), "");
    EXPECT_EQ(text("LabelConto"), "");
    EXPECT_EQ(window->number()->text(), "1");
    // The number field still shows 1, but no movement is selected, so the button asks for one and
    // the five rows stay.
    click(window, "Cmd_del");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, "Selezionare un movimento !");
    EXPECT_EQ(boxes.shown()[0].icon, Icon::Information);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 5);
}

TEST_F(CancellationWindowTest, AnInvoiceShowsItsSecondTabAndItsLinesSendToIt)
{
    select("2");
    EXPECT_EQ(window->StatoMov, 3);
    EXPECT_TRUE(window->tabs()->isTabVisible(1));
    EXPECT_EQ(text("txtFields(3)"), "");  // the total is on the second tab
    EXPECT_EQ(text("Label3"), "1.000,00");
    EXPECT_EQ(text("txtFields(4)"), "1.000,00");
    EXPECT_EQ(text("txtFields(7)"), "22");
    // A stored zero shows as 0,00; a field with nothing stored stays blank, as txtFields(6) does
    // below.
    EXPECT_EQ(text("txtFields(16)"), "0,00");
    EXPECT_EQ(text("txtFields(10)"), "200,00");
    EXPECT_EQ(text("txtFields(12)"), "800,00");
    EXPECT_EQ(text("txtFields(6)"), "");  // not stored
    EXPECT_EQ(text("Label14"), "STUDIO BIANCHI ANNA");
    EXPECT_EQ(text("Label11"), "10 001 PULIZIE");
    EXPECT_EQ(window->date(2)->displayText(), "06/03/2026");  // every stored date shows
    EXPECT_EQ(current(4), "GIROCONTO FATTURE");

    select("3");
    EXPECT_EQ(window->StatoMov, 4);
    EXPECT_FALSE(window->tabs()->isTabVisible(1));
    EXPECT_EQ(text("txtFields(3)"), "200,00");
    // The sub-account's description is empty, so the joined text ends in the space that would come
    // before it.
    EXPECT_EQ(current(5), "$ 00 ");
    // The line points to movement 2, so the window sends the user there without asking for
    // confirmation. The selection is dropped and no row goes.
    click(window, "Cmd_del");
    EXPECT_EQ(boxes.texts(), QStringList{"Cancellare movimento 2"});
    EXPECT_EQ(window->StatoMov, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 5);
}

// An invoice's page is read by the keyboard as in the modification window, though none of its fields may be
// changed: its access key, Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDown and Ctrl+PgUp bring it forward from the number and
// from a button, the focus on the tab bar, in the main window's area beside another window; from there the same
// keys turn back to the movement's page, into the number.
TEST_F(CancellationWindowTest, AnInvoicesPageIsBroughtForwardByTheKeyboard)
{
    QMdiArea area;
    // QMdiArea itself uses Ctrl+Tab to change subwindow. With a second one present, a key that the
    // movement window let through would bring the other forward, and the check on the active
    // subwindow would show it.
    area.addSubWindow(new QWidget)->show();
    area.addSubWindow(window)->show();
    area.show();
    ASSERT_NE(focusOnceShown(window), nullptr);
    select("2");
    ASSERT_TRUE(window->tabs()->isTabVisible(1));
    QTabBar *bar = window->tabs()->tabBar();
    // With one page beside the movement's, a step either way wraps round to the other, so the Tab
    // and PgDown keys serve as their own way back. Alt+O just leads to the invoice's page, and
    // Ctrl+PgUp undoes it. Shift with Tab is written as Backtab because Qt reports it so.
    const struct {
        const char *name;
        QKeyCombination key;
        QKeyCombination back;  // from the tab bar to the movement's page
    } keys[] = {{"Alt+O", Qt::ALT | Qt::Key_O, Qt::CTRL | Qt::Key_PageUp},
                {"Ctrl+Tab", Qt::CTRL | Qt::Key_Tab, Qt::CTRL | Qt::Key_Tab},
                {"Ctrl+Shift+Tab", Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab},
                {"Ctrl+PgDown", Qt::CTRL | Qt::Key_PageDown, Qt::CTRL | Qt::Key_PageDown},
                {"Ctrl+PgUp", Qt::CTRL | Qt::Key_PageUp, Qt::CTRL | Qt::Key_PageUp}};
    for (QWidget *from : {static_cast<QWidget *>(window->number()), window->findChild<QWidget *>("Cmd_sel")}) {
        for (const auto &k : keys) {
            const std::string what = std::string(k.name) + " from " + from->objectName().toStdString();
            window->tabs()->setCurrentIndex(0);
            from->setFocus(Qt::TabFocusReason);
            // The key goes to the widget that really has the focus, as one from the keyboard
            // would, not to the one named in the loop.
            QTest::keyClick(QApplication::focusWidget(), k.key.key(), k.key.keyboardModifiers());
            QApplication::processEvents();
            EXPECT_EQ(window->tabs()->currentIndex(), 1) << what;
            EXPECT_EQ(QApplication::focusWidget(), bar) << what;
            EXPECT_EQ(area.activeSubWindow(), window->parentWidget()) << what;
            QTest::keyClick(bar, k.back.key(), k.back.keyboardModifiers());
            QApplication::processEvents();
            EXPECT_EQ(window->tabs()->currentIndex(), 0) << "again " << what;
            EXPECT_EQ(QApplication::focusWidget(), window->number()) << "again " << what;
        }
    }
    EXPECT_EQ(window->StatoMov, 3);  // only looked at
}

TEST_F(CancellationWindowTest, AnOwnersPaymentIsCancelledByItsHeaderWithItsPaymentRows)
{
    select("5");
    EXPECT_EQ(boxes.texts(), QStringList{"Cancellare il movimento 4 !"});
    EXPECT_EQ(window->StatoMov, 0);
    boxes.clear();

    select("4");
    EXPECT_EQ(window->StatoMov, 5);
    for (int i : {0, 1, 2, 3})
        EXPECT_EQ(window->combo(i)->count(), 0) << i;
    // The header's stored account is xy and the chart calls ZZ just Versamenti, so this text comes
    // from neither; the window shows it for an owner's payment.
    EXPECT_EQ(current(5), "ZZ Versamenti proprietari");
    EXPECT_EQ(text("lbl(11)"), "Nominativo");
    EXPECT_EQ(text("lbl(12)"), "");
    EXPECT_EQ(text("txtFields(0)"), "BIANCHI ANNA");
    EXPECT_EQ(text("txtFields(3)"), "70,00");
    // The next key in the number field gives the captions back.
    key(Qt::Key_4, "4");
    EXPECT_EQ(text("lbl(11)"), "Causale");
    EXPECT_EQ(text("lbl(12)"), "Descrizione per il rendiconto");

    // Taken before the deletion to prove that the 70 were posted. If the row had been zero from
    // the start, finding it zero afterwards would show nothing.
    const QString before = chartTotals(db(), "0001", "ZZ", "001");
    select("4");
    // The answer has to be given before the click, because the question is asked and answered
    // inside it.
    boxes.answer(Answer::Yes);
    click(window, "Cmd_del");
    EXPECT_EQ(boxes.texts(), (QStringList{"Confermi cancellazione !", "Cancellato movimento 4"}));
    EXPECT_NE(before, "0|0|0");
    EXPECT_EQ(chartTotals(db(), "0001", "ZZ", "001"), "0|0|0");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_CODMOV IN ('      4', '      5')"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPAGAM"), 0);
    EXPECT_TRUE(rowsOffTheirMovements(db(), "0001").isEmpty());
}

TEST_F(CancellationWindowTest, TheNumberTakesDigitsOnlyAndRefusalsLeaveNothingSelected)
{
    key(Qt::Key_A, "a");
    EXPECT_EQ(boxes.beeps(), 1);
    EXPECT_EQ(window->number()->text(), "");
    EXPECT_EQ(window->number()->maxLength(), 7);

    // Enter selects, as "Se&leziona" does.
    key(Qt::Key_Return, "\r");
    select("99");
    // Stored numbers are padded with spaces, so zeros in front make a different number and
    // movement 1 is not found.
    select("0000001");
    EXPECT_EQ(boxes.texts(), (QStringList{"Inserire numero di movimento !", "Numero di movimento inesistente !",
                                          "Numero di movimento inesistente !"}));
    for (const auto &shown : boxes.shown())
        EXPECT_EQ(shown.icon, Icon::Critical);
    EXPECT_EQ(window->StatoMov, 0);

    // A closed year is told of, and its movement can still be cancelled.
    boxes.clear();
    db().exec("UPDATE ANGEST SET AGE_CHIUSA = 1");
    select("1");
    EXPECT_EQ(boxes.texts(), QStringList{"GESTIONE CHIUSA!"});
    EXPECT_EQ(window->StatoMov, 2);
}

// A number refused comes back selected, by Se&leziona or El&imina asked by its key from inside the box or by a
// click: the number the message names, typed at once, replaces it (4, not 54; 2, not 32).
TEST_F(CancellationWindowTest, ARefusedNumberComesBackSelectedForTheRightOneTyped)
{
    focusOnceShown(window);
    auto *selection = window->findChild<QPushButton *>("Cmd_sel");
    auto *removal = window->findChild<QPushButton *>("Cmd_del");
    for (const Asked asked : {Asked::ByKey, Asked::ByClick}) {
        SCOPED_TRACE(askedName(asked));
        boxes.clear();
        // A line of an owner's payment is cancelled by its header.
        ASSERT_TRUE(refusedThenTyped(boxes, window->number(), "5", selection, asked, "Cancellare il movimento 4 !", "4"))
            << boxes.texts().join('|').toStdString();
        EXPECT_EQ(window->number()->text(), "4");
        // A withholding line, selected, by its invoice movement.
        window->number()->selectAll();
        QTest::keyClicks(window->number(), "3");
        QTest::keyClick(window->number(), Qt::Key_Return);
        ASSERT_EQ(window->StatoMov, 4);
        ASSERT_TRUE(refusedThenTyped(boxes, window->number(), QString(), removal, asked, "Cancellare movimento 2", "2"))
            << boxes.texts().join('|').toStdString();
        EXPECT_EQ(window->number()->text(), "2");
        EXPECT_EQ(window->StatoMov, 0);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 5);
}

TEST_F(CancellationWindowTest, TheConfirmedCancellationRemovesTheMovementAndClosesTheWindow)
{
    const QString untouched = chartTotals(db(), "0001", "10", "001");
    select("1");
    boxes.answer(Answer::No);
    click(window, "Cmd_del");
    EXPECT_EQ(boxes.texts(), QStringList{"Confermi cancellazione !"});
    EXPECT_EQ(boxes.shown()[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(window->StatoMov, 2);
    EXPECT_EQ(chartTotals(db(), "0001", "10", "001"), untouched);

    // The movement is not selected again: after No the selection still stands, and the second
    // click works on it.
    boxes.clear();
    boxes.answer(Answer::Yes);
    click(window, "Cmd_del");
    EXPECT_EQ(boxes.texts(), (QStringList{"Confermi cancellazione !", "Cancellato movimento 1"}));
    EXPECT_EQ(boxes.shown()[1].icon, Icon::Information);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_CODMOV = '      1'"), 0);
    // Movements 1 and 2 both posted to this row, 100 and 1000. Taking the first away leaves 1000.
    EXPECT_EQ(chartTotals(db(), "0001", "10", "001"), "1000|0|1000");  // the invoice line stays
    EXPECT_TRUE(rowsOffTheirMovements(db(), "0001").isEmpty());
    // A deferred deletion waits for the event loop, which does not run here. Sending the posted
    // events carries it out, so the pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(platform::Settings::get("Settings", "MovannLeft").isEmpty());
}

}  // namespace
