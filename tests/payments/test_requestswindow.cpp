/*
 * Drives the requests window frmRICHPRO as a user would, together with its insertion dialog
 * frmRICHPROINS, and compares the grid, the message boxes and the ANRICH table. The usual path is
 * to choose an owner, press Cmd_sel to load the grid, step through the units with Cmd_suc and
 * Cmd_pre, and then save, delete, insert or start over with Cmd_ann. Edits stay in the window
 * while the user moves between units and reach the database on saving. Boxes and dialogs are
 * modal, so a test that needs an answer or works in a dialog has to prepare for it before the
 * click that opens it.
 */
#include "support/apptest.h"
#include "support/cellkeys.h"
#include "support/lengthcases.h"
#include "support/windowfocus.h"

#include "payments/frmRICHPRO.h"
#include "payments/frmRICHPROINS.h"

#include "platform/settings.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

#include <memory>

using platform::Answer;

namespace {

// The estate of the data tests: owner BIANCHI ANNA (00001) with unit 0001 in ROSSI and unit 0005 in
// VERDI, two requests on 0001 (C26A partly paid), one on 0005.
class RequestsWindowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate()
            .ownership("0005", "00001")
            .year("0004", "002", "01", "2026 VERDI", "2026-01-01", "2026-12-31")
            .cause("C26A", "0001", "001", 100, "2026-03-31")
            .cause("C26B", "0001", "002", 80, "2026-06-30")
            .cause("C26C", "0001", "003", 80, "2026-09-30")
            .cause("C26N", "0001", "004", 10)
            .cause("V26", "0004", "001", 50, "2026-04-30");
        request("001", "0001", "0001", "C26A", 100, "2026-03-31");
        request("001", "0001", "0001", "C26B", 80, "2026-06-30");
        request("002", "0004", "0005", "V26", 50, "2026-04-30");
        estate().row("ANPAGAM", {{"APA_CODGES", "0001"}, {"APA_CODINT", "0001"}, {"APA_CODPER", "00001"},
                                 {"APA_CODCAU", "C26A"}, {"APA_IMPORTO", 30}, {"APA_DTPAGA", "2026-04-01"},
                                 {"APA_CODCON", "001"}, {"APA_CODMOV", "      1"}});
        // The window comes after the data, since the owners it offers are read from the database.
        // A test that adds an owner later must make it load the list again.
        window = std::make_unique<frmRICHPRO>(db());
        window->show();
    }

    void TearDown() override
    {
        // The window was given db(), so it has to go before the base class takes the test apart.
        window.reset();
        AppTest::TearDown();
    }

    void request(const QString &codcon, const QString &year, const QString &unit, const QString &cause, double amount,
                 const QString &due)
    {
        estate().row("ANRICH", {{"ARI_CODCON", codcon}, {"ARI_CODSUP", ""}, {"ARI_CODGES", year},
                                {"ARI_CODINT", unit}, {"ARI_CODPER", "00001"}, {"ARI_CODCAU", cause},
                                {"ARI_IMPORTO", amount}, {"ARI_DTSCAD", due}});
    }

    // Picks the first entry with this name; an owner who shares a name with another has to be
    // chosen by position.
    void chooseOwner(const QString &name)
    {
        choose(window.get(), "DBComboPro", window->DBComboPro()->findText(name));
    }

    // The grid as "Causale|Scadenza|Richiesta|Pagato|Scoperto" lines.
    QStringList grid() const
    {
        QStringList out;
        const QAbstractItemModel *m = window->grid()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
            out << cells.join('|');
        }
        return out;
    }

    // Sets the value through the model, as a finished cell edit would, without opening an editor.
    // Tests about keys in a cell need a real editor instead.
    void type(int row, int column, const QString &text)
    {
        QAbstractItemModel *m = window->grid()->model();
        m->setData(m->index(row, column), text);
    }

    bool enabled(const char *name) const { return window->findChild<QWidget *>(name)->isEnabled(); }

    QStringList stored()
    {
        return rows(QStringLiteral("SELECT ARI_CODINT, ARI_CODCAU, ARI_IMPORTO, ARI_DTSCAD FROM ANRICH"
                                   " ORDER BY ARI_CODINT, ARI_CODCAU"));
    }

    std::unique_ptr<frmRICHPRO> window;
};

TEST_F(RequestsWindowTest, SelezionaStepsThroughTheUnitsOfBothCondominiums)
{
    // With no owner chosen, Cmd_sel answers with a message. It is the one box of this test, as the
    // last line checks.
    click(window.get(), "Cmd_sel");
    EXPECT_EQ(boxes.texts(), QStringList({"Selezionare un proprietario!"}));

    chooseOwner("BIANCHI ANNA");
    EXPECT_EQ(window->Combokey(0)->count(), 2);
    click(window.get(), "Cmd_sel");
    const QString first = window->unitLabel()->text();
    EXPECT_TRUE(first.startsWith("ROSSI A"));
    EXPECT_EQ(grid(), QStringList({"rata 001|31/03/2026|100,00|30,00|70,00", "rata 002|30/06/2026|80,00|0,00|80,00"}));
    // Once the rows are loaded, owner and currency are locked, because the grid and any edits
    // belong to that choice. Going back to them takes a save or a fresh start.
    EXPECT_FALSE(enabled("Cmd_sel"));
    EXPECT_FALSE(enabled("DBComboPro"));
    EXPECT_FALSE(enabled("OptionEL(1)"));
    EXPECT_TRUE(enabled("Combokey(3)"));
    EXPECT_TRUE(enabled("Cmd_salva"));

    click(window.get(), "Cmd_suc");
    EXPECT_TRUE(window->unitLabel()->text().startsWith("VERDI UNICA"));
    // The condominium key follows the unit on display, so it moves from ROSSI to 002 with the
    // step.
    EXPECT_EQ(window->txtKeyC, "002");
    EXPECT_EQ(grid().size(), 1);
    click(window.get(), "Cmd_suc");  // the last: nothing moves, nothing is said
    EXPECT_TRUE(window->unitLabel()->text().startsWith("VERDI"));
    click(window.get(), "Cmd_pre");
    EXPECT_EQ(window->unitLabel()->text(), first);
    EXPECT_EQ(boxes.texts().size(), 1);
}

TEST_F(RequestsWindowTest, SalvaWritesTheEditsOfEveryUnitOrNoneOfThem)
{
    chooseOwner("BIANCHI ANNA");
    click(window.get(), "Cmd_sel");
    // The cell shows the amount with two decimals and the open amount follows at once: 80 becomes
    // 90,50 with nothing paid.
    type(1, 2, "90,5");
    EXPECT_EQ(grid()[1], "rata 002|30/06/2026|90,50|0,00|90,50");
    click(window.get(), "Cmd_suc");
    // April has 30 days, so the date brings up a message straight away. The bad text stays in the
    // cell, and the user can still move to another unit.
    type(0, 1, "31/04/2026");
    EXPECT_EQ(boxes.texts(), QStringList({"Data non corretta !"}));
    click(window.get(), "Cmd_pre");
    EXPECT_EQ(grid()[1], "rata 002|30/06/2026|90,50|0,00|90,50");

    // The bad date of the other unit refuses the whole save and is brought into sight.
    const QStringList before = stored();
    // The save runs while ROSSI is on display, so the window has to change unit to show the bad
    // cell of VERDI.
    click(window.get(), "Cmd_salva");
    EXPECT_EQ(boxes.texts().last(), "Data non corretta !");
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(window->unitLabel()->text().startsWith("VERDI"));
    EXPECT_EQ(window->grid()->currentIndex().column(), 1);

    type(0, 1, "30/04/26");
    click(window.get(), "Cmd_salva");
    EXPECT_EQ(stored(), QStringList({"0001|C26A|100|2026-03-31", "0001|C26B|90.5|2026-06-30",
                                     "0005|V26|50|2026-04-30"}));
    // A successful save empties the grid and unlocks Cmd_sel, but the currency buttons stay
    // locked. The owner remains chosen, which the second selection below relies on.
    EXPECT_TRUE(grid().isEmpty());
    EXPECT_TRUE(window->unitLabel()->text().isEmpty());
    EXPECT_TRUE(enabled("Cmd_sel"));
    EXPECT_TRUE(enabled("Cmd_del"));
    EXPECT_FALSE(enabled("Cmd_salva"));
    EXPECT_FALSE(enabled("OptionEL(0)"));

    // Seleziona again at once reads the same owner.
    click(window.get(), "Cmd_sel");
    EXPECT_EQ(grid()[1], "rata 002|30/06/2026|90,50|0,00|90,50");
}

TEST_F(RequestsWindowTest, TwoOwnersOfTheSameNameAreTwoEntries)
{
    estate().person("00006", "BIANCHI", "ANNA").ownership("0003", "00006");
    // The helper always files a request under owner 00001, so the update that follows moves this
    // one to the new owner.
    request("001", "0001", "0003", "C26C", 80, "2026-09-30");
    db().exec("UPDATE ANRICH SET ARI_CODPER = '00006' WHERE ARI_CODINT = '0003'");
    // The window was opened before owner 00006 existed; Cmd_ann makes it read the owners again.
    click(window.get(), "Cmd_ann");
    const int first = window->DBComboPro()->findText("BIANCHI ANNA");
    ASSERT_EQ(window->DBComboPro()->itemText(first + 1), "BIANCHI ANNA");
    // The entry has to lead to an owner code, not to a name: looking the name up would give 00001
    // for both.
    choose(window.get(), "DBComboPro", first + 1);
    EXPECT_EQ(window->owner(), "00006");
    click(window.get(), "Cmd_sel");
    EXPECT_EQ(grid(), QStringList({"rata 003|30/09/2026|80,00|0,00|80,00"}));
}

TEST_F(RequestsWindowTest, InLireSalvaWritesTheSameEuroBack)
{
    // Lire must be chosen before Cmd_sel, which locks the currency. The open amount is 193.627 -
    // 58.088 = 135.539.
    window->findChild<QRadioButton *>("OptionEL(1)")->setChecked(true);
    chooseOwner("BIANCHI ANNA");
    click(window.get(), "Cmd_sel");
    EXPECT_EQ(grid()[0], "rata 001|31/03/2026|193.627|58.088|135.539");
    type(0, 1, "01/04/2026");
    click(window.get(), "Cmd_salva");
    // Only the date was edited, yet the row is written with its amount, so the lire shown must
    // turn back into exactly 100 euro.
    EXPECT_EQ(stored()[0], "0001|C26A|100|2026-04-01");
}

TEST_F(RequestsWindowTest, EliminaDeletesOnlyAnUnpaidRequestOnConfirmation)
{
    chooseOwner("BIANCHI ANNA");
    click(window.get(), "Cmd_sel");
    // An invalid index leaves no current row, which is the case with nothing selected. Next come
    // the request with a payment and then the unpaid one.
    window->grid()->setCurrentIndex(QModelIndex());
    click(window.get(), "Cmd_del");
    window->grid()->setCurrentIndex(window->grid()->model()->index(0, 0));
    click(window.get(), "Cmd_del");
    window->grid()->setCurrentIndex(window->grid()->model()->index(1, 0));
    // The answer is queued before the click. After No the row stays current, so the second press
    // asks about the same request.
    boxes.answer(Answer::No);
    click(window.get(), "Cmd_del");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANRICH"), 3);
    boxes.answer(Answer::Yes);
    click(window.get(), "Cmd_del");
    EXPECT_EQ(boxes.texts(), QStringList({"Selezionare una richiesta !",
                                          "Ci sono pagamenti per la richiesta, impossibile cancellazione!",
                                          "Confermi cancellazione ?", "Confermi cancellazione ?"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANRICH WHERE ARI_CODCAU = 'C26B'"), 0);
    // The grid loses the row at once, without a new selection.
    EXPECT_EQ(grid().size(), 1);
}

TEST_F(RequestsWindowTest, InserimentoAddsARequestAndShowsItInTheGrid)
{
    chooseOwner("BIANCHI ANNA");
    click(window.get(), "Cmd_sel");
    // Across all the owner's condominiums a new request would have no place to go, so the
    // insertion asks for one first. The choice is made again from the start because the lists
    // serve the selection.
    click(window.get(), "Cmd_ins");
    EXPECT_EQ(boxes.texts(), QStringList({"Selezionare un condominio/supercondominio!"}));

    click(window.get(), "Cmd_ann");
    chooseOwner("BIANCHI ANNA");
    choose(window.get(), "Combokey(0)", window->Combokey(0)->findText("ROSSI"));
    choose(window.get(), "Combokey(1)", 0);
    choose(window.get(), "Combokey(2)", 0);
    click(window.get(), "Cmd_sel");
    ASSERT_EQ(grid().size(), 2);
    // Drops the first message so that the later check sees only what comes up during the
    // insertion.
    boxes.clear();

    QStringList causes;
    // The callback must be registered before the click, as the click does not return until the
    // dialog closes. The causes are gathered inside and compared afterwards.
    onNextModal("frmRICHPROINS", [&](QWidget *w) {
        auto *ins = static_cast<frmRICHPROINS *>(w);
        EXPECT_EQ(w->findChild<QLabel *>("LabelPro")->text(), "BIANCHI ANNA");
        for (int i = 0; i < ins->Combokey(0)->count(); ++i)
            causes << ins->Combokey(0)->itemText(i);
        EXPECT_EQ(ins->txtFields(0)->text(), "0,00");
        choose(w, "Combokey(0)", ins->Combokey(0)->findText("rata 003"));
        EXPECT_EQ(ins->LabelSca()->text(), "30/09/2026");
        // A cause without a due date leaves no other cause's date behind.
        choose(w, "Combokey(0)", ins->Combokey(0)->findText("rata 004"));
        EXPECT_TRUE(ins->LabelSca()->text().isEmpty());
        ins->txtFields(0)->setText("1234,5");
        // Leaving the field formats the amount: 1234,5 becomes 1.234,50. The next amount is saved
        // without leaving the field, so saving has to read the plain text as well.
        focusOut(ins->txtFields(0));
        EXPECT_EQ(ins->txtFields(0)->text(), "1.234,50");
        ins->txtFields(0)->setText("25,5");
        // The undated cause is still chosen, so the save is refused and the dialog stays open.
        // Choosing a dated cause lets the same amount through.
        click(w, "Cmd_salva");
        EXPECT_TRUE(w->isVisible());
        choose(w, "Combokey(0)", ins->Combokey(0)->findText("rata 003"));
        click(w, "Cmd_salva");
    });
    click(window.get(), "Cmd_ins");
    EXPECT_EQ(causes, QStringList({"rata 004", "rata 003"}));
    EXPECT_EQ(boxes.texts(), QStringList({"Inserire la data di scadenza della rata!",
                                          "Inserire la data di scadenza della rata!"}));
    EXPECT_EQ(rows("SELECT ARI_CODCON, ARI_CODSUP, ARI_IMPORTO, ARI_DTSCAD FROM ANRICH WHERE ARI_CODCAU = 'C26C'"),
              QStringList({"001||25.5|2026-09-30"}));
    // The main grid shows the new request as soon as the dialog has closed, with nothing paid and
    // all of it open.
    EXPECT_EQ(grid().last(), "rata 003|30/09/2026|25,50|0,00|25,50");
}

TEST_F(RequestsWindowTest, WithASupercondominiumChosenTheRequestIsTheSupercondominiums)
{
    chooseOwner("BIANCHI ANNA");
    choose(window.get(), "Combokey(3)", 0);
    // Every condominium of the owner that belongs to a supercondominium; the years of GRANDE.
    EXPECT_EQ(window->Combokey(0)->count(), 2);
    choose(window.get(), "Combokey(0)", window->Combokey(0)->findText("ROSSI"));
    choose(window.get(), "Combokey(1)", 0);
    // The year is looked up by its code, held as the item's data, so the test does not depend on
    // its position in the list.
    choose(window.get(), "Combokey(2)", window->Combokey(2)->findData("0001"));
    click(window.get(), "Cmd_sel");
    onNextModal("frmRICHPROINS", [&](QWidget *w) {
        auto *ins = static_cast<frmRICHPROINS *>(w);
        choose(w, "Combokey(0)", ins->Combokey(0)->findText("rata 003"));
        // A negative amount is accepted. ROSSI is chosen as well, yet the request is stored under
        // supercondominium 01 with no condominium.
        ins->txtFields(0)->setText("-5");
        click(w, "Cmd_salva");
    });
    click(window.get(), "Cmd_ins");
    EXPECT_EQ(rows("SELECT ARI_CODSUP, ARI_CODCON, ARI_IMPORTO FROM ANRICH WHERE ARI_CODCAU = 'C26C'"),
              QStringList({"01||-5"}));
    EXPECT_EQ(grid().size(), 3);
}

// The due date and the amount, entered as cells, have their value selected: what is typed replaces it; full (10 and
// 12 characters), they tell a key more and still take Backspace and Delete.
TEST_F(RequestsWindowTest, ACellEnteredTakesWhatIsTypedOverItsValue)
{
    chooseOwner("BIANCHI ANNA");
    click(window.get(), "Cmd_sel");
    QTableView *view = window->grid();
    // The cell editor is found through the focus widget, so the window has to be shown and hold
    // the focus before the loop.
    ASSERT_NE(focusOnceShown(window.get()), nullptr);
    const struct {
        const char *cell;
        int column;
        int limit;
        const char *typed;
        const char *replaced;
    } cells[] = {
        {"Scadenza", 1, 10, "30/04/2026", "30/04/2026"},
        {"Richiesta", 2, 12, "-12.5", "-12,5"},
    };
    for (const auto &c : cells) {
        const QModelIndex index = view->model()->index(0, c.column);
        view->setFocus(Qt::OtherFocusReason);
        view->setCurrentIndex(index);
        // Opens the editor on the cell, which then takes the focus. A date such as 30/04/2026
        // fills its 10 characters exactly; in the amount, a point typed as decimal sign comes out
        // as a comma.
        view->edit(index);
        auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(edit, nullptr) << c.cell;
        expectTypedOverAndFull({c.cell, edit, edit, c.limit, u'1'}, boxes, QString::fromLatin1(c.typed),
                               QString::fromLatin1(c.replaced));
        // Escape closes the editor, so the next cell starts with none open.
        QTest::keyClick(edit, Qt::Key_Escape);
    }
}

TEST_F(RequestsWindowTest, NoRequestFoundOffersAnInsertion)
{
    // The owner keeps the unit but has no request on it, so the selection finds the unit and
    // nothing to list.
    db().exec("DELETE FROM ANRICH WHERE ARI_CODINT = '0001'");
    chooseOwner("BIANCHI ANNA");
    choose(window.get(), "Combokey(0)", window->Combokey(0)->findText("ROSSI"));
    choose(window.get(), "Combokey(1)", 0);
    choose(window.get(), "Combokey(2)", 0);
    // Two boxes follow one another, a notice and a question, and take the answers in this order.
    boxes.answer(Answer::Ok).answer(Answer::No);
    click(window.get(), "Cmd_sel");
    EXPECT_EQ(boxes.texts(),
              QStringList({"Nessuna richiesta per il proprietario selezionato!", "Vuoi inserire una nuova richiesta?"}));
    // No: everything starts again.
    EXPECT_EQ(window->Combokey(0)->count(), 0);
    EXPECT_EQ(window->DBComboPro()->currentIndex(), -1);
    EXPECT_TRUE(enabled("Cmd_sel"));
    EXPECT_TRUE(window->txtKeyG.isEmpty());
}

// A due date open for typing and each button's access key pressed in it: the cell is stored and the button
// pressed once, as by a click.
TEST_F(RequestsWindowTest, AButtonsAccessKeyPressedInAnOpenCellStoresItAndPressesTheButtonOnce)
{
    focusOnceShown(window.get());
    chooseOwner("BIANCHI ANNA");
    click(window.get(), "Cmd_sel");
    boxes.answer(Answer::No).answer(Answer::No);
    // The check returns a description of what went wrong, so an empty string means success.
    EXPECT_EQ(accessKeysFromOpenCellFaults(window.get(), window->grid(), {"Cmd_ins", "Cmd_del", "Cmd_ann"}), "");
    // The keys tried above end with Cmd_ann, which starts everything again, so owner and grid are
    // needed anew. Cmd_salva has its own round because a save empties the grid.
    chooseOwner("BIANCHI ANNA");
    click(window.get(), "Cmd_sel");
    EXPECT_EQ(accessKeysFromOpenCellFaults(window.get(), window->grid(), {"Cmd_salva"}), "");
}

TEST_F(RequestsWindowTest, ClosingKeepsPositionAndColumnWidths)
{
    window->grid()->setColumnWidth(0, 200);
    window->close();
    // Widths are stored at 15 units a pixel: 200 pixels become 3000, and the 1305 of column 4,
    // which the test leaves alone, is 87 pixels.
    EXPECT_EQ(platform::Settings::get(platform::Settings::kMain, "RichproCol 0Width"), "3000");
    EXPECT_EQ(platform::Settings::get(platform::Settings::kMain, "RichproCol 4Width"), "1305");
    EXPECT_TRUE(platform::Settings::contains(platform::Settings::kMain, "RichproLeft"));
}

}  // namespace
