/*
 * Drives the window that generates a derived table and compares the boxes it shows with the values
 * left in the database. The fixture gives ROSSI a filled table PRIMA and a table RISULTATO whose
 * only value, 99 on unit 0004, reveals any unwanted write. Choices go through the window's own
 * choose methods, and a box's answer is queued before the click that brings the box up.
 */
#include "millfixture.h"

#include "millesimal/frmTBMILLDER.h"

#include "shell/globals.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

class DerivedWindowTest : public MillTest {
protected:
    void SetUp() override
    {
        MillTest::SetUp();
        buildEstate();
        addTable(QStringLiteral("0001"), QStringLiteral("001"), {}, QStringLiteral("PRIMA"));
        addTable(QStringLiteral("0002"), QStringLiteral("001"), {}, QStringLiteral("RISULTATO"));
        for (const char *unit : {"0001", "0002", "0003"})
            addValue(QStringLiteral("0001"), QLatin1String(unit), 10);
        addValue(QStringLiteral("0002"), QStringLiteral("0004"), 99);
        // The window preselects the condominium with this description, so it has to be set before
        // open.
        CondominioCorrente = QStringLiteral("ROSSI");
    }
    std::unique_ptr<frmTBMILLDER> open() { return std::make_unique<frmTBMILLDER>(db()); }
    // Lists 0, 1 and 4 hold condominiums, staircases and supercondominiums, and the others hold
    // tables. A failed ASSERT_GE leaves only this helper; the calling test goes on.
    void pick(frmTBMILLDER &w, int list, const char *text)
    {
        const int index = w.Combokey(list)->findText(QLatin1String(text));
        ASSERT_GE(index, 0) << text;
        if (list == 0)
            w.chooseCondo(index);
        else if (list == 1)
            w.chooseStaircase(index);
        else if (list == 4)
            w.chooseSuper(index);
        else
            w.chooseTable(list, index);
    }
    void confirm(frmTBMILLDER &w) { w.findChild<QPushButton *>("Cmd_ins")->click(); }
};

TEST_F(DerivedWindowTest, ChecksRunInOrder)
{
    auto w = open();
    ASSERT_EQ(w->Combokey(0)->currentText(), "ROSSI");
    // Each click reports the first requirement still unmet, and the step after it meets that one,
    // so the six boxes at the end spell out the order of the checks.
    confirm(*w);
    w->chooseOperation(2);
    EXPECT_TRUE(w->proportion()->isEnabled());
    EXPECT_FALSE(w->Combokey(3)->isEnabled());
    confirm(*w);
    pick(*w, 2, "PRIMA");
    confirm(*w);
    pick(*w, 5, "RISULTATO");
    confirm(*w);
    // A lone minus is not a number and gets the same message as an empty box.
    w->proportion()->setText("-");
    confirm(*w);
    w->chooseOperation(3);
    EXPECT_TRUE(w->Combokey(3)->isEnabled());
    confirm(*w);
    EXPECT_EQ(boxes.texts(), QStringList({"Selezionare un criterio di generazione !", "Selezionare la prima tabella !",
                                          "Specificare la tabella risultato !", "Specificare la proporzione !",
                                          "Specificare la proporzione !", "Selezionare la seconda tabella !"}));
    EXPECT_DOUBLE_EQ(value("0002", "0004"), 99);
}

TEST_F(DerivedWindowTest, ReplaceQuestionAndItsNo)
{
    auto w = open();
    w->chooseOperation(0);
    pick(*w, 2, "PRIMA");
    pick(*w, 5, "RISULTATO");
    boxes.answer(platform::Answer::No);
    confirm(*w);
    ASSERT_EQ(boxes.texts(), QStringList("Valori millesimali presenti in tabella risultato, vuoi sostituire?"));
    EXPECT_EQ(boxes.shown().front().helpContext, 183);
    EXPECT_DOUBLE_EQ(value("0002", "0004"), 99);

    // With a staircase, only that staircase's units are replaced: unit 0004 of staircase B keeps its value.
    pick(*w, 1, "A");
    boxes.clear();
    boxes.answer(platform::Answer::Yes);
    confirm(*w);
    EXPECT_EQ(boxes.texts(), QStringList({"Valori millesimali presenti in tabella risultato, vuoi sostituire?",
                                          "Valori millesimali inseriti !"}));
    // Three values copied for units 0001 to 0003 of staircase A, plus the untouched row of unit
    // 0004.
    EXPECT_EQ(count("select count(*) from ANMILL where AMI_CODTBM = '0002'"), 4);
    EXPECT_DOUBLE_EQ(value("0002", "0004"), 99);

    // A new condominium's operations run on the whole condominium until a staircase of it is chosen.
    pick(*w, 0, "VERDI");
    EXPECT_TRUE(w->k_codsca.isEmpty());
    EXPECT_EQ(w->Combokey(1)->currentIndex(), -1);

    // Leaving through this button still hands the condominium chosen in the window back to the
    // global.
    w->findChild<QPushButton *>("Cmd_annulla")->click();
    EXPECT_EQ(CondominioCorrente, "VERDI");
}

TEST_F(DerivedWindowTest, OlmetoNamesTheStaircaseComparto)
{
    // Set before the window is built, since the label is read without any further action.
    ModoOlmeto = true;
    auto w = open();
    EXPECT_EQ(w->findChild<QLabel *>("lbl(1)")->text(), "Comparto");
}
