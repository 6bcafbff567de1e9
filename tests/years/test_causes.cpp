/*
 * Checks the instalments ("causes") of one year: numbering, insertion, deletion, due dates and
 * weights, partly through Causes and mostly through the grid window. A test sets the remembered
 * condominium, opens the window on it, edits through the model or clicks a button, then reads the
 * tables. Edits accepted here reach the database at once, without a save step. An instalment is
 * tied to a sub-account, to payment requests and to the year's instalment count, so the tests look
 * at those tables as well.
 */
#include "yearsfixture.h"

#include "years/causes.h"
#include "years/frmCAUSGRID.h"
#include "years/frmGEST.h"

#include "platform/msgbox.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using platform::Answer;

// Seeds four causes in year 0001. Three carry a weight, 1, 2 and 1; the fourth has the number 998
// and weight 0, which makes it the special case for numbering, insertion and the count.
class CausesTest : public YearsTest {
protected:
    void SetUp() override
    {
        YearsTest::SetUp();
        addCondo("001", "ROSSI");
        addCondo("002", "VERDI");
        addYear("0001", "001", "  ", "GESTIONE 2024", "2024-01-01", 4);
        addCause("000001", "0001", "001", 1, "2024-03-10");
        addCause("000002", "0001", "002", 2, "2024-06-10");
        addCause("000003", "0001", "003", 1, "2024-09-10");
        addCause("000004", "0001", "998", 0, "2024-12-31", "C");
    }
    // The global is set before the window is built, because the window picks its condominium while
    // opening. A negative yearIndex leaves the year unchosen, and the caller owns the window
    // returned.
    std::unique_ptr<frmCAUSGRID> openOn(const QString &condo, int yearIndex = 0)
    {
        CondominioCorrente = condo;
        auto w = std::make_unique<frmCAUSGRID>(db());
        if (yearIndex >= 0)
            w->Combokey(2)->setCurrentIndex(yearIndex);
        return w;
    }
    // Rows are looked up by code, so the tests do not depend on the grid's order; -1 means that
    // the code is not listed.
    int rowOf(frmCAUSGRID &w, const QString &code)
    {
        for (size_t i = 0; i < w.rows().size(); ++i)
            if (w.rows()[i].code == code)
                return static_cast<int>(i);
        return -1;
    }
    // Goes through the model's setData, the path a cell editor takes, so checks and questions run
    // as for a typed value. False means that the value was refused.
    bool edit(frmCAUSGRID &w, const QString &code, int column, const QString &text)
    {
        return w.model()->setData(w.model()->index(rowOf(w, code), column), text, Qt::EditRole);
    }
    platform::MsgBoxScript boxes;
};

TEST_F(CausesTest, NextNumberSkipsReservedOnes)
{
    // The highest ordinary number is 003. Counting 998 as well would give 999.
    EXPECT_EQ(Causes::nextNumber(db(), "0001"), "004");
    // A year without causes starts at 001.
    EXPECT_EQ(Causes::nextNumber(db(), "0009"), "001");
}

TEST_F(CausesTest, InsertionAddsTheSubAccountAndExitRecounts)
{
    auto w = openOn("ROSSI");
    w->grid()->setCurrentIndex(w->model()->index(rowOf(*w, "000001"), 0));
    click(w.get(), "Cmd_ins");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(",").toStdString();
    // The code continues over the table, 000004 to 000005, while the number continues within the
    // year, 003 to 004. The description joins that number with the year's own text in lower case.
    EXPECT_EQ(rows("SELECT ACA_CODCAU, ACA_CODCAU1, ACA_DESCR, ACA_QUOTA, ACA_PERS, ACA_CODCON, ACA_CODSUP "
                   "FROM ANCAUS WHERE ACA_CODCAU = '000005'"),
              QStringList{"000005|004|4 rata gestione 2024|1|N|001|"});
    // Each instalment has its sub-account under account ZZ, with the instalment's number as its
    // code.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCONS WHERE ACN_CODGES = '0001' AND ACN_CONTO = 'ZZ' AND ACN_SOTTO = '004'"),
              1);
    // The new row comes last, even after 998, and becomes the current one, ready for its missing
    // date.
    EXPECT_EQ(w->grid()->currentIndex().row(), static_cast<int>(w->rows().size()) - 1);

    // The new instalment has no due date: leaving is refused until it has one.
    click(w.get(), "Cmd_esci");
    EXPECT_EQ(boxes.texts().last(), "Inserire data scadenza!");
    EXPECT_EQ(value("SELECT AGE_RATE FROM ANGEST").toInt(), 4);
    // The date is typed without a leading zero and stored in ISO form straight away.
    ASSERT_TRUE(edit(*w, "000005", CauseGridModel::Due, "1/12/2024"));
    EXPECT_EQ(value("SELECT ACA_DTSCAD FROM ANCAUS WHERE ACA_CODCAU = '000005'").toString(), "2024-12-01");
    click(w.get(), "Cmd_esci");
    EXPECT_EQ(value("SELECT AGE_RATE FROM ANGEST").toInt(), 4);  // 000001-000003 and 000005; 998 weighs 0
    EXPECT_EQ(CondominioCorrente, "ROSSI");
}

TEST_F(CausesTest, InsertionIsRefusedWhereItMustBe)
{
    {
        // No condominium has this name, so the window opens with no owner and no year.
        auto w = openOn("NOBODY", -1);
        click(w.get(), "Cmd_ins");
        click(w.get(), "Cmd_del");
    }
    {
        auto w = openOn("ROSSI", -1);  // a condominium without a year chosen
        click(w.get(), "Cmd_ins");
        click(w.get(), "Cmd_del");
    }
    {
        auto w = openOn("ROSSI");
        // The current row is 998, and insertion from it is refused; the other tests insert from an
        // ordinary row.
        w->grid()->setCurrentIndex(w->model()->index(rowOf(*w, "000004"), 0));
        click(w.get(), "Cmd_ins");
    }
    EXPECT_EQ(boxes.texts(), (QStringList{"Inserire prima una gestione!", "Selezionare una gestione!",
                                          "Selezionare una gestione!", "Selezionare una gestione!",
                                          "Inserimento non consentito!"}));
    // The fourth box comes from deleting with ROSSI open and no year chosen. It is shown with Yes
    // and No buttons although it reports a missing choice.
    EXPECT_EQ(boxes.shown()[3].helpContext, 176);
    EXPECT_EQ(boxes.shown()[3].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCAUS"), 4);
}

TEST_F(CausesTest, DeletingAWeightlessCauseRecountsInsteadOfSubtracting)
{
    // A request tied to the cause brings up the second question; with Yes to both, the request
    // goes together with the cause.
    db().exec("INSERT INTO ANRICH (ARI_CODGES, ARI_CODCAU) VALUES ('0001', '000004')");
    auto w = openOn("ROSSI");
    w->grid()->setCurrentIndex(w->model()->index(rowOf(*w, "000004"), 0));
    boxes.answer(Answer::Yes).answer(Answer::Yes);
    click(w.get(), "Cmd_del");
    EXPECT_EQ(boxes.texts(), (QStringList{"Confermi cancellazione ?",
                                          "Attenzione esistono dati correlati vuoi cancellarli comunque?"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCAUS WHERE ACA_CODCAU = '000004'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANRICH"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCONS WHERE ACN_SOTTO = '998'"), 0);
    // Counts causes with a weight rather than adding weights up: 1, 2 and 1 make three
    // instalments, not 4. Taking one off the seeded 4 would also give 3, but by chance.
    EXPECT_EQ(value("SELECT AGE_RATE FROM ANGEST").toInt(), 3);
}

TEST_F(CausesTest, ACauseWithPaymentsStays)
{
    db().exec("INSERT INTO ANPAGAM (APA_CODGES, APA_CODCAU) VALUES ('0001', '000001')");
    auto w = openOn("ROSSI");
    w->grid()->setCurrentIndex(w->model()->index(rowOf(*w, "000001"), 0));
    // One answer is enough: after the confirmation a payment refuses the deletion outright, where
    // a request leads to a further question.
    boxes.answer(Answer::Yes);
    click(w.get(), "Cmd_del");
    EXPECT_EQ(boxes.texts().last(), "Sono stati registrati versamenti, impossibile cancellazione!");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCAUS"), 4);
}

TEST_F(CausesTest, DueDateChangesReachTheRequestsOnlyWhenAsked)
{
    db().exec("INSERT INTO ANRICH (ARI_CODGES, ARI_CODCAU, ARI_DTSCAD) VALUES ('0001', '000001', '2024-03-10')");
    auto w = openOn("ROSSI");
    // No keeps the request's date and still accepts the new date for the cause, as the edit's
    // result shows.
    boxes.answer(Answer::No);
    ASSERT_TRUE(edit(*w, "000001", CauseGridModel::Due, "15/03/2024"));
    EXPECT_EQ(value("SELECT ARI_DTSCAD FROM ANRICH").toString(), "2024-03-10");
    boxes.answer(Answer::Yes);
    ASSERT_TRUE(edit(*w, "000001", CauseGridModel::Due, "1/4/2024"));
    EXPECT_EQ(value("SELECT ARI_DTSCAD FROM ANRICH").toString(), "2024-04-01");
    EXPECT_EQ(value("SELECT ACA_DTSCAD FROM ANCAUS WHERE ACA_CODCAU = '000001'").toString(), "2024-04-01");
    EXPECT_EQ(boxes.texts(), QStringList(2, "Vuoi aggiornare le date scadenza delle richieste?"));

    // The Olmeto edition never asks and never touches the requests; an invalid date asks nothing either.
    ModoOlmeto = true;
    ASSERT_TRUE(edit(*w, "000001", CauseGridModel::Due, "20/04/2024"));
    EXPECT_FALSE(edit(*w, "000001", CauseGridModel::Due, "32/01/2025"));
    // Two questions from the first edits and one refusal of the invalid date make three; the edit
    // to 20/04 added none.
    EXPECT_EQ(boxes.texts().size(), 3);
    EXPECT_EQ(boxes.texts().last(), "Data non corretta !");
    EXPECT_EQ(value("SELECT ARI_DTSCAD FROM ANRICH").toString(), "2024-04-01");
    EXPECT_EQ(value("SELECT ACA_DTSCAD FROM ANCAUS WHERE ACA_CODCAU = '000001'").toString(), "2024-04-20");
}

TEST_F(CausesTest, WeightsKeepTheirZeroOrNonZeroNature)
{
    // Each case gives the present weight, the text typed and the refusal expected, empty where the
    // text is accepted.
    struct Case {
        double old;
        const char *text;
        const char *message;
    } cases[] = {
        {0, "0", ""},
        {0, "00", "Impossibile variare quota uguale a 0 !"},
        {0, "3", "Impossibile variare quota uguale a 0 !"},
        {2, "000", "Impossibile portare quota uguale a 0 !"},
        {2, "-0", "Impossibile portare quota uguale a 0 !"},
        {2, "12abc", "Impossibile portare quota uguale a 0 !"},  // no whole number: never read as 12
        {2, "1-2", "Impossibile portare quota uguale a 0 !"},
        {2, "1,5", "Impossibile portare quota uguale a 0 !"},
        {2, "-3", ""},
        {2, "3", ""},
    };
    for (const Case &c : cases) {
        // For a weight of 0 the text itself must be "0": "00" has the same value and is refused.
        // For another weight the text must be a whole number other than 0, and a negative one
        // passes.
        const std::optional<Refusal> refusal = Causes::checkQuota(c.old, c.text);
        EXPECT_EQ(messageOf(refusal), QString(c.message)) << c.old << " " << c.text;
        if (refusal) {
            EXPECT_EQ(refusal->icon, platform::Icon::None);
        }
    }

    auto w = openOn("ROSSI");
    // The same rule reached through the grid: the refused text leaves the cell's edit false, and
    // the accepted one is in the table at once.
    EXPECT_FALSE(edit(*w, "000002", CauseGridModel::Quota, "000"));
    ASSERT_TRUE(edit(*w, "000002", CauseGridModel::Quota, "3"));
    EXPECT_EQ(value("SELECT ACA_QUOTA FROM ANCAUS WHERE ACA_CODCAU = '000002'").toDouble(), 3.0);
}

TEST_F(CausesTest, SupercondominiumChoiceClearsTheCondominium)
{
    addSuper("07", "SUPER");
    addYear("0002", "   ", "07", "SUP 2024", "2024-01-01", 1);
    db().exec("INSERT INTO ANCAUS (ACA_CODCAU, ACA_CODSUP, ACA_CODCON, ACA_CODGES, ACA_QUOTA, ACA_PERS, ACA_CODCAU1) "
              "VALUES ('000010', '07', '   ', '0002', 1, 'N', '001')");
    auto w = openOn("ROSSI", -1);
    // Without a year chosen, the grid lists the condominium's causes.
    EXPECT_EQ(w->rows().size(), 4u);
    w->Combokey(1)->setCurrentIndex(0);
    EXPECT_EQ(w->Combokey(0)->currentIndex(), -1);
    // The two keys hold the chosen owner's code, and one of them is empty. A key left over from
    // ROSSI would tie the new cause below to the wrong owner.
    EXPECT_EQ(w->txtKeyS, "07");
    EXPECT_TRUE(w->txtKeyC.isEmpty());
    // Stops here if the list is wrong, since row 0 is used next.
    ASSERT_EQ(w->rows().size(), 1u);
    w->Combokey(2)->setCurrentIndex(0);
    w->grid()->setCurrentIndex(w->model()->index(0, 0));
    EXPECT_EQ(w->findChild<QLabel *>("LabelGes")->text(), "SUP 2024");
    click(w.get(), "Cmd_ins");
    EXPECT_EQ(rows("SELECT ACA_CODSUP, ACA_CODCON FROM ANCAUS WHERE ACA_CODCAU = '000011'"), QStringList{"07|"});
    // One row, because the cause inserted by SQL above brought no sub-account with it. The number
    // is 002, hence "2 rata".
    EXPECT_EQ(rows("SELECT ACN_CODSUP, ACN_CODCON, ACN_DESCR FROM ANCONS WHERE ACN_CODGES = '0002'"),
              QStringList{"07||2 rata sup 2024"});
}

// A due date cell takes the forms a date field takes: the digits alone and a two-digit year.
TEST_F(CausesTest, DueDateCellsTakeTheFormsOfDateFields)
{
    auto w = openOn("ROSSI");
    // Two-digit years fall in two centuries: 25 gives 2025 and 99 gives 1999. 311325 fails on
    // month 13, and 3103 has too few digits to hold a year.
    const struct {
        const char *typed;
        const char *stored;  // null: refused
    } cases[] = {
        {"010225", "2025-02-01"},   {"01022030", "2030-02-01"}, {"02/03/25", "2025-03-02"},
        {"030499", "1999-04-03"},   {"311325", nullptr},        {"3103", nullptr},
    };
    for (const auto &c : cases) {
        boxes.clear();
        boxes.answer(platform::Answer::No);  // the requests' dates, when asked
        // The result of the edit must agree with the table of cases, so a wrongly accepted text
        // fails as well as a wrongly refused one.
        EXPECT_EQ(edit(*w, "000003", CauseGridModel::Due, QString::fromLatin1(c.typed)), c.stored != nullptr)
            << c.typed;
        if (c.stored) {
            EXPECT_EQ(value("SELECT ACA_DTSCAD FROM ANCAUS WHERE ACA_CODCAU = '000003'").toString().toStdString(),
                      c.stored);
        } else {
            EXPECT_EQ(boxes.texts(), QStringList{"Data non corretta !"}) << c.typed;
        }
    }
}
