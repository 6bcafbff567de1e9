#include "mainwindowfixture.h"

#include "support/cellkeys.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <algorithm>

namespace {

using RefusedCellsTest = MainWindowTest;

// "Valori millesimali" as the user found it: 12345678901234 fits the cell's 14 characters but not a value. Typed
// over a unit's 250, Enter: "Valore non valido!", and after OK the cell shows the 250 that stays stored and that
// "Totale calcolato" counts. Enter has moved on to the next unit: the value typed next is that unit's.
TEST_P(RefusedCellsTest, AValueRefusedInTheMillesimalGridLeavesTheCellShowingTheValueStored)
{
    QWidget *window = openMillesimalValues();
    ASSERT_NE(window, nullptr);
    auto *grid = window->findChild<QTableWidget *>();
    ASSERT_EQ(grid->rowCount(), 4);
    auto *calculated = window->findChild<QLabel *>(QStringLiteral("Labeltot(0)"));
    const QString storedValues = QStringLiteral("SELECT AMI_CODINT, AMI_VALORE FROM ANMILL ORDER BY AMI_CODINT");
    const QStringList before = rows(storedValues);
    const QString unit = grid->item(0, 1)->text();
    const auto typeHere = [](const QString &text) {
        for (const QChar ch : text)
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    };

    typeHere(QStringLiteral("12345678901234"));
    ASSERT_TRUE(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown().empty(); }, 60000));
    EXPECT_EQ(boxes.texts(), QStringList(QStringLiteral("Valore non valido!")));
    EXPECT_EQ(boxes.shown().front().icon, platform::Icon::Critical);
    EXPECT_EQ(grid->item(0, 5)->text(), QLatin1String("250,000000"));
    EXPECT_EQ(grid->item(0, 1)->text(), unit);
    EXPECT_EQ(rows(storedValues), before);
    EXPECT_EQ(calculated->text(), QLatin1String("1000,000000"));

    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_EQ(grid->currentRow(), 1);
    typeHere(QStringLiteral("260"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calculated->text() == QLatin1String("1010,000000"); }, 60000))
        << calculated->text().toStdString();
    EXPECT_EQ(grid->item(1, 5)->text(), QLatin1String("260,000000"));
    EXPECT_EQ(grid->item(0, 5)->text(), QLatin1String("250,000000"));
    EXPECT_EQ(boxes.texts(), QStringList(QStringLiteral("Valore non valido!")));
    EXPECT_TRUE(main->closeChildWindows());
    settle();
}

// Every grid of both editions that a menu item or a button opens and that refuses a value typed into it: the value
// typed into the first row as a user types it, Enter. Once the refusal is told, the cell shows what it showed before,
// which is what stays stored, and the next row (on a grid of one row, that row) is the current one, the focus in the
// grid, for what is typed next.
TEST_P(RefusedCellsTest, ACellOfAnyGridThatRefusesWhatIsTypedShowsWhatIsStored)
{
    // Two rows of each lookup: one row's text typed into the other is a duplicate.
    db().exec(QStringLiteral("INSERT INTO TBCITTA (CITTA, PR, CODICE) VALUES ('MILANO', 'MI', 'F205'), "
                             "('ROMA', 'RM', 'H501')"));
    db().exec(QStringLiteral("INSERT INTO TBTITOLO (TITOLO, INDICE) VALUES ('SIG.', 1), ('DOTT.', 2)"));
    db().exec(QStringLiteral("INSERT INTO TBTIPOLOGIA (TIPOLOGIA, INDICE) VALUES ('APPARTAMENTO', 1), ('BOX', 2)"));
    // Each unit's principal owner is asked every instalment, for the grids of the amounts asked.
    db().exec(QStringLiteral("INSERT INTO ANRICH (ARI_CODCON, ARI_CODSUP, ARI_CODGES, ARI_CODINT, ARI_CODPER, "
                             "ARI_CODCAU, ARI_IMPORTO, ARI_DTSCAD) SELECT i.AIN_CODCON, '', c.ACA_CODGES, "
                             "i.AIN_CODINT, p.APR_CODPER, c.ACA_CODCAU, 100, c.ACA_DTSCAD FROM ANCAUS c, ANINTER i "
                             "JOIN ANPROP p ON p.APR_CODINT = i.AIN_CODINT AND p.APR_PRISEC = 'P'"));
    const struct Case {
        const char *window;
        const char *column;  // its heading
        const char *typed;   // into the first row
        const char *message;
        const char *stored;  // what the grid's writes would change
    } cases[] = {
        {"frmMILLGRID", "Valore m/m", "12345678901234", "Valore non valido!",
         "SELECT AMI_CODINT, AMI_VALORE FROM ANMILL ORDER BY AMI_CODINT"},
        {"frmSALGRID", "Saldo", "1-2", "Valore non valido!",
         "SELECT ARI_CODINT, ARI_IMPORTO FROM ANRICH ORDER BY ARI_CODINT, ARI_CODCAU"},
        {"frmCAUSGRID", "Data scadenza", "31/02/2025", "Data non corretta !",
         "SELECT ACA_CODCAU, ACA_DTSCAD, ACA_QUOTA FROM ANCAUS ORDER BY ACA_CODCAU"},
        {"frmCAUSGRID", "Quota", "00", "Impossibile portare quota uguale a 0 !",
         "SELECT ACA_CODCAU, ACA_DTSCAD, ACA_QUOTA FROM ANCAUS ORDER BY ACA_CODCAU"},
        {"frmCITTA", "Città", "ROMA", "Valore già presente in archivio!",
         "SELECT CITTA, PR, CODICE FROM TBCITTA ORDER BY CITTA"},
        {"frmPROV", "Titoli", "SIG.", "Valore già presente in archivio!",
         "SELECT TITOLO, INDICE FROM TBTITOLO ORDER BY INDICE"},
        {"frmTIPOLOG", "Tipologie", "APPARTAMENTO", "Valore già presente in archivio!",
         "SELECT TIPOLOGIA, INDICE FROM TBTIPOLOGIA ORDER BY INDICE"},
        {"frmSCALE", "Descrizione", "   ", "Inserire descrizione scala!",
         "SELECT ASC_CODSCA, ASC_DESCR FROM ANSCALE ORDER BY ASC_CODSCA"},
    };
    QMap<QString, QString> tried;
    QStringList faults;
    ButtonWalk walk(
        *main, boxes,
        [&](QWidget *window, const QString &how) {
            const QString name = windowName(window);
            if (tried.contains(name))
                return;
            for (const Case &c : cases) {
                if (name != QLatin1String(c.window))
                    continue;
                QTableView *grid = nullptr;
                QModelIndex cell;
                for (QTableView *g : window->findChildren<QTableView *>()) {
                    const QAbstractItemModel *model = g->model();
                    for (int column = 0; model && model->rowCount() > 0 && column < model->columnCount(); ++column)
                        if (model->headerData(column, Qt::Horizontal).toString() == QString::fromUtf8(c.column)
                            && !g->isColumnHidden(column) && g->isVisible())
                            grid = g, cell = model->index(0, column);
                }
                if (!grid)
                    continue;  // not yet: its lists are still to be chosen
                tried.insert(name, how);
                const QString what =
                    name + QStringLiteral(" (") + how + QStringLiteral("), ") + QString::fromUtf8(c.column);
                const QStringList stored = rows(QString::fromLatin1(c.stored));
                boxes.clear();
                const QString message = QString::fromUtf8(c.message);
                const auto told = [&] { return !boxes.shown().empty(); };
                if (const QString fault = refusedCellFault(grid, cell, QString::fromUtf8(c.typed), told);
                    !fault.isEmpty()) {
                    faults << what + QStringLiteral(": ") + fault;
                    continue;
                }
                if (boxes.texts() != QStringList(message))
                    faults << what + QStringLiteral(": told ") + boxes.texts().join(QLatin1Char('|'));
                if (rows(QString::fromLatin1(c.stored)) != stored)
                    faults << what + QStringLiteral(": the stored rows changed");
                const int next = std::min(1, grid->model()->rowCount() - 1);
                if (grid->currentIndex() != cell.siblingAtRow(next))
                    faults << what + QStringLiteral(": Enter left row %1 current").arg(grid->currentIndex().row());
            }
        },
        supercondominiums());
    for (QAction *item : windowItems(*main))
        openMenuWindow(walk, item, [&walk](QWidget *window, const QString &how) { walk.visit(window, how); });
    for (const Case &c : cases)
        EXPECT_TRUE(tried.contains(QLatin1String(c.window))) << c.window << " never tried";
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Editions, RefusedCellsTest, ::testing::Values(false, true), editionName);

}  // namespace
