/*
 * Tests the lookup tables of cities, titles and typologies at three levels: the filter for typed
 * keys, the lists that hold the rows, and the windows driven by key events and button clicks. The
 * cities' list gathers changes in memory and writes them on save, while the titles' and
 * typologies' list writes each edit, move and deletion at once, so the tests keep comparing what
 * is shown with what the table holds. Answers to message boxes are queued before the click that
 * asks the question. After a cell is committed the event queue must be flushed before the results
 * are read.
 */
#include "registry/frmCITTA.h"
#include "registry/frmPROV.h"
#include "registry/frmTIPOLOG.h"
#include "registry/lookups.h"
#include "registry/lookups_registration.h"

#include "platform/msgbox.h"
#include "platform/settings.h"
#include "shell/windows.h"
#include "support/apptest.h"
#include "support/lengthcases.h"
#include "support/windowfocus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::MsgBoxScript;

namespace {

// Expected both as the refusal that the lists' setValue() gives back and as the text of the
// windows' message box.
const QString kDuplicate = QStringLiteral("Valore già presente in archivio!");

// ------------------------------------------------------------------------------- helpers

// Runs what the grid queued: the stored cell, then the message about it, then the editor's deletion.
void flush()
{
    // One queued step can post the next, so a single pass could stop before the message box or the
    // closing of the editor.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
    // processEvents() does not deliver deleteLater() requests made outside a running event loop,
    // so they are sent by type. Otherwise findChild() in a later editCell() could return the
    // editor already committed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void pressKey(QWidget *target, int key, const QString &text)
{
    // sendEvent() delivers at once and to this widget, whichever one has the focus, so the effect
    // of a key can be checked right after the call.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

void typeText(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        const QChar upper = c.toUpper();
        // Letters map onto Qt's key codes by their distance from A: "n" is 13 after it and gives
        // Qt::Key_N. Other characters use their own code, which for ASCII digits and punctuation
        // is the Qt key as well. The text sent keeps the case typed, so capitals in a cell are the
        // work of the window.
        const int key = upper >= u'A' && upper <= u'Z' ? Qt::Key_A + (upper.unicode() - u'A') : c.unicode();
        pressKey(target, key, QString(c));
    }
}

void backspace(QWidget *target)
{
    // "\b" is character 8, the code by which the key cases below pass Backspace.
    pressKey(target, Qt::Key_Backspace, QStringLiteral("\b"));
}

QTableView *gridOf(QWidget *window)
{
    // The three windows give their grid the same object name, so one set of helpers serves them
    // all.
    return window->findChild<QTableView *>(QStringLiteral("DBGrid1"));
}

QPushButton *button(QWidget *window, const QString &name)
{
    // ASSERT_NE cannot be used in a function that returns a value, so a missing button is recorded
    // by name and the null pointer goes back to the caller.
    auto *b = window->findChild<QPushButton *>(name);
    EXPECT_NE(b, nullptr) << name.toStdString();
    return b;
}

// Opens the cell's editor with the cursor after its text and returns it.
QLineEdit *editCell(QWidget *window, int row, int column)
{
    // The grid must have the cell as its current one before the editor opens, because the window's
    // buttons act on the current row.
    QTableView *grid = gridOf(window);
    const QModelIndex index = grid->model()->index(row, column);
    grid->setCurrentIndex(index);
    grid->edit(index);
    auto *editor = grid->findChild<QLineEdit *>();
    // end(false) drops the selection made on entering the cell, so typeText() appends: "B" and a
    // typed "x" give "BX". Tests that replace a value call clear() first.
    if (editor)
        editor->end(false);
    return editor;
}

// Stores the editor's text as the grid does when the user presses Enter.
void commit(QLineEdit *editor)
{
    // The editor must not be used after commit(), since flush() also carries out its deletion.
    // Fetch a new one with editCell() for the next change.
    pressKey(editor, Qt::Key_Return, QStringLiteral("\r"));
    flush();
}

// Reads the grid's model and not the table, so for the cities it includes changes that are not
// saved yet.
QStringList column(QWidget *window, int col = 0)
{
    const QAbstractItemModel *model = gridOf(window)->model();
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << model->index(r, col).data().toString();
    return out;
}

// Takes the first field of each row, with Null read as an empty string. The query needs an ORDER
// BY, since callers compare the list in sequence.
QStringList tableColumn(platform::Database &db, const QString &sql)
{
    QStringList out;
    for (const QVariantList &row : db.rows(sql))
        out << row.at(0).toString();
    return out;
}

class LookupFixture : public AppTest {
protected:
    // The names are in alphabetical order, which is also the order the list shows, so tests can
    // address MILANO, ROMA and TORINO as rows 0, 1 and 2.
    void addCities()
    {
        for (const auto &[citta, pr, codice] : {std::tuple{"MILANO", "MI", "F205"}, std::tuple{"ROMA", "RM", "H501"},
                                                std::tuple{"TORINO", "TO", "L219"}})
            estate().row(QStringLiteral("TBCITTA"), {{QStringLiteral("CITTA"), QString::fromUtf8(citta)},
                                                     {QStringLiteral("PR"), QString::fromUtf8(pr)},
                                                     {QStringLiteral("CODICE"), QString::fromUtf8(codice)}});
    }

    void addOrdered(const QString &table, const QString &field, const QStringList &texts)
    {
        // The numbers fall as the texts go on, and the tables are read by INDICE descending, so
        // the texts appear in the order given. The last one gets 3, leaving room below it.
        int indice = texts.size() + 2;  // A 5, B 4, C 3 for three texts
        for (const QString &text : texts)
            estate().row(table, {{field, text}, {QStringLiteral("INDICE"), indice--}});
    }

    // Asks the table directly, so it shows what was really written, whatever a list or window
    // holds in memory.
    QStringList cities() { return tableColumn(db(), QStringLiteral("SELECT CITTA FROM TBCITTA ORDER BY CITTA")); }
};

// ------------------------------------------------------------------------------- key rules

struct KeyCase {
    LookupColumn column;
    // A character code, with 8 for Backspace.
    int key;
    int kept;  // the length of the cell's text less the selection the key replaces
    // The character that goes into the cell, perhaps turned into a capital, or 0 when the key is
    // dropped.
    int expected;
    int beeps;
};

class LookupKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(LookupKeys, FilterTypedCharacter)
{
    const KeyCase &c = GetParam();
    // Must exist before the filter is called, as it counts the beeps that the call makes.
    MsgBoxScript script;
    EXPECT_EQ(filterLookupKey(c.column, c.key, c.kept), c.expected);
    EXPECT_EQ(script.beeps(), c.beeps);
}

// The length limits are tried from both sides: a city takes a letter after 29 characters and
// refuses it after 30, a title after 19 and 20, a typology after 39 and 40. A province refuses its
// third letter and a code its fifth character. The length counted leaves out the selection, which
// is why a province of two letters can still be typed over.
INSTANTIATE_TEST_SUITE_P(
    Lookup, LookupKeys,
    ::testing::Values(
        KeyCase{LookupColumn::CityName, 'r', 0, 'R', 0},     // upper case
        KeyCase{LookupColumn::CityName, 0xE0, 3, 0xC0, 0},   // à -> À
        KeyCase{LookupColumn::CityName, '5', 0, 0, 1},       // digit: beep
        KeyCase{LookupColumn::CityName, '\'', 0, 0, 0},      // quotes dropped silently
        KeyCase{LookupColumn::CityName, '"', 0, 0, 0},
        KeyCase{LookupColumn::CityName, 'a', 29, 'A', 0},
        KeyCase{LookupColumn::CityName, 'a', 30, 0, 1},      // full: the key is told
        KeyCase{LookupColumn::CityName, 8, 30, 8, 0},        // Backspace only shortens
        KeyCase{LookupColumn::CityName, 8, 5, 8, 0},
        KeyCase{LookupColumn::Province, 'm', 1, 'M', 0},     // "MI" with its "I" selected, or one letter typed
        KeyCase{LookupColumn::Province, 'b', 0, 'B', 0},     // "MI" all selected
        KeyCase{LookupColumn::Province, 'i', 2, 0, 1},       // a third letter
        KeyCase{LookupColumn::Province, 8, 2, 8, 0},
        KeyCase{LookupColumn::Province, '1', 0, 0, 1},
        KeyCase{LookupColumn::CityCode, '7', 0, '7', 0},     // digits and quotes accepted, case kept
        KeyCase{LookupColumn::CityCode, '\'', 1, '\'', 0},
        KeyCase{LookupColumn::CityCode, '"', 2, '"', 0},
        KeyCase{LookupColumn::CityCode, 'h', 3, 'h', 0},
        KeyCase{LookupColumn::CityCode, '1', 4, 0, 1},
        KeyCase{LookupColumn::Title, 'a', 19, 'A', 0},
        KeyCase{LookupColumn::Title, 'a', 20, 0, 1},
        KeyCase{LookupColumn::Title, 8, 20, 8, 0},
        KeyCase{LookupColumn::Title, '\'', 3, 0, 0},
        KeyCase{LookupColumn::Title, '9', 20, 0, 1},         // a digit beeps once, not twice
        KeyCase{LookupColumn::Typology, 'b', 39, 'B', 0},
        KeyCase{LookupColumn::Typology, 'b', 40, 0, 1},
        KeyCase{LookupColumn::Typology, '0', 0, 0, 1}));

// ------------------------------------------------------------------------------- cities' data

using CittaList = LookupFixture;

TEST_F(CittaList, ChangesReachTheTableOnlyOnSave)
{
    addCities();
    CityList list(db());
    list.load();
    ASSERT_EQ(list.count(), 3);
    // A value that is accepted gives a result that tests false; a refusal carries the message that
    // messageOf() reads. Row 1 is ROMA.
    EXPECT_FALSE(list.setValue(1, CityList::Citta, QStringLiteral("ROMA CAPITALE")));
    EXPECT_FALSE(list.setValue(1, CityList::Codice, QString()));
    // Rows below the removed one move up, so ROMA CAPITALE is row 0 from here on, while the table
    // still has all three cities until save().
    list.remove(0);  // MILANO
    EXPECT_EQ(list.count(), 2);
    EXPECT_TRUE(list.hasChanges());
    EXPECT_EQ(cities(), (QStringList{"MILANO", "ROMA", "TORINO"}));

    list.save();
    EXPECT_FALSE(list.hasChanges());
    EXPECT_EQ(cities(), (QStringList{"ROMA CAPITALE", "TORINO"}));
    // An emptied cell is stored as Null, as a city added without its code.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT CODICE IS NULL FROM TBCITTA WHERE CITTA = 'ROMA CAPITALE'"))
                    .toBool());
}

TEST_F(CittaList, DuplicateCityRefusedAndChainedRenamesSave)
{
    addCities();
    CityList list(db());
    list.load();
    // The check ignores case, so "roma" collides with ROMA in row 1, and the refused row keeps its
    // old name.
    EXPECT_EQ(messageOf(list.setValue(0, CityList::Citta, QStringLiteral("roma"))), kDuplicate);
    EXPECT_EQ(list.value(0, CityList::Citta).toString(), QStringLiteral("MILANO"));
    // A row's own name is no duplicate of itself, and storing the same value does not count as a
    // change.
    EXPECT_FALSE(list.setValue(0, CityList::Citta, QStringLiteral("MILANO")));
    EXPECT_FALSE(list.hasChanges());

    // ROMA becomes NAPOLI, then MILANO takes the freed name: the table's unique index must not trip.
    EXPECT_FALSE(list.setValue(1, CityList::Citta, QStringLiteral("NAPOLI")));
    EXPECT_FALSE(list.setValue(0, CityList::Citta, QStringLiteral("ROMA")));
    // Written simply from the top row down, MILANO would become ROMA while the stored ROMA still
    // had its name, and the unique index would refuse it. The save must reach the final names
    // without such a clash.
    list.save();
    EXPECT_EQ(cities(), (QStringList{"NAPOLI", "ROMA", "TORINO"}));
    // MI shows that the row of MILANO carries the name now: the rename kept the row's other fields
    // with it.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PR FROM TBCITTA WHERE CITTA = 'ROMA'")).toString(), "MI");
}

TEST_F(CittaList, FailedSaveWritesNothingAndKeepsTheChanges)
{
    addCities();
    CityList list(db());
    list.load();
    // A deletion is pending next to the rename, so the test can tell whether a failed save undoes
    // all of its work or just the part that failed.
    list.remove(2);
    ASSERT_FALSE(list.setValue(0, CityList::Citta, QStringLiteral("GENOVA")));
    // Another workstation takes the name meanwhile.
    estate().row(QStringLiteral("TBCITTA"), {{QStringLiteral("CITTA"), QStringLiteral("GENOVA")}});
    // The list was loaded before GENOVA was added, so its own duplicate check accepted the name
    // and only the table's index refuses it.
    EXPECT_THROW(list.save(), platform::DbError);
    EXPECT_TRUE(list.hasChanges());
    // TORINO is still there although its removal was pending: the save is all or nothing. The
    // changes stay in the list, so it can be tried again.
    EXPECT_EQ(cities(), (QStringList{"GENOVA", "MILANO", "ROMA", "TORINO"}));
}

// ------------------------------------------------------------------------------- titles' and typologies' data

struct OrderedTable {
    OrderedLookup::Kind kind;
    const char *table;
    const char *field;
};

// Runs each test for titles and for typologies. The list is told only its kind, so the table and
// field here also check that it picks the right ones.
class ProvOrdered : public LookupFixture, public ::testing::WithParamInterface<OrderedTable> {
protected:
    QString table() const { return QString::fromLatin1(GetParam().table); }
    QString field() const { return QString::fromLatin1(GetParam().field); }
    QStringList stored()
    {
        // Table and field names cannot be bound as query parameters, so they are put into the text
        // with arg().
        return tableColumn(db(), QStringLiteral("SELECT %1 FROM %2 ORDER BY INDICE DESC").arg(field(), table()));
    }
};

TEST_P(ProvOrdered, MovesExchangeOrderNumbers)
{
    addOrdered(table(), field(), {"A", "B", "C"});  // 5, 4, 3
    OrderedLookup list(db(), GetParam().kind);
    list.load();

    // move() returns the row where the moved entry ends up. C and B exchange 3 and 4, so C now has
    // 4 and B has 3, while A keeps 5.
    EXPECT_EQ(list.move(2, OrderedLookup::Direction::Up), 1);  // C above B
    EXPECT_EQ(stored(), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(list.value(1, 0).toString(), QStringLiteral("C"));
    EXPECT_EQ(list.indice(1).toInt(), 4);

    // A gives its 5 to C and takes 4, leaving C 5, A 4, B 3.
    EXPECT_EQ(list.move(0, OrderedLookup::Direction::Down), 1);  // A below C
    EXPECT_EQ(stored(), (QStringList{"C", "A", "B"}));

    // At either end nothing changes.
    EXPECT_EQ(list.move(0, OrderedLookup::Direction::Up), 0);
    // A move past either end returns the row it was given, so the caller can select the result
    // without a special case.
    EXPECT_EQ(list.move(2, OrderedLookup::Direction::Down), 2);
    EXPECT_EQ(stored(), (QStringList{"C", "A", "B"}));
    // After all the moves the numbers are still 5, 4 and 3: they change hands between rows and are
    // not counted afresh.
    EXPECT_EQ(tableColumn(db(), QStringLiteral("SELECT INDICE FROM %1 ORDER BY INDICE DESC").arg(table())),
              (QStringList{"5", "4", "3"}));
}

TEST_P(ProvOrdered, EditsAndDeletionsWrittenAtOnce)
{
    addOrdered(table(), field(), {"A", "B"});
    OrderedLookup list(db(), GetParam().kind);
    list.load();

    // There is no save() in this test: the table must show the new text as soon as setValue()
    // returns.
    EXPECT_FALSE(list.setValue(1, 0, QStringLiteral("BB")));
    EXPECT_EQ(stored(), (QStringList{"A", "BB"}));
    EXPECT_EQ(messageOf(list.setValue(1, 0, QStringLiteral("a"))), kDuplicate);  // unique without regard to case
    EXPECT_EQ(stored(), (QStringList{"A", "BB"}));
    EXPECT_EQ(list.value(1, 0).toString(), QStringLiteral("BB"));

    // The remaining row becomes row 0 of the list, and its record is the only one left in the
    // table.
    list.remove(0);
    EXPECT_EQ(stored(), (QStringList{"BB"}));
    EXPECT_EQ(list.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Lookup, ProvOrdered,
                         ::testing::Values(OrderedTable{OrderedLookup::Kind::Titles, "TBTITOLO", "TITOLO"},
                                           OrderedTable{OrderedLookup::Kind::Typologies, "TBTIPOLOGIA", "TIPOLOGIA"}));

// ------------------------------------------------------------------------------- cities' window

enum class Exit { Salva, Annulla, Esc, Close };

// Each way of leaving the window is tried after the same edits, so the exit alone decides whether
// they reach the table.
class CittaWindow : public LookupFixture, public ::testing::WithParamInterface<Exit> {};

// A name corrected and a row deleted are kept by "&Salva" only.
TEST_P(CittaWindow, ChangesKeptOnlyBySalva)
{
    addCities();
    {
        // The inner block destroys this window before a second one is opened below to read the
        // table again.
        frmCITTA w(db());
        w.show();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Città / provincie"));
        EXPECT_EQ(w.focusWidget(), gridOf(&w));
        EXPECT_EQ(column(&w), (QStringList{"MILANO", "ROMA", "TORINO"}));

        // The first key opens the cell's editor and passes the column's rule too.
        QTableView *grid = gridOf(&w);
        grid->setCurrentIndex(grid->model()->index(1, CityList::Citta));
        // The key goes to the grid, as no editor is open yet. The letter must not be lost on the
        // way: it replaces ROMA and becomes the N of NAPOLI.
        typeText(grid, QStringLiteral("n"));
        QLineEdit *editor = grid->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        // Typed after the "n", the letters arrive as capitals, while the 1 is dropped with the
        // single beep checked below.
        typeText(editor, QStringLiteral("a1poli"));
        EXPECT_EQ(editor->text(), QStringLiteral("NAPOLI"));
        EXPECT_EQ(boxes.beeps(), 1);
        commit(editor);

        // The current cell is in the province column on purpose: the deletion takes the whole row
        // of MILANO, whichever cell is current.
        grid->setCurrentIndex(grid->model()->index(0, CityList::Pr));
        // The question is asked while click() is still running, so the answer has to be ready
        // beforehand.
        boxes.answer(Answer::Yes);
        button(&w, "Cmd_del")->click();
        EXPECT_EQ(column(&w), (QStringList{"NAPOLI", "TORINO"}));
        EXPECT_EQ(grid->currentIndex().row(), 0);  // the row that followed
        // The grid shows two cities and the table still has three, since nothing was saved.
        EXPECT_EQ(cities(), (QStringList{"MILANO", "ROMA", "TORINO"}));

        switch (GetParam()) {
        case Exit::Salva: button(&w, "Cmd_salva")->click(); break;
        case Exit::Annulla: button(&w, "Cmd_annulla")->click(); break;
        // No cell is being edited at this point, so Esc reaches the window and closes it instead
        // of leaving an editor.
        case Exit::Esc: pressKey(grid, Qt::Key_Escape, QStringLiteral("\x1b")); break;
        case Exit::Close: w.close(); break;
        }
        EXPECT_FALSE(w.isVisible());
    }
    const QStringList expected = GetParam() == Exit::Salva ? QStringList{"NAPOLI", "TORINO"}
                                                           : QStringList{"MILANO", "ROMA", "TORINO"};
    EXPECT_EQ(cities(), expected);
    frmCITTA again(db());
    EXPECT_EQ(column(&again), expected);
    // The position is stored by all four exits, even those that discard the edits.
    EXPECT_TRUE(platform::Settings::contains(QStringLiteral("Settings"), QStringLiteral("CittaLeft")));
    EXPECT_TRUE(platform::Settings::contains(QStringLiteral("Settings"), QStringLiteral("CittaTop")));
}

INSTANTIATE_TEST_SUITE_P(Lookup, CittaWindow, ::testing::Values(Exit::Salva, Exit::Annulla, Exit::Esc, Exit::Close));

TEST_F(LookupFixture, CittaWindowCellRulesAndDuplicate)
{
    addCities();
    frmCITTA w(db());
    w.show();

    QLineEdit *pr = editCell(&w, 0, CityList::Pr);
    pr->clear();
    typeText(pr, QStringLiteral("m9ix"));  // the digit beeps, and so does the third letter, dropped
    EXPECT_EQ(pr->text(), QStringLiteral("MI"));
    EXPECT_EQ(boxes.beeps(), 2);
    commit(pr);

    QLineEdit *codice = editCell(&w, 0, CityList::Codice);
    codice->clear();
    // The code keeps its case and takes quotes. With four characters in the cell, the 5 is one too
    // many and is dropped.
    typeText(codice, QStringLiteral("a'1\"5"));
    EXPECT_EQ(codice->text(), QStringLiteral("a'1\""));
    commit(codice);
    EXPECT_EQ(column(&w, CityList::Codice).at(0), QStringLiteral("a'1\""));

    // A city renamed to one already listed keeps its name and says why.
    QLineEdit *citta = editCell(&w, 2, CityList::Citta);
    citta->clear();
    typeText(citta, QStringLiteral("roma"));
    commit(citta);
    EXPECT_EQ(column(&w).at(2), QStringLiteral("TORINO"));
    // Exactly one box so far: the dropped characters before it only beeped.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown().at(0).text, kDuplicate);
    EXPECT_EQ(boxes.shown().at(0).icon, Icon::Critical);

    // A cell still open when "&Salva" is pressed by its access key is saved too.
    QLineEdit *open = editCell(&w, 1, CityList::Citta);
    open->clear();
    typeText(open, QStringLiteral("roma nord"));
    // No commit() comes before this. click() does not move the focus to the button, so the window
    // itself must store the open cell before it saves.
    button(&w, "Cmd_salva")->click();
    EXPECT_EQ(cities(), (QStringList{"MILANO", "ROMA NORD", "TORINO"}));
    // The code typed into the first row earlier goes out with the same save, quotes included.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CODICE FROM TBCITTA WHERE CITTA = 'MILANO'")).toString(), "a'1\"");
}

// A save that the table refuses writes nothing and leaves the window open with the changes.
TEST_F(LookupFixture, CittaWindowFailedSaveStaysOpen)
{
    addCities();
    frmCITTA w(db());
    w.show();
    QLineEdit *citta = editCell(&w, 0, CityList::Citta);
    citta->clear();
    typeText(citta, QStringLiteral("genova"));
    commit(citta);
    // Added after the window loaded its rows, so the name clashes only when the table is written
    // and not when the cell is left.
    estate().row(QStringLiteral("TBCITTA"), {{QStringLiteral("CITTA"), QStringLiteral("GENOVA")}});  // another workstation

    button(&w, "Cmd_salva")->click();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown().at(0).icon, Icon::Critical);
    // The grid keeps the refused GENOVA for the user to correct, while the table still has MILANO
    // beside the other GENOVA.
    EXPECT_EQ(column(&w).at(0), QStringLiteral("GENOVA"));
    EXPECT_EQ(cities(), (QStringList{"GENOVA", "MILANO", "ROMA", "TORINO"}));
}

// ------------------------------------------------------------------------------- titles' and typologies' windows

struct WindowCase {
    OrderedLookup::Kind kind;
    const char *name;
    const char *caption;
    const char *table;
    const char *field;
    // Shown by the delete button when there is no current row, both in an empty table and after
    // the last row was deleted.
    const char *emptyMessage;
    // The start of the settings names: "Prov" gives ProvLeft and ProvTop.
    const char *settingsKey;
};

class TipologWindow : public LookupFixture, public ::testing::WithParamInterface<WindowCase> {
protected:
    // The two windows are separate classes, so the tests hold them as QDialog and reach the parts
    // by object name. The caller owns the window, which is shown with show() and not exec() so
    // that the test goes on.
    std::unique_ptr<QDialog> open()
    {
        std::unique_ptr<QDialog> w;
        if (GetParam().kind == OrderedLookup::Kind::Titles)
            w = std::make_unique<frmPROV>(db());
        else
            w = std::make_unique<frmTIPOLOG>(db());
        w->show();
        return w;
    }
    QString table() const { return QString::fromLatin1(GetParam().table); }
    QString field() const { return QString::fromLatin1(GetParam().field); }
    QStringList stored()
    {
        return tableColumn(db(), QStringLiteral("SELECT %1 FROM %2 ORDER BY INDICE DESC").arg(field(), table()));
    }
};

TEST_P(TipologWindow, EmptyTable)
{
    auto w = open();
    EXPECT_EQ(w->objectName(), QString::fromLatin1(GetParam().name));
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(GetParam().caption));
    EXPECT_EQ(w->focusWidget(), gridOf(w.get()));
    // Cmd_MOVE(0) moves a row up and Cmd_MOVE(1) down. Without rows both are disabled, whereas the
    // delete button can be pressed and explains itself.
    EXPECT_FALSE(button(w.get(), "Cmd_MOVE(0)")->isEnabled());
    EXPECT_FALSE(button(w.get(), "Cmd_MOVE(1)")->isEnabled());

    button(w.get(), "Cmd_del")->click();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown().at(0).text, QString::fromUtf8(GetParam().emptyMessage));
    EXPECT_EQ(boxes.shown().at(0).buttons, Buttons::Ok);
    EXPECT_EQ(boxes.shown().at(0).icon, Icon::None);

    button(w.get(), "Cmd_esci")->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(platform::Settings::contains(QStringLiteral("Settings"),
                                             QString::fromLatin1(GetParam().settingsKey) + QStringLiteral("Left")));
    EXPECT_TRUE(platform::Settings::contains(QStringLiteral("Settings"),
                                             QString::fromLatin1(GetParam().settingsKey) + QStringLiteral("Top")));
}

TEST_P(TipologWindow, MoveUpDownAndDelete)
{
    addOrdered(table(), field(), {"A", "B", "C"});
    auto w = open();
    QTableView *grid = gridOf(w.get());
    EXPECT_TRUE(button(w.get(), "Cmd_MOVE(0)")->isEnabled());
    EXPECT_EQ(column(w.get()), (QStringList{"A", "B", "C"}));

    grid->setCurrentIndex(grid->model()->index(2, 0));
    // The selection goes with the moved row: C rises from row 2 to row 1 and stays current, so
    // repeated clicks carry the same entry on.
    button(w.get(), "Cmd_MOVE(0)")->click();
    EXPECT_EQ(column(w.get()), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(stored(), (QStringList{"A", "C", "B"}));

    grid->setCurrentIndex(grid->model()->index(0, 0));
    button(w.get(), "Cmd_MOVE(0)")->click();  // already first
    EXPECT_EQ(grid->currentIndex().row(), 0);
    // A is still current after the click that had no effect, so it is A that goes below C.
    button(w.get(), "Cmd_MOVE(1)")->click();
    EXPECT_EQ(column(w.get()), (QStringList{"C", "A", "B"}));
    EXPECT_EQ(grid->currentIndex().row(), 1);

    // Declined, then confirmed.
    boxes.answer(Answer::No).answer(Answer::Yes);
    // The two answers are used in order. The first click is declined and changes nothing; the
    // second deletes A, the current row, leaving C and B.
    button(w.get(), "Cmd_del")->click();
    EXPECT_EQ(stored(), (QStringList{"C", "A", "B"}));
    button(w.get(), "Cmd_del")->click();
    EXPECT_EQ(stored(), (QStringList{"C", "B"}));
    EXPECT_EQ(boxes.texts(), (QStringList{"Confermi cancellazione ?", "Confermi cancellazione ?"}));
    EXPECT_EQ(boxes.shown().at(0).buttons, Buttons::YesNo);

    // Deleting the last row leaves no current row: the next "E&limina" has nothing to delete.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    boxes.answer(Answer::Yes);
    // Row 1 is B, the last one, so no row follows that could become current. This click uses the
    // queued answer; the later one gets the message without being asked to confirm.
    button(w.get(), "Cmd_del")->click();
    button(w.get(), "Cmd_MOVE(1)")->click();  // no current row: nothing happens
    button(w.get(), "Cmd_del")->click();
    EXPECT_EQ(boxes.texts().last(), QString::fromUtf8(GetParam().emptyMessage));
    EXPECT_EQ(stored(), (QStringList{"C"}));

    // Esc in the grid closes the window; what was done stays.
    pressKey(grid, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(stored(), (QStringList{"C"}));
}

TEST_P(TipologWindow, CellEditsWrittenAtOnce)
{
    addOrdered(table(), field(), {"A", "B"});
    auto w = open();

    QLineEdit *editor = editCell(w.get(), 1, 0);
    typeText(editor, QStringLiteral("'x7"));  // the quote is dropped silently, the digit beeps
    EXPECT_EQ(editor->text(), QStringLiteral("BX"));
    EXPECT_EQ(boxes.beeps(), 1);
    commit(editor);
    EXPECT_EQ(stored(), (QStringList{"A", "BX"}));

    // A full cell takes no character more, and says so; Backspace still shortens it.
    const int width = GetParam().kind == OrderedLookup::Kind::Titles ? 20 : 40;
    // The cell is filled with Z to its limit, then one Backspace makes room: the first "q" fits as
    // Q and the second beeps. For titles that is 19 Z and a Q. With the beep of the digit before,
    // the count reaches 2.
    const QString full = QString(width - 1, u'Z') + u'Q';
    editor = editCell(w.get(), 0, 0);
    // setText() does not pass through the key filter, so the cell can be filled without typing and
    // without beeps.
    editor->setText(QString(width, u'Z'));
    backspace(editor);
    typeText(editor, QStringLiteral("qq"));
    EXPECT_EQ(editor->text(), full);
    EXPECT_EQ(boxes.beeps(), 2);
    commit(editor);
    EXPECT_EQ(stored().at(0), full);

    // A text that another row carries is refused; the cell keeps its value.
    editor = editCell(w.get(), 1, 0);
    // Row 0 holds the same text in capitals. Set in lower case without the filter, it reaches the
    // list as it is, and the check must still find the duplicate.
    editor->setText(full.toLower());
    commit(editor);
    EXPECT_EQ(column(w.get()).at(1), QStringLiteral("BX"));
    EXPECT_EQ(stored(), (QStringList{full, "BX"}));
    EXPECT_EQ(boxes.texts().last(), kDuplicate);
}

// The window named frmPROV edits the titles in TBTITOLO; provinces are a column of the cities'
// table.
INSTANTIATE_TEST_SUITE_P(
    Lookup, TipologWindow,
    ::testing::Values(WindowCase{OrderedLookup::Kind::Titles, "frmPROV", "Titoli", "TBTITOLO", "TITOLO",
                                 "Nessuna titolo da cancellare!", "Prov"},
                      WindowCase{OrderedLookup::Kind::Typologies, "frmTIPOLOG", "Tipologie", "TBTIPOLOGIA",
                                 "TIPOLOGIA", "Nessuna tipologia da cancellare!", "Tipolog"}));

// A title that owners carry is deleted from the list only: their records keep their text.
TEST_F(LookupFixture, ProvDeleteLeavesOwnersAlone)
{
    addOrdered(QStringLiteral("TBTITOLO"), QStringLiteral("TITOLO"), {"DOTT."});
    // The owner's record carries the title as plain text, not as a reference to the row in
    // TBTITOLO.
    estate().person(QStringLiteral("00001"), QStringLiteral("ROSSI"), {}, {{QStringLiteral("APE_TITOLO"), QStringLiteral("DOTT.")}});
    boxes.answer(Answer::Yes);
    frmPROV w(db());
    w.show();
    // No row is selected first, so the window must open with a current row for this click to
    // delete.
    button(&w, "Cmd_del")->click();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM TBTITOLO")).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT APE_TITOLO FROM ANPERS")).toString(), QStringLiteral("DOTT."));
}

// ------------------------------------------------------------------------------- typing over a value

// Each cell of the three windows, entered as the user enters it (F2 on its row, Tab from the cell before), has its
// value selected: what is typed replaces it, however long the value; full, it tells a key more and still takes
// Backspace and Delete.
TEST_F(LookupFixture, ACellEnteredTakesWhatIsTypedOverItsValue)
{
    addCities();
    // Exactly at the limit of 20, so a letter could not be added; it is accepted only because the
    // selected value does not count.
    addOrdered(QStringLiteral("TBTITOLO"), QStringLiteral("TITOLO"), {QString(20, u'T')});
    addOrdered(QStringLiteral("TBTIPOLOGIA"), QStringLiteral("TIPOLOGIA"), {QStringLiteral("NEGOZIO")});
    const struct {
        const char *cell;
        // Returns a new window that the loop takes over with a unique_ptr, so each cell starts in
        // a fresh one.
        std::function<QDialog *()> open;
        int tabs;  // from the first cell of the row
        int limit;
        // A character that the cell's column accepts: a letter for the names, a digit for the
        // code.
        QChar fill;
        const char *typed;
        // What the cell must hold afterwards: capitals, except in the code, which keeps its case.
        const char *replaced;
    } cells[] = {
        {"Città", [this] { return new frmCITTA(db()); }, 0, 30, u'A', "monza", "MONZA"},
        {"Pr.", [this] { return new frmCITTA(db()); }, 1, 2, u'A', "mb", "MB"},
        {"Codice", [this] { return new frmCITTA(db()); }, 2, 4, u'1', "f704", "f704"},
        {"Titolo", [this] { return new frmPROV(db()); }, 0, 20, u'A', "avv.", "AVV."},
        {"Tipologia", [this] { return new frmTIPOLOG(db()); }, 0, 40, u'A', "box", "BOX"},
    };
    for (const auto &c : cells) {
        SCOPED_TRACE(c.cell);
        std::unique_ptr<QDialog> w(c.open());
        // Tab acts on the widget that has the focus, so the window must really be shown with its
        // grid focused before keys are sent.
        ASSERT_EQ(focusOnceShown(w.get()), gridOf(w.get()));
        QTest::keyClick(gridOf(w.get()), Qt::Key_F2);
        // Each Tab leaves one cell's editor for that of the next, so the focused widget is looked
        // up again on every pass.
        for (int i = 0; i < c.tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Null if the focus is still on the grid, which means that no editor was opened.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(gridOf(w.get())->currentIndex().column(), c.tabs);
        expectTypedOverAndFull({c.cell, editor, editor, c.limit, c.fill}, boxes, QString::fromUtf8(c.typed),
                               QString::fromUtf8(c.replaced));
        QTest::keyClick(editor, Qt::Key_Escape);
    }
}

// The province of a city, entered by Tab from the city, is replaced by the one typed, and saved.
TEST_F(LookupFixture, AProvinceTypedOverTheOneSelectedIsSaved)
{
    addCities();
    frmCITTA w(db());
    ASSERT_EQ(focusOnceShown(&w), gridOf(&w));
    QTest::keyClick(gridOf(&w), Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // MI is selected on entry, so "m" replaces it and "b" is the second letter. Were it not
    // selected, the cell would be full and both keys would beep, which the last check rules out.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("mb"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    button(&w, "Cmd_salva")->click();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PR FROM TBCITTA WHERE CITTA = 'MILANO'")).toString(), QStringLiteral("MB"));
    EXPECT_EQ(boxes.beeps(), 0);
}

TEST(LookupRegistration, ThreeModalWindows)
{
    // The rules are looked up by window name, so the windows must be registered first.
    registerLookupWindows();
    for (const char *name : {"frmCITTA", "frmPROV", "frmTIPOLOG"})
        EXPECT_EQ(windowRule(QString::fromLatin1(name)), OpenRule::Modal) << name;
}

}  // namespace
