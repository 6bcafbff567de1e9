#include "expensefixture.h"
#include "support/cellkeys.h"

#include "personal_expenses/frmRIPMOV04.h"
#include "personal_expenses/worktables.h"

#include "platform/report.h"
#include "support/lengthcases.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <functional>

#include <memory>

namespace {

class AllocationWindow : public ExpenseTest {
protected:
    // Units 0001 to 0003 of staircase A marked, in the currency given.
    void open(bool euro = true)
    {
        context.movement = movement("1");
        context.euro = euro;
        Candidates::fill(db(), context.movement);
        for (const UnitRow &row : Candidates::rows(db(), ListOrder::Written))
            if (row.codint <= "0003")
                Candidates::mark(db(), row.id);
        window = std::make_unique<frmRIPMOV04>(db(), context);
    }

    // Types the values into the typed column, line by line, leaving each line as the user does.
    void type(const QStringList &values)
    {
        QTableWidget *grid = window->grid();
        for (int r = 0; r < values.size(); ++r) {
            grid->setCurrentCell(r, 4);
            grid->item(r, 4)->setText(values[r]);
        }
        grid->setCurrentCell(0, 4);
    }

    // No allocation written yet, no message shown: the window opened in front, as a user sees it.
    void openInFront()
    {
        db().exec("DELETE FROM ANSPERS");
        boxes.clear();
        open();
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 60000));
    }

    bool enabled(const char *name) { return window->button(name)->isEnabled(); }

    AllocationContext context;
    std::unique_ptr<frmRIPMOV04> window;
};

TEST_F(AllocationWindow, EntryPhasesSetTheTypedColumnAndTheTotals)
{
    open();
    EXPECT_TRUE(window->grid()->isColumnHidden(4));
    EXPECT_FALSE(enabled("Cmd_con"));
    EXPECT_FALSE(enabled("Cmd_sta"));
    EXPECT_EQ(window->header()->label(9)->text(), "100,00");

    click(window.get(), "Cmd_imp");
    EXPECT_EQ(window->ModoRip, "I");
    EXPECT_FALSE(window->grid()->isColumnHidden(4));
    EXPECT_EQ(window->grid()->horizontalHeaderItem(4)->text(), "Importi");
    EXPECT_TRUE(enabled("Cmd_con"));
    EXPECT_EQ(window->LabelQI(1)->text(), "Da ripartire");
    EXPECT_EQ(window->LabelQI(4)->text(), "100,00");

    click(window.get(), "Cmd_quo");  // no count: free quotas
    EXPECT_EQ(window->ModoRip, "QD");
    EXPECT_EQ(window->grid()->horizontalHeaderItem(4)->text(), "Quote");
    EXPECT_EQ(window->LabelQI(1)->text(), "");
    EXPECT_EQ(window->LabelQI(5)->text(), "0,00");

    for (const char *empty : {"", "00"}) {
        window->count()->setText(empty);
        click(window.get(), "Cmd_quo");
        EXPECT_EQ(window->ModoRip, "QD") << empty;
    }

    typeInto(window->count(), "4");
    EXPECT_EQ(window->ModoRip, "QN");
    EXPECT_EQ(window->LabelQI(1)->text(), "Quote da inserire");
    EXPECT_EQ(window->LabelQI(4)->text(), "4");
    EXPECT_EQ(window->LabelQI(5)->text(), "25,00");

    click(window.get(), "Cmd_tab");  // refused without a table, but the entry display is reset
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare la tabella millesimale!"});
    EXPECT_TRUE(window->grid()->isColumnHidden(4));
    EXPECT_FALSE(enabled("Cmd_con"));
    EXPECT_EQ(window->count()->text(), "0");
    EXPECT_TRUE(window->LabelQI(0)->text().isEmpty());
}

// A value open for typing in the typed column and each button's access key pressed in it: the cell is stored and the
// button pressed once, as by a click.
TEST_F(AllocationWindow, AButtonsAccessKeyPressedInAnOpenCellStoresItAndPressesTheButtonOnce)
{
    // A button that changes what the grid shows comes last on a window of its own. "A&nteprima" shares its letter with
    // "I&nverti selezione": Alt+N moves between the two, as a key two controls share does, and presses neither.
    const QStringList runs[] = {{"Cmd_quo", "Cmd_imp", "Cmd_tab"}, {"Cmd_pau"}, {"Cmd_con"}, {"Cmd_inv"}};
    for (const QStringList &buttons : runs) {
        ASSERT_NO_FATAL_FAILURE(openInFront());
        boxes.declineChoices();
        click(window.get(), "Cmd_imp");
        EXPECT_EQ(accessKeysFromOpenCellFaults(window.get(), window->grid(), buttons), "");
    }
}

// However a mode is chosen, by a click, by Space on its button or by its access key from another button, the
// keyboard goes to the first cell to fill: the values typed next are in the grid, told in the totals and saved.
TEST_F(AllocationWindow, AChosenModeHandsTheKeyboardToTheFirstCell)
{
    using Choose = std::function<void(QPushButton *)>;
    const Choose byMouse = [](QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); };
    const Choose bySpace = [](QPushButton *b) {
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b, Qt::Key_Space);
    };
    const Choose byAccessKey = [this](QPushButton *b) {
        window->button("Cmd_pau")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), QKeySequence::mnemonic(b->text())[0].key(), Qt::AltModifier);
    };
    const struct {
        const char *how;
        const char *button;
        Choose choose;
        QString before;  // the sum shown before anything is typed
        QString after;
        QStringList rows;
    } cases[] = {
        {"click", "Cmd_imp", byMouse, "0,00", "100,00", {"      1|0001|00001|60", "      1|0002|00002|40"}},
        {"click", "Cmd_quo", byMouse, "0,00", "2,00", {"      1|0001|00001|50", "      1|0002|00002|50"}},
        {"Space", "Cmd_imp", bySpace, "0,00", "100,00", {"      1|0001|00001|60", "      1|0002|00002|40"}},
        {"access key", "Cmd_imp", byAccessKey, "0,00", "100,00", {"      1|0001|00001|60", "      1|0002|00002|40"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + c.button);
        ASSERT_NO_FATAL_FAILURE(openInFront());
        c.choose(window->button(c.button));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->grid()->isColumnHidden(4); }, 60000));
        EXPECT_EQ(window->LabelQI(3)->text(), c.before);
        const bool amounts = QLatin1String(c.button) == QLatin1String("Cmd_imp");
        for (const QString &typed : amounts ? QStringList{"60", "40"} : QStringList{"1", "1"}) {
            for (const QChar ch : typed)
                QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
            // Enter alone goes on to the next line: "60 Enter 40 Enter".
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        EXPECT_EQ(window->LabelQI(3)->text(), c.after);
        if (amounts) {
            // The third unit gets nothing: its line is left as it was.
            EXPECT_EQ(window->grid()->item(2, 4)->text(), "0,00");
        }
        boxes.answer(platform::Answer::Yes);
        click(window.get(), "Cmd_con");
        EXPECT_EQ(expenses(), c.rows);
        window.reset();
    }
}

// An amount typed is allocated however its cell is left: Enter, Tab, an arrow (Down on the last line too), a click
// on another line, or "Conferma" pressed at once by a click or by its access key.
TEST_F(AllocationWindow, AnAmountTypedIsKeptHoweverItsCellIsLeft)
{
    using Leave = std::function<void(frmRIPMOV04 &)>;
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        return [k, m](frmRIPMOV04 &) { QTest::keyClick(QApplication::focusWidget(), k, m); };
    };
    const Leave confirmByClick = [](frmRIPMOV04 &w) { QTest::mouseClick(w.button("Cmd_con"), Qt::LeftButton); };
    const Leave confirmByKey = [](frmRIPMOV04 &w) {
        QTest::keyClick(QApplication::focusWidget(), QKeySequence::mnemonic(w.button("Cmd_con")->text())[0].key(),
                        Qt::AltModifier);
        // The key presses the button as a click does, a moment later; once written, the button is off.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w.button("Cmd_con")->isEnabled(); }, 60000));
    };
    const Leave clickAbove = [](frmRIPMOV04 &w) {
        QTableWidget *grid = w.grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 4)).center());
    };
    const struct {
        const char *way;
        Leave leave;
        bool confirms;  // the way out is "Conferma" itself
    } ways[] = {
        {"Enter", key(Qt::Key_Return), false},
        {"Tab", key(Qt::Key_Tab), false},
        {"Down on the last line", key(Qt::Key_Down), false},
        {"Up", key(Qt::Key_Up), false},
        {"a click on another line", clickAbove, false},
        {"a click on Conferma", confirmByClick, true},
        {"the access key of Conferma", confirmByKey, true},
    };
    for (const auto &w : ways) {
        SCOPED_TRACE(w.way);
        ASSERT_NO_FATAL_FAILURE(openInFront());
        QTest::mouseClick(window->button("Cmd_imp"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->grid()->hasFocus(); }, 60000));
        // 60 on the first line, 40 typed on the last and left the way under test.
        // Key by key: the first opens the cell's editor, which takes the others.
        const auto typeKeys = [](const char *typed) {
            for (const char *k = typed; *k; ++k)
                QTest::keyClick(QApplication::focusWidget(), *k);
        };
        for (const char *typed : {"60", "0"}) {
            typeKeys(typed);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        typeKeys("40");
        ASSERT_EQ(window->grid()->currentRow(), 2);
        boxes.answer(platform::Answer::Yes);
        w.leave(*window);
        if (!w.confirms)
            click(window.get(), "Cmd_con");
        EXPECT_EQ(window->grid()->item(2, 4)->text(), "40,00");
        EXPECT_EQ(window->LabelQI(3)->text(), "100,00");
        EXPECT_EQ(expenses(), QStringList({"      1|0001|00001|60", "      1|0003|00003|40"}))
            << boxes.texts().join('|').toStdString();
        window.reset();
    }
}

TEST_F(AllocationWindow, RunningTotalsFollowTheTypedValues)
{
    open();
    click(window.get(), "Cmd_imp");
    type({"60", "50"});
    EXPECT_EQ(window->LabelQI(3)->text(), "110,00");
    EXPECT_EQ(window->LabelQI(4)->text(), "-10,00");
    EXPECT_TRUE(boxes.texts().contains("Superato importo movimento da ripartire!"));

    boxes.clear();
    typeInto(window->count(), "4");
    type({"2", "2", "1"});
    EXPECT_EQ(window->LabelQI(4)->text(), "-1,00");
    EXPECT_TRUE(boxes.texts().contains("Superato numero quote da ripartire!"));

    boxes.clear();
    window->count()->setText("0");
    click(window.get(), "Cmd_quo");
    type({"1", "1", "2"});
    EXPECT_EQ(window->LabelQI(3)->text(), "4,00");
    EXPECT_EQ(window->LabelQI(5)->text(), "25,00");
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(AllocationWindow, TotalsFollowEachTypedValueAndTheExcessIsToldOncePerValue)
{
    open();
    click(window.get(), "Cmd_imp");
    QTableWidget *grid = window->grid();
    grid->setCurrentCell(0, 4);
    grid->item(0, 4)->setText("60");
    EXPECT_EQ(window->LabelQI(3)->text(), "60,00");  // the row is not left
    EXPECT_EQ(window->LabelQI(4)->text(), "40,00");
    grid->item(0, 4)->setText("120");
    EXPECT_EQ(window->LabelQI(4)->text(), "-20,00");
    EXPECT_EQ(boxes.texts(), QStringList{"Superato importo movimento da ripartire!"});

    // Moving about the grid while the sum is exceeded says nothing more.
    grid->setCurrentCell(1, 4);
    grid->setCurrentCell(2, 4);
    grid->setCurrentCell(0, 4);
    EXPECT_EQ(boxes.texts().size(), 1);
    // Another value that still exceeds is told again; one that brings the sum back is not.
    grid->item(1, 4)->setText("5");
    EXPECT_EQ(boxes.texts().size(), 2);
    grid->item(0, 4)->setText("50");
    EXPECT_EQ(window->LabelQI(3)->text(), "55,00");
    EXPECT_EQ(boxes.texts().size(), 2);
}

TEST_F(AllocationWindow, LireShowWholeLireAndTypedLireBecomeEuro)
{
    open(false);
    EXPECT_EQ(window->header()->label(9)->text(), "193.627");
    db().exec("DELETE FROM TMPRIPMOV1 WHERE AIN_CODINT = '0003'");
    click(window.get(), "Cmd_imp");
    EXPECT_EQ(window->LabelQI(4)->text(), "193.627");
    type({"96814", "96813"});
    EXPECT_EQ(window->LabelQI(4)->text(), "0");
    boxes.answer(platform::Answer::Yes);
    click(window.get(), "Cmd_con");
    EXPECT_EQ(expenses(), QStringList({"      1|0001|00001|50", "      1|0002|00002|50"}));
}

TEST_F(AllocationWindow, TypedAmountsMustAddUpInCentsBeforeTheQuestion)
{
    open();
    click(window.get(), "Cmd_imp");
    type({"33,333", "33,333", "33,334"});
    click(window.get(), "Cmd_con");
    EXPECT_EQ(boxes.texts(), QStringList{"Importo movimento non ripartito correttamente!"});
    EXPECT_TRUE(expenses().isEmpty());

    boxes.clear();
    type({"33,33", "0", "66,67"});
    boxes.answer(platform::Answer::Yes);
    click(window.get(), "Cmd_con");
    EXPECT_EQ(boxes.texts(), QStringList({"Confermi la ripartizione degli importi digitati?", "Ripartizione effettuata."}));
    EXPECT_EQ(expenses(), QStringList({"      1|0001|00001|33.33", "      1|0003|00003|66.67"}));
    for (const char *name : {"Cmd_pau", "Cmd_tab", "Cmd_quo", "Cmd_imp", "Cmd_inv", "Cmd_rip", "Cmd_con"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(enabled("Cmd_sta"));
    EXPECT_EQ(value("SELECT AMO_RIP FROM ANMOVIME").toString(), "S");

    platform::ReportCapture capture;
    click(window.get(), "Cmd_sta");
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_EQ(capture.shown()[0].report.linesOf(platform::ReportLine::Kind::Detail).size(), 2u);
}

TEST_F(AllocationWindow, QuotasAgainstACountAndFreeQuotas)
{
    open();
    typeInto(window->count(), "4");
    type({"1", "1", "1"});
    click(window.get(), "Cmd_con");
    EXPECT_EQ(boxes.texts(), QStringList{"Importo movimento non ripartito correttamente!"});

    boxes.clear();
    window->count()->setText("0");
    click(window.get(), "Cmd_quo");
    boxes.answer(platform::Answer::Yes);
    click(window.get(), "Cmd_con");
    EXPECT_EQ(boxes.texts(), QStringList({"Confermi la ripartizione degli importi digitati?", "Inserire almeno una quota!"}));

    boxes.clear();
    type({"2", "0", "1"});
    boxes.answer(platform::Answer::Yes);
    click(window.get(), "Cmd_con");
    EXPECT_EQ(expenses(), QStringList({"      1|0001|00001|66.67", "      1|0003|00003|33.33"}));
}

TEST_F(AllocationWindow, EqualPartsAndTableWriteEveryLineWithTheCentCorrected)
{
    struct Case {
        bool euro;
        bool table;
        QString question;
    } cases[] = {
        {true, false, "Confermi la ripartizione in 3 parti uguali da Euro 33,33 cadauna?"},
        {false, false, "Confermi la ripartizione in 3 parti uguali da Lire 64.542 cadauna?"},
        {true, true, "Confermi la ripartizione secondo la tabella PROPRIETA ?"},
    };
    for (const Case &c : cases) {
        db().exec("DELETE FROM ANSPERS");
        boxes.clear();
        open(c.euro);
        if (c.table)
            choose(window.get(), "Combokey(0)", 0);
        boxes.answer(platform::Answer::No);
        click(window.get(), c.table ? "Cmd_tab" : "Cmd_pau");
        EXPECT_TRUE(expenses().isEmpty());
        boxes.answer(platform::Answer::Yes);
        if (c.table)
            choose(window.get(), "Combokey(0)", 0);
        click(window.get(), c.table ? "Cmd_tab" : "Cmd_pau");
        EXPECT_EQ(boxes.texts().value(0), c.question);
        EXPECT_EQ(boxes.texts().value(2), "Ripartizione effettuata.");
        EXPECT_EQ(expenses(), QStringList({"      1|0001|00001|33.34", "      1|0002|00002|33.33",
                                           "      1|0003|00003|33.33"}))
            << c.question.toStdString();
    }
}

TEST_F(AllocationWindow, ATableWithoutValuesForTheListIsRefused)
{
    estate().table("0002", "001", {}, "ASCENSORE").value("0002", "0004", 100);
    open();
    window->tables()->setCurrentIndex(window->tables()->findText("ASCENSORE"));
    boxes.answer(platform::Answer::Yes);
    click(window.get(), "Cmd_tab");
    EXPECT_EQ(boxes.texts().last(), "La tabella ASCENSORE non contiene valori millesimali!");
    EXPECT_TRUE(expenses().isEmpty());
}

// A value that is no number typed into a unit's line as the user types it, Enter, amounts and quotas alike: a beep, and
// the line shows the value it holds, the one the allocation writes.
TEST_F(AllocationWindow, AValueRefusedLeavesTheLineShowingTheValueItHolds)
{
    for (const char *mode : {"Cmd_imp", "Cmd_quo"}) {
        SCOPED_TRACE(mode);
        openInFront();
        click(window.get(), mode);
        QTableWidget *grid = window->grid();
        type({"60"});
        const int beeps = boxes.beeps();
        EXPECT_EQ(refusedCellFault(grid, grid->model()->index(0, 4), QStringLiteral("1,2,3"),
                                   [&] { return boxes.beeps() > beeps; }),
                  "");
        EXPECT_EQ(grid->item(0, 4)->text(), "60,00");
        EXPECT_EQ(rows("SELECT APE_IMPQUO FROM TMPRIPMOV1 WHERE rowid = ?", {grid->item(0, 4)->data(Qt::UserRole)}),
                  QStringList{"60"});
    }
}

TEST_F(AllocationWindow, TheTypedColumnTakesNumbersOnly)
{
    open();
    window->show();
    struct Case {
        const char *button;
        const char *keys;
        const char *cell;
    } cases[] = {
        {"Cmd_quo", "-1.5x", "1,5"},
        {"Cmd_imp", "-1.5x", "-1,5"},
        {"Cmd_imp", "12345678901", "123456789"},
    };
    for (const Case &c : cases) {
        click(window.get(), c.button);
        QTableWidget *grid = window->grid();
        grid->setCurrentCell(0, 4);
        grid->editItem(grid->item(0, 4));
        const auto editors = grid->viewport()->findChildren<QLineEdit *>();
        ASSERT_FALSE(editors.isEmpty()) << c.button;
        QLineEdit *editor = editors.last();
        editor->clear();
        QTest::keyClicks(editor, c.keys);
        EXPECT_EQ(editor->text(), c.cell) << c.button << " " << c.keys;
        QTest::keyClick(editor, Qt::Key_Escape);
    }
}

// However the quotas start, by "Quote" or by the count's leaving or both, what is typed next goes to the first quota
// cell, over its value: "1" typed is 1. The cell entered and the count box have their value selected; full (9
// characters), they tell a key more and still take Backspace and Delete.
TEST_F(AllocationWindow, TheQuotaCellAndTheCountTakeWhatIsTypedOverTheirValue)
{
    const struct {
        const char *how;
        bool count;
        bool accessKey;
    } ways[] = {
        {"Quote clicked", false, false},
        {"the count left by Tab, then Quote clicked", true, false},
        {"the count left by the access key of Quote", true, true},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        ASSERT_NO_FATAL_FAILURE(openInFront());
        QTableWidget *grid = window->grid();
        if (way.count) {
            window->count()->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(window->count(), "2");
            if (!way.accessKey)
                QTest::keyClick(window->count(), Qt::Key_Tab);
        }
        QPushButton *quote = window->button("Cmd_quo");
        if (way.accessKey) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::AltModifier);
        } else {
            QTest::mouseClick(quote, Qt::LeftButton);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }, 60000));
        QTest::keyClick(QApplication::focusWidget(), '1');
        auto *typed = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->text(), "1");
        QTest::keyClick(typed, Qt::Key_Return);
        EXPECT_EQ(grid->item(0, 4)->text(), "1,00");
        EXPECT_EQ(window->LabelQI(3)->text(), "1,00");
        window.reset();
    }

    ASSERT_NO_FATAL_FAILURE(openInFront());
    QTest::mouseClick(window->button("Cmd_quo"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->grid()->hasFocus(); }, 60000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    expectTypedOverAndFull({"quota", editor, editor, 9, u'1'}, boxes, "2", "2");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(window->grid()->item(0, 4)->text(), "2,00");

    QLineEdit *count = window->count();
    count->setFocus(Qt::TabFocusReason);
    expectTypedOverAndFull({"count", count, count, 9, u'1'}, boxes, "4", "4");
}

TEST_F(AllocationWindow, InversionShowsTheOtherUnitsAndBackAgain)
{
    open();
    click(window.get(), "Cmd_inv");
    QStringList shown;
    for (int r = 0; r < window->grid()->rowCount(); ++r)
        shown << window->grid()->item(r, 1)->text();
    EXPECT_EQ(shown, QStringList({"INT 0001"}));  // unit 0004, first of staircase B
    click(window.get(), "Cmd_inv");
    EXPECT_EQ(window->grid()->rowCount(), 3);
}

}  // namespace
