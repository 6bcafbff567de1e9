/*
 * Exercises frmPROINTGRID, the list of owners and units, together with frmPROINT, the window that
 * edits one of its rows, and the prints started from the list. The record window is built on the
 * grid and shares its current row: moving in the record saves the row first and then moves the
 * grid's selection too. Closing the grid asks whether to check the owners, and a Yes can keep it
 * open, so the tests close it with a queued answer. Results are read from the grid's rows as well
 * as from ANPROP, to show that the two agree.
 */
#include "unitsfixture.h"

#include "units/frmPROINT.h"
#include "units/frmPROINTGRID.h"
#include "units/gridrows.h"

#include "platform/report.h"
#include "shell/funzioni.h"
#include "shell/globals.h"
#include "support/datecases.h"
#include "support/windowfocus.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

// ROSSI: staircase A with units 0001 (BIANCHI principal, CORTI secondary) and 0002 (ALBERTI);
// staircase B with unit 0003 (placeholder row).
class OwnersOfUnitsTest : public UnitsTest {
protected:
    void SetUp() override
    {
        UnitsTest::SetUp();
        addCondo("001", "ROSSI");
        addStair("001", "001", "A");
        addStair("001", "002", "B");
        addUnit("0001", "001", "001", "0001");
        addUnit("0002", "001", "001", "0002");
        // Order numbers count within a staircase, so the first unit of B is 0001 again although
        // its unit code is 0003.
        addUnit("0003", "001", "002", "0001");
        addPerson("00001", "BIANCHI", "ANNA");
        addPerson("00002", "ALBERTI", "LUCA");
        addPerson("00003", "CORTI", "EVA");
        addProp("0001", "001", "001", "00001", "P", "", "2001-02-03");
        addProp("0001", "001", "001", "00003", "S");
        addProp("0002", "001", "001", "00002", "P");
        // An ownership with no person yet: the closing check refuses it, and it is the kind of row
        // on which the record window leaves the owner box open.
        addProp("0003", "001", "002", "", "P");
        CondominioCorrente = "ROSSI";
    }
    // Reads the field down the rows as the grid holds them, so a comparison tests the order of the
    // list as well as its content.
    QStringList column(frmPROINTGRID &w, const char *field)
    {
        QStringList out;
        for (int r = 0; r < w.rows().size(); ++r)
            out << w.rows().value(r, field).toString();
        return out;
    }
    QString current(frmPROINTGRID &w, const char *field)
    {
        return w.rows().value(w.currentRow(), field).toString();
    }
    // The question about checking the owners comes up inside close(), so the answer is queued
    // first. No lets the window go unchecked; Yes runs the check, which may refuse to close.
    void close(frmPROINTGRID &w, platform::Answer answer)
    {
        boxes.answer(answer);
        w.close();
    }
};

TEST_F(OwnersOfUnitsTest, ViewsAndRoleFilter)
{
    frmPROINTGRID w(db());
    EXPECT_EQ(w.windowTitle(), "Proprietari / Interni");
    EXPECT_EQ(column(w, "APE_COGNOME"), QStringList({"BIANCHI", "CORTI", "ALBERTI", ""}));
    // Dates show day, month and the four-digit year, whatever the workstation's locale.
    int purchase = 0;
    // The column is found by its field name, so moving columns does not break the test; the
    // assertion after the loop stops it before an index past the last column is used.
    while (purchase < w.rows().columnCount() && w.rows().column(purchase).field.toUpper() != "APR_DTACQ")
        ++purchase;
    ASSERT_LT(purchase, w.rows().columnCount());
    EXPECT_EQ(w.rows().data(w.rows().index(0, purchase)).toString(), "03/02/2001");
    EXPECT_FALSE(w.findChild<QLineEdit *>("Text1")->isEnabled());

    // The surname view sorts by surname, the unnamed row first, and locks the condominium choice.
    w.findChild<QRadioButton *>("OptionTBP(1)")->click();
    EXPECT_EQ(column(w, "APE_COGNOME"), QStringList({"", "ALBERTI", "BIANCHI", "CORTI"}));
    EXPECT_FALSE(w.findChild<QComboBox *>("Combokey(0)")->isEnabled());
    // The search ignores the leading blank and the letter case, and the first letters are enough:
    // co reaches CORTI.
    w.findChild<QLineEdit *>("Text1")->setText(" co");
    click(&w, "Cmd_seek");
    EXPECT_EQ(current(w, "APE_COGNOME"), "CORTI");

    w.findChild<QRadioButton *>("OptionTBP(0)")->click();
    // Index 1 is staircase B, whose single row is that of unit 0003.
    choose(&w, "Combokey(2)", 1);
    EXPECT_EQ(column(w, "AIN_CODINT"), QStringList({"0003"}));
    // A role clears the staircase and lists the whole condominium.
    w.findChild<QRadioButton *>("OptionSEL(2)")->click();
    EXPECT_EQ(column(w, "APE_COGNOME"), QStringList({"CORTI"}));
    EXPECT_EQ(w.findChild<QComboBox *>("Combokey(2)")->currentIndex(), -1);
    // The unnamed row belongs here too: it is stored with role P even though no person has been
    // chosen.
    w.findChild<QRadioButton *>("OptionSEL(1)")->click();
    EXPECT_EQ(column(w, "APE_COGNOME"), QStringList({"BIANCHI", "ALBERTI", ""}));
    close(w, platform::Answer::No);
}

TEST_F(OwnersOfUnitsTest, NoCondominiumChosen)
{
    // A name that matches no condominium leaves the window without a selection and the list empty.
    CondominioCorrente = "NESSUNO";
    frmPROINTGRID w(db());
    EXPECT_EQ(w.rows().size(), 0);
    // The first two buttons need a condominium and the last two need a row, hence the two pairs of
    // messages, in the order of the clicks.
    for (const char *b : {"Cmd_ini", "Cmd_ins", "Cmd_mod", "Cmd_del"})
        click(&w, b);
    EXPECT_EQ(boxes.texts(), QStringList({"Selezionare un condominio !", "Selezionare un condominio !",
                                          "Nessun proprietario / interno da modificare !",
                                          "Nessun proprietario / interno da cancellare !"}));
    boxes.clear();
    close(w, platform::Answer::Yes);
    EXPECT_EQ(boxes.texts(), QStringList("Vuoi eseguire il controllo sui proprietari?"));  // nothing to examine
}

TEST_F(OwnersOfUnitsTest, InitializeWritesOnlyMissingPlaceholders)
{
    // The only unit without an ownership row: the other three have four between them, so a correct
    // run ends at five and adds nothing for unit 0003, whose placeholder exists already.
    addUnit("0004", "001", "002", "0002");
    frmPROINTGRID w(db());
    // Narrows the list to its one secondary owner, so that five rows afterwards prove the role
    // filter was dropped.
    w.findChild<QRadioButton *>("OptionSEL(2)")->click();
    click(&w, "Cmd_ini");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPROP WHERE APR_CODINT = '0004' AND APR_CODPER IS NULL"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPROP"), 5);
    EXPECT_EQ(w.rows().size(), 5);  // the whole condominium, whatever the role shown
}

TEST_F(OwnersOfUnitsTest, InsertionOpensTheRowJustAdded)
{
    // An earlier row of another unit already waits for its person.
    db().exec("UPDATE ANPROP SET APR_CODPER = '     ' WHERE APR_CODINT = '0002'");
    frmPROINTGRID w(db());
    w.setCurrentRow(3);  // unit 0003
    QString shown;
    // The record window runs inside the click and holds it until it closes, so its checks are
    // handed over beforehand. The label is copied out to be compared later, and reject() is what
    // lets the click return.
    onNextModal([&](QWidget *modal) {
        shown = modal->findChild<QLabel *>("lblScala")->text();
        EXPECT_TRUE(modal->findChild<QComboBox *>("DBComboPro")->isEnabled());
        static_cast<QDialog *>(modal)->reject();
    });
    click(&w, "Cmd_ins");
    EXPECT_EQ(shown, "B");
    EXPECT_EQ(current(w, "AIN_CODINT"), "0003");
    EXPECT_EQ(current(w, "APR_CODPER"), "     ");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPROP WHERE APR_CODINT = '0003' AND APR_DETRAZIONE = 100 "
                    "AND APR_TIPOBENEFIC = '0' AND APR_PRISEC = 'P'"),
              1);
}

TEST_F(OwnersOfUnitsTest, DeletionRefusesPrincipalsAndRemovesSecondaries)
{
    frmPROINTGRID w(db());
    // The grid opens on its first row, BIANCHI, who is principal. The refusal comes before any
    // confirmation is asked, so the Yes queued below serves the second click alone.
    click(&w, "Cmd_del");
    w.setCurrentRow(1);
    boxes.answer(platform::Answer::Yes);
    click(&w, "Cmd_del");
    EXPECT_EQ(boxes.texts(), QStringList({"Impossibile cancellare un proprietario principale !", "Confermi cancellazione ?"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPROP WHERE APR_CODPER = '00003'"), 0);
    EXPECT_EQ(current(w, "APE_COGNOME"), "ALBERTI");  // the row that followed
    close(w, platform::Answer::No);
}

TEST_F(OwnersOfUnitsTest, ClosingIsRefusedOnABrokenRuleUntilItIsMended)
{
    frmPROINTGRID w(db());
    // The test judges by isVisible(), which would be false from the start for a window never
    // shown.
    w.show();
    close(w, platform::Answer::Yes);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(boxes.texts().last(), "Proprietari non definiti correttamente, controllare:\n"
                                    "di avere selezionato i proprietari per ogni U.I.");
    EXPECT_EQ(boxes.shown().front().helpContext, 21);
    // The refusal selects the row at fault, the placeholder of unit 0003, and locks the
    // condominium choice.
    EXPECT_EQ(current(w, "AIN_CODINT"), "0003");
    EXPECT_FALSE(w.findChild<QComboBox *>("Combokey(0)")->isEnabled());

    // The row is mended straight in the database without reloading the grid, so the second close
    // passes only if the check reads ANPROP again.
    db().exec("UPDATE ANPROP SET APR_CODPER = '00002' WHERE APR_CODINT = '0003'");
    close(w, platform::Answer::Yes);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(OwnersOfUnitsTest, RecordWindowWritesTheRowOnEachMove)
{
    db().exec("INSERT INTO TBTIPOLOGIA (TIPOLOGIA, INDICE) VALUES ('BOX', 3)");
    frmPROINTGRID w(db());
    {
        // The block ends this record window before another is built on the same grid.
        frmPROINT first(db(), w);  // BIANCHI on 0001
        EXPECT_EQ(first.findChild<QLineEdit *>("MaskEdFields(0)")->displayText(), "03/02/2001");
        // A missing sale date shows the empty mask, not some default date.
        EXPECT_EQ(first.findChild<QLineEdit *>("MaskEdFields(1)")->displayText(), "__/__/____");
        EXPECT_TRUE(first.findChild<QRadioButton *>("OptionVuoto")->isChecked());
        EXPECT_EQ(first.findChild<QLabel *>("lblCondominio")->text(), "ROSSI");
    }
    w.setCurrentRow(2);  // ALBERTI on 0002
    frmPROINT record(db(), w);
    EXPECT_FALSE(record.findChild<QComboBox *>("DBComboPro")->isEnabled());
    // This typology is not in TBTIPOLOGIA, so saving the row adds it with the index after the
    // highest one, 3 + 1 = 4.
    record.findChild<QComboBox *>("comboTipol")->setEditText("CANTINA");
    // Text set from code moves no focus, so the check is called by hand; it also completes the
    // two-digit year, 05 becoming 2005, and writes the result back into the field.
    record.findChild<QLineEdit *>("MaskEdFields(1)")->setText("01/02/05");
    ASSERT_TRUE(record.controllaData(1));
    EXPECT_EQ(record.findChild<QLineEdit *>("MaskEdFields(1)")->displayText(), "01/02/2005");
    // An emptied deduction is stored as 0.
    record.findChild<QLineEdit *>("txtDetrazione")->clear();
    record.findChild<QRadioButton *>("OptionLocatore")->click();
    // Writes the row of unit 0002 first and then moves on to unit 0003, which is why the label
    // below reads B.
    record.successivo();
    EXPECT_EQ(db().rows("SELECT APR_TIPOLOGIA, APR_DTVEN, APR_DETRAZIONE, APR_LOCACOND FROM ANPROP "
                        "WHERE APR_CODINT = '0002'"),
              (std::vector<QVariantList>{{"CANTINA", "2005-02-01", 0, "L"}}));
    EXPECT_EQ(value("SELECT INDICE FROM TBTIPOLOGIA WHERE TIPOLOGIA = 'CANTINA'").toInt(), 4);
    EXPECT_EQ(record.findChild<QLabel *>("lblScala")->text(), "B");
    EXPECT_TRUE(record.findChild<QComboBox *>("DBComboPro")->isEnabled());  // the placeholder row

    // At the last row "Successivo" saves and stays; a chosen person is written.
    record.findChild<QComboBox *>("DBComboPro")->setCurrentIndex(
        record.findChild<QComboBox *>("DBComboPro")->findData("00003"));
    record.successivo();
    EXPECT_EQ(value("SELECT APR_CODPER FROM ANPROP WHERE APR_CODINT = '0003'").toString(), "00003");
    // The grid has taken up the saved person as well, without being reopened.
    EXPECT_EQ(w.rows().value(w.currentRow(), "APE_COGNOME").toString(), "CORTI");

    // It has the shape of a date, but February has no 31st day.
    record.findChild<QLineEdit *>("MaskEdFields(0)")->setText("31/02/2005");
    EXPECT_FALSE(record.controllaData(0));
    EXPECT_EQ(boxes.texts().last(), "Data non corretta !");
    // Left in place, the bad date would bring up its own message at the next save, where only the
    // one about the deduction is expected.
    record.findChild<QLineEdit *>("MaskEdFields(0)")->clear();
    // A deduction that is no whole number is refused, not stored as 1 or 0.
    const QVariant deduction = value("SELECT APR_DETRAZIONE FROM ANPROP WHERE APR_CODINT = '0003'");
    record.findChild<QLineEdit *>("txtDetrazione")->setText("1-2");
    boxes.clear();
    // Leaving saves first. With 1-2 the save is refused and nothing is stored, so the same window
    // can be left again once the field holds 50.
    record.esci();
    EXPECT_EQ(boxes.texts(), QStringList{"Detrazione non valida !"});
    EXPECT_EQ(value("SELECT APR_DETRAZIONE FROM ANPROP WHERE APR_CODINT = '0003'"), deduction);
    record.findChild<QLineEdit *>("txtDetrazione")->setText("50");
    record.esci();
    // The purchase date cleared above is stored as null, not as empty text.
    EXPECT_TRUE(value("SELECT APR_DTACQ FROM ANPROP WHERE APR_CODINT = '0003'").isNull());
    EXPECT_EQ(value("SELECT APR_DETRAZIONE FROM ANPROP WHERE APR_CODINT = '0003'").toInt(), 50);
    close(w, platform::Answer::No);
}

// Every date of the table in the purchase date, the row saved by "Successivo" from inside the box: a date
// that is none is refused and the row keeps what it had; a date is stored, an empty one as none.
TEST_F(OwnersOfUnitsTest, EveryDateOfTheTableMeetsTheSave)
{
    frmPROINTGRID w(db());
    frmPROINT record(db(), w);  // BIANCHI on 0001, bought 03/02/2001
    QLineEdit *bought = record.findChild<QLineEdit *>("MaskEdFields(0)");
    const QString row = "SELECT APR_DTACQ FROM ANPROP WHERE APR_CODINT = '0001'";
    for (const DateCase &c : dateCases()) {
        // Read afresh for each date: a refused one must leave what the previous case stored, which
        // need not be the date from SetUp.
        const QVariant before = value(row);
        bought->setText(c.typed);
        boxes.clear();
        record.precedente();  // at the first row: saves and stays
        if (c.kind == DateCase::Bad) {
            EXPECT_EQ(boxes.texts(), QStringList{kBadDate}) << c.typed.toStdString();
            EXPECT_EQ(value(row), before) << c.typed.toStdString();
        } else {
            EXPECT_TRUE(boxes.texts().isEmpty()) << c.typed.toStdString();
            // For an empty date both sides are invalid QDate values, since a null column converts
            // to one.
            EXPECT_EQ(value(row).toDate(), c.date) << c.typed.toStdString();
        }
    }
    record.close();
    close(w, platform::Answer::No);
}

TEST_F(OwnersOfUnitsTest, PrintsPreviewTheirTemplates)
{
    // Collects the reports previewed while it exists, so it is created before the first print
    // button is pressed.
    platform::ReportCapture capture;
    frmPROINTGRID w(db());
    // Two No answers end Amd_statel without a preview. The single Yes queued later lets it go
    // ahead, and Amd_staui is clicked with no further answer queued.
    boxes.answer(platform::Answer::No).answer(platform::Answer::No);
    click(&w, "Amd_statel");
    EXPECT_TRUE(capture.shown().empty());
    boxes.answer(platform::Answer::Yes);
    click(&w, "Amd_statel");
    click(&w, "Amd_staui");
    ASSERT_EQ(capture.shown().size(), 2u);
    EXPECT_EQ(capture.shown()[0].title, "Stampa agenda telefonica proprietari");
    EXPECT_EQ(capture.shown()[1].title, "Stampa proprietari u.i.");
    // One line per ownership row, so unit 0001 has two and the unnamed owner is counted too.
    EXPECT_EQ(capture.shown()[1].report.linesOf(platform::ReportLine::Kind::Detail).size(), 4u);
    close(w, platform::Answer::No);
}

// Typing starts in the first field that takes it: the owner is fixed once chosen, the typology next.
TEST_F(OwnersOfUnitsTest, RecordWindowOpensOnItsFirstOpenField)
{
    frmPROINTGRID w(db());
    frmPROINT record(db(), w);  // BIANCHI on 0001: the owner cannot change
    EXPECT_EQ(focusNameOnceShown(&record), "comboTipol");
    record.close();
}
