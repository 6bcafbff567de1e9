#include "mainwindowfixture.h"

#include "shell/keyboard.h"
#include "support/cellkeys.h"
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

#include <utility>

namespace {

using CellKeysTest = MainWindowTest;

// "Valori millesimali", a window inside the main window: 350 typed into a unit's value and the button's access key
// pressed at once, the cell still open. The value is stored and the total adjusted with the first press, though the
// menu bar has an "&Archivi" too.
TEST_P(CellKeysTest, AButtonsAccessKeyPressedInAnOpenCellStoresItAndPressesTheButtonOnce)
{
    QWidget *window = openMillesimalValues();
    ASSERT_NE(window, nullptr);
    for (const char key : {'3', '5', '0'})
        QTest::keyClick(QApplication::focusWidget(), key);
    ASSERT_TRUE(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    boxes.answer(platform::Answer::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    auto *calculated = window->findChild<QLabel *>(QStringLiteral("Labeltot(0)"));
    auto *set = window->findChild<QLabel *>(QStringLiteral("Labeltot(1)"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return set->text() == QLatin1String("1100,000000"); }, 10000))
        << set->text().toStdString() << " " << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(calculated->text(), QLatin1String("1100,000000"));
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT ATB_TOT FROM ANTBMILL WHERE ATB_CODTBM = '001'")).toDouble(), 1100);
    EXPECT_TRUE(main->closeChildWindows());
    settle();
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
    db().exec(QStringLiteral("INSERT INTO ANRICH (ARI_CODCON, ARI_CODSUP, ARI_CODGES, ARI_CODINT, ARI_CODPER, "
                             "ARI_CODCAU, ARI_IMPORTO, ARI_DTSCAD) VALUES ('001', '01', ?, '0001', '00001', ?, 100, "
                             "'2025-03-31')"),
              {year, cause});
    QMap<QString, QStringList> faults;
    QMap<QString, QString> ways;
    ButtonWalk walk(*main, boxes, [](QWidget *, const QString &) {}, supercondominiums());
    walk.setPress([&](QWidget *window, QPushButton *button, const QString &how) {
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        const QList<AccessKey> keys = accessKeys(window);
        const AccessKey *own = key.isEmpty() ? nullptr : accessKeyFor(keys, key);
        const auto [grid, cell] = typingGrid(window);
        if (!grid || !own || own->owner != button) {
            button->click();
            return;
        }
        const QString name = windowName(window);
        ways.insert(name, how);
        if (const QString fault = accessKeyFromOpenCellFault(window, grid, cell, button); !fault.isEmpty())
            faults[name] << fault;
    });
    for (QAction *item : windowItems(*main))
        openMenuWindow(walk, item, [&walk](QWidget *window, const QString &how) { walk.visit(window, how); });
    // Those the estate gives a cell to type into; the others' grids are tried in their folders' tests.
    for (const char *name : {"frmCAUSGRID", "frmCITTA", "frmCOSOGRID", "frmMILLGRID", "frmPROV", "frmSALGRID",
                             "frmSCALE", "frmSPOINTGRID", "frmTIPOLOG"})
        EXPECT_TRUE(ways.contains(QLatin1String(name))) << name << " never tried";
    for (auto it = faults.cbegin(); it != faults.cend(); ++it)
        ADD_FAILURE() << it.key().toStdString() << " (" << ways.value(it.key()).toStdString() << "):\n  "
                      << it.value().join(QStringLiteral("\n  ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Editions, CellKeysTest, ::testing::Values(false, true), editionName);

}  // namespace
