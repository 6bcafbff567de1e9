/*
 * Tests the list of supercondominiums and the window that shows the condominiums belonging to one
 * of them. Insertion and the members' list run in modal windows, so their handlers are set before
 * the click that opens them and collect what they see for checks afterwards. The position of the
 * members' window is kept in the settings between two openings, in twips.
 */
#include "condofixture.h"

#include "condominiums/frmCONSUP.h"
#include "condominiums/frmSUPCONDOMINI.h"
#include "condominiums/frmSUPGRID.h"
#include "condominiums/condominiums.h"

#include "platform/settings.h"
#include "platform/units.h"
#include "shell/fMDIMain.h"
#include "support/windowfocus.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTableView>
#include <QTest>

#include <memory>

using platform::Answer;

class SupercondominiumsListTest : public CondoTest {
protected:
    std::unique_ptr<frmSUPGRID> open()
    {
        auto w = std::make_unique<frmSUPGRID>(db());
        w->show();
        return w;
    }
    // An empty list gives an empty text, so MyRS is not read without a current row.
    static QString current(frmSUPGRID &w)
    {
        return w.hasCurrentRow() ? w.MyRS().value("asu_descrb").toString() : QString();
    }
    // Moves to another row and keeps the current column.
    static void select(frmSUPGRID &w, int row)
    {
        w.grid()->setCurrentIndex(w.grid()->model()->index(row, w.grid()->currentIndex().column()));
    }
};

TEST_F(SupercondominiumsListTest, InsertThroughTheRecordWindowListsTheNewOne)
{
    auto w = open();
    onNextModal("frmSUPCONDOMINI", [](QWidget *modal) {
        static_cast<QLineEdit *>(static_cast<frmSUPCONDOMINI *>(modal)->field("ASU_DESCRB"))->setText("NUOVO");
        click(modal, "Cmd_salva");
    });
    click(w.get(), "Cmd_ins");
    EXPECT_EQ(current(*w), "NUOVO");
    // Saving through the window also creates the principal link to account 004, as a direct save
    // does.
    EXPECT_EQ(db().rows("SELECT ATS_TIPMOV, ATS_CODSUP, ATS_PRINCIP FROM ANTIPSUP"),
              (std::vector<QVariantList>{{"004", "01", 1}}));
}

TEST_F(SupercondominiumsListTest, DeletionAsksWithHelpRefusesMembersAndEndsOnTheFirstRow)
{
    addSupercondominium("01", "ALFA");
    addSupercondominium("02", "BETA");
    addSupercondominium("03", "GAMMA");
    // The condominium belongs to 02, BETA, which is the row selected below and so cannot be
    // deleted yet.
    addCondominium("001", "C", "02");
    auto w = open();
    select(*w, 1);

    boxes.answer(Answer::No);
    click(w.get(), "Cmd_del");
    EXPECT_EQ(boxes.texts(), QStringList{"Confermi cancellazione ?"});
    EXPECT_EQ(boxes.shown().back().helpContext, 36);

    boxes.clear();
    boxes.answer(Answer::Yes);
    click(w.get(), "Cmd_del");
    EXPECT_EQ(boxes.texts(), (QStringList{"Confermi cancellazione ?", kRelatedData}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANSUPER"), 3);

    // Once the condominium names no supercondominium, nothing holds BETA. It is still the current
    // row after the refusal, so the Delete key acts on it.
    db().exec("UPDATE ANCONDO SET ACO_CODSUP = ''");
    boxes.answer(Answer::Yes);
    QTest::keyClick(w->grid(), Qt::Key_Delete);
    EXPECT_EQ(column("SELECT ASU_DESCRB FROM ANSUPER ORDER BY 1"), (QStringList{"ALFA", "GAMMA"}));
    // The first row becomes current, not GAMMA, which has moved up into the deleted row's place.
    EXPECT_EQ(current(*w), "ALFA");
}

TEST_F(SupercondominiumsListTest, MembersAreListedByCondominiumCode)
{
    addSupercondominium("01", "GRANDE");
    addSupercondominium("02", "VUOTO");
    addCondominium("003", "ALFA", "01");
    addCondominium("001", "BETA", "01");
    addCondominium("002", "ALTRO", "");
    auto w = open();
    QStringList seen;
    QPoint firstAt;
    onNextModal("frmCONSUP", [&](QWidget *modal) {
        auto *members = static_cast<frmCONSUP *>(modal);
        seen << members->windowTitle() << members->members();
        firstAt = members->pos();
        // The window is moved before it is closed, and the position it has on closing is the one
        // stored.
        members->move(platform::twipsToPixels(3000), platform::twipsToPixels(1500));
        QTest::keyClick(members->grid(), Qt::Key_Escape);
    });
    click(w.get(), "Cmd_con");
    // BETA comes first because its code is 001 and ALFA's is 003; ALTRO belongs to no
    // supercondominium and is left out.
    EXPECT_EQ(seen, (QStringList{"Condomini di GRANDE", "BETA", "ALFA"}));
    // With no position stored, the window opens at 1000 by 1000 twips.
    EXPECT_EQ(firstAt, QPoint(platform::twipsToPixels(1000), platform::twipsToPixels(1000)));
    EXPECT_EQ(platform::Settings::get("Settings", "ConsupLeft"), "3000");
    EXPECT_EQ(platform::Settings::get("Settings", "ConsupTop"), "1500");

    select(*w, 1);
    // Both handlers add to the same list, so it is emptied before the second opening.
    seen.clear();
    onNextModal("frmCONSUP", [&](QWidget *modal) {
        seen << modal->windowTitle() << static_cast<frmCONSUP *>(modal)->members();
        firstAt = modal->pos();
        click(modal, "Cmd_esci");
    });
    click(w.get(), "Cmd_con");
    // VUOTO has no members, so the title is all that was collected.
    EXPECT_EQ(seen, QStringList{"Condomini di VUOTO"});
    // The second window opens where the first was left, although it shows another
    // supercondominium.
    EXPECT_EQ(firstAt, QPoint(platform::twipsToPixels(3000), platform::twipsToPixels(1500)));
}

TEST_F(SupercondominiumsListTest, EmptyListMessages)
{
    auto w = open();
    click(w.get(), "Cmd_mod");
    click(w.get(), "Cmd_del");
    click(w.get(), "Cmd_con");
    EXPECT_EQ(boxes.texts(), (QStringList{"Selezionare un supercondominio!", "Selezionare un supercondominio!",
                                          "Selezionare un Supercondominio !"}));
}

// The members' list opens as large as the other lists: over the main window's child area.
TEST_F(SupercondominiumsListTest, MembersWindowCoversTheChildArea)
{
    addSupercondominium("01", "GRANDE");
    // Declared before members, which has it as parent: locals are destroyed in reverse order, so
    // members goes first and main does not try to delete an object on the stack.
    fMDIMain main;
    main.resize(1280, 800);
    focusOnceShown(&main);
    frmCONSUP members(db(), "01", "GRANDE", &main);
    // The child area is measured in its own coordinates and the members' window in those of the
    // screen, hence mapToGlobal. The main window must already be shown, so that the area has its
    // final size and place.
    EXPECT_EQ(members.geometry(), QRect(main.mdiArea()->mapToGlobal(QPoint(0, 0)), main.mdiArea()->size()));
}
