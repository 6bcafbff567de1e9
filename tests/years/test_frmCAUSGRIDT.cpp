/*
 * Checks the window that lists instalments of all owners by due date. Cmd_sel fills the list from
 * two date fields; edits and deletions then change that list alone, until Cmd_salva writes them
 * together or Cmd_esci drops them. The tests therefore look at the list and at the database
 * separately, before and after those buttons. The clock is fixed so that the default dates take in
 * the seeded instalments.
 */
#include "yearsfixture.h"
#include "support/cellkeys.h"
#include "support/windowfocus.h"

#include "years/frmCAUSGRIDT.h"

#include "platform/clock.h"
#include "platform/msgbox.h"
#include "shell/globals.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

using platform::Answer;

// Seeds three dated instalments of one condominium, one without a date, and one of a
// supercondominium, so a selection crosses owners.
class AllInstalmentsTest : public YearsTest {
protected:
    void SetUp() override
    {
        YearsTest::SetUp();
        // The final date field starts from this day; with the real clock the range selected by
        // default would change from run to run.
        platform::setClock(QDateTime(QDate(2025, 12, 31), QTime(12, 0)));
        addCondo("001", "ROSSI");
        addSuper("07", "SUPER");
        addYear("0001", "001", "  ", "GESTIONE 2025", "2025-01-01", 3);
        addCause("000001", "0001", "001", 1, "2025-03-10");
        addCause("000002", "0001", "002", 1, "2025-06-10");
        addCause("000003", "0001", "003", 1, "2025-09-10");
        addCause("000004", "0001", "004", 1);  // no due date: never selected
        db().exec("INSERT INTO ANRICH (ARI_CODGES, ARI_CODCAU, ARI_DTSCAD) VALUES ('0001', '000001', '2025-03-10')");
        // Shares its due date with 000001 but belongs to a supercondominium and to year 0099,
        // which this fixture does not create.
        db().exec("INSERT INTO ANCAUS (ACA_CODCAU, ACA_CODSUP, ACA_CODCON, ACA_CODGES, ACA_DTSCAD, ACA_QUOTA, "
                  "ACA_CODCAU1) VALUES ('000009', '07', '   ', '0099', '2025-03-10', 1, '001')");
    }
    void TearDown() override
    {
        // The clock is set for the whole program, so the fixed time is taken off again before
        // another test runs.
        platform::setClock({});
        YearsTest::TearDown();
    }
    // Selects with the dates the window proposes. That gives four rows by due date: 000001 first,
    // 000009 of the same day next, then 000002 and 000003. Other tests count on row 0 and row 2.
    std::unique_ptr<frmCAUSGRIDT> openAndSelect()
    {
        auto w = std::make_unique<frmCAUSGRIDT>(db());
        click(w.get(), "Cmd_sel");
        return w;
    }
    bool edit(frmCAUSGRIDT &w, int row, int column, const QString &text)
    {
        return w.model()->setData(w.model()->index(row, column), text, Qt::EditRole);
    }
    platform::MsgBoxScript boxes;
};

TEST_F(AllInstalmentsTest, ChangesAreWrittenOnlyBySave)
{
    auto w = openAndSelect();
    ASSERT_EQ(w->instalments().rows().size(), 4u);
    EXPECT_EQ(w->instalments().rows()[0].code, "000001");
    // Answers the question about the request's date, asked at the edit though the request is
    // updated by the save.
    boxes.answer(Answer::Yes);
    ASSERT_TRUE(edit(*w, 0, 1, "1/4/2025"));
    ASSERT_TRUE(edit(*w, 0, 0, "PRIMA"));
    // Nothing reaches the database before "&Salva", so other windows' work is never held up.
    EXPECT_EQ(value("SELECT ACA_DTSCAD FROM ANCAUS WHERE ACA_CODCAU = '000001'").toString(), "2025-03-10");
    // No transaction may stay open while edits wait, or it could hold up the work of other windows
    // on the same database.
    EXPECT_FALSE(db().inTransaction());
    click(w.get(), "Cmd_salva");
    EXPECT_EQ(rows("SELECT ACA_DESCR, ACA_DTSCAD FROM ANCAUS WHERE ACA_CODCAU = '000001'"),
              QStringList{"PRIMA|2025-04-01"});
    // The Yes given at the edit takes effect here, together with the instalment's own date.
    EXPECT_EQ(value("SELECT ARI_DTSCAD FROM ANRICH").toString(), "2025-04-01");
}

TEST_F(AllInstalmentsTest, ExitDropsEverything)
{
    auto w = openAndSelect();
    // The first Yes goes to the question about the request, the second to the confirmation of the
    // deletion.
    boxes.answer(Answer::Yes).answer(Answer::Yes);
    ASSERT_TRUE(edit(*w, 0, 1, "15/03/2025"));
    w->grid()->setCurrentIndex(w->model()->index(2, 0));  // 000002, no payments nor requests
    click(w.get(), "Cmd_del");
    // The row leaves the list at once, while its record is still in the table.
    EXPECT_EQ(w->instalments().rows().size(), 3u);
    click(w.get(), "Cmd_esci");
    // Five causes are seeded, four of the condominium and one of the supercondominium, and the
    // deleted one is among them still.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCAUS"), 5);
    EXPECT_EQ(value("SELECT ARI_DTSCAD FROM ANRICH").toString(), "2025-03-10");
}

TEST_F(AllInstalmentsTest, DeletionOnSaveTakesTheSubAccountAndRecounts)
{
    auto w = openAndSelect();
    w->grid()->setCurrentIndex(w->model()->index(0, 0));  // 000001 has a request
    boxes.answer(Answer::Yes);
    click(w.get(), "Cmd_del");
    // A request blocks the deletion here even after the confirmation; the window of a single year
    // offers to delete the request too.
    EXPECT_EQ(boxes.texts().last(), "Sono presenti dati correlati, impossibile cancellazione!");
    EXPECT_EQ(boxes.shown().front().helpContext, 177);
    // The refusal above left the list as it was, so 000002 is still at row 2.
    w->grid()->setCurrentIndex(w->model()->index(2, 0));
    boxes.answer(Answer::Yes);
    click(w.get(), "Cmd_del");
    click(w.get(), "Cmd_salva");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCAUS WHERE ACA_CODCAU = '000002'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCONS WHERE ACN_CODGES = '0001' AND ACN_SOTTO = '002'"), 0);
    // The instalment without a date counts too, although the selection does not show it.
    EXPECT_EQ(value("SELECT AGE_RATE FROM ANGEST").toInt(), 3);  // 001, 003 and 004 weigh 1
}

TEST_F(AllInstalmentsTest, SelectionChecksAndLabels)
{
    frmCAUSGRIDT w(db());
    EXPECT_EQ(w.findChild<QLineEdit *>("MaskEdFields(1)")->displayText(), "31/12/2025");
    w.findChild<QLineEdit *>("MaskEdFields(0)")->setText("10/03/2025");
    // One day before the initial date, the nearest range that must be refused.
    w.findChild<QLineEdit *>("MaskEdFields(1)")->setText("09/03/2025");
    click(&w, "Cmd_sel");
    EXPECT_EQ(boxes.texts(), QStringList{"La data finale deve essere maggiore di quella iniziale!"});
    w.findChild<QLineEdit *>("MaskEdFields(1)")->setText("10/03/2025");
    click(&w, "Cmd_sel");
    // Equal dates are a valid range and both ends belong to it: the two instalments of 10/03 are
    // found.
    ASSERT_EQ(w.instalments().rows().size(), 2u);
    EXPECT_TRUE(w.No_selez == false);
    for (int row = 0; row < 2; ++row) {
        w.grid()->setCurrentIndex(w.model()->index(row, 0));
        // The owner is told by the code, as two instalments of the same day have no order to rely
        // on.
        const bool super = w.instalments().rows()[static_cast<size_t>(row)].code == "000009";
        EXPECT_EQ(w.findChild<QLabel *>("LabelSup")->text(), super ? "SUPER" : "");
        EXPECT_EQ(w.findChild<QLabel *>("LabelCon")->text(), super ? "" : "ROSSI");
        // Year 0099 has no record, so the label must be empty and must not keep the text of the
        // row before.
        EXPECT_EQ(w.findChild<QLabel *>("LabelGes")->text(), super ? "" : "GESTIONE 2025");
    }
}

// The due date cells read the forms of a date field, the digits alone included.
TEST_F(AllInstalmentsTest, DueDateCellsTakeTheFormsOfDateFields)
{
    auto w = openAndSelect();
    // 000001 has a request, so the accepted date brings up the question; the refused one below
    // gets no second answer.
    boxes.answer(Answer::No);
    ASSERT_TRUE(edit(*w, 0, 1, "050425"));
    EXPECT_EQ(w->instalments().rows()[0].due, QDate(2025, 4, 5));
    // 31 April does not exist, so the right number of digits is not enough.
    EXPECT_FALSE(edit(*w, 0, 1, "310425"));
    EXPECT_EQ(boxes.texts().last(), "Data non corretta !");
}

// A due date that is no date, and a weight of 0, typed into the first instalment as the user types them, Enter: the
// refusal is told and the cell shows what the instalment keeps, the value "Salva" writes.
TEST_F(AllInstalmentsTest, AValueRefusedLeavesTheCellShowingWhatTheInstalmentKeeps)
{
    auto w = openAndSelect();
    // The values are typed as keys, which need a window that has the focus; without one the test
    // stops here.
    ASSERT_NE(focusOnceShown(w.get()), nullptr);
    const struct {
        int column;
        const char *typed;
        const char *message;
        const char *shown;
    } cases[] = {
        {CauseGridModel::Due, "31/04/2025", "Data non corretta !", "10/03/2025"},
        {CauseGridModel::Quota, "00", "Impossibile portare quota uguale a 0 !", "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        boxes.clear();
        const QModelIndex cell = w->model()->index(0, c.column);
        // The last argument tells the helper when the refusal has been shown. It returns a
        // description of what went wrong, so an empty text means that the cell behaved.
        EXPECT_EQ(refusedCellFault(w->findChild<QTableView *>(), cell, QString::fromLatin1(c.typed),
                                   [&] { return !boxes.shown().empty(); }),
                  "");
        EXPECT_EQ(boxes.texts(), QStringList(QString::fromLatin1(c.message)));
        // Reads the text on display rather than the model's data, since a cell could go on showing
        // the refused text while the instalment keeps its old value.
        EXPECT_EQ(shownText(w->findChild<QTableView *>(), cell), QLatin1String(c.shown));
    }
    // The list itself must hold the old date as well, because that is what a save would write.
    EXPECT_EQ(w->instalments().rows()[0].due, QDate(2025, 3, 10));
}

// A description open for typing and each button's access key pressed in it: the cell is stored and the button
// pressed once, as by a click.
TEST_F(AllInstalmentsTest, AButtonsAccessKeyPressedInAnOpenCellStoresItAndPressesTheButtonOnce)
{
    auto w = openAndSelect();
    focusOnceShown(w.get());
    // No declines the deletion asked by Cmd_del, so the instalment is still there when the key of
    // Cmd_salva is tried.
    boxes.answer(Answer::No);
    EXPECT_EQ(accessKeysFromOpenCellFaults(w.get(), w->findChild<QTableView *>(), {"Cmd_del", "Cmd_salva"}), "");
}
