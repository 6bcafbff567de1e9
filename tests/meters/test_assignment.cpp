/*
 * Checks how water meter quantities, allowances and readings are given to the units of a
 * condominium, first the share arithmetic of WaterAssign, then the windows that write to ANLETT.
 * Units are listed in TMPASSMIN, where APR_SELEZ = S marks those that take part; the windows read
 * the marks and update or insert a reading per unit. The split window frmASSMIN1 works on a list
 * filled and marked beforehand, with the quantity and names passed in a SplitContext. Later tests
 * press real keys to check the quota cells and their focus.
 */
#include "support/apptest.h"
#include "support/cellkeys.h"
#include "support/lengthcases.h"
#include "support/windowfocus.h"

#include "meters/assignment.h"
#include "meters/frmASSMIN.h"
#include "meters/frmASSMIN1.h"
#include "meters/frmRIPLETACQ.h"
#include "meters/unitlist.h"
#include "meters/waterbar.h"

#include "forms/windowstate.h"
#include "platform/report.h"
#include "shell/globals.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QSignalSpy>
#include <QTest>

namespace {

using platform::Answer;

// Shares are rounded one by one, a half going to the even digit: 0.25 / 2 = 0.125 gives 0.12, and
// 2.5 for one unit gives 2 while 3.5 gives 4. What rounding loses is not handed out again, so 100
// over three units adds up to 99.99. Table and quota shares divide by the sum of the values, 10 ×
// 300 / 500 = 6, and return no result when that sum is 0.
TEST(WaterSplitTest, SharesRoundHalfToEvenAndAreNotSpread)
{
    EXPECT_EQ(WaterAssign::equalShares(100, 3), (std::vector<double>{33.33, 33.33, 33.33}));
    EXPECT_EQ(WaterAssign::equalShares(0.25, 2), (std::vector<double>{0.12, 0.12}));
    EXPECT_EQ(*WaterAssign::tableShares(10, {300, 200, 0}), (std::vector<double>{6, 4, 0}));
    EXPECT_FALSE(WaterAssign::tableShares(10, {0, 0}).has_value());
    EXPECT_EQ(*WaterAssign::quotaShares(10, {1, 3}), (std::vector<double>{2.5, 7.5}));
    EXPECT_EQ(*WaterAssign::quotaShares(30, {2, 0, 1}), (std::vector<double>{20, 0, 10}));
    EXPECT_FALSE(WaterAssign::quotaShares(30, {0, 0}).has_value());
    EXPECT_EQ(WaterAssign::oneUnitShare(2.5), 2);
    EXPECT_EQ(WaterAssign::oneUnitShare(3.5), 4);
}

// ROSSI's meter "0002"; years 2025 ("0000") and 2026 ("0001").
class AssignmentTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate()
            .table("0002", "001", {}, "ACQUA", 0, {}, {{"ATB_CONTATORE", "S"}})
            .year("0000", "001", "01", "2025", "2025-01-01", "2025-12-31");
        CondominioCorrente = "ROSSI";
    }

    // Columns not named in numbers are left out of the row and show as - in readings(). Entries in
    // numbers replace the key fields of the same name.
    void reading(const QString &year, const QString &unit, const QString &staircase, const QString &ord,
                 const QVariantMap &numbers)
    {
        QVariantMap fields{{"ALE_CODGES", year}, {"ALE_CODTBM", "0002"}, {"ALE_CODSCA", staircase},
                           {"ALE_CODINT", unit}, {"ALE_CODINTORD", ord}};
        fields.insert(numbers);
        estate().row("ANLETT", fields);
    }

    // One string per unit: unit, initial, final, consumption, minimum, ALE_TARAGE. NULL becomes -,
    // which keeps a value never entered apart from a real 0.
    QStringList readings(const QString &year)
    {
        return rows("SELECT ALE_CODINT, IFNULL(ALE_INIZIALE, '-'), IFNULL(ALE_FINALE, '-'), IFNULL(ALE_CONSUMO, '-'),"
                    " IFNULL(ALE_MINIMO, '-'), IFNULL(ALE_TARAGE, '-') FROM ANLETT WHERE ALE_CODGES = ?"
                    " ORDER BY ALE_CODINT",
                    {year});
    }

    // Clears the old marks first, so the list passed is the complete choice and an empty list
    // unmarks everything. TMPASSMIN must already be filled, because rows are updated and not
    // inserted.
    void markUnits(const QStringList &units)
    {
        db().exec("UPDATE TMPASSMIN SET APR_SELEZ = ''");
        for (const QString &u : units)
            db().exec("UPDATE TMPASSMIN SET APR_SELEZ = 'S' WHERE AIN_CODINT = ?", {u});
    }

    static SplitContext context(double quantity)
    {
        return {"001", "", "0001", "0002", quantity, QString::number(quantity), "ROSSI", "", "ACQUA", "2026"};
    }
};

TEST_F(AssignmentTest, CarryOverUpdatesTargetsInPlaceAndInsertsTheMissing)
{
    reading("0000", "0001", "001", "0001", {{"ALE_FINALE", 150}, {"ALE_MINIMO", 60}, {"ALE_TARAGE", 96}});
    reading("0000", "0002", "001", "0002", {{"ALE_FINALE", 80}, {"ALE_MINIMO", 0}, {"ALE_TARAGE", 0}});
    reading("0001", "0001", "001", "0001", {{"ALE_INIZIALE", 1}, {"ALE_FINALE", 170}, {"ALE_CONSUMO", 169}});
    reading("0001", "0003", "001", "0003", {{"ALE_INIZIALE", 5}, {"ALE_FINALE", 9}, {"ALE_CONSUMO", 4}});

    frmRIPLETACQ w(db());
    auto *run = w.findChild<QPushButton *>("Cmd_ela");
    // Each of the first four clicks is stopped by one more missing or wrong choice: meter,
    // starting year, arrival year, then two equal years. The readings compared below are still the
    // original ones.
    run->click();
    choose(&w, "Combokey(2)", 0);
    run->click();
    choose(&w, "Combokey(3)", 0);  // 2026
    run->click();
    choose(&w, "Combokey(4)", 0);
    run->click();
    choose(&w, "Combokey(3)", 1);  // 2025 to 2026
    EXPECT_EQ(readings("0001"), (QStringList{"0001|1|170|169|-|-", "0003|5|9|4|-|-"}));
    run->click();
    run->click();  // twice gives the same rows
    EXPECT_EQ(boxes.texts(), (QStringList{"Selezionare contatore!", "Selezionare gestione partenza!",
                                          "Selezionare gestione arrivo!", "Selezionare gestioni differenti!",
                                          "Elaborazione terminata!", "Elaborazione terminata!"}));
    // Unit 0001 takes last year's final 150 as its initial and keeps its own final, so consumption
    // becomes 170 - 150 = 20. Unit 0002 is inserted with no final or consumption yet. Unit 0003
    // has nothing in 2025 and stays as it was.
    EXPECT_EQ(readings("0001"), (QStringList{"0001|150|170|20|60|96", "0002|80|-|-|0|0", "0003|5|9|4|-|-"}));

    boxes.clear();
    choose(&w, "Combokey(4)", 1);
    choose(&w, "Combokey(3)", 0);  // 2026 has rows; 2025 gets them
    // The rows vanish after both years are chosen, so the warning must come from a look at the
    // table at the click.
    db().exec("DELETE FROM ANLETT WHERE ALE_CODGES = '0001'");
    run->click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Le letture della gestione di partenza non sono ancora inserite!"}));
}

TEST_F(AssignmentTest, ReducedTariffGivesMarkedUnitsTheAllowance)
{
    reading("0001", "0001", "001", "0001", {{"ALE_INIZIALE", 10}, {"ALE_TARAGE", 96}});
    reading("0000", "0002", "001", "0002", {{"ALE_TARAGE", 96}});
    frmTARAGE w(db());
    EXPECT_EQ(w.marks().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Scala");
    choose(&w, "Combokey(2)", 0);
    choose(&w, "Combokey(3)", 0);
    markUnits({"0002"});
    // markUnits writes to the table behind the model, which has to be reloaded to see the new
    // marks.
    w.marks().reload(false, "Scala");
    boxes.answer(Answer::Yes);
    w.findChild<QPushButton *>("Cmd_con")->click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Confermi l'assegnazione tariffa agevolata?", "Assegnazione effettuata."}));
    // The marked unit 0002 gets 96 in a new row, and the rest get 0: unit 0001 loses its former 96
    // but keeps its initial reading, while 0003 and 0004 gain rows of their own.
    EXPECT_EQ(readings("0001"), (QStringList{"0001|10|-|-|-|0", "0002|-|-|-|-|96", "0003|-|-|-|-|0", "0004|-|-|-|-|0"}));
    EXPECT_EQ(readings("0000"), (QStringList{"0002|-|-|-|-|96"}));  // another year is left alone
}

TEST_F(AssignmentTest, TypingMarksOnlyAnEmptyFlagWithS)
{
    frmTARAGE w(db());
    markUnits({});
    w.marks().reload(false, "Scala");
    // Sent to the grid as a bare key event with its text, with the cell in column 0 made current
    // first, since the key acts on the current row.
    const auto press = [&](int row, Qt::Key key, const QString &text) {
        w.grid()->setCurrentIndex(w.marks().index(row, 0));
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(w.grid(), &event);
    };
    press(0, Qt::Key_S, "s");
    press(1, Qt::Key_X, "x");
    press(0, Qt::Key_Backspace, "\b");
    EXPECT_EQ(rows("SELECT AIN_CODINT, IFNULL(APR_SELEZ, '') FROM TMPASSMIN ORDER BY AIN_CODINT"),
              (QStringList{"0001|S", "0002|", "0003|", "0004|"}));
    // One beep for the x, which is no valid mark, and one for Backspace on a flag already set,
    // which therefore stays S.
    EXPECT_EQ(boxes.beeps(), 2);
    EXPECT_EQ(w.findChild<QLabel *>("lbl(8)")->text(), " 1");
    EXPECT_EQ(w.findChild<QLabel *>("lbl(9)")->text(), " 3");
    w.findChild<QPushButton *>("Cmd_inv")->click();
    EXPECT_EQ(w.marks().marked(), 3);
}

TEST_F(AssignmentTest, OneMarkedUnitTakesTheRoundedQuantity)
{
    ModoMinimo = true;
    frmASSMIN w(db());
    EXPECT_EQ(w.windowTitle(), "Assegnazione minimo");
    auto *confirm = w.findChild<QPushButton *>("Cmd_con");
    // The clicks fail one after the other as inputs are filled in: year, meter, empty quantity, a
    // quantity of bare commas, then a valid quantity with no unit marked.
    confirm->click();
    choose(&w, "Combokey(3)", 0);
    confirm->click();
    choose(&w, "Combokey(2)", 0);
    w.quantity()->setText("");
    confirm->click();
    w.quantity()->setText(",,");
    confirm->click();
    w.quantity()->setText("2,5");
    markUnits({});
    confirm->click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Selezionare gestione!", "Selezionare contatore!", "Inserire minimo!",
                                          "Valore non valido!", "Selezionare almeno un interno!"}));
    boxes.clear();
    markUnits({"0003"});
    boxes.answer(Answer::Yes);
    // With one unit marked there is nothing to split, so the window writes by itself. The 2,5 is
    // rounded to the even 2 before the question is asked, and the user confirms the very number
    // that is stored.
    confirm->click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Confermi la ripartizione di 2 ?", "Ripartizione effettuata."}));
    EXPECT_EQ(readings("0001"), (QStringList{"0003|-|-|-|2|-"}));
}

TEST_F(AssignmentTest, EqualSplitClearsOnlyTheListedReadings)
{
    reading("0001", "0001", "001", "0001", {{"ALE_INIZIALE", 10}, {"ALE_FINALE", 20}, {"ALE_CONSUMO", 10}, {"ALE_TARAGE", 96}});
    reading("0001", "0004", "002", "0001", {{"ALE_INIZIALE", 1}, {"ALE_FINALE", 2}, {"ALE_CONSUMO", 1}, {"ALE_MINIMO", 5}});
    // The list must be filled before it is marked, and both before the split window is built on
    // it.
    MeterUnits::fill(db(), false, "001");
    markUnits({"0001", "0002", "0003"});
    frmASSMIN1 w(db(), context(100));
    // The answers are used in the order of the questions: the first Yes confirms the split, the
    // second also erases the readings.
    boxes.answer(Answer::Yes).answer(Answer::Yes);
    w.findChild<QPushButton *>("Cmd_pau")->click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Confermi la ripartizione in 3 parti uguali da 33,33 cadauna?",
                                          "Vuoi anche cancellare le letture iniziali e finali?", "Ripartizione effettuata."}));
    // Erasing covers initial, final and consumption of the listed units; the 96 of unit 0001
    // survives. Unit 0004 is not marked and keeps its readings and its minimum of 5.
    EXPECT_EQ(readings("0001"), (QStringList{"0001|-|-|-|33.33|96", "0002|-|-|-|33.33|-", "0003|-|-|-|33.33|-",
                                             "0004|1|2|1|5|-"}));
    EXPECT_FALSE(w.findChild<QPushButton *>("Cmd_pau")->isEnabled());
    platform::ReportCapture capture;
    w.findChild<QPushButton *>("Cmd_sta")->click();
    ASSERT_EQ(capture.shown().size(), 1u);
    QStringList details;
    for (const auto &line : capture.shown().front().report.linesOf(platform::ReportLine::Kind::Detail))
        details << line.texts().join('|');
    EXPECT_EQ(details.join("\n").toStdString(),
              "A|INT 0001|BIANCHI|ANNA|33,33\nA|INT 0002|NERI|LUCA|33,33\nA|INT 0003|ALBERTI|PIA|33,33");
}

TEST_F(AssignmentTest, TableSplitChecksTheValuesBeforeWriting)
{
    reading("0001", "0001", "001", "0001", {{"ALE_INIZIALE", 10}});
    // Unit 0003 is marked but has no value in SCALE. VUOTA has no values at all, so there is
    // nothing to divide by.
    estate().table("0003", "001", {}, "SCALE", 500).value("0003", "0001", 300).value("0003", "0002", 200);
    estate().table("0004", "001", {}, "VUOTA", 0);
    MeterUnits::fill(db(), false, "001");
    markUnits({"0001", "0002", "0003"});
    frmASSMIN1 w(db(), context(10));
    auto *byTable = w.findChild<QPushButton *>("Cmd_tab");
    byTable->click();
    const int vuota = w.findChild<QComboBox *>("Combokey(0)")->findText("VUOTA");
    choose(&w, "Combokey(0)", vuota);
    boxes.answer(Answer::Yes);
    byTable->click();
    // The question about VUOTA was answered Yes and still nothing was written, as the values are
    // checked before the first row is touched.
    EXPECT_EQ(readings("0001"), (QStringList{"0001|10|-|-|-|-"}));
    choose(&w, "Combokey(0)", w.findChild<QComboBox *>("Combokey(0)")->findText("SCALE"));
    boxes.answer(Answer::Yes).answer(Answer::No);
    byTable->click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Selezionare la tabella millesimale!",
                                          "Confermi la ripartizione secondo la tabella VUOTA ?",
                                          "La tabella VUOTA non contiene valori millesimali!",
                                          "Confermi la ripartizione secondo la tabella SCALE ?",
                                          "Vuoi anche cancellare le letture iniziali e finali?",
                                          "Ripartizione effettuata."}));
    // No to the second question leaves unit 0001's initial 10. Unit 0003 gets a row with minimum
    // 0, unlike a zero quota, which leaves the unit without a row.
    EXPECT_EQ(readings("0001"), (QStringList{"0001|10|-|-|6|-", "0002|-|-|-|4|-", "0003|-|-|-|0|-"}));
}

TEST_F(AssignmentTest, QuotaSplitsAgainstADeclaredTotalOrFreely)
{
    reading("0001", "0004", "002", "0001", {{"ALE_INIZIALE", 1}, {"ALE_MINIMO", 5}});
    MeterUnits::fill(db(), false, "001");
    markUnits({"0001", "0002"});
    frmASSMIN1 w(db(), context(10));
    auto &units = w.units();
    auto *count = w.findChild<QLineEdit *>("Text1");
    // Declares 4 quotas in all. Leaving the field is what starts the quota entry and works out one
    // quota, 10 / 4 = 2,5.
    count->setText("4");
    focusOut(count);
    EXPECT_EQ(w.findChild<QLabel *>("LabelQI(5)")->text(), "2,5");
    // The counters follow each typed quota; the excess is told once, for the quota that makes it.
    units.setData(units.index(0, 4), "3");
    EXPECT_EQ(w.findChild<QLabel *>("LabelQI(4)")->text(), " 1");
    units.setData(units.index(1, 4), "3");
    // Quotas still to give: 4 - 3 = 1, then 4 - 6 = -2. A count that is not negative has a space
    // where the minus sign would stand.
    EXPECT_EQ(w.findChild<QLabel *>("LabelQI(4)")->text(), "-2");
    EXPECT_EQ(boxes.texts(), QStringList{"Superato numero quote da ripartire!"});
    // Walking over the cells again must not repeat the warning; the list below still has it once,
    // followed by the refusal to confirm.
    w.grid()->setCurrentIndex(units.index(0, 4));
    w.grid()->setCurrentIndex(units.index(1, 4));
    auto *confirm = w.findChild<QPushButton *>("Cmd_con");
    confirm->click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Superato numero quote da ripartire!",
                                          "Importo movimento non ripartito correttamente!"}));
    boxes.clear();
    // Now 1 + 3 matches the declared 4, so confirming is allowed and the units get 1 × 2.5 and 3 ×
    // 2.5 = 7.5. The second question appears because unit 0004 already has a minimum.
    units.setData(units.index(0, 4), "1");
    EXPECT_EQ(w.findChild<QLabel *>("LabelQI(4)")->text(), " 0");
    boxes.answer(Answer::Yes).answer(Answer::Yes);
    confirm->click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Confermi la ripartizione degli importi digitati?",
                                          "Confermi la cancellazione e il ricalcolo dei minimi esistenti ?",
                                          "Ripartizione effettuata."}));
    // The other unit's row keeps its readings, its minimum back to 0.
    EXPECT_EQ(readings("0001"), (QStringList{"0001|-|-|-|2.5|-", "0002|-|-|-|7.5|-", "0004|1|-|-|0|-"}));
}

// A quota open for typing and each button's access key pressed in it: the cell is stored and the button pressed
// once, as by a click.
TEST_F(AssignmentTest, AButtonsAccessKeyPressedInAnOpenCellStoresItAndPressesTheButtonOnce)
{
    MeterUnits::fill(db(), false, "001");
    markUnits({"0001", "0002", "0003"});
    // A button that changes what the grid shows comes last on a window of its own; "Anteprima" only once the grid
    // takes no more typing.
    const QStringList runs[] = {{"Cmd_quo", "Cmd_con", "Cmd_pau"}, {"Cmd_tab"}, {"Cmd_inv"}, {"Cmd_rip"}};
    for (const QStringList &buttons : runs) {
        frmASSMIN1 w(db(), context(10));
        focusOnceShown(&w);
        boxes.declineChoices();
        w.findChild<QPushButton *>("Cmd_quo")->click();
        // The helper returns a description of the faults it met, so an empty text means that each
        // listed button passed.
        EXPECT_EQ(accessKeysFromOpenCellFaults(&w, w.grid(), buttons), "");
    }
}

TEST_F(AssignmentTest, FreeQuotasSkipTheZeroOnesAndAResetEndsTheMode)
{
    MeterUnits::fill(db(), false, "001");
    markUnits({"0001", "0002", "0003"});
    frmASSMIN1 w(db(), context(30));
    auto &units = w.units();
    auto *count = w.findChild<QLineEdit *>("Text1");
    count->setText("1");
    focusOut(count);
    units.setData(units.index(0, 4), "2");
    boxes.answer(Answer::No);
    w.findChild<QPushButton *>("Cmd_pau")->click();  // the reset ends the declared mode
    // Asks for a count once more: if the declared total of 1 were still held against the quota of
    // 2, the warning would appear a second time in the list below.
    w.countQuotas();
    EXPECT_EQ(boxes.texts(), (QStringList{"Superato numero quote da ripartire!",
                                          "Confermi la ripartizione in 3 parti uguali da 10 cadauna?"}));
    boxes.clear();

    w.findChild<QPushButton *>("Cmd_quo")->click();
    // No total is declared now, so the typed quotas make it: 2 + 1 = 3, one quota is 30 / 3 = 10
    // and the units get 20 and 10. Unit 0002, with no quota, gets no row.
    units.setData(units.index(0, 4), "2");
    units.setData(units.index(2, 4), "1");
    EXPECT_EQ(w.findChild<QLabel *>("LabelQI(3)")->text(), " 3");
    EXPECT_EQ(w.findChild<QLabel *>("LabelQI(5)")->text(), " 10");
    boxes.answer(Answer::Yes);
    w.findChild<QPushButton *>("Cmd_con")->click();
    EXPECT_EQ(readings("0001"), (QStringList{"0001|-|-|-|20|-", "0003|-|-|-|10|-"}));
}

// However the quotas start, by "Quote" or by the count's leaving or both, what is typed next goes to the first quota,
// over its value: "1" typed is 1. The cell has its value selected; full at 9 digits, it tells a key more and still
// takes Backspace and Delete.
TEST_F(AssignmentTest, TheQuotaCellOpenedTakesWhatIsTypedOverItsValue)
{
    MeterUnits::fill(db(), false, "001");
    markUnits({"0001", "0002"});
    const struct {
        const char *how;
        bool count;
        bool quote;
    } ways[] = {
        {"Quote clicked", false, true},
        {"the count left by Tab", true, false},
        {"the count left by Tab, then Quote clicked", true, true},
        {"the count left by the access key of Quote", true, true},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        frmASSMIN1 w(db(), context(10));
        ASSERT_NE(focusOnceShown(&w), nullptr);
        auto *quote = w.findChild<QPushButton *>("Cmd_quo");
        // The path is picked from the words of the case, so rewording the last entry of ways
        // without access key would turn it into a plain Tab and mouse click.
        const bool accessKey = std::string(way.how).find("access key") != std::string::npos;
        if (way.count) {
            auto *count = w.findChild<QLineEdit *>("Text1");
            count->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(count, "4");
            // In the access key case the focus stays in the count, so that Alt+Q itself is what
            // makes the user leave it.
            if (!accessKey)
                QTest::keyClick(count, Qt::Key_Tab);
        }
        if (accessKey) {
            // The count is left first, as by a click: its leaving starts the quotas and takes the focus to the first
            // one, so the button, left behind, is not pressed.
            QSignalSpy pressed(quote, &QPushButton::clicked);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::AltModifier);
            const auto *grid = w.findChild<QWidget *>("DBGrid1");
            ASSERT_TRUE(QTest::qWaitFor([grid] { return grid->isAncestorOf(QApplication::focusWidget()); }, 60000));
            EXPECT_EQ(pressed.count(), 0);
        } else if (way.quote) {
            QTest::mouseClick(quote, Qt::LeftButton);
        }
        // Sent to whatever has the focus and not to a cell looked up by name, so it also proves
        // that the first quota was open and ready.
        QTest::keyClick(QApplication::focusWidget(), '1');
        auto *typed = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->text(), "1");
        QTest::keyClick(typed, Qt::Key_Return);
        EXPECT_EQ(w.units().quotas().front(), 1);
    }

    // A window of its own, because the loop's cells have already been typed in and closed. The
    // editor is the focused widget right after Quote, and Return must store the 3 left in it.
    frmASSMIN1 w(db(), context(10));
    ASSERT_NE(focusOnceShown(&w), nullptr);
    QTest::mouseClick(w.findChild<QPushButton *>("Cmd_quo"), Qt::LeftButton);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    expectTypedOverAndFull({"quota", editor, editor, 9, u'1'}, boxes, QStringLiteral("3"), QStringLiteral("3"));
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(w.units().quotas().front(), 3);
}

// The widths the user leaves the columns at are kept however the split is left.
TEST_F(AssignmentTest, TheSplitKeepsItsColumnWidthsHoweverItIsLeft)
{
    MeterUnits::fill(db(), false, "001");
    markUnits({"0001", "0002"});
    // Raised by one for each way of leaving, 301 to 303, so a width stored by an earlier pass
    // cannot satisfy a later one.
    int width = 300;
    for (const QString leave : {"Cmd_esci", "Cmd_rip", "close box"}) {
        frmASSMIN1 w(db(), context(10));
        w.show();
        w.grid()->setColumnWidth(2, ++width);
        // No button is called close box, so the lookup returns null for that entry and the window
        // is closed directly.
        if (auto *button = w.findChild<QPushButton *>(leave))
            button->click();
        else
            w.close();
        EXPECT_FALSE(w.isVisible()) << leave.toStdString();
        EXPECT_EQ(storedColumnWidth("Assmin1Col", 2, 0, kWidthSuffix), width) << leave.toStdString();
    }
}

}  // namespace
