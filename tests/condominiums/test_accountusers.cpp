/*
 * Drives the windows that link condominiums or supercondominiums to a bank account, and checks
 * what they do in the message boxes, in the list shown and in the tables behind it. Every test
 * starts from the same three condominiums, one supercondominium and two links. The answer to a
 * confirmation has to be queued in boxes before the click that raises the question. The global
 * CondominioCorrente is watched as well, because leaving a window can overwrite it.
 */
#include "condofixture.h"

#include "condominiums/frmTIPCON.h"
#include "condominiums/frmTIPSUP.h"

#include "shell/globals.h"

#include <QComboBox>
#include <QTableView>
#include <QTest>

#include <memory>

using platform::Answer;

class AccountUsersTest : public CondoTest {
protected:
    // The base set-up must run first, as the inserts go into its fresh database. Account 010
    // starts with GAMMA alone and 011 with ALFA, so a change that strays to the other account can
    // be seen.
    void SetUp() override
    {
        CondoTest::SetUp();
        addCondominium("001", "ALFA");
        addCondominium("002", "BETA");
        addCondominium("003", "GAMMA");
        addSupercondominium("01", "SUPER");
        db().exec("INSERT INTO ANTIPCON (ATC_TIPMOV, ATC_CODCON) VALUES ('010', '003'), ('011', '001')");
    }
    template <class W>
    std::unique_ptr<W> open(const QString &account = "010")
    {
        auto w = std::make_unique<W>(db(), account, "BANCA UNO");
        w->show();
        return w;
    }
    // findText gives -1 for a text that is not in the list, and setCurrentIndex(-1) leaves nothing
    // chosen, so a misspelt name behaves like no choice at all.
    static void choose(AccountUsers &w, const QString &text) { w.selector()->setCurrentIndex(w.selector()->findText(text)); }
    static void selectRow(AccountUsers &w, int row) { w.grid()->setCurrentIndex(w.grid()->model()->index(row, 2)); }
};

TEST_F(AccountUsersTest, LinksAreAddedOnceAndListedByDescription)
{
    auto w = open<frmTIPCON>();
    EXPECT_EQ(w->windowTitle(), "Condomini di BANCA UNO");
    EXPECT_EQ(w->linked(), QStringList{"GAMMA"});

    click(w.get(), "Cmd_ins");
    EXPECT_EQ(boxes.texts(), QStringList{"Selezionare un condominio dalla lista!"});

    choose(*w, "ALFA");
    EXPECT_EQ(w->chosenCode(), "001");
    click(w.get(), "Cmd_ins");
    EXPECT_EQ(w->linked(), (QStringList{"ALFA", "GAMMA"}));
    // A link added by hand is stored as not principal (0), while the one Condominiums::save writes
    // for a new condominium has 1.
    EXPECT_EQ(db().rows("SELECT ATC_PRINCIP FROM ANTIPCON WHERE ATC_TIPMOV = '010' AND ATC_CODCON = '001'"),
              (std::vector<QVariantList>{{0}}));

    boxes.clear();
    choose(*w, "GAMMA");
    QTest::keyClick(w->grid(), Qt::Key_Insert);
    EXPECT_EQ(boxes.texts(), QStringList{"Condominio già presente !"});
    // Still 2 after the refused duplicate: GAMMA from the set-up and ALFA added above.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANTIPCON WHERE ATC_TIPMOV = '010'"), 2);
}

TEST_F(AccountUsersTest, RemovalIsRefusedWhileASupplyUsesTheLink)
{
    // ALFA is now linked to both 010 and 011, and supply E1 ties up the pair of 010 and 001.
    db().exec("INSERT INTO ANTIPCON (ATC_TIPMOV, ATC_CODCON) VALUES ('010', '001')");
    db().exec("INSERT INTO TBENEL (TEN_CODENE, TEN_TIPMOV, TEN_CODCON) VALUES ('E1', '010', '001')");
    auto w = open<frmTIPCON>();
    selectRow(*w, 0);  // ALFA
    boxes.answer(Answer::Yes);
    click(w.get(), "Cmd_del");
    EXPECT_EQ(boxes.texts(), (QStringList{"Confermi cancellazione ?",
                                          "Attenzione! Esistono utenze del condominio che si vuol eliminare definite "
                                          "su questo c/c!"}));
    EXPECT_EQ(boxes.shown().front().icon, platform::Icon::Exclamation);
    EXPECT_EQ(boxes.shown().back().icon, platform::Icon::Critical);
    EXPECT_EQ(w->linked(), (QStringList{"ALFA", "GAMMA"}));

    // Once the supply is paid through another account the link can go.
    db().exec("UPDATE TBENEL SET TEN_TIPMOV = '011'");
    selectRow(*w, 0);
    boxes.answer(Answer::Yes);
    click(w.get(), "Cmd_del");
    EXPECT_EQ(w->linked(), QStringList{"GAMMA"});
    EXPECT_EQ(column("SELECT ATC_CODCON FROM ANTIPCON WHERE ATC_TIPMOV = '010'"), QStringList{"003"});
    // Deletion goes by account and condominium together: 011 keeps its link to ALFA after 010 has
    // lost its own.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANTIPCON WHERE ATC_TIPMOV = '011'"), 1);
}

TEST_F(AccountUsersTest, ExitSetsTheCurrentCondominiumEscDoesNot)
{
    CondominioCorrente = "PRIMA";
    {
        auto w = open<frmTIPCON>("099");
        EXPECT_TRUE(w->linked().isEmpty());
        click(w.get(), "Cmd_del");
        EXPECT_EQ(boxes.texts(), QStringList{"Nessun condominio da cancellare!"});
        choose(*w, "BETA");
        QTest::keyClick(w->grid(), Qt::Key_Escape);
        EXPECT_EQ(CondominioCorrente, "PRIMA");
    }
    auto w = open<frmTIPCON>();
    choose(*w, "BETA");
    click(w.get(), "Cmd_esci");
    EXPECT_EQ(CondominioCorrente, "BETA");
    auto none = open<frmTIPCON>();
    // With nothing chosen, the button empties the global rather than keeping BETA.
    click(none.get(), "Cmd_esci");
    EXPECT_EQ(CondominioCorrente, "");
}

TEST_F(AccountUsersTest, SupercondominiumTwinWorksOnItsOwnTables)
{
    // The supply names the supercondominium in TEN_CODSUP, which is what blocks the ANTIPSUP link
    // inserted below.
    db().exec("INSERT INTO TBENEL (TEN_CODENE, TEN_TIPMOV, TEN_CODSUP) VALUES ('E1', '010', '01')");
    CondominioCorrente = "PRIMA";
    auto w = open<frmTIPSUP>();
    EXPECT_EQ(w->windowTitle(), "Supercondomini di BANCA UNO");
    choose(*w, "SUPER");
    EXPECT_EQ(w->chosenCode(), "01");
    click(w.get(), "Cmd_ins");
    EXPECT_EQ(w->linked(), QStringList{"SUPER"});
    selectRow(*w, 0);
    boxes.answer(Answer::Yes);
    click(w.get(), "Cmd_del");
    EXPECT_EQ(boxes.texts().last(),
              "Attenzione! Esistono utenze del supercondominio che si vuol eliminare definite su questo c/c!");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANTIPSUP WHERE ATS_TIPMOV = '010' AND ATS_CODSUP = '01'"), 1);
    click(w.get(), "Cmd_esci");
    // Cmd_esci leaves the global alone here, whereas in frmTIPCON it replaces it.
    EXPECT_EQ(CondominioCorrente, "PRIMA");
}
