/*
 * Checks the cadastral register from the windows down to the table: the list frmCATGRID, the
 * record window frmCAT, and the reading and saving in Cadastre. Each test starts from the same six
 * rows, of which the list shows three. The list hands the current row's code and owner to
 * runRecord and gets back the code of an inserted row, or nothing; tests replace runRecord to
 * watch that exchange without opening a record window. An insertion starts from an existing row
 * and is saved under the highest code plus one, here 0413 after 0412.
 */
#include "support/apptest.h"
#include "support/windowfocus.h"

#include "registers/cadastre.h"
#include "registers/frmCAT.h"
#include "registers/frmCATGRID.h"

#include "platform/database.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

namespace {

// The complex's condominium "001" with staircases 001 and 012, table "0023" among two, and cadastral
// rows: 0007 and 0008 on unit 0001 (owner D'ANGELO), 0412 on unit 0002 (owner D'ORIA), 0009 on a unit without a value
// in "0023", 0010 on a unit without a principal owner and 0011 on a unit that is gone.
class CadastreTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Units 0003 and 0004 each miss one condition of the list: 0003 has a value only in table
        // "0001", and 0004 has an owner of kind "S" and no principal one. Unit "0099", used by the
        // last cadastral row, is never created.
        estate()
            .condominium("001", "COMUNIONE")
            .staircase("001", "001", "COMPARTO A")
            .staircase("012", "001", "COMPARTO B")
            .person("00001", "D'ANGELO", "MARIA")
            .person("00002", "D'ORIA", "LUCA")
            .person("00003", "BIANCHI")
            .unit("0001", "001", "001", "0001", "VILLA UNO")
            .unit("0002", "001", "012", "0001", "VILLA DUE")
            .unit("0003", "001", "001", "0002", "VILLA TRE")
            .unit("0004", "001", "001", "0003", "VILLA QUATTRO")
            .ownership("0001", "00001")
            .ownership("0002", "00002")
            .ownership("0003", "00003")
            .ownership("0004", "00003", "S")
            .table("0001", "001", "", "PROPRIETA")
            .table("0023", "001", "", "D 2006/2007 CUBATURA")
            .value("0023", "0001", 12.5)
            .value("0023", "0002", 7)
            .value("0001", "0003", 5)
            .value("0023", "0004", 1);
        cadastral("0007", "0001", {{"ACT_PARTICELLA", "120"}, {"ACT_SUB", "3"}, {"ACT_VIA", "VIA DEL LAGO"},
                                   {"ACT_CONSISTENZA", 12.5}, {"ACT_VANIMQ", 1}});
        cadastral("0008", "0001", {{"ACT_PARTICELLA", "121"}, {"ACT_VIA", "VIA ALTA"}});
        cadastral("0412", "0002", {{"ACT_PARTICELLA", "99"}, {"ACT_VIA", "PIAZZA"}});
        cadastral("0009", "0003", {});
        cadastral("0010", "0004", {});
        cadastral("0011", "0099", {});
    }

    // The fields are taken by value, so adding the code and the unit doesn't touch the caller's
    // map. Columns not given are left to the table, as for 0009 with its empty list.
    void cadastral(const QString &code, const QString &unit, Estate::Fields fields)
    {
        fields.insert("ACT_CODCAT", code);
        fields.insert("ACT_CODINT", unit);
        estate().row("ANCATASTO", fields);
    }

    // Texts of one column from top to bottom, in the order the grid shows at that moment.
    static QStringList column(const frmCATGRID &w, int c)
    {
        QStringList out;
        for (int r = 0; r < w.grid()->rowCount(); ++r)
            out << w.grid()->item(r, c)->text();
        return out;
    }
};

TEST_F(CadastreTest, ListShowsEachRowOfTheComplexUnitsWithValueAndPrincipalOwner)
{
    frmCATGRID w(db());
    // Only the place of the staircases is compared here. The two parcels of staircase 001 are
    // sorted first, as both belong to unit 0001.
    QStringList parcels = column(w, 2);
    ASSERT_EQ(parcels.size(), 3);
    EXPECT_EQ(parcels.takeLast(), "99");  // staircase 001 first, then 012
    parcels.sort();
    EXPECT_EQ(parcels, (QStringList{"120", "121"}));
    EXPECT_EQ(column(w, 14), (QStringList{"D'ANGELO", "D'ANGELO", "D'ORIA"}));
    // This column holds the unit's value in the chosen table, with six decimals, so the 12.5 of
    // unit 0001 appears on both its rows. Column 6 is the cadastral row's own figure.
    EXPECT_EQ(column(w, 13), (QStringList{"12,500000", "12,500000", "7,000000"}));
    EXPECT_EQ(w.grid()->item(0, 6)->text(), "12,5");
    EXPECT_EQ(w.grid()->item(0, 7)->text(), "Yes");
    EXPECT_EQ(w.Combokey(0)->currentText(), "COMUNIONE");
    EXPECT_EQ(w.Combokey(1)->currentText(), "D 2006/2007 CUBATURA");
    EXPECT_EQ(w.Combokey(3)->currentIndex(), -1);

    // A staircase then stays through order changes.
    w.Combokey(3)->setCurrentIndex(w.Combokey(3)->findText("COMPARTO B"));
    w.chooseStaircase(w.Combokey(3)->currentIndex());
    EXPECT_EQ(column(w, 2), QStringList{"99"});
    w.chooseOrder(3);
    EXPECT_EQ(column(w, 2), QStringList{"99"});
}


// The condominium and the supercondominium exclude each other when one is chosen; passing through them
// with the keys changes nothing.
TEST_F(CadastreTest, ChoosingACondominiumOrSupercondominiumDropsTheOtherButPassingThroughKeepsThem)
{
    frmCATGRID w(db());
    w.show();
    // Box 0 is the condominium, 2 the supercondominium and 1 the table. Entering 2 without
    // choosing must not drop the condominium.
    for (int box : {0, 2, 1}) {
        focusIn(w.Combokey(box));
        focusOut(w.Combokey(box));
    }
    EXPECT_EQ(w.Combokey(0)->currentText(), "COMUNIONE");
    EXPECT_EQ(w.Combokey(1)->currentText(), "D 2006/2007 CUBATURA");

    // Choosing the supercondominium clears the condominium's selection but keeps its entries, and
    // the table stays. Going back to the condominium clears the other choice and leaves the list
    // of tables empty.
    choose(&w, "Combokey(2)", 0);
    EXPECT_EQ(w.Combokey(0)->currentIndex(), -1);
    EXPECT_GT(w.Combokey(0)->count(), 0);
    EXPECT_EQ(w.Combokey(1)->currentText(), "D 2006/2007 CUBATURA");
    choose(&w, "Combokey(0)", 0);
    EXPECT_EQ(w.Combokey(2)->currentIndex(), -1);
    EXPECT_EQ(w.Combokey(1)->count(), 0);
}
TEST_F(CadastreTest, SearchFindsAPrefixInTheOrderTakingQuotesAndWildcardsLiterally)
{
    frmCATGRID w(db());
    auto *search = w.findChild<QLineEdit *>("Text1");
    // Without an order there is no column to search, so the field opens disabled.
    EXPECT_FALSE(search->isEnabled());
    w.chooseOrder(2);
    EXPECT_TRUE(search->isEnabled());
    // Order 2 searches the surname, 3 the parcel and 4 the street, without regard to case: "d'o"
    // reaches D'ORIA. A text no row starts with lands on the first row. "_IA" therefore gives
    // 0412, PIAZZA; taken as a wildcard it would match VIA ALTA and reach 0008.
    const struct {
        int order;
        const char *typed;
        const char *codeReached;
    } cases[] = {
        {2, "d'o", "0412"}, {3, "%", "0007"}, {3, "12", "0007"},
        {3, "121", "0008"}, {4, "PIAZ", "0412"}, {4, "_IA", "0412"},
    };
    for (const auto &c : cases) {
        w.chooseOrder(c.order);
        // Starts from the last row, which in orders 3 and 4 is never the one expected, so a search
        // that moves nothing fails there.
        w.grid()->setCurrentCell(w.grid()->rowCount() - 1, 0);
        search->setText(QString::fromUtf8(c.typed));
        w.cerca();
        EXPECT_EQ(w.currentCode(), c.codeReached) << c.typed;
    }
}

TEST_F(CadastreTest, ModifyKeepsTheRowCurrentAndInsertShowsTheNewRow)
{
    frmCATGRID w(db());
    w.chooseOrder(3);
    // By parcel, as text, the rows are 120, 121, 99; row 1 is 121, code 0008.
    w.grid()->setCurrentCell(1, 0);
    QStringList calls;
    // Takes the place of the record window: it notes what the list passes and, on a modification,
    // changes the parcel to '001'. That sorts before '120', so 0008 moves from row 1 to row 0 and
    // the list has to find it again by code.
    w.runRecord = [&](bool insertion, const QString &codcat, const QString &codper) {
        calls << QStringLiteral("%1 %2 %3").arg(insertion ? 1 : 0).arg(codcat, codper);
        if (!insertion)
            db().exec("UPDATE ANCATASTO SET ACT_PARTICELLA = '001' WHERE ACT_CODCAT = ?", {codcat});
        return insertion ? QStringLiteral("0413") : QString();
    };
    w.modifica();
    EXPECT_EQ(w.currentCode(), "0008");
    EXPECT_EQ(w.grid()->currentRow(), 0);  // moved by the new parcel
    // The row must exist before inserimento, because the replaced runRecord only returns its code
    // and writes nothing.
    cadastral("0413", "0002", {{"ACT_PARTICELLA", "500"}});
    w.inserimento();
    EXPECT_EQ(w.currentCode(), "0413");
    // The insertion too receives the current row and its owner, as the record to start from.
    EXPECT_EQ(calls, (QStringList{"0 0008 00001", "1 0008 00001"}));
}

TEST_F(CadastreTest, SaveWritesTheRowAndTheNameOnlyWhenChanged)
{
    Cadastre::Row row = *Cadastre::readRow(db(), "0007");
    EXPECT_EQ(row.consistenza, "12,5");
    // save receives the owner as read and as shown. Passing the same one twice means the name
    // wasn't edited.
    const Cadastre::OwnerName owner = Cadastre::readOwner(db(), "00001");

    // Insertion: the next code, the same unit, the row as shown; the name untouched.
    row.via = "VIA DELL'ORTO";
    // An emptied figure is saved as 0, not refused.
    row.consistenza = "";
    QString code;
    // save returns a refusal when it fails, so a false result means the row was written.
    EXPECT_FALSE(Cadastre::save(db(), true, row, owner, owner, &code));
    // The code follows the highest one, 0412; the gap after 0011 isn't filled.
    EXPECT_EQ(code, "0413");
    EXPECT_EQ(rows("SELECT ACT_CODINT, ACT_PARTICELLA, ACT_VIA, ACT_CONSISTENZA, ACT_VANIMQ FROM ANCATASTO "
                   "WHERE ACT_CODCAT = '0413'"),
              QStringList{"0001|120|VIA DELL'ORTO|0|1"});
    // The insertion must leave the row it started from as it was.
    EXPECT_EQ(value("SELECT ACT_VIA FROM ANCATASTO WHERE ACT_CODCAT = '0007'").toString(), "VIA DEL LAGO");

    // Modification with "10.5" pasted and a new surname.
    row = *Cadastre::readRow(db(), "0007");
    // A dot is accepted here as the decimal point: "10.5" is stored as 10.5, not 105.
    row.consistenza = "10.5";
    Cadastre::OwnerName renamed = owner;
    renamed.cognome = "D'ANGELO BIS";
    EXPECT_FALSE(Cadastre::save(db(), false, row, owner, renamed));
    EXPECT_EQ(value("SELECT ACT_CONSISTENZA FROM ANCATASTO WHERE ACT_CODCAT = '0007'").toDouble(), 10.5);
    EXPECT_EQ(value("SELECT APE_COGNOME FROM ANPERS WHERE APE_CODPER = '00001'").toString(), "D'ANGELO BIS");
}

TEST_F(CadastreTest, SaveRefusals)
{
    const Cadastre::Row row = *Cadastre::readRow(db(), "0007");
    const Cadastre::OwnerName owner = Cadastre::readOwner(db(), "00001");
    Cadastre::OwnerName blank = owner;
    // A surname of blanks counts as empty.
    blank.cognome = "  ";
    EXPECT_EQ(messageOf(Cadastre::save(db(), false, row, owner, blank)), "Inserire il cognome!");
    for (const char *typed : {"-1", "1,2,3", "-", "12a"}) {
        Cadastre::Row bad = row;
        bad.consistenza = typed;
        EXPECT_EQ(messageOf(Cadastre::save(db(), false, bad, owner, owner)), "Valore non valido!") << typed;
    }
    // With 9999 taken the four digits have no next code, so the insertion is refused. The wording
    // isn't pinned, only that there is a message.
    cadastral("9999", "0001", {});
    EXPECT_FALSE(messageOf(Cadastre::save(db(), true, row, owner, owner)).isEmpty());
    // The six rows of SetUp and 9999: none of the refused saves has added one.
    EXPECT_EQ(count("SELECT count(*) FROM ANCATASTO"), 7);
    EXPECT_EQ(value("SELECT APE_COGNOME FROM ANPERS WHERE APE_CODPER = '00001'").toString(), "D'ANGELO");
}

// Enter presses "&Modifica", from the search field too, and Esc "&Esci"; in the record window Enter in a box
// presses "&Salva", Ctrl+Enter in the note types a new line, and Esc presses "&Annulla".
TEST_F(CadastreTest, EnterAndEscPressTheDefaultAndTheCancelButton)
{
    frmCATGRID list(db());
    list.show();
    list.chooseOrder(3);
    list.grid()->setCurrentCell(0, 0);
    int records = 0;
    // Replaced so that Enter is only counted; nothing waits for a record window to be closed.
    list.runRecord = [&](bool, const QString &, const QString &) {
        ++records;
        return QString();
    };
    QSignalSpy exits(list.findChild<QPushButton *>("Cmd_esci"), &QPushButton::clicked);
    // Enter is sent to the grid and then to the search field; both must reach the default button,
    // hence two records.
    for (const char *box : {"DBGrid1", "Text1"})
        QTest::keyClick(list.findChild<QWidget *>(box), Qt::Key_Return);
    EXPECT_EQ(records, 2);
    QTest::keyClick(list.grid(), Qt::Key_Escape);
    EXPECT_EQ(exits.count(), 1);

    frmCAT record(db(), true, "0008", "00001");
    record.show();
    auto *note = static_cast<QPlainTextEdit *>(record.txtFields(12));
    note->setFocus();
    QTest::keyClicks(note, "uno");
    // Plain Enter belongs to the note's text or to "&Salva" depending on where the focus is; with
    // Ctrl, in the note, it types the line break saved below as "uno\ndue".
    QTest::keyClick(note, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(note, "due");
    QTest::keyClick(record.txtFields(3), Qt::Key_Return);
    EXPECT_EQ(record.insertedCode(), "0413");
    EXPECT_EQ(value("SELECT ACT_NOTE FROM ANCATASTO WHERE ACT_CODCAT = '0413'").toString(), "uno\ndue");

    frmCAT other(db(), false, "0007", "00001");
    other.show();
    QSignalSpy cancels(other.findChild<QPushButton *>("Cmd_annulla"), &QPushButton::clicked);
    QTest::keyClick(other.txtFields(3), Qt::Key_Escape);
    EXPECT_EQ(cancels.count(), 1);
    EXPECT_FALSE(other.isVisible());
}

// The record window opens in "Cognome" with the surname selected, so that the name typed replaces it; Enter in
// the note, entered by Tab, starts a new line after its text and saves nothing.
TEST_F(CadastreTest, TheSurnameTypedReplacesItAndEnterInTheNoteStartsALine)
{
    // Written before the window is built, so that the note opens with text and the place where
    // typing starts can be seen.
    db().exec("UPDATE ANCATASTO SET ACT_NOTE = 'vista lago' WHERE ACT_CODCAT = '0007'");
    frmCAT w(db(), false, "0007", "00001");
    ASSERT_EQ(focusOnceShown(&w), w.txtFields(0));
    QTest::keyClicks(w.txtFields(0), "ROSSI");
    EXPECT_EQ(static_cast<QLineEdit *>(w.txtFields(0))->text(), "ROSSI");

    auto *note = static_cast<QPlainTextEdit *>(w.txtFields(12));
    // The note is entered by Tab rather than by setFocus, as a user would, because the way focus
    // arrives can change where the cursor or selection lands.
    w.txtFields(11)->setFocus();
    QTest::keyClick(w.txtFields(11), Qt::Key_Tab);
    // Focus may arrive only after the event loop has run, so the test waits for it, up to 60
    // seconds, instead of checking at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return note->hasFocus(); }, 60000));
    QApplication::processEvents();
    QTest::keyClicks(note, "Z");
    QTest::keyClick(note, Qt::Key_Return);
    // The text typed follows the old note, unlike the surname, which is replaced. The line break
    // shows that Enter stayed in the note.
    EXPECT_EQ(note->toPlainText(), "vista lagoZ\n");
    EXPECT_TRUE(w.isVisible());
    // The table still holds both old values, though surname and note have been edited on screen:
    // Enter in the note must not press "&Salva".
    EXPECT_EQ(value("SELECT ACT_NOTE FROM ANCATASTO WHERE ACT_CODCAT = '0007'").toString(), "vista lago");
    EXPECT_EQ(value("SELECT APE_COGNOME FROM ANPERS WHERE APE_CODPER = '00001'").toString(), "D'ANGELO");
}

TEST_F(CadastreTest, RecordWindowShowsTheRowAndCancelWritesNothing)
{
    frmCAT w(db(), true, "0007", "00001");
    EXPECT_EQ(static_cast<QLineEdit *>(w.txtFields(0))->text(), "D'ANGELO");
    EXPECT_EQ(static_cast<QLineEdit *>(w.txtFields(7))->text(), "12,5");
    // 0007 has ACT_VANIMQ 1 and checks the first option; 0008, created without that field, checks
    // the second one below.
    EXPECT_TRUE(w.Option1(0)->isChecked());
    static_cast<QLineEdit *>(w.txtFields(3))->setText("777");
    w.annulla();
    EXPECT_TRUE(w.insertedCode().isEmpty());
    // Cancelling an insertion adds no row and leaves insertedCode empty, which is how a caller can
    // tell it from a save.
    EXPECT_EQ(count("SELECT count(*) FROM ANCATASTO"), 6);

    frmCAT again(db(), true, "0008", "00001");
    EXPECT_TRUE(again.Option1(1)->isChecked());
    static_cast<QPlainTextEdit *>(again.txtFields(12))->setPlainText("riga uno\nriga due");
    again.salva();
    EXPECT_EQ(again.insertedCode(), "0413");
    EXPECT_EQ(value("SELECT ACT_NOTE FROM ANCATASTO WHERE ACT_CODCAT = '0413'").toString(), "riga uno\nriga due");
}

}  // namespace
