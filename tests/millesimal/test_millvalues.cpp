/*
 * Drives the frmMILLGRID window against a seeded test database and checks its grid, its two totals
 * and what ends up stored. A test opens the window, chooses a table, then acts through the
 * window's methods, its cells or its buttons. The order of choices matters: after chooseCondo the
 * tests choose the table again before using it. Messages are collected in boxes, which is cleared
 * before a step whose messages are compared on their own. CondominioCorrente and ModoOlmeto are
 * globals the window depends on, so they are set before it opens.
 */
#include "millfixture.h"

#include "millesimal/frmMILLGRID.h"
#include "millesimal/millvalues.h"

#include "shell/globals.h"
#include "support/lengthcases.h"
#include "support/windowfocus.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

class MillValuesTest : public MillTest {
protected:
    void SetUp() override
    {
        MillTest::SetUp();
        buildEstate();
        // A table belongs either to a condominium (001 here) or to a supercondominium (01 on the
        // next line); the empty argument is the one that does not apply.
        addTable(QStringLiteral("0001"), QStringLiteral("001"), {}, QStringLiteral("GENERALE"), 1000);
        addTable(QStringLiteral("0002"), {}, QStringLiteral("01"), QStringLiteral("VIALI"), 1000);
        // Values of units 0001 to 0004 in this order. They add up to 1000, the total stored with
        // GENERALE, so the computed and stored totals agree until a test changes something.
        const double values[] = {300, 100, 200, 400};
        for (int i = 0; i < 4; ++i)
            addValue(QStringLiteral("0001"), QStringLiteral("000%1").arg(i + 1), values[i]);
        // The window selects this condominium as it opens, so the name has to be in place before
        // open() is called.
        CondominioCorrente = QStringLiteral("ROSSI");
    }
    // The caller owns the window, which is destroyed when the test's pointer goes out of scope.
    std::unique_ptr<frmMILLGRID> open()
    {
        auto w = std::make_unique<frmMILLGRID>(db());
        w->show();
        return w;
    }
    // The description has to match exactly; findText gives -1 when the table is not in the list
    // shown at that moment.
    int tableIndex(frmMILLGRID &w, const QString &descr) { return w.Combokey(1)->findText(descr); }
    // Texts of one column from top to bottom, so that a single comparison covers both which rows
    // are listed and their order. Each cell read must hold an item.
    QStringList column(frmMILLGRID &w, int c)
    {
        QStringList out;
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            out << w.grid()->item(r, c)->text();
        return out;
    }
    // The name is the button's Qt object name and must exist in the window, since the result of
    // the lookup is used at once.
    void click(QWidget *w, const char *name) { w->findChild<QPushButton *>(QLatin1String(name))->click(); }
};

TEST_F(MillValuesTest, GridListsEachUnitOnceWithItsTotal)
{
    // A second principal owner of unit 0001 must not count its value twice.
    addPerson(QStringLiteral("00009"), QStringLiteral("ZETA"));
    addOwnership(QStringLiteral("0001"), QStringLiteral("00009"));
    // A unit without a principal owner is not listed, but its value is in the table's total.
    addUnit(QStringLiteral("0008"), QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("0002"));
    addValue(QStringLiteral("0001"), QStringLiteral("0008"), 50);

    auto w = open();
    ASSERT_EQ(w->Combokey(0)->currentText(), "ROSSI");
    EXPECT_EQ(w->Labeltot(0)->text(), "0,000000");
    w->chooseTable(tableIndex(*w, "GENERALE"));
    // With no order chosen the rows follow the units: 0001 BIANCHI, 0002 NERI, 0003 ALBERTI, 0004
    // CONTI. Column 3 holds the owner and column 5 the value.
    EXPECT_EQ(column(*w, 3), QStringList({"BIANCHI", "NERI", "ALBERTI", "CONTI"}));
    // Labeltot(0) is the computed total, 1000 plus the 50 of the unlisted unit; Labeltot(1) is the
    // stored one, still 1000.
    EXPECT_EQ(w->Labeltot(0)->text(), "1050,000000");
    EXPECT_EQ(w->Labeltot(1)->text(), "1000,000000");
    EXPECT_EQ(column(*w, 5).front(), "300,000000");

    w->chooseStaircase(w->Combokey(3)->findText("B"));
    EXPECT_EQ(column(*w, 3), QStringList({"CONTI"}));
    // The staircase narrows the total as well as the rows: 400 of CONTI plus 50 of unit 0008,
    // which is on that staircase too.
    EXPECT_EQ(w->Labeltot(0)->text(), "450,000000");

    // The stored total then agrees with the table's values: leaving asks nothing.
    w->chooseCondo(w->Combokey(0)->currentIndex());
    w->chooseTable(tableIndex(*w, "GENERALE"));
    w->adegua();
    w->esci();
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_DOUBLE_EQ(db().scalar("select ATB_TOT from ANTBMILL where ATB_CODTBM = '0001'").toDouble(), 1050);
}

TEST_F(MillValuesTest, OrdersAndSearch)
{
    ModoOlmeto = true;  // shows every order
    auto w = open();
    w->chooseTable(tableIndex(*w, "GENERALE"));
    w->chooseOrder(1);
    EXPECT_EQ(column(*w, 3), QStringList({"ALBERTI", "BIANCHI", "CONTI", "NERI"}));
    // Order 1 sorts by owner and opens the search field; the condominium list stays locked until
    // order 0 is chosen again.
    EXPECT_FALSE(w->Combokey(0)->isEnabled());
    auto *text = w->findChild<QLineEdit *>("Text1");
    ASSERT_TRUE(text->isEnabled());
    text->setText("ne");
    w->cerca();
    // Lower case "ne" finds NERI in the last row, so the search does not depend on case.
    EXPECT_EQ(w->currentRow(), 3);
    text->setText("XYZ");
    w->cerca();
    // A search without a match goes to the first row instead of staying on row 3.
    EXPECT_EQ(w->currentRow(), 0);

    w->chooseOrder(2);
    // Order 2 sorts by value: 100, 200, 300, 400. The search then works on the value's text, so
    // "30" below stops at 300 in row 2.
    EXPECT_EQ(column(*w, 3), QStringList({"NERI", "ALBERTI", "BIANCHI", "CONTI"}));
    text->setText("30");
    w->cerca();
    EXPECT_EQ(w->currentRow(), 2);

    w->chooseOrder(0);
    EXPECT_TRUE(w->Combokey(0)->isEnabled());
    EXPECT_FALSE(text->isEnabled());
}

TEST_F(MillValuesTest, TypedValueIsStoredOrRefused)
{
    auto w = open();
    w->chooseTable(tableIndex(*w, "GENERALE"));
    w->grid()->item(1, 5)->setText("12,5");  // row of unit 0002
    EXPECT_DOUBLE_EQ(value("0001", "0002"), 12.5);
    // 1000 less the old 100 plus the new 12,5.
    EXPECT_EQ(w->Labeltot(0)->text(), "912,500000");

    // A dot is accepted only as a thousands separator: "1.5" is refused here, while "1.234,5" is
    // read as 1234.5 at the end of the test.
    for (const char *bad : {"-5", "", "1,2,3", "abc", "12abc", "1.5", "\xef\xbc\x91\xef\xbc\x92", "10000000000"}) {
        SCOPED_TRACE(bad);
        // Cleared on each round, so that every refused text must give exactly one message of its
        // own.
        boxes.clear();
        w->grid()->item(1, 5)->setText(QString::fromUtf8(bad));
        EXPECT_EQ(boxes.texts(), QStringList("Valore non valido!"));
        EXPECT_DOUBLE_EQ(value("0001", "0002"), 12.5);
    }
    EXPECT_EQ(w->Labeltot(0)->text(), "912,500000");
    EXPECT_EQ(MillValues::parseValue("1.234,5"), 1234.5);
}

TEST_F(MillValuesTest, ValueCellTakesTheKeysOfANumber)
{
    auto w = open();
    w->chooseTable(tableIndex(*w, "GENERALE"));
    QTableWidget *grid = w->grid();
    grid->setCurrentCell(1, 5);
    grid->editItem(grid->item(1, 5));
    auto *editor = grid->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    // Entered with its value selected: what is typed replaces it; 14 characters at most, Backspace and Delete
    // always shorten it.
    expectTypedOverAndFull({"valore", editor, editor, 14, u'1'}, boxes, "12.5", "12,5");
    editor->clear();
    boxes.clear();
    QTest::keyClicks(editor, "12.5x");
    EXPECT_EQ(editor->text(), "12,5");
    QTest::keyClicks(editor, "1234567890123");
    // The 4 characters of "12,5" leave room for 10 of the 13 digits typed.
    EXPECT_EQ(editor->text(), "12,51234567890");  // 14 characters: the rest is dropped, each told
    // One beep for the x and three for the digits that did not fit.
    EXPECT_EQ(boxes.beeps(), 4);
    editor->setText("12,5");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the grid commits the cell when the event loop runs
    EXPECT_DOUBLE_EQ(value("0001", "0002"), 12.5);
}

TEST_F(MillValuesTest, AdjustStoresTheComputedTotal)
{
    // The values now add up to 1000.1234567, which has to be stored and shown rounded to six
    // decimals, 1000.123457.
    db().exec("update ANMILL set AMI_VALORE = 100.1234567 where AMI_CODINT = '0002'");
    auto w = open();
    click(w.get(), "Cmd_agg");
    EXPECT_EQ(boxes.texts(), QStringList("Selezionare una tabella millesimale !"));

    w->chooseTable(tableIndex(*w, "GENERALE"));
    // With a staircase chosen the computed total covers only part of the table, so it must not
    // become the table's stored total.
    w->chooseStaircase(0);
    boxes.clear();
    click(w.get(), "Cmd_agg");
    EXPECT_EQ(boxes.texts(), QStringList("Non selezionare la scala!"));

    // Choosing the condominium again drops the staircase; the table then has to be chosen anew.
    w->chooseCondo(w->Combokey(0)->currentIndex());
    w->chooseTable(tableIndex(*w, "GENERALE"));
    boxes.clear();
    click(w.get(), "Cmd_agg");
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_DOUBLE_EQ(db().scalar("select ATB_TOT from ANTBMILL where ATB_CODTBM = '0001'").toDouble(), 1000.123457);
    EXPECT_EQ(w->Labeltot(1)->text(), "1000,123457");
}

TEST_F(MillValuesTest, LeavingOffersToAdjustADifferentTotal)
{
    auto w = open();
    w->chooseTable(tableIndex(*w, "GENERALE"));
    w->grid()->item(0, 5)->setText("301");
    // The answer is set before the click because the question is asked and answered within it.
    // Raising 300 to 301 made the computed total 1001 against the stored 1000.
    boxes.answer(platform::Answer::Yes);
    click(w.get(), "Cmd_esci");
    ASSERT_EQ(boxes.texts(), QStringList("Per la tabella GENERALE il totale impostato non coincide con il totale "
                                         "calcolato: vuoi adeguarlo?"));
    EXPECT_EQ(boxes.shown().front().icon, platform::Icon::Question);
    EXPECT_DOUBLE_EQ(db().scalar("select ATB_TOT from ANTBMILL where ATB_CODTBM = '0001'").toDouble(), 1001);
    EXPECT_EQ(CondominioCorrente, "ROSSI");

    // Equal totals: nothing is asked.
    auto again = open();
    again->chooseTable(tableIndex(*again, "GENERALE"));
    boxes.clear();
    click(again.get(), "Cmd_esci");
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(MillValuesTest, SupercondominiumTableAndEditions)
{
    for (const char *unit : {"0001", "0005"})
        addValue(QStringLiteral("0002"), QLatin1String(unit), 10);
    auto w = open();
    EXPECT_TRUE(w->OptionTBP(2)->isHidden());
    EXPECT_EQ(w->OptionTBP(0)->text(), "Scala U.I");
    w->chooseSuper(0);
    w->chooseTable(tableIndex(*w, "VIALI"));
    EXPECT_EQ(column(*w, 3), QStringList({"BIANCHI", "DONATI"}));

    // The first window was opened with the flag off; the second one, opened after the change,
    // shows the third order and the Comparto captions.
    ModoOlmeto = true;
    auto olmeto = open();
    EXPECT_FALSE(olmeto->OptionTBP(2)->isHidden());
    EXPECT_EQ(olmeto->OptionTBP(0)->text(), "Comparto U.I.");
    EXPECT_EQ(olmeto->grid()->horizontalHeaderItem(0)->text(), "Comparto");
    EXPECT_TRUE(olmeto->grid()->isColumnHidden(1));
    olmeto->chooseTable(tableIndex(*olmeto, "GENERALE"));
    olmeto->chooseStaircase(0);
    click(olmeto.get(), "Cmd_agg");
    // boxes was not cleared in this test, so this also shows that neither window gave a message
    // earlier.
    EXPECT_EQ(boxes.texts(), QStringList("Non selezionare il comparto!"));
}

// Opened as a child window, as the menu opens it: maximised, the remembered condominium chosen with
// its staircases and tables listed, and none of the focus moves of the opening empties them; the
// user's own move to the condominium list afterwards does.
TEST_F(MillValuesTest, OpensMaximisedWithTheListsOfTheRememberedCondominium)
{
    QMdiArea area;
    area.resize(1280, 760);
    focusOnceShown(&area);
    // No smart pointer here: once added, the window belongs to its subwindow and is deleted along
    // with the area.
    auto *w = new frmMILLGRID(db());
    QMdiSubWindow *sub = area.addSubWindow(w);
    sub->show();
    w->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(w->Combokey(0)->currentText().toStdString(), "ROSSI");
    EXPECT_EQ(w->Combokey(3)->count(), 2);
    // VIALI is missing because it belongs to the supercondominium, not to ROSSI.
    EXPECT_EQ(w->Combokey(1)->count(), 1);
    EXPECT_EQ(w->Combokey(1)->itemText(0).toStdString(), "GENERALE");

    // With no width stored every column, the value's included, is in sight.
    int widths = 0;
    for (int c = 0; c < w->grid()->columnCount(); ++c)
        widths += w->grid()->columnWidth(c);
    EXPECT_LE(widths, w->grid()->viewport()->width());

    // Entering a list changes nothing.
    QFocusEvent click(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(w->Combokey(0), &click);
    EXPECT_EQ(w->Combokey(1)->count(), 1);
}
