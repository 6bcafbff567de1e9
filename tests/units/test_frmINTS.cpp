/*
 * Checks frmINTS, which inserts units one at a time: a save writes the unit to ANINTER with an
 * ownership row in ANPROP and a zero value in ANMILL. Choosing a staircase opens a record and
 * enables Cmd_salva; Cmd_cont saves and readies the next unit, while Cmd_salva saves and closes
 * the window. Both the condominium shown on opening and the one left behind pass through the
 * global CondominioCorrente, so tests set it before they build a window.
 */
#include "unitsfixture.h"

#include "units/frmINTS.h"

#include "shell/globals.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

class SequentialTest : public UnitsTest {
protected:
    void SetUp() override
    {
        UnitsTest::SetUp();
        addCondo("001", "ROSSI");
        addCondo("002", "VERDI");
        addStair("001", "001", "A", "F1");
        addStair("001", "002", "B", "F2");
        // The table gives ANMILL something to refer to: with one table in the condominium, two
        // units inserted later leave two rows there.
        addTable("0001", "001");
        CondominioCorrente = "ROSSI";
    }
    QLineEdit *field(frmINTS &w, const char *name) { return w.findChild<QLineEdit *>(name); }
    bool canSave(frmINTS &w) { return w.findChild<QPushButton *>("Cmd_salva")->isEnabled(); }
};

TEST_F(SequentialTest, OpensOnTheCurrentCondominiumWithSavingDisabled)
{
    frmINTS w(db());
    EXPECT_EQ(w.windowTitle(), "Inserimento sequenziale unità immobiliari");
    EXPECT_EQ(w.findChild<QComboBox *>("Combokey(0)")->currentText(), "ROSSI");
    EXPECT_EQ(w.findChild<QComboBox *>("Combokey(1)")->count(), 2);
    EXPECT_FALSE(canSave(w));

    CondominioCorrente = "rossi";  // letter case counts
    frmINTS other(db());
    // With no matching name nothing is selected, -1 for a combo box, and the staircase list that
    // depends on it stays empty.
    EXPECT_EQ(other.findChild<QComboBox *>("Combokey(0)")->currentIndex(), -1);
    EXPECT_EQ(other.findChild<QComboBox *>("Combokey(1)")->count(), 0);
}

TEST_F(SequentialTest, ContinuaSavesAndCarriesDescriptionsAndCadastralData)
{
    frmINTS w(db());
    choose(&w, "Combokey(1)", 0);
    ASSERT_TRUE(canSave(w));
    EXPECT_EQ(field(w, "ain_foglio")->text(), "F1");
    EXPECT_TRUE(w.findChild<QRadioButton *>("OptionN")->isChecked());
    field(w, "ain_descb")->setText("1");
    field(w, "ain_descr")->setText("interno 1");
    field(w, "ain_subalt")->setText("7");
    field(w, "ain_vani")->setText("S");
    click(&w, "Cmd_cont");
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(field(w, "ain_descr")->text(), "interno 1");
    EXPECT_EQ(field(w, "ain_foglio")->text(), "F1");
    // The subordinate fields of one unit are not carried over: AIN_SUBALT and AIN_VANI are empty
    // in the second row, while the long description and AIN_FOGLIO are kept for the next unit.
    EXPECT_EQ(field(w, "ain_subalt")->text(), "");
    field(w, "ain_descb")->setText("2");
    click(&w, "Cmd_cont");
    EXPECT_EQ(db().rows("SELECT AIN_CODINT, AIN_CODINTORD, AIN_DESCB, AIN_SUBALT, AIN_VANI, AIN_UFFICIO FROM ANINTER "
                        "ORDER BY AIN_CODINT"),
              (std::vector<QVariantList>{{"0001", "0001", "1", "7", "S", "0"}, {"0002", "0002", "2", "", "", "0"}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPROP WHERE APR_PRISEC = 'P' AND APR_CODPER IS NULL"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMILL WHERE AMI_VALORE = 0"), 2);
}

TEST_F(SequentialTest, ChecksStopTheSaveWithTheirMessage)
{
    frmINTS w(db());
    choose(&w, "Combokey(1)", 0);
    // Each click stops at the first check that fails, so filling one field at a time brings up the
    // next message, ending with the lower-case s, which is not taken for S.
    click(&w, "Cmd_salva");
    field(w, "ain_descb")->setText("1");
    click(&w, "Cmd_salva");
    field(w, "ain_descr")->setText("x");
    field(w, "ain_vani")->setText("s");
    click(&w, "Cmd_salva");
    EXPECT_EQ(boxes.texts(), QStringList({"Inserire descrizione breve!", "Inserire descrizione lunga!", "Inserire S o N"}));
    EXPECT_EQ(boxes.shown().back().icon, platform::Icon::Critical);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANINTER"), 0);
    // The refused text stays as typed; it is not turned into a capital.
    EXPECT_EQ(field(w, "ain_vani")->text(), "s");
}

TEST_F(SequentialTest, StaircaseWithUnitsAsksAndNoKeepsThePreviousStaircase)
{
    addUnit("0001", "001", "002", "0001");
    addUnit("0002", "001", "002", "0002");
    addUnit("0003", "001", "002", "0003");
    frmINTS w(db());
    boxes.answer(platform::Answer::No);
    choose(&w, "Combokey(1)", 1);
    ASSERT_EQ(boxes.texts(), QStringList("Presenti N. 3, confermi ulteriori inserimenti?"));
    EXPECT_EQ(boxes.shown().front().helpContext, 52);
    // No was answered with no earlier staircase to fall back on, so no record is open and there is
    // nothing to save.
    EXPECT_FALSE(canSave(w));

    // A record open on A, then No on B: the save still goes into A.
    choose(&w, "Combokey(1)", 0);
    boxes.answer(platform::Answer::No);
    choose(&w, "Combokey(1)", 1);
    field(w, "ain_descb")->setText("9");
    field(w, "ain_descr")->setText("x");
    click(&w, "Cmd_salva");
    // The unit code follows the three already stored, giving 0004, whereas the order number counts
    // within the staircase and starts at 0001 because A was empty.
    EXPECT_EQ(db().rows("SELECT AIN_CODINT, AIN_CODSCA, AIN_CODINTORD FROM ANINTER WHERE AIN_DESCB = '9'"),
              (std::vector<QVariantList>{{"0004", "001", "0001"}}));

    // Yes on B numbers after its last unit.
    frmINTS again(db());
    boxes.answer(platform::Answer::Yes);
    choose(&again, "Combokey(1)", 1);
    field(again, "ain_descb")->setText("4");
    field(again, "ain_descr")->setText("x");
    click(&again, "Cmd_salva");
    // B ends at 0003, so its next order number is 0004; the unit saved into A does not count.
    EXPECT_EQ(value("SELECT AIN_CODINTORD FROM ANINTER WHERE AIN_DESCB = '4'").toString(), "0004");
}

TEST_F(SequentialTest, LeavingByButtonsStoresTheCondominium)
{
    {
        // The inner block destroys this window before the global is set back, so the second case
        // starts without it.
        frmINTS w(db());
        choose(&w, "Combokey(0)", 1);
        click(&w, "Cmd_annulla");
        EXPECT_EQ(CondominioCorrente, "VERDI");
    }
    CondominioCorrente = "ROSSI";
    frmINTS w(db());
    // Staircase A has no units, so no question is raised and no answer is queued.
    choose(&w, "Combokey(1)", 0);
    field(w, "ain_descb")->setText("1");
    field(w, "ain_descr")->setText("x");
    click(&w, "Cmd_salva");
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(CondominioCorrente, "ROSSI");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANINTER"), 1);
}
