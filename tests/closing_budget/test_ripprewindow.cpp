/*
 * Exercises the allocation window through its own controls: lists, option buttons, the rounding
 * field and the command buttons, found by object name. Choices in the lists fill the window's key
 * fields (txtKeyC, txtKeyS, txtKeySc, txtKeyG), choice() turns the state into an
 * Allocation::Choice, and Cmd_rip runs the allocation on it. Results are read from the message
 * boxes and from the database. The lists are numbered: 0 condominium, 1 supercondominium, 2
 * staircase, 3 year, and each depends on what is chosen above it, so the order of the choices
 * matters.
 */
#include "support/apptest.h"

#include "closing_budget/frmRIPPRE.h"

#include "shell/globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace {

// ROSSI (with the year 2026 and a second one, 2025) and VERDI (year 2024) inside GRANDE (year 2026
// GRANDE); ROSSI's budget of 1200 is allocated by PROPRIETA to its four units in two instalments.
class RipartoWindowTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        setProgramFolder(programFolder_.path());  // the run's print files go there
        estate().standard();
        estate()
            .year("0002", "001", "", "2025", "2025-01-01", "2025-12-31")
            .year("0003", "002", "", "2024", "2024-01-01", "2024-12-31")
            .year("0004", "", "01", "2026 GRANDE", "2026-01-01", "2026-12-31")
            .budgetRow("0001", "01", "", "SPESE GENERALI", "D", 1200, "0001")
            .budgetRow("0003", "01", "", "SPESE VERDI", "D", 500, "0001")
            .cause("000001", "0001", "001", 1, "2026-03-31")
            .cause("000002", "0001", "002", 2, "2026-06-30");
        // The window opens on this global, so it has to be set before the window is built.
        CondominioCorrente = "ROSSI";
        window = std::make_unique<frmRIPPRE>(db());
    }

    void TearDown() override
    {
        // Left to the fixture's destructor, the window would outlive the base's TearDown. The
        // program folder is reset as well, since the temporary directory goes with the fixture.
        window.reset();
        setProgramFolder({});
        AppTest::TearDown();
    }

    QStringList entries(int list) const
    {
        QStringList out;
        for (int i = 0; i < window->combo(list)->count(); ++i)
            out << window->combo(list)->itemText(i);
        return out;
    }

    QPushButton *button(const char *name) const { return window->findChild<QPushButton *>(name); }

    std::unique_ptr<frmRIPPRE> window;
    QTemporaryDir programFolder_;
};

TEST_F(RipartoWindowTest, OpensOnTheCurrentCondominiumWithTheDefaults)
{
    EXPECT_EQ(window->windowTitle(), "Elaborazione e stampa riparto preventivo");
    EXPECT_EQ(window->combo(0)->currentText(), "ROSSI");
    EXPECT_EQ(window->txtKeyC, "001");
    EXPECT_EQ(entries(2), QStringList({"A", "B"}));
    EXPECT_EQ(entries(3), QStringList({"2026", "2025"}));
    // The years are listed but none is chosen: a run needs the user's own choice.
    EXPECT_EQ(window->combo(3)->currentIndex(), -1);
    EXPECT_EQ(window->rounding()->text(), "1,00");
    EXPECT_TRUE(window->check(2)->isChecked());
    EXPECT_EQ(window->sTiposel, "A4");
    EXPECT_EQ(window->sTipoPO, "V");
    // Every print, the names check and the millesimal listing are offered.
    for (const char *name : {"Cmd_sta", "Cmd_sta1", "Cmd_stanom"})
        EXPECT_TRUE(button(name)->isEnabled()) << name;
    EXPECT_TRUE(window->check(3)->isEnabled());
    click(window.get(), "OptionSR(2)");
    click(window.get(), "OptionPO(1)");
    EXPECT_EQ(window->sTiposel, "A4A3");
    EXPECT_EQ(window->sTipoPO, "O");
}

TEST_F(RipartoWindowTest, AnotherCondominiumClearsTheYear)
{
    choose(window.get(), "Combokey(3)", 0);
    // A year of ROSSI is chosen first, so that the change of condominium has a key to clear.
    EXPECT_EQ(window->txtKeyG, "0001");
    choose(window.get(), "Combokey(0)", 1);  // VERDI
    EXPECT_EQ(window->txtKeyC, "002");
    EXPECT_EQ(entries(3), QStringList({"2024"}));
    EXPECT_EQ(window->txtKeyG, "");

    // No run can put ROSSI's year over VERDI's units.
    click(window.get(), "Cmd_rip");
    EXPECT_EQ(boxes.texts(), QStringList({"Selezionare gestione!"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANRICH"), 0);
}

TEST_F(RipartoWindowTest, ASupercondominiumIsNarrowedToOneOfItsCondominiums)
{
    choose(window.get(), "Combokey(1)", 0);
    EXPECT_EQ(window->txtKeyS, "01");
    EXPECT_EQ(window->txtKeyC, "");
    // Under a supercondominium the list has another order than at opening: index 1 is ROSSI here,
    // while it is VERDI in the full list.
    EXPECT_EQ(entries(0), QStringList({"VERDI", "ROSSI"}));
    EXPECT_EQ(entries(2), QStringList());
    EXPECT_EQ(entries(3), QStringList({"2026 GRANDE"}));
    choose(window.get(), "Combokey(3)", 0);
    // Its year stays chosen when a condominium narrows the scope.
    choose(window.get(), "Combokey(0)", 1);
    EXPECT_EQ(window->txtKeyC, "001");
    // The year key stays that of GRANDE, 0004, although ROSSI has a 2026 of its own, 0001. Both
    // owners together give the scope checked below.
    EXPECT_EQ(window->txtKeyG, "0004");
    EXPECT_EQ(entries(3), QStringList({"2026 GRANDE"}));
    const Allocation::Choice c = window->choice();
    EXPECT_TRUE(c.supercondominium);
    EXPECT_EQ(Allocation::scopeOf(c), Allocation::Scope::CondominiumInSupercondominium);
}

TEST_F(RipartoWindowTest, ListsIgnoreClicksWithoutAnOwner)
{
    click(window.get(), "Cmd_annulla");
    EXPECT_EQ(window->rounding()->text(), "0,00");
    EXPECT_EQ(window->txtKeyC, "");
    EXPECT_EQ(window->combo(0)->currentIndex(), -1);
    EXPECT_EQ(entries(0), QStringList({"ROSSI", "VERDI"}));
    EXPECT_EQ(entries(3), QStringList());
    choose(window.get(), "Combokey(0)", 0);
    // Choosing ROSSI has filled the staircases again; index 1 is B, coded 002, and a staircase
    // narrows the scope even with no year chosen.
    choose(window.get(), "Combokey(2)", 1);
    EXPECT_EQ(window->txtKeySc, "002");
    EXPECT_EQ(Allocation::scopeOf(window->choice()), Allocation::Scope::Staircase);
}

TEST_F(RipartoWindowTest, RoundingFieldTakesOneDecimalComma)
{
    QLineEdit *field = window->rounding();
    typeInto(field, "1,2,3");
    EXPECT_EQ(boxes.texts(), QStringList({"Numero non corretto!"}));
    EXPECT_EQ(boxes.shown().back().icon, platform::Icon::Critical);
    typeInto(field, "1000,5");
    // Leaving the field rewrites a good number with two decimals and the full stop between
    // thousands.
    EXPECT_EQ(field->text(), "1.000,50");

    // A typed full stop becomes the comma; letters are dropped.
    field->clear();
    for (const char *key : {"2", ".", "x", "5"}) {
        // The key code is 0 and only the text carries the character, so the field's filter has to
        // go by the text. The steps are 2, then 2 and a comma, then x dropped, then 2,5.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(key));
        QCoreApplication::sendEvent(field, &press);
    }
    EXPECT_EQ(field->text(), "2,5");

    // Without a year the run would stop earlier, at the box that asks for one.
    choose(window.get(), "Combokey(3)", 0);
    field->clear();
    boxes.clear();
    click(window.get(), "Cmd_rip");
    EXPECT_EQ(boxes.texts(), QStringList({"Inserire arrotondamento!"}));
}

TEST_F(RipartoWindowTest, RipartisciWritesTheRequestsAndEnds)
{
    choose(window.get(), "Combokey(3)", 0);
    click(window.get(), "Cmd_rip");
    EXPECT_EQ(boxes.texts(), QStringList({"Fine riparto."}));
    EXPECT_EQ(boxes.shown().back().icon, platform::Icon::Information);
    // Unit 0003 bears 300 of the 1200, a quarter, split over the weights 1 and 2 as 100 and 200.
    EXPECT_EQ(rows("SELECT ARI_CODINT, ARI_CODCAU, ARI_IMPORTO FROM ANRICH WHERE ARI_CODINT = '0003' ORDER BY ARI_CODCAU"),
              QStringList({"0003|000001|100", "0003|000002|200"}));
    // Four units by two instalments.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANRICH"), 8);

    // A former owner's unpaid request is replaced, and the user is told.
    estate().person("00009", "RIVA", "LEA");
    // The unit changes owner behind the window's back, while the requests of the first run still
    // name person 00003.
    db().exec("UPDATE ANPROP SET APR_CODPER = '00009' WHERE APR_CODINT = '0003'");
    boxes.clear();
    click(window.get(), "Cmd_rip");
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_TRUE(boxes.texts().at(0).contains("interno INT 0003, rata 000001, persona 00003, importo 100,00: sostituita"))
        << boxes.texts().at(0).toStdString();
    EXPECT_EQ(boxes.texts().at(1), "Fine riparto.");
    // Two and not four: the new owner's requests took the place of the old ones.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANRICH WHERE ARI_CODINT = '0003'"), 2);
    EXPECT_EQ(window->txtKeyG, "0001");
}

TEST_F(RipartoWindowTest, AStopShowsItsBoxAndWritesNothing)
{
    db().exec("UPDATE ANTBMILL SET ATB_TOT = 999");
    // The code 0004 and the INT 0001 of the message are the same unit: the box shows the unit's
    // label, not its code.
    db().exec("UPDATE ANPROP SET APR_PRISEC = 'S' WHERE APR_CODINT = '0004'");
    choose(window.get(), "Combokey(3)", 0);
    click(window.get(), "Cmd_rip");
    EXPECT_EQ(boxes.texts(),
              QStringList({"Il totale memorizzato e quello calcolato per tabella millesimale PROPRIETA differisce!",
                           "Nessun proprietario principale definito per l'interno INT 0001!"}));
    // The first box only informs and the run goes on; the second, a critical one, ends it before
    // requests or temporary rows are written.
    EXPECT_EQ(boxes.shown().front().icon, platform::Icon::Information);
    EXPECT_EQ(boxes.shown().back().icon, platform::Icon::Critical);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANRICH"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPRATEA"), 0);
}

TEST_F(RipartoWindowTest, EsciKeepsTheCondominium)
{
    choose(window.get(), "Combokey(0)", 1);
    click(window.get(), "Cmd_esci");
    EXPECT_EQ(CondominioCorrente, "VERDI");
}

}  // namespace
