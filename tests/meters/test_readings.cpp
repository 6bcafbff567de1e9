#include "support/apptest.h"
#include "support/cellkeys.h"
#include "support/lengthcases.h"
#include "support/windowfocus.h"

#include "meters/frmLETTPC.h"
#include "meters/frmLETTPP.h"
#include "meters/waterbar.h"

#include "platform/report.h"
#include "shell/globals.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>
#include <string>

namespace {

// ROSSI's meter "0002" with 2026 reading rows for units 0001, 0002 (staircase A) and 0004 (staircase B).
class ReadingsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate().table("0002", "001", {}, "ACQUA", 0, {}, {{"ATB_CONTATORE", "S"}});
        reading("0001", "001", "0001", 100, 120, 30);
        reading("0002", "001", "0002", 120, 100, 10);
        reading("0004", "002", "0001", 100, 112.125, 0);
        CondominioCorrente = "ROSSI";
    }

    void reading(const QString &unit, const QString &staircase, const QString &ord, QVariant initial, QVariant final,
                 QVariant minimum)
    {
        estate().row("ANLETT", {{"ALE_CODGES", "0001"}, {"ALE_CODTBM", "0002"}, {"ALE_CODSCA", staircase},
                                {"ALE_CODINT", unit}, {"ALE_CODINTORD", ord}, {"ALE_INIZIALE", initial},
                                {"ALE_FINALE", final}, {"ALE_CONSUMO", QVariant()}, {"ALE_MINIMO", minimum},
                                {"ALE_TARAGE", 5}});
    }

    template <class Window>
    static void chooseMeterAndYear(Window &w)
    {
        choose(&w, "Combokey(2)", 0);
        choose(&w, "Combokey(3)", 0);
    }

    // The readings of that kind with the meter and year chosen, shown in front.
    std::unique_ptr<ReadingsWindow> openInFront(bool progressive)
    {
        std::unique_ptr<ReadingsWindow> w;
        if (progressive)
            w = std::make_unique<frmLETTPP>(db());
        else
            w = std::make_unique<frmLETTPC>(db());
        chooseMeterAndYear(*w);
        focusOnceShown(w.get());
        return w;
    }

    static QString cell(ReadingsWindow &w, int row, int column)
    {
        return w.model().index(row, column).data().toString();
    }
    static QString total(QWidget *w, int index)
    {
        return w->findChild<QLabel *>(QStringLiteral("Labeltot(%1)").arg(index))->text();
    }
};

TEST_F(ReadingsTest, ProgressiveGridEditsComputeAndSave)
{
    // A second principal link of unit 0001 must not list it twice.
    estate().person("00009", "ROSSI", "ADA").ownership("0001", "00009");
    frmLETTPP w(db());
    EXPECT_EQ(w.model().rowCount(), 0);
    chooseMeterAndYear(w);
    ASSERT_EQ(w.model().rowCount(), 3);
    EXPECT_EQ(w.model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Scale");
    EXPECT_EQ(cell(w, 0, ReadingsModel::Surname), "BIANCHI");
    EXPECT_EQ(cell(w, 2, ReadingsModel::Descr), "B");
    EXPECT_EQ(cell(w, 0, ReadingsModel::Consumption), "");  // never computed: stays empty

    auto &m = w.model();
    EXPECT_TRUE(m.setData(m.index(0, ReadingsModel::Initial), "120,5"));
    EXPECT_TRUE(m.setData(m.index(0, ReadingsModel::Final), "100"));
    EXPECT_TRUE(m.setData(m.index(1, ReadingsModel::Minimum), "60"));
    EXPECT_EQ(cell(w, 0, ReadingsModel::Consumption), "20,50");
    EXPECT_FALSE(m.setData(m.index(1, ReadingsModel::Final), "1O0"));
    EXPECT_FALSE(m.flags(m.index(0, ReadingsModel::Consumption)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.flags(m.index(0, ReadingsModel::Last)) & Qt::ItemIsEditable);
    EXPECT_EQ(boxes.texts(), (QStringList{"Valore non valido!"}));
    // The totals followed each reading, with no row left.
    EXPECT_EQ(total(&w, 1), "40,50");
    EXPECT_EQ(total(&w, 0), "90,00");
    EXPECT_EQ(total(&w, 2), "15,00");

    w.findChild<QPushButton *>("Cmd_salva")->click();
    EXPECT_EQ(rows("SELECT ALE_CODINT, ALE_INIZIALE, ALE_FINALE, IFNULL(ALE_CONSUMO, 'null'), ALE_MINIMO, ALE_TARAGE"
                   " FROM ANLETT ORDER BY ALE_CODINT"),
              (QStringList{"0001|120.5|100|20.5|30|5", "0002|120|100|20|60|5", "0004|100|112.125|null|0|5"}));
    EXPECT_EQ(CondominioCorrente, "ROSSI");
    EXPECT_FALSE(w.isVisible());
}

// Tab from a reading typed goes to the next cell that takes typing, over the read-only consumption, and stores
// what was typed; from the last row's minimum it leaves the grid with the minimum kept, and "Salva" writes it.
TEST_F(ReadingsTest, TabGoesToTheNextCellThatTakesTypingAndStoresTheValue)
{
    frmLETTPC w(db());
    chooseMeterAndYear(w);
    QTableView *grid = w.grid();
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, 60000));
    grid->setFocus(Qt::OtherFocusReason);
    grid->setCurrentIndex(w.model().index(0, ReadingsModel::Final));
    const auto typeAndTab = [](const char *typed) {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    };
    const auto at = [grid] { return std::make_pair(grid->currentIndex().row(), grid->currentIndex().column()); };
    typeAndTab("130");
    EXPECT_EQ(at(), std::make_pair(0, int(ReadingsModel::Minimum)));
    EXPECT_NE(grid->indexWidget(grid->currentIndex()), nullptr);  // its editor open
    typeAndTab("15");
    EXPECT_EQ(at(), std::make_pair(1, int(ReadingsModel::Initial)));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(cell(w, 0, ReadingsModel::Final), "130,00");
    EXPECT_EQ(cell(w, 0, ReadingsModel::Consumption), "30,00");
    EXPECT_EQ(cell(w, 0, ReadingsModel::Minimum), "15,00");

    grid->setCurrentIndex(w.model().index(2, ReadingsModel::Minimum));
    typeAndTab("9");
    EXPECT_FALSE(grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(cell(w, 2, ReadingsModel::Minimum), "9,00");
    w.findChild<QPushButton *>("Cmd_salva")->click();
    EXPECT_EQ(rows("SELECT ALE_CODINT, ALE_FINALE, ALE_MINIMO FROM ANLETT ORDER BY ALE_CODINT"),
              (QStringList{"0001|130|15", "0002|100|10", "0004|112.125|9"}));
}

// A reading open for typing and each button's access key pressed in it: the cell is stored and the button pressed
// once, in both kinds of readings.
TEST_F(ReadingsTest, AButtonsAccessKeyPressedInAnOpenCellStoresItAndPressesTheButtonOnce)
{
    {
        frmLETTPC w(db());
        chooseMeterAndYear(w);
        focusOnceShown(&w);
        EXPECT_EQ(accessKeysFromOpenCellFaults(&w, w.grid(), {"Cmd_sta", "Cmd_ela", "Cmd_salva"}), "");
    }
    frmLETTPP w(db());
    chooseMeterAndYear(w);
    focusOnceShown(&w);
    EXPECT_EQ(accessKeysFromOpenCellFaults(&w, w.grid(), {"Cmd_salva"}), "");
}

// Each reading cell of both grids, entered by moving to it, has its value selected: what is typed replaces it; full
// at 10 characters, it tells a key more and still takes Backspace and Delete.
TEST_F(ReadingsTest, AReadingCellEnteredTakesWhatIsTypedOverItsValue)
{
    for (const bool progressive : {false, true}) {
        const std::unique_ptr<ReadingsWindow> w = openInFront(progressive);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        w->grid()->setFocus(Qt::OtherFocusReason);
        for (const int column : {ReadingsModel::Initial, ReadingsModel::Final, ReadingsModel::Minimum}) {
            w->grid()->setCurrentIndex(w->model().index(0, column));
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr);
            const std::string name = (progressive ? "progressive, column " : "constant, column ") + std::to_string(column);
            expectTypedOverAndFull({name.c_str(), editor, editor, 10, u'1'}, boxes, QStringLiteral("125,5"),
                                   QStringLiteral("125,5"));
            QTest::keyClick(editor, Qt::Key_Escape);
        }
    }
}

// A reading that is no number, typed into each reading cell of both grids as the user types it, Enter: "Valore non
// valido!", and the cell shows the reading it holds, the one "Salva" writes.
TEST_F(ReadingsTest, AReadingRefusedLeavesTheCellShowingTheReadingKept)
{
    for (const bool progressive : {false, true}) {
        const std::unique_ptr<ReadingsWindow> w = openInFront(progressive);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        for (const int column : {ReadingsModel::Initial, ReadingsModel::Final, ReadingsModel::Minimum}) {
            SCOPED_TRACE((progressive ? "progressive, column " : "constant, column ") + std::to_string(column));
            boxes.clear();
            const QModelIndex cell = w->model().index(0, column);
            const QVariant kept = cell.data(Qt::EditRole);
            const auto told = [&] { return !boxes.shown().empty(); };
            EXPECT_EQ(refusedCellFault(w->grid(), cell, QStringLiteral("1,2,3"), told), "");
            EXPECT_EQ(boxes.texts(), QStringList{"Valore non valido!"});
            EXPECT_EQ(cell.data(Qt::EditRole), kept);
        }
    }
}

TEST_F(ReadingsTest, SavingAnEmptyGridIsRefused)
{
    frmLETTPP w(db());
    choose(&w, "Combokey(2)", 0);  // a meter without a year lists nothing
    w.findChild<QPushButton *>("Cmd_salva")->click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Selezionare i dati!"}));
}

TEST_F(ReadingsTest, ConfirmationWritesTheLargerOfConsumptionAndMinimum)
{
    estate().value("0002", "0001", 999);
    frmLETTPC w(db());
    auto *confirm = w.findChild<QPushButton *>("Cmd_ela");
    confirm->click();
    choose(&w, "Combokey(3)", 0);
    confirm->click();
    choose(&w, "Combokey(2)", 0);
    EXPECT_EQ(cell(w, 0, ReadingsModel::Last), "30,00");
    confirm->click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Selezionare gestione!", "Selezionare contatore!", "Elaborazione terminata!"}));
    // 100 to 112,125 gives 12,12 (half to even); a condominium's row carries the unit's supercondominium.
    EXPECT_EQ(rows("SELECT AMI_CODSUP, AMI_CODCON, AMI_CODSCA, AMI_CODINT, AMI_VALORE FROM ANMILL"
                   " WHERE AMI_CODTBM = '0002' ORDER BY AMI_CODINT"),
              (QStringList{"01|001|001|0001|30", "01|001|001|0002|20", "01|001|002|0004|12.12"}));
    confirm->click();
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMILL WHERE AMI_CODTBM = '0002'"), 3);
}

TEST_F(ReadingsTest, ConstantPreviewPrintsTheStoredReadings)
{
    frmLETTPC w(db());
    chooseMeterAndYear(w);
    platform::ReportCapture capture;
    w.findChild<QPushButton *>("Cmd_sta")->click();
    EXPECT_EQ(boxes.texts(), QStringList());
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_EQ(capture.shown().front().title, "Stampa contatore acqua a prezzo costante");
    QStringList details;
    for (const auto &line : capture.shown().front().report.linesOf(platform::ReportLine::Kind::Detail))
        details << line.texts().join('|');
    EXPECT_EQ(details.join("\n").toStdString(), "A|INT 0001|BIANCHI|ANNA|100,00|120,00||30,00\n"
                                                 "A|INT 0002|NERI|LUCA|120,00|100,00||10,00\n"
                                                 "B|INT 0001|CONTI|UGO|100,00|112,12||0,00");  // 112,125: half to even
    db().exec("DELETE FROM ANLETT");
    w.findChild<QPushButton *>("Cmd_sta")->click();
    EXPECT_EQ(boxes.texts(), (QStringList{"Le letture della gestione non sono ancora inserite!"}));
}

}  // namespace
