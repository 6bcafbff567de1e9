#include "support/windowfocus.h"

#include "platform/celltyping.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A grid as the windows build one: three rows of a read-only name, an amount, a read-only total and a second
// amount, Tab leaving it for the next control (as the main window sets every grid); under it "&Salva", which
// takes the focus, and a tool button, which does not. Each button notes the first amount as it acts.
class CellTypingTest : public ::testing::Test {
protected:
    enum Column { Name, Amount, Total, Second };

    void SetUp() override
    {
        platform::storeTypedCells();
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        grid = new QTableWidget(3, 4, window.get());
        grid->setTabKeyNavigation(false);
        grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                              | QAbstractItemView::EditKeyPressed);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) {
                auto *item = new QTableWidgetItem(c == Name ? QStringLiteral("ROSSI %1").arg(r) : QStringLiteral("0"));
                if (c == Name || c == Total)
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                grid->setItem(r, c, item);
            }
        save = new QPushButton(QStringLiteral("&Salva"), window.get());
        tool = new QToolButton(window.get());
        tool->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(grid);
        layout->addWidget(save);
        layout->addWidget(tool);
        QObject::connect(save, &QPushButton::clicked, [this] { seen = cell(0, Amount); });
        QObject::connect(tool, &QToolButton::clicked, [this] { seen = cell(0, Amount); });
        ASSERT_NE(focusOnceShown(window.get()), nullptr);
    }

    QString cell(int row, int column) const { return grid->item(row, column)->text(); }
    bool editing() const { return grid->indexWidget(grid->currentIndex()) != nullptr; }

    // The cell current with the focus in the grid, TEXT typed into it key by key: the first key opens its editor.
    void typeAt(int row, int column, const QString &text)
    {
        grid->setFocus(Qt::OtherFocusReason);
        grid->setCurrentCell(row, column);
        typeHere(text);
    }
    static void typeHere(const QString &text)
    {
        for (const QChar ch : text)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

public:  // to the cases' steps
    std::unique_ptr<QWidget> window;
    QTableWidget *grid = nullptr;
    QPushButton *save = nullptr;
    QToolButton *tool = nullptr;
    QString seen;
};

// Enter stores the cell and goes down, so the next value typed goes to the next row; on the last row it stays.
TEST_F(CellTypingTest, EnterStoresTheCellAndGoesToTheNextRow)
{
    typeAt(0, Amount, QStringLiteral("60"));
    press(Qt::Key_Return);
    typeHere(QStringLiteral("40"));
    press(Qt::Key_Enter, Qt::KeypadModifier);
    typeHere(QStringLiteral("25"));
    press(Qt::Key_Return);
    EXPECT_EQ(cell(0, Amount), "60");
    EXPECT_EQ(cell(1, Amount), "40");
    EXPECT_EQ(cell(2, Amount), "25");
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(grid->currentColumn(), int(Amount));
    EXPECT_FALSE(editing());
    EXPECT_TRUE(grid->hasFocus());
}

// Every way out of a cell stores what was typed, and Tab goes to the next cell that takes typing, never a
// read-only one, and out of the grid after the last; Escape alone drops it.
TEST_F(CellTypingTest, EveryWayOutOfACellStoresWhatWasTyped)
{
    const struct {
        const char *way;
        int row, column;
        std::function<void(CellTypingTest &)> leave;
        int toRow, toColumn;  // the current cell after; -1: the focus has left the grid
        bool stillEditing;
        bool stored = true;
    } ways[] = {
        {"Tab", 0, Amount, [](CellTypingTest &) { press(Qt::Key_Tab); }, 0, Second, true},
        {"Tab from a row's last amount", 0, Second, [](CellTypingTest &) { press(Qt::Key_Tab); }, 1, Amount, true},
        {"Shift+Tab", 1, Amount, [](CellTypingTest &) { press(Qt::Key_Backtab, Qt::ShiftModifier); }, 0, Second, true},
        {"Tab from the last amount", 2, Second, [](CellTypingTest &) { press(Qt::Key_Tab); }, -1, -1, false},
        {"Shift+Tab from the first amount", 0, Amount,
         [](CellTypingTest &) { press(Qt::Key_Backtab, Qt::ShiftModifier); }, -1, -1, false},
        {"Down", 0, Amount, [](CellTypingTest &) { press(Qt::Key_Down); }, 1, Amount, false},
        {"Down on the last row", 2, Amount, [](CellTypingTest &) { press(Qt::Key_Down); }, 2, Amount, false},
        {"Up on the first row", 0, Amount, [](CellTypingTest &) { press(Qt::Key_Up); }, 0, Amount, false},
        {"PgDn", 0, Second, [](CellTypingTest &) { press(Qt::Key_PageDown); }, 2, Second, false},
        {"a click on another cell", 0, Amount,
         [](CellTypingTest &t) {
             const QRect at = t.grid->visualRect(t.grid->model()->index(1, Second));
             QTest::mouseClick(t.grid->viewport(), Qt::LeftButton, {}, at.center());
         },
         1, Second, false},
        {"Escape", 0, Amount, [](CellTypingTest &) { press(Qt::Key_Escape); }, 0, Amount, false, false},
    };
    for (const auto &w : ways) {
        SCOPED_TRACE(w.way);
        grid->item(w.row, w.column)->setText(QStringLiteral("0"));
        typeAt(w.row, w.column, QStringLiteral("7"));
        ASSERT_TRUE(editing());
        w.leave(*this);
        EXPECT_EQ(cell(w.row, w.column), w.stored ? "7" : "0");
        EXPECT_EQ(editing(), w.stillEditing);
        if (w.toRow < 0) {
            EXPECT_FALSE(grid->isAncestorOf(QApplication::focusWidget()) || grid->hasFocus());
        } else {
            EXPECT_EQ(grid->currentRow(), w.toRow);
            EXPECT_EQ(grid->currentColumn(), w.toColumn);
        }
        if (w.stillEditing) {
            // The cell Tab opened has its value selected: what is typed replaces it.
            typeHere(QStringLiteral("5"));
            press(Qt::Key_Escape);
            auto *editor = grid->findChild<QLineEdit *>();
            EXPECT_TRUE(!editor || editor->isHidden());
        }
        if (editing())
            press(Qt::Key_Escape);
    }
}

// A button, whether it takes the focus or not, clicked or pressed by its access key while a cell is open, acts on
// the value typed.
TEST_F(CellTypingTest, AButtonActsOnTheCellStored)
{
    const struct {
        const char *way;
        std::function<void(CellTypingTest &)> act;
    } ways[] = {
        {"a click on a button", [](CellTypingTest &t) { QTest::mouseClick(t.save, Qt::LeftButton); }},
        {"a click on a button that takes no focus", [](CellTypingTest &t) { QTest::mouseClick(t.tool, Qt::LeftButton); }},
        {"its access key", [](CellTypingTest &t) {
             press(Qt::Key_S, Qt::AltModifier);
             QTRY_VERIFY_WITH_TIMEOUT(!t.seen.isEmpty(), 60000);
         }},
    };
    int n = 1;
    for (const auto &w : ways) {
        SCOPED_TRACE(w.way);
        seen.clear();
        const QString typed = QString::number(n++);
        typeAt(0, Amount, typed);
        ASSERT_TRUE(editing());
        w.act(*this);
        EXPECT_EQ(seen, typed);
        EXPECT_EQ(cell(0, Amount), typed);
    }
}

}  // namespace
