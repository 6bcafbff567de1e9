#include "mainwindowfixture.h"

#include "shell/keyboard.h"
#include "shell/windows.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QPointer>
#include <QTest>

#include <iostream>
#include <utility>

namespace {

using CellKeysTest = MainWindowTest;

// "Valori millesimali", a window inside the main window: 350 typed into a unit's value and the button's access key
// pressed at once, the cell still open. The value is stored and the total adjusted with the first press, though the
// menu bar has an "&Archivi" too.
TEST_P(CellKeysTest, AButtonsAccessKeyPressedInAnOpenCellStoresItAndPressesTheButtonOnce)
{
    main->menuItem(QStringLiteral("mnuArcTamvm"))->trigger();
    QWidget *window = loadedWindow(QStringLiteral("frmMILLGRID"));
    ASSERT_NE(window, nullptr);
    showSettled();
    choose(window, QStringLiteral("Combokey(1)"), 0);
    auto *grid = window->findChild<QTableWidget *>();
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->rowCount(), 0);
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentCell(0, 5);
    for (const char key : {'3', '5', '0'})
        QTest::keyClick(QApplication::focusWidget(), key);
    ASSERT_TRUE(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    boxes.answer(platform::Answer::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    auto *calculated = window->findChild<QLabel *>(QStringLiteral("Labeltot(0)"));
    auto *set = window->findChild<QLabel *>(QStringLiteral("Labeltot(1)"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return calculated->text() == QLatin1String("1100,000000") && set->text() == calculated->text(); }, 10000))
        << set->text().toStdString() << " " << calculated->text().toStdString() << " "
        << boxes.texts().join(QLatin1Char('|')).toStdString() << grid->item(0, 5)->text().toStdString();
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ATB_TOT FROM ANTBMILL WHERE ATB_CODTBM = '001'")).toDouble(), 1100);
    EXPECT_TRUE(main->closeChildWindows());
    settle();
}

// The first cell of GRID that takes typing: shown, enabled and editable.
QModelIndex typingCell(const QTableView *grid)
{
    const QAbstractItemModel *model = grid->model();
    if (!model || grid->editTriggers() == QAbstractItemView::NoEditTriggers)
        return {};
    for (int row = 0; row < model->rowCount(grid->rootIndex()); ++row) {
        if (grid->isRowHidden(row))
            continue;
        for (int column = 0; column < model->columnCount(grid->rootIndex()); ++column) {
            const QModelIndex cell = model->index(row, column, grid->rootIndex());
            if (!grid->isColumnHidden(column) && (cell.flags() & Qt::ItemIsEditable) && (cell.flags() & Qt::ItemIsEnabled))
                return cell;
        }
    }
    return {};
}

// A grid of WINDOW that the user can type into now, with its cell.
std::pair<QTableView *, QModelIndex> typingGrid(QWidget *window)
{
    for (QTableView *grid : window->findChildren<QTableView *>())
        if (canBeShown(grid, window) && grid->isVisible() && grid->isEnabled())
            if (const QModelIndex cell = typingCell(grid); cell.isValid())
                return {grid, cell};
    return {};
}

// Every window and dialog of both editions that a menu item or a button opens: each button the walk presses in a
// window with a grid to type into is pressed by its access key from an open cell of that grid, as a user presses it
// after typing a value. The cell is stored before the button acts, and the button is pressed once, whatever letters
// the menu bar uses.
TEST_P(CellKeysTest, EveryButtonsAccessKeyPressedInAnOpenCellOfAnyGridStoresTheCellAndPressesTheButtonOnce)
{
    // The lookups' grids show a row each to type into.
    db().exec(QStringLiteral("INSERT INTO TBCITTA (CITTA, PR, CODICE) VALUES ('MILANO', 'MI', 'F205')"));
    db().exec(QStringLiteral("INSERT INTO TBTITOLO (TITOLO, INDICE) VALUES ('SIG.', 1)"));
    db().exec(QStringLiteral("INSERT INTO TBTIPOLOGIA (TIPOLOGIA, INDICE) VALUES ('APPARTAMENTO', 1)"));
    // The first owner has an instalment asked, for the requests' and the payments' grids.
    const QVariant year = value(QStringLiteral("SELECT AGE_CODGES FROM ANGEST"));
    const QVariant cause = value(QStringLiteral("SELECT ACA_CODCAU FROM ANCAUS ORDER BY ACA_CODCAU"));
    db().exec(QStringLiteral("INSERT INTO ANRICH (ARI_CODCON, ARI_CODSUP, ARI_CODGES, ARI_CODINT, ARI_CODPER, ARI_CODCAU, "
                             "ARI_IMPORTO, ARI_DTSCAD) VALUES ('001', '01', ?, '0001', '00001', ?, 100, '2025-03-31')"),
              {year, cause});
    QMap<QString, QStringList> faults;
    QMap<QString, QString> ways;
    ButtonWalk walk(*main, boxes, [](QWidget *, const QString &) {}, supercondominiums());
    walk.setPress([&](QWidget *window, QPushButton *button, const QString &how) {
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        const QList<AccessKey> keys = accessKeys(window);
        const AccessKey *own = key.isEmpty() ? nullptr : accessKeyFor(keys, key);
        auto [grid, cell] = typingGrid(window);
        if (!grid || !own || own->owner != button) {
            button->click();
            return;
        }
        grid->setFocus(Qt::TabFocusReason);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        QApplication::processEvents();
        QWidget *editor = QApplication::focusWidget();
        if (!editor || !grid->viewport()->isAncestorOf(editor)) {
            button->click();
            return;
        }
        const QString name = windowName(window);
        ways.insert(name, how);
        QObject watch;
        int committed = 0, committedAtPress = -1, clicks = 0;
        QObject::connect(grid->itemDelegateForIndex(cell), &QAbstractItemDelegate::commitData, &watch,
                         [&] { ++committed; });
        QObject::connect(button, &QAbstractButton::pressed, &watch, [&] {
            if (committedAtPress < 0)
                committedAtPress = committed;
        });
        QObject::connect(button, &QAbstractButton::clicked, &watch, [&] { ++clicks; });
        QPointer<QPushButton> guard(button);
        QTest::keyClick(editor, key[0].key(), Qt::AltModifier);
        const bool pressed = QTest::qWaitFor([&] { return clicks > 0 || !guard; }, 10000);
        QApplication::processEvents();
        const QString caption = QStringLiteral("\"%1\" (%2)").arg(own->owner->property("text").toString(), key.toString());
        if (!pressed)
            faults[name] << caption + QStringLiteral(" pressed in an open cell does not press the button");
        else if (committedAtPress <= 0)
            faults[name] << caption + QStringLiteral(" pressed in an open cell acts before the cell is stored");
        else if (clicks > 1)
            faults[name] << caption + QStringLiteral(" pressed in an open cell presses the button %1 times").arg(clicks);
    });
    for (QAction *item : windowItems(*main))
        openMenuWindow(walk, item, [&walk](QWidget *window, const QString &how) { walk.visit(window, how); });
    // The windows whose grids are typed into most.
    for (const char *name : {"frmMILLGRID", "frmCITTA"})
        EXPECT_TRUE(ways.contains(QLatin1String(name))) << name << " never tried";
    for (auto it = faults.cbegin(); it != faults.cend(); ++it)
        ADD_FAILURE() << it.key().toStdString() << " (" << ways.value(it.key()).toStdString() << "):\n  "
                      << it.value().join(QStringLiteral("\n  ")).toStdString();
    std::cout << "grids tried: " << QStringList(ways.keys()).join(QLatin1Char(' ')).toStdString() << "\n";
}

INSTANTIATE_TEST_SUITE_P(Editions, CellKeysTest, ::testing::Values(false, true), editionName);

}  // namespace
