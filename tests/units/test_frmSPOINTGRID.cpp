/*
 * Tests frmSPOINTGRID, the list of a condominium's units, where cells are edited in place and
 * units are inserted, deleted and moved. These actions reach beyond ANINTER into tables that hold
 * the unit's code or order number, so the tests compare the grid's rows with the database. SetUp
 * gives ROSSI three units on two staircases and leaves VUOTO without any; the staircase chosen, or
 * else that of the current row, decides where an action applies.
 */
#include "unitsfixture.h"

#include "units/frmSPOINTGRID.h"
#include "units/gridrows.h"

#include "shell/globals.h"

#include <QPushButton>

class UnitsListTest : public UnitsTest {
protected:
    void SetUp() override
    {
        UnitsTest::SetUp();
        addCondo("001", "ROSSI");
        addCondo("002", "VUOTO");
        addStair("001", "001", "A");
        addStair("001", "002", "B");
        addUnit("0001", "001", "001", "0001");
        addUnit("0002", "001", "001", "0002");
        addUnit("0003", "001", "002", "0001");
        addTable("0001", "001");
        CondominioCorrente = "ROSSI";
    }
    QStringList column(frmSPOINTGRID &w, const char *field)
    {
        QStringList out;
        for (int r = 0; r < w.rows().size(); ++r)
            out << w.rows().value(r, field).toString();
        return out;
    }
    bool enabled(frmSPOINTGRID &w, const char *button) { return w.findChild<QPushButton *>(button)->isEnabled(); }
};

TEST_F(UnitsListTest, ViewsEnableTheirButtons)
{
    frmSPOINTGRID w(db());
    EXPECT_EQ(column(w, "AIN_CODINT"), QStringList({"0001", "0002", "0003"}));
    EXPECT_TRUE(enabled(w, "Cmd_ins"));
    // Order numbers count within a staircase, so moving is closed while the whole condominium is
    // shown and opens once a staircase is chosen.
    EXPECT_FALSE(enabled(w, "Cmd_MOVE(0)"));
    choose(&w, "Combokey(2)", 0);
    EXPECT_TRUE(enabled(w, "Cmd_MOVE(1)"));
    // VUOTO has no staircase, so there is nowhere to insert a unit.
    choose(&w, "Combokey(0)", 1);
    EXPECT_EQ(w.rows().size(), 0);
    EXPECT_FALSE(enabled(w, "Cmd_ins"));
}

TEST_F(UnitsListTest, CellEditsAreWrittenAndEmptyDescriptionsBecomeADash)
{
    frmSPOINTGRID w(db());
    // The text is cut to fit, ABCD becoming ABC, and setData still reports success.
    EXPECT_TRUE(w.rows().setData(w.rows().index(0, 10), "ABCD"));  // "Classe" takes three characters
    w.rows().setData(w.rows().index(1, 2), "");
    EXPECT_FALSE(w.rows().flags(w.rows().index(0, 13)) & Qt::ItemIsEditable);
    // The sort is on AIN_CLASSE, so unit 0002, whose class is null, comes before unit 0001.
    EXPECT_EQ(db().rows("SELECT AIN_CLASSE, AIN_DESCR FROM ANINTER WHERE AIN_CODINT IN ('0001', '0002') ORDER BY 1"),
              (std::vector<QVariantList>{{QVariant(), "-"}, {"ABC", "interno 0001"}}));
    EXPECT_EQ(w.rows().value(1, "AIN_DESCR").toString(), "-");
}

TEST_F(UnitsListTest, InsertionGoesAfterTheStaircasesLastUnit)
{
    frmSPOINTGRID w(db());
    w.setCurrentRow(0);  // a unit of staircase A
    // A's last order number is 0002, so the new unit takes 0003 even though the current row is the
    // first; its unit code, 0004, follows the highest one stored.
    click(&w, "Cmd_ins");
    EXPECT_EQ(db().rows("SELECT AIN_CODSCA, AIN_CODINTORD, AIN_DESCB, AIN_DESCR FROM ANINTER WHERE AIN_CODINT = '0004'"),
              (std::vector<QVariantList>{{"001", "0003", "-", "-"}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPROP WHERE APR_CODINT = '0004' AND APR_CODPER IS NULL"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMILL WHERE AMI_CODINT = '0004'"), 1);
    EXPECT_EQ(w.rows().value(w.currentRow(), "AIN_CODINT").toString(), "0004");
}

TEST_F(UnitsListTest, DeletionProbesThenTakesTheDependentRows)
{
    // A row in ANSPERS blocks the deletion of unit 0001, whereas the ANPROP row of unit 0002 is
    // deleted along with its unit.
    db().exec("INSERT INTO ANSPERS (ASS_CODINT) VALUES ('0001')");
    db().exec("INSERT INTO ANPROP (APR_CODINT, APR_PRISEC) VALUES ('0002', 'P')");
    frmSPOINTGRID w(db());
    boxes.answer(platform::Answer::Yes).answer(platform::Answer::Yes);
    click(&w, "Cmd_del");
    EXPECT_EQ(boxes.texts().last(),
              "Sono presenti dati correlati nei seguenti archivi:\nspese personali.\nImpossibile cancellazione!");
    w.setCurrentRow(1);
    click(&w, "Cmd_del");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANINTER WHERE AIN_CODINT = '0002'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPROP"), 0);
    EXPECT_EQ(w.rows().value(w.currentRow(), "AIN_CODINT").toString(), "0003");
    // Row 1 is now unit 0003, the last one. With no row after it, the deletion leaves none
    // current, although unit 0001 is still listed.
    w.setCurrentRow(1);
    boxes.answer(platform::Answer::Yes);
    click(&w, "Cmd_del");
    EXPECT_EQ(w.currentRow(), -1);
    boxes.clear();
    // Without a chosen staircase or a current row, there is neither a staircase to insert into nor
    // a unit to delete.
    click(&w, "Cmd_ins");
    click(&w, "Cmd_del");
    EXPECT_EQ(boxes.texts(), QStringList({"Funzione non disponibile in questa fase!", "Nessun interno da cancellare !"}));
}

TEST_F(UnitsListTest, MovingExchangesOrderNumbersAndKeepsTheUnitSelected)
{
    // ANLETT keeps its own copy of the order number, which must change from 0002 to 0001 when the
    // unit moves up.
    db().exec("INSERT INTO ANLETT (ALE_CODINT, ALE_CODINTORD) VALUES ('0002', '0002')");
    frmSPOINTGRID w(db());
    choose(&w, "Combokey(2)", 0);
    w.setCurrentRow(1);
    // The two units exchange order numbers, and the selection follows unit 0002 from row 1 to row
    // 0.
    click(&w, "Cmd_MOVE(0)");
    EXPECT_EQ(column(w, "AIN_CODINT"), QStringList({"0002", "0001"}));
    EXPECT_EQ(w.currentRow(), 0);
    EXPECT_EQ(value("SELECT ALE_CODINTORD FROM ANLETT").toString(), "0001");
    click(&w, "Cmd_MOVE(0)");  // already first: nothing changes
    EXPECT_EQ(column(w, "AIN_CODINT"), QStringList({"0002", "0001"}));
}

TEST_F(UnitsListTest, ExitStoresTheCondominium)
{
    frmSPOINTGRID w(db());
    choose(&w, "Combokey(0)", 1);
    click(&w, "Cmd_esci");
    EXPECT_EQ(CondominioCorrente, "VUOTO");
}

TEST_F(UnitsListTest, OlmetoOrdersNeedAStaircase)
{
    ModoOlmeto = true;
    frmSPOINTGRID w(db());
    w.scegliOrdine(1);
    EXPECT_EQ(boxes.texts(), QStringList("Selezionare il comparto!"));
    // The letter z sorts after interno 0002, so ordering by description puts unit 0002 first, the
    // reverse of the order numbers.
    db().exec("UPDATE ANINTER SET AIN_DESCR = 'z' WHERE AIN_CODINT = '0001'");
    choose(&w, "Combokey(2)", 0);
    w.scegliOrdine(1);
    EXPECT_EQ(column(w, "AIN_CODINT"), QStringList({"0002", "0001"}));
    // Moving exchanges order numbers, which this view does not sort by, so it is closed until
    // order 0 is back; insertion stays open.
    EXPECT_FALSE(enabled(w, "Cmd_MOVE(0)"));
    EXPECT_TRUE(enabled(w, "Cmd_ins"));
    w.scegliOrdine(0);
    EXPECT_EQ(column(w, "AIN_CODINT"), QStringList({"0001", "0002"}));
    EXPECT_TRUE(enabled(w, "Cmd_MOVE(0)"));
}
