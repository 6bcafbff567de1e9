/*
 * Exercises the window where the user marks the units that will bear a movement, and the step that
 * follows. The window is built from an AllocationContext holding the movement and the currency,
 * and shows the candidates in a grid with counters of marked and unmarked rows. Confirming depends
 * on the number of marks: none is refused, one is charged at once after a question, two open the
 * allocation window.
 */
#include "expensefixture.h"

#include "personal_expenses/frmRIPMOV03.h"
#include "personal_expenses/frmRIPMOV04.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

class SelectionWindow : public ExpenseTest {
protected:
    void open(bool euro = true)
    {
        context.movement = movement("1");
        context.euro = euro;
        window = std::make_unique<frmRIPMOV03>(db(), context);
    }

    QStringList marks()
    {
        QStringList out;
        for (int r = 0; r < window->grid()->rowCount(); ++r)
            out << window->grid()->item(r, 0)->text();
        return out;
    }

    QString counters() { return window->lbl(8)->text() + "/" + window->lbl(9)->text(); }

    // Stands in for the mouse: it makes the row current and calls the marking step directly, so no
    // mouse event is tested.
    void doubleClick(int row)
    {
        window->grid()->setCurrentCell(row, 2);
        window->markCurrent();
    }

    // Declared before the window, so it is destroyed after it.
    AllocationContext context;
    std::unique_ptr<frmRIPMOV03> window;
};

TEST_F(SelectionWindow, HeaderShowsTheMovementAndTheGridItsCandidates)
{
    open(false);
    QStringList header;
    for (int i = 0; i <= 10; ++i)
        header << window->header()->label(i)->text();
    // Outside euro mode the amount is in lire: 100 euro at 1936.27 make 193.627, with a point for
    // the thousands.
    EXPECT_EQ(header, QStringList({"      1", "01/03/2026", "2026", "ROSSI", "10", "001", "SPESE GENERALI", "PULIZIE",
                                   "PULIZIA SCALE", "193.627", "D"}));
    EXPECT_EQ(window->grid()->rowCount(), 4);
    EXPECT_EQ(counters(), "0/4");
    EXPECT_TRUE(window->Combokey(0)->isEnabled());
    EXPECT_FALSE(window->Combokey(1)->isEnabled());
    // It opens with the keyboard on the grid.
    window->show();
    window->activateWindow();
    // Qt reports a focus widget only while one of the application's windows is active, so the test
    // waits for activation first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 60000));
    EXPECT_EQ(QApplication::focusWidget(), window->grid());
}

TEST_F(SelectionWindow, MarkingByDoubleClickAndByTyping)
{
    open();
    doubleClick(3);  // the last row: marked, and the cursor stays on it
    EXPECT_EQ(window->grid()->currentRow(), 3);
    // Marking moves the cursor down a row, from 0 to 1; on the last row it has nowhere to go.
    doubleClick(0);
    EXPECT_EQ(window->grid()->currentRow(), 1);
    doubleClick(0);  // never clears
    EXPECT_EQ(marks(), QStringList({"S", "", "", "S"}));
    EXPECT_EQ(counters(), "2/2");

    window->grid()->setCurrentCell(1, 0);
    QTest::keyClick(window->grid(), Qt::Key_S, Qt::NoModifier);  // "s" typed
    EXPECT_EQ(marks().value(1), "S");
    // A letter other than s is refused with a beep, and so is an s on a marked cell, which makes
    // two beeps.
    QTest::keyClicks(window->grid(), "x");
    window->grid()->setCurrentCell(1, 0);
    QTest::keyClicks(window->grid(), "s");  // the cell already holds a mark
    EXPECT_EQ(boxes.beeps(), 2);
    // Delete takes the mark off row 1, leaving rows 0 and 3 marked in the grid and in the database
    // alike.
    QTest::keyClick(window->grid(), Qt::Key_Delete);
    EXPECT_EQ(marks(), QStringList({"S", "", "", "S"}));
    EXPECT_EQ(Candidates::marked(db()), 2);

    click(window.get(), "Cmd_inv");
    EXPECT_EQ(marks(), QStringList({"", "S", "S", ""}));
    click(window.get(), "Cmd_ann");
    EXPECT_EQ(marks(), QStringList({"", "", "", ""}));
}

TEST_F(SelectionWindow, AStaircaseNarrowsTheListAndClearsTheMarks)
{
    open();
    doubleClick(0);
    // The new staircase fills the list again, so the mark set on staircase A is lost.
    choose(window.get(), "Combokey(0)", 1);  // B
    EXPECT_EQ(window->grid()->rowCount(), 1);
    EXPECT_EQ(marks(), QStringList({""}));
    EXPECT_EQ(counters(), "0/1");
}

TEST_F(SelectionWindow, OneMarkedUnitBearsTheWholeAmount)
{
    // The half cent shows that the amount is rounded: the question says 10,00 and the stored row
    // holds 10.
    addMovement("2", 10.005);
    context.movement = movement("2");
    window = std::make_unique<frmRIPMOV03>(db(), context);
    click(window.get(), "Cmd_con");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare almeno un interno!"});

    boxes.clear();
    doubleClick(1);
    // Answers are queued before the click, because the question appears during it. After No
    // nothing is written and the mark stays, so the user can confirm again.
    boxes.answer(platform::Answer::No);
    click(window.get(), "Cmd_con");
    EXPECT_EQ(boxes.texts(), QStringList{"Confermi la ripartizione di Euro 10,00 ?"});
    EXPECT_TRUE(expenses().isEmpty());
    EXPECT_EQ(Candidates::marked(db()), 1);

    boxes.clear();
    boxes.answer(platform::Answer::Yes);
    // Shown first, so that being hidden at the end proves the window closed itself.
    window->show();
    click(window.get(), "Cmd_con");
    EXPECT_EQ(boxes.texts().last(), "Ripartizione effettuata.");
    EXPECT_EQ(expenses(), QStringList({"      2|0002|00002|10"}));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(SelectionWindow, TwoMarkedUnitsGoToTheAllocationWhoseExitLeavesBoth)
{
    open();
    doubleClick(0);
    doubleClick(1);
    window->show();
    QString title;
    int lines = 0;
    // The handler must be in place before the click, which does not return until the modal window
    // has closed.
    onNextModal("frmRIPMOV04", [&](QWidget *w) {
        title = w->windowTitle();
        lines = static_cast<frmRIPMOV04 *>(w)->grid()->rowCount();
        click(w, "Cmd_esci");
    });
    click(window.get(), "Cmd_con");
    EXPECT_EQ(title, "Modalità di ripartizione");
    EXPECT_EQ(lines, 2);
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
