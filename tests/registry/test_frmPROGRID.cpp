/*
 * Drives the owners list window through its own widgets: buttons found by object name, keys and
 * double clicks sent to the grid. Results are read from the record set, the highlighted row, the
 * scripted message boxes and the database. Rows go in before the window opens, or are picked up
 * later when it is activated again. Answers and handlers for modal windows are set before the
 * action that needs them, because a click returns only once the modal is gone. The last test uses
 * a small list of its own to change the statement under ListWindow.
 */
#include "registryfixture.h"

#include "registry/frmPROGRID.h"
#include "registry/frmPROP.h"
#include "forms/inputbox.h"

#include "platform/msgbox.h"
#include "platform/report.h"
#include "platform/settings.h"
#include "platform/units.h"
#include "shell/globals.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

void click(QWidget *window, const char *button)
{
    // ASSERT_NE returns from this helper alone, so after a wrong button name the calling test
    // still runs on. It also needs a function returning void.
    auto *b = window->findChild<QPushButton *>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

}  // namespace

class OwnersListTest : public RegistryTest {
protected:
    std::unique_ptr<frmPROGRID> open()
    {
        auto w = std::make_unique<frmPROGRID>(db());
        w->show();
        return w;
    }
    QTableView *grid(frmPROGRID &w) { return w.findChild<QTableView *>("DBGrid1"); }
    // Without a current row this gives an empty string and does not touch the record set, so a
    // test can compare it at any moment.
    QString current(frmPROGRID &w) { return w.hasCurrentRow() ? w.MyRS().value("ape_cognome").toString() : QString(); }
    // The grid's highlighted row agrees with the record set's current row.
    int gridRow(frmPROGRID &w) { return grid(w)->currentIndex().isValid() ? grid(w)->currentIndex().row() : -1; }
    // As a fixture member it outlives the windows that tests hold in local variables, so a message
    // shown while one closes still finds the script.
    platform::MsgBoxScript boxes;
};

TEST_F(OwnersListTest, EmptyListAsksForASelectionAndStillInserts)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "Anagrafica Proprietari");
    EXPECT_FALSE(w->hasCurrentRow());

    click(w.get(), "Cmd_mod");
    QTest::keyClick(grid(*w), Qt::Key_Return);
    QTest::mouseDClick(grid(*w)->viewport(), Qt::LeftButton);
    click(w.get(), "Cmd_del");
    // Four identical texts, one for each attempt above: modify button, Return, double click and
    // delete button. A missing or doubled message changes the count and fails here.
    EXPECT_EQ(boxes.texts(), QStringList(4, "Selezionare un proprietario!"));
    EXPECT_EQ(boxes.shown().front().icon, platform::Icon::Critical);

    bool opened = false;
    onNextModal([&](QWidget *modal) {
        opened = modal->objectName() == "frmPROP";
        click(modal, "Cmd_annulla");
    });
    click(w.get(), "Cmd_ins");
    EXPECT_TRUE(opened);
    // The insert flag stays set although the record window was cancelled.
    EXPECT_TRUE(w->M_Ins);
}

// The whole name decides, letter case and accents set aside: the surname's case never puts one first name
// before another, as in every other list of names.
TEST_F(OwnersListTest, OwnersAreOrderedByTheWholeName)
{
    // The expected order differs from the code order (00012 comes before 00011). A plain character
    // comparison would also fail: "ALBERTI" sorts before "alberti" there, and "À" comes after "B".
    estate().person("00011", "ALBERTI", "BRUNO").person("00012", "alberti", "anna").person("00013", "Àlberti", "Carla");
    estate().person("00014", "BIANCHI", "ADA");
    auto w = open();
    QStringList names;
    for (int r = 0; r < grid(*w)->model()->rowCount(); ++r)
        names << grid(*w)->model()->index(r, 1).data().toString() + " " + grid(*w)->model()->index(r, 2).data().toString();
    // Only the first four rows are compared; on failure the message prints the whole list.
    EXPECT_EQ(names.mid(0, 4), (QStringList{"alberti anna", "ALBERTI BRUNO", "Àlberti Carla", "BIANCHI ADA"}))
        << names.join("|").toStdString();
}

TEST_F(OwnersListTest, TypeAheadBackspaceAndEsc)
{
    addPerson("00001", "BIANCHI");
    addPerson("00002", "RAGNI");
    addPerson("00003", "rossi");
    addPerson("00004", "ROSA");
    // The list opens in the order BIANCHI, RAGNI, ROSA, rossi, which is rows 0 to 3. The row
    // numbers checked below rest on this.
    auto w = open();
    QTableView *g = grid(*w);
    EXPECT_EQ(current(*w), "BIANCHI");

    QTest::keyClick(g, Qt::Key_R);
    EXPECT_EQ(current(*w), "RAGNI");
    QTest::keyClick(g, Qt::Key_O);
    EXPECT_EQ(w->S_posiz, "RO");
    EXPECT_EQ(current(*w), "ROSA");  // first in the list's order, whatever the case
    QTest::keyClick(g, Qt::Key_Z);   // nothing continues with Z: the text stays RO
    EXPECT_EQ(w->S_posiz, "RO");
    EXPECT_EQ(current(*w), "ROSA");
    // The refused Z left RO in place, so the first S gives ROS, which still finds ROSA, and the
    // second gives ROSS, which finds rossi in row 3.
    QTest::keyClick(g, Qt::Key_S);
    QTest::keyClick(g, Qt::Key_S);
    EXPECT_EQ(current(*w), "rossi");
    EXPECT_EQ(gridRow(*w), 3);

    QTest::keyClick(g, Qt::Key_Backspace);
    EXPECT_EQ(w->S_posiz, "ROS");
    // Shortening the text searches again: ROS becomes RO and then R, and R finds RAGNI, the first
    // match, rather than staying on the row reached before.
    QTest::keyClick(g, Qt::Key_Backspace);
    QTest::keyClick(g, Qt::Key_Backspace);
    EXPECT_EQ(w->S_posiz, "R");
    EXPECT_EQ(current(*w), "RAGNI");

    QTest::keyClick(g, Qt::Key_O);
    // Escape empties the typed text and also returns to the first row.
    QTest::keyClick(g, Qt::Key_Escape);
    EXPECT_EQ(w->S_posiz, "");
    EXPECT_EQ(current(*w), "BIANCHI");
    EXPECT_EQ(gridRow(*w), 0);

    QTest::keyClick(g, Qt::Key_Down);  // the grid moves by itself, the record set follows
    EXPECT_EQ(current(*w), "RAGNI");
}

TEST_F(OwnersListTest, TypeAheadTakesWildcardsLiterally)
{
    addPerson("00001", "ALFA");
    addPerson("00002", "A BETA");
    auto w = open();
    QTest::keyClick(grid(*w), Qt::Key_A);
    QTest::keyClick(grid(*w), Qt::Key_Space);
    EXPECT_EQ(current(*w), "A BETA");
    w->S_posiz = "_";  // never typed on the grid, but must not act as a wildcard if it were
    // Read as a LIKE pattern, "_L" would match ALFA, since "_" stands for any one character. Taken
    // literally nothing starts with it, so the L is dropped and the text stays "_".
    QTest::keyClick(grid(*w), Qt::Key_L);
    EXPECT_EQ(w->S_posiz, "_");
}

TEST_F(OwnersListTest, ColumnWidthsAreKeptAndFallBackToDefaults)
{
    {
        auto w = open();
        EXPECT_EQ(w->widthKey(0), "ProgridCol 0Height");
        // The surname is field 1 of the record set but has width key 0, so the number in a key is
        // not the field index.
        const int cognome = w->MyRS().fieldIndex("ape_cognome");
        EXPECT_EQ(grid(*w)->columnWidth(cognome), platform::twipsToPixels(3195));
        grid(*w)->setColumnWidth(cognome, 300);
        click(w.get(), "Cmd_esci");
    }
    // Widths are stored in twips, 15 to the pixel: 300 pixels become 4500.
    EXPECT_EQ(platform::Settings::get("Settings", "ProgridCol 0Height"), QString::number(300 * 15));
    // A column nobody resized is stored too. The expected value goes to pixels and back, so it
    // carries the same rounding as the stored one.
    EXPECT_EQ(platform::Settings::get("Settings", "ProgridCol 4Height"), QString::number(platform::pixelsToTwips(platform::twipsToPixels(2655))));
    {
        auto w = open();
        EXPECT_EQ(grid(*w)->columnWidth(w->MyRS().fieldIndex("ape_cognome")), 300);
        EXPECT_FALSE(grid(*w)->isColumnHidden(w->MyRS().fieldIndex("ape_citta")));
        // The notes are a field of the record set, but their grid column is hidden.
        EXPECT_TRUE(grid(*w)->isColumnHidden(w->MyRS().fieldIndex("ape_note")));
        w->close();
    }
    // The second window is already gone here, so its closing cannot put the widths back before the
    // third one opens and has to use the defaults.
    platform::Settings::removeSection("Settings");
    auto w = open();
    EXPECT_EQ(grid(*w)->columnWidth(w->MyRS().fieldIndex("ape_cognome")), platform::twipsToPixels(3195));
}

TEST_F(OwnersListTest, ModifyShowsTheSavedRowCurrentEvenWhenItMoved)
{
    addPerson("00001", "ARTU");
    addPerson("00002", "BIANCHI");
    addPerson("00003", "CARLI");
    auto w = open();
    // Type-ahead moves to BIANCHI, so Return below opens code 00002 and not the first row.
    QTest::keyClick(grid(*w), Qt::Key_B);
    onNextModal([](QWidget *modal) {
        auto *p = static_cast<frmPROP *>(modal);
        EXPECT_FALSE(p->findChild<QPushButton *>("Cmd_cont")->isEnabled());
        static_cast<QLineEdit *>(p->field("APE_COGNOME"))->setText("ZETA");
        click(modal, "Cmd_salva");
    });
    QTest::keyClick(grid(*w), Qt::Key_Return);
    EXPECT_FALSE(w->M_Ins);
    EXPECT_EQ(current(*w), "ZETA");
    EXPECT_EQ(w->currentCode(), "00002");
    // With BIANCHI renamed the order is ARTU, CARLI, ZETA. The row moved from 1 to 2, and the list
    // found it again by its code.
    EXPECT_EQ(gridRow(*w), 2);
}

TEST_F(OwnersListTest, CancelOrCloseLeavesTheRowAsItWas)
{
    addPerson("00001", "ARTU", "ANNA");
    addPerson("00002", "BIANCHI", "BRUNO");
    auto w = open();
    // "title bar" is no button name; it selects close() in the handler, so both ways of leaving
    // the window go through the same checks.
    for (const char *how : {"Cmd_annulla", "title bar"}) {
        SCOPED_TRACE(how);
        onNextModal([how](QWidget *modal) {
            auto *p = static_cast<frmPROP *>(modal);
            static_cast<QLineEdit *>(p->field("APE_COGNOME"))->setText("ZETA");
            if (QLatin1String(how) == QLatin1String("title bar"))
                modal->close();
            else
                click(modal, how);
        });
        QTest::keyClick(grid(*w), Qt::Key_Down);
        click(w.get(), "Cmd_mod");
        EXPECT_EQ(personField("00002", "APE_COGNOME").toString(), "BIANCHI");
        EXPECT_EQ(current(*w), "BIANCHI");
        // Back to the first row, so that Down in the second round lands on BIANCHI again.
        QTest::keyClick(grid(*w), Qt::Key_Escape);
    }
}

TEST_F(OwnersListTest, InsertShowsTheLastSavedRow)
{
    addPerson("00001", "MARINI");
    auto w = open();
    onNextModal([](QWidget *modal) {
        auto *p = static_cast<frmPROP *>(modal);
        static_cast<QLineEdit *>(p->field("APE_COGNOME"))->setText("ALBERTI");
        click(modal, "Cmd_cont");
        static_cast<QLineEdit *>(p->field("APE_COGNOME"))->setText("ZANI");
        click(modal, "Cmd_cont");
        // Cancelling after two saves drops only the empty third record; ALBERTI (00002) and ZANI
        // (00003) are already written.
        click(modal, "Cmd_annulla");
    });
    QTest::keyClick(grid(*w), Qt::Key_Insert);
    EXPECT_EQ(current(*w), "ZANI");
    EXPECT_EQ(w->currentCode(), "00003");
}

TEST_F(OwnersListTest, DeleteConfirmsProbesAndMovesToTheNextRow)
{
    addPerson("00001", "ARTU");
    addPerson("00002", "BIANCHI");
    addPerson("00003", "CARLI");
    // This row refers to person 00001, which is what makes the deletion of ARTU fail below.
    db().exec("INSERT INTO ANPROP (APR_CODINT, APR_CODPER, APR_PRISEC) VALUES ('0001', '00001', 'P')");
    auto w = open();

    boxes.answer(platform::Answer::No);
    click(w.get(), "Cmd_del");
    EXPECT_EQ(boxes.texts(), QStringList{"Confermi cancellazione ?"});
    EXPECT_EQ(boxes.shown().back().icon, platform::Icon::None);

    boxes.clear();
    boxes.answer(platform::Answer::Yes);
    click(w.get(), "Cmd_del");
    // The refusal comes after the confirmation: related data is reported only once the user has
    // said yes.
    EXPECT_EQ(boxes.texts(), (QStringList{"Confermi cancellazione ?",
                                          "Sono presenti dati correlati, impossibile cancellazione!"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPERS"), 3);

    QTest::keyClick(grid(*w), Qt::Key_B);
    boxes.answer(platform::Answer::Yes);
    QTest::keyClick(grid(*w), Qt::Key_Delete);
    EXPECT_EQ(current(*w), "CARLI");
    // With BIANCHI gone CARLI moves up from row 2 to row 1, and the highlight follows the record
    // set.
    EXPECT_EQ(gridRow(*w), 1);

    boxes.answer(platform::Answer::Yes);
    click(w.get(), "Cmd_del");  // the last row: nothing follows it
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPERS"), 1);
    // ARTU is still in the table, yet no row is current after the last one is deleted, so modify
    // asks for a selection again.
    EXPECT_FALSE(w->hasCurrentRow());
    EXPECT_EQ(gridRow(*w), -1);
    boxes.clear();
    click(w.get(), "Cmd_mod");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare un proprietario!"});
}

TEST_F(OwnersListTest, SearchPrintPreviewsTheTemplateOfItsButton)
{
    addPerson("00001", "D'ANGELO", "LUCIA");
    addPerson("00002", "ROSSI");
    auto w = open();
    InputBoxScript input;
    platform::ReportCapture capture;

    // The apostrophe would end a quoted SQL literal early, so this search also shows that the text
    // reaches the query intact.
    input.answer("D'ANGELO");
    click(w.get(), "Cmd_ric1");
    ASSERT_EQ(input.asked().size(), 1u);
    EXPECT_EQ(input.asked()[0].title, "Ricerca");
    EXPECT_EQ(input.asked()[0].prompt, "Caratteri da ricercare");
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_EQ(capture.shown()[0].title, "Stampa ricerca nominativi");
    EXPECT_TRUE(capture.shown()[0].templatePath.endsWith("/stampe/stRicNom1.RPT"));
    const auto lines = capture.shown()[0].report.linesOf(platform::ReportLine::Kind::Detail);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].texts().value(0), "D'ANGELO");

    input.answer("NESSUNO");
    click(w.get(), "Cmd_ric8");
    EXPECT_EQ(boxes.texts(), QStringList{"Dati non trovati!"});
    // No answer is queued for this click, and the input box then counts as cancelled.
    click(w.get(), "Cmd_ric9");  // cancelled: nothing searched, nothing said
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(capture.shown().size(), 1u);
    EXPECT_EQ(w->findChild<QPushButton *>("Cmd_ric5")->text(), "Pro&vincie");
}

TEST_F(OwnersListTest, ComingBackFromAnotherChildReadsTheRowsAgain)
{
    addPerson("00001", "BIANCHI");
    addPerson("00002", "ROSSI");
    QMdiArea area;
    // The sub-window takes ownership of the list, so there is no delete; both go when the area is
    // destroyed.
    auto *list = new frmPROGRID(db());
    QMdiSubWindow *own = area.addSubWindow(list);
    QMdiSubWindow *other = area.addSubWindow(new QWidget);
    area.show();
    own->show();
    other->show();
    area.setActiveSubWindow(own);
    QTest::keyClick(grid(*list), Qt::Key_R);
    ASSERT_EQ(current(*list), "ROSSI");

    addPerson("00003", "ANDREOLI");  // written by another workstation meanwhile
    // The list has to lose and regain activation to read again. It then stands on the first row,
    // ANDREOLI, and not on ROSSI where it was.
    area.setActiveSubWindow(other);
    area.setActiveSubWindow(own);
    EXPECT_EQ(list->MyRS().recordCount(), 3);
    EXPECT_EQ(current(*list), "ANDREOLI");
}

namespace {

// A list over two fields of ANPERS whose statement a selector changes, as the lists with a
// selector bar do.
class SelectableList : public ListWindow {
public:
    // params() is static because it runs before the base class is constructed.
    explicit SelectableList(platform::Database &db) : ListWindow(db, params()) {}
    void select(const QString &prefix)
    {
        // The same two fields in the same order as the first statement, so column 1 stays the
        // surname.
        setRecordSource("select ape_codper, ape_cognome from anpers where ape_cognome like ? order by ape_cognome",
                        {prefix + "%"});
    }

protected:
    // Both overrides are empty: an empty code means no record was saved, and no refusal is
    // reported for a deletion.
    QString runRecordWindow() override { return {}; }
    std::optional<Refusal> deleteRow(const QString &) override { return std::nullopt; }

private:
    static ListWindowParams params()
    {
        ListWindowParams p;
        p.name = "frmPROVA";
        p.recordSource = "select ape_codper, ape_cognome from anpers order by ape_cognome";
        p.typeAheadField = "ape_cognome";
        p.codeField = "ape_codper";
        p.widthKeyPrefix = "ProvaCol";
        return p;
    }
};

}  // namespace

TEST_F(OwnersListTest, ANewStatementKeepsTheColumnsAndTheirWidths)
{
    addPerson("00001", "BIANCHI");
    addPerson("00002", "ROSSI");
    SelectableList list(db());
    QTableView *g = list.grid();
    EXPECT_EQ(g->columnWidth(1), platform::twipsToPixels(3200));  // every field, at the common default
    g->setColumnWidth(1, 77);
    list.select("R");
    EXPECT_EQ(list.MyRS().recordCount(), 1);
    EXPECT_EQ(list.currentCode(), "00002");
    EXPECT_EQ(g->columnWidth(1), 77);
    EXPECT_EQ(g->model()->rowCount(), 1);
    // BIANCHI is outside the selection now, so B finds nothing and is dropped. Searching the old
    // rows would have left "B" in the text.
    QTest::keyClick(g, Qt::Key_B);  // type-ahead works on the new rows
    EXPECT_EQ(list.S_posiz, "");
}
