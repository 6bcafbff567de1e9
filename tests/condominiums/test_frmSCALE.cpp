/*
 * Tests the window that edits the staircases of one condominium. Insertions, changes and deletions
 * are held in the grid's model, and the table changes only when Cmd_salva is clicked, so the tests
 * compare descriptions, which reads the model, with rows, which reads the database. New codes
 * follow the highest in the whole database, not the highest of the condominium shown. The last
 * test covers the Olmeto edition, which has other wording and another order.
 */
#include "condofixture.h"

#include "condominiums/condominiums.h"
#include "condominiums/frmSCALE.h"

#include "shell/globals.h"
#include "support/windowfocus.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

class StaircasesTest : public CondoTest {
protected:
    // Condominium 001 starts with one staircase. Code 007 belongs to 002, so the next code is 008
    // even for a window that shows 001.
    void SetUp() override
    {
        CondoTest::SetUp();
        addCondominium("001", "ALFA");
        addCondominium("002", "BETA");
        addStaircase("001", "001", "*");
        addStaircase("007", "002", "B");  // the highest code of the whole database
    }
    // The name passed is ALFA whatever the code, so titles say ALFA for another condominium too.
    std::unique_ptr<frmSCALE> open(const QString &codcon = "001", bool olmeto = false)
    {
        auto w = std::make_unique<frmSCALE>(db(), codcon, "ALFA", olmeto);
        w->show();
        return w;
    }
    static QStringList descriptions(frmSCALE &w)
    {
        QStringList out;
        QAbstractItemModel *m = w.grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString();
        return out;
    }
    // Writes through the model without opening an editor. Column 0 is the description and column 2
    // ends up in ASC_FOGLIO.
    static void edit(frmSCALE &w, int row, int column, const QString &text)
    {
        w.grid()->model()->setData(w.grid()->model()->index(row, column), text);
    }
    // One text per staircase, in code order. IFNULL is needed because || with a NULL description
    // would make the whole text NULL.
    QStringList rows() { return column("SELECT ASC_CODSCA || ' ' || ASC_CODCON || ' ' || IFNULL(ASC_DESCR, '') FROM ANSCALE ORDER BY 1"); }
};

TEST_F(StaircasesTest, InsertionsTakeGlobalCodesAndSaveWritesThemAll)
{
    // The window is built here without open(), which would show it at once, because
    // focusNameOnceShown has to see it being shown.
    auto w = std::make_unique<frmSCALE>(db(), "001", "ALFA", false);
    EXPECT_EQ(focusNameOnceShown(w.get()), "DBGrid1");
    EXPECT_EQ(w->windowTitle(), "Scale di ALFA");
    EXPECT_FALSE(w->findChild<QPushButton *>("Cmd_del")->isEnabled());  // only one staircase
    click(w.get(), "Cmd_ins");
    click(w.get(), "Cmd_ins");
    EXPECT_EQ(descriptions(*w), (QStringList{"*", "Nuova scala", "Nuova scala"}));
    edit(*w, 1, 0, "SCALA A");
    edit(*w, 0, 2, "12");
    // Nothing reaches the table before "&Salva".
    EXPECT_EQ(rows(), (QStringList{"001 001 *", "007 002 B"}));
    click(w.get(), "Cmd_salva");
    // The two new staircases get 008 and 009, and the one left unedited keeps the default
    // description.
    EXPECT_EQ(rows(), (QStringList{"001 001 *", "007 002 B", "008 001 SCALA A", "009 001 Nuova scala"}));
    EXPECT_EQ(db().scalar("SELECT ASC_FOGLIO FROM ANSCALE WHERE ASC_CODSCA = '001'").toString(), "12");
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

TEST_F(StaircasesTest, TypedDescriptionIsWrittenBySalvaWithoutLeavingTheCell)
{
    auto w = open();
    click(w.get(), "Cmd_ins");
    // Cmd_ins leaves the new row's description in edit mode, so its editor is already there in the
    // viewport. The typed text replaces the default one.
    auto *editor = w->grid()->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "Scala b");
    // The editor is still open here, so saving must first take over the text typed in it.
    click(w.get(), "Cmd_salva");
    EXPECT_EQ(rows(), (QStringList{"001 001 *", "007 002 B", "008 001 Scala b"}));
}

TEST_F(StaircasesTest, EveryOtherWayOutLeavesTheTableAsItWas)
{
    addStaircase("003", "001", "SECONDA");
    const QStringList before = rows();
    for (const char *way : {"Cmd_annulla", "Esc", "close"}) {
        SCOPED_TRACE(way);
        auto w = open();
        click(w.get(), "Cmd_ins");
        edit(*w, 0, 0, "CAMBIATA");
        // Row 1 is SECONDA, as the new staircase was added after it. Deleting it leaves the
        // changed first row and the new one.
        w->grid()->setCurrentIndex(w->grid()->model()->index(1, 0));
        boxes.answer(platform::Answer::Yes);
        click(w.get(), "Cmd_del");
        EXPECT_EQ(descriptions(*w), (QStringList{"CAMBIATA", "Nuova scala"}));
        if (QLatin1String(way) == QLatin1String("Cmd_annulla"))
            click(w.get(), "Cmd_annulla");
        else if (QLatin1String(way) == QLatin1String("Esc"))
            QTest::keyClick(w->grid(), Qt::Key_Escape);
        else
            w->close();
        EXPECT_EQ(w->result(), QDialog::Rejected);
        // All the passes share one database, so a change that slipped through in one would also
        // upset the next.
        EXPECT_EQ(rows(), before);
    }
}

TEST_F(StaircasesTest, BlankDescriptionIsRefused)
{
    auto w = open();
    edit(*w, 0, 0, "   ");
    // Lets a message queued in the event loop, rather than shown inside setData, appear before the
    // check.
    QApplication::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{"Inserire descrizione scala!"});
    EXPECT_EQ(boxes.shown().back().icon, platform::Icon::None);
    edit(*w, 0, 1, "");  // the other columns may be emptied
    click(w.get(), "Cmd_salva");
    // The refused blank never replaced the old description, so "*" is what gets saved.
    EXPECT_EQ(db().scalar("SELECT ASC_DESCR FROM ANSCALE WHERE ASC_CODSCA = '001'").toString(), "*");
}

TEST_F(StaircasesTest, DeletionRefusedWhileTheStaircaseIsUsed)
{
    addStaircase("003", "001", "SECONDA");
    const char *users[][2] = {{"ANINTER", "AIN_CODSCA"}, {"ANPROP", "APR_CODSCA"},
                              {"ANMILL", "AMI_CODSCA"},  {"ANLETT", "ALE_CODSCA"}};
    for (const auto &u : users) {
        SCOPED_TRACE(u[0]);
        db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES ('003')").arg(QLatin1String(u[0]), QLatin1String(u[1])));
        // A new window each time, after the dependent row is in place. Row 1 is staircase 003, the
        // one that row names.
        auto w = open();
        w->grid()->setCurrentIndex(w->grid()->model()->index(1, 0));
        boxes.clear();
        boxes.answer(platform::Answer::Yes);
        click(w.get(), "Cmd_del");
        EXPECT_EQ(boxes.texts(), (QStringList{"Confermi cancellazione ?", kRelatedData}));
        EXPECT_EQ(boxes.shown().back().icon, platform::Icon::Critical);
        EXPECT_EQ(descriptions(*w), (QStringList{"*", "SECONDA"}));
        // Clears the table so that the next one has to cause the refusal alone.
        db().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(u[0])));
    }
}

TEST_F(StaircasesTest, TwoStaircasesCanBothGoAndTheEmptyCondominiumOpensEmpty)
{
    addStaircase("003", "001", "SECONDA");
    {
        auto w = open();
        EXPECT_TRUE(w->findChild<QPushButton *>("Cmd_del")->isEnabled());
        // The button was enabled on opening with two staircases and stays so down to none. That
        // differs from a window opened with a single staircase, where it is disabled from the
        // start.
        for (int i = 0; i < 2; ++i) {
            boxes.answer(platform::Answer::Yes);
            click(w.get(), "Cmd_del");
            EXPECT_TRUE(w->findChild<QPushButton *>("Cmd_del")->isEnabled());
        }
        EXPECT_TRUE(descriptions(*w).isEmpty());
        boxes.clear();
        click(w.get(), "Cmd_del");
        // With the list empty the button gives a message and asks for no confirmation.
        EXPECT_EQ(boxes.texts(), QStringList{"Nessuna scala da cancellare!"});
        click(w.get(), "Cmd_salva");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANSCALE WHERE ASC_CODCON = '001'"), 0);
    auto w = open();
    EXPECT_TRUE(descriptions(*w).isEmpty());
    click(w.get(), "Cmd_ins");
    click(w.get(), "Cmd_salva");
    // Codes 001 and 003 are free again but are not reused: 007 in condominium 002 is still the
    // highest, which gives 008.
    EXPECT_EQ(column("SELECT ASC_CODSCA FROM ANSCALE WHERE ASC_CODCON = '001'"), QStringList{"008"});
}

TEST_F(StaircasesTest, OlmetoEditionSpeaksOfCompartiAndListsByDescription)
{
    addStaircase("002", "001", "BORGO");
    auto w = open("001", true);
    EXPECT_EQ(w->windowTitle(), "Comparti di ALFA");
    // "*" comes before letters, so this order would be the same by code.
    EXPECT_EQ(descriptions(*w), (QStringList{"*", "BORGO"}));
    db().exec("UPDATE ANSCALE SET ASC_DESCR = 'ZETA' WHERE ASC_CODSCA = '001'");
    auto again = open("001", true);
    // Now the two orders differ: BORGO has code 002 and ZETA 001, so the list goes by description.
    EXPECT_EQ(descriptions(*again), (QStringList{"BORGO", "ZETA"}));
    EXPECT_EQ(again->findChild<QPushButton *>("Cmd_ins")->toolTip(), "Inserisci un nuovo comparto");
    EXPECT_EQ(again->findChild<QPushButton *>("Cmd_salva")->toolTip(),
              "Esci dall'archivio comparti salvando le modifiche");
    click(again.get(), "Cmd_ins");
    // A new row goes to the end, whatever its description, and its default text still says "scala"
    // in this edition.
    EXPECT_EQ(descriptions(*again).last(), "Nuova scala");
    // Each deletion asks for confirmation, so a Yes is queued on every pass.
    while (!descriptions(*again).isEmpty()) {
        boxes.answer(platform::Answer::Yes);
        click(again.get(), "Cmd_del");
    }
    boxes.clear();
    click(again.get(), "Cmd_del");
    EXPECT_EQ(boxes.texts(), QStringList{"Nessun comparto da cancellare!"});
}
