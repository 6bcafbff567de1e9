/*
 * Drives the phases of the deduction run over a small seeded estate and checks the figures and
 * cell texts they leave in a shared Working object. Control goes from setUp to deductibleAmounts
 * and, in the last test, on to summaryColumns; setUp loads the units and dates that the later
 * phases read, so it comes first. A phase reports failure by returning a Refusal, so ASSERT_FALSE
 * on a call means that it succeeded, while milder faults arrive as texts through a callback and
 * let the run go on.
 */
#include "support/apptest.h"

#include "tax_deductions/deductionrun.h"

#include "shell/money.h"

using DeductionRun::Period2012;

namespace {

// Condominium "003" BIANCHI of supercondominium "02" CENTRO: unit 0101 on staircase X (004), 0102 and
// 0103 on staircase Y (005). Table "0009" (stored total 1000, three decimals) gives them 333,333,
// 333,333 and 333,334. Deduction year "0009" carries the balances of year "0008", whose cause "C00001"
// is the adjustment causal.
class DeductionRunTest : public AppTest {
protected:
    // Leaves an estate on which a whole-year run succeeds without notices: the table values add up
    // to 333,333 + 333,333 + 333,334 = 1000,000, the stored total. Year "0009" has no causal
    // marked "C" of its own, which the phases called in these tests accept.
    void SetUp() override
    {
        AppTest::SetUp();
        // Account "01" is divided by table "0009"; account "02" has no table and gets its amounts
        // through personal-expense rows. The chart row of sub-account "001" matters too, because
        // movements of a sub-account without one are not counted.
        estate()
            .supercondominium("02", "CENTRO")
            .condominium("003", "BIANCHI", "02")
            .staircase("004", "003", "X")
            .staircase("005", "003", "Y")
            .unit("0101", "003", "004", "0001")
            .unit("0102", "003", "005", "0001")
            .unit("0103", "003", "005", "0002")
            .table("0009", "003", "02", "GENERALE", 1000, {}, {{"ATB_DECIM", 3}})
            .value("0009", "0101", 333.333)
            .value("0009", "0102", 333.333)
            .value("0009", "0103", 333.334)
            .year("0008", "003", "", "2011", "2011-01-01", "2011-12-31")
            .year("0009", "003", "", "LAVORI", "2012-01-01", "2013-12-31", 0,
                  {{"AGE_TIPINT", "R"}, {"AGE_RCODGES", "0008"}})
            .causeRow("C00001", "0008", "01", 0, "2012-03-31", "C")
            .causeRow("C00002", "0009", "01", 0, "2012-03-31")
            .finalRow("0009", "01", "", "FACCIATA", "D", "0009")
            .finalRow("0009", "01", "001", "PONTEGGI", "D")
            .finalRow("0009", "02", "", "BALCONI", "D");
        choice.scope.codcon = "003";
        choice.scope.condominium = true;
        choice.scope.codges = "0009";
        choice.scope.codgesLinked = "0008";
        // The period narrows the window for expenses, the two payment dates that for payments.
        // They are independent: a test that switches to the second half still counts payments from
        // 01/01/2012.
        choice.taxYear = "2012";
        choice.period = Period2012::WholeYear;
        choice.paymentsFrom = "01/01/2012";
        choice.paymentsTo = "31/12/2012";
    }

    // Writes a movement of year "0009". A "D" movement adds to the account's expenses and an "A"
    // movement reduces them, so 30,00 of both kinds leaves nothing to divide.
    void paid(const QString &conto, const QString &sotto, const QString &date, double amount, const QString &daav = "D")
    {
        estate().movement("0009", conto, sotto,
                          {{"AMO_DTMOV", date}, {"AMO_IMPORTO", amount}, {"AMO_DAAV", daav}, {"AMO_CODCON", "003"}});
    }

    // Runs the first two phases and hands back the first refusal, or an empty optional on success.
    // The notices are cleared beforehand so that a second run in the same test is judged on its
    // own texts.
    std::optional<Refusal> run()
    {
        notices.clear();
        if (auto refusal = DeductionRun::setUp(db(), choice, work))
            return refusal;
        return DeductionRun::deductibleAmounts(db(), choice, work, [this](const QString &t) { notices << t; });
    }

    // Turns amounts into whole cents, so that shares can be compared exactly without depending on
    // how a double represents 33,33.
    static std::vector<qint64> cents(const std::vector<double> &amounts)
    {
        std::vector<qint64> out;
        for (double a : amounts)
            out.push_back(money::cents(a));
        return out;
    }

    DeductionRun::Choice choice;
    // Reused from run to run within a test, so the phases have to replace what an earlier run left
    // in it, units and columns included.
    DeductionRun::Working work;
    QStringList notices;
};

// The split between 25 and 26 June belongs to 2012. For 2013 the case asks for the second half and
// still gets the whole calendar year.
TEST(DeductionPeriods, TheTaxYear2012OffersThreeWindows)
{
    struct Case {
        const char *year;
        Period2012 period;
        QDate from, to;
    } cases[] = {
        {"2012", Period2012::FirstHalf, QDate(2012, 1, 1), QDate(2012, 6, 25)},
        {"2012", Period2012::SecondHalf, QDate(2012, 6, 26), QDate(2012, 12, 31)},
        {"2012", Period2012::WholeYear, QDate(2012, 1, 1), QDate(2012, 12, 31)},
        {"2013", Period2012::SecondHalf, QDate(2013, 1, 1), QDate(2013, 12, 31)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DeductionRun::paidRange(c.year, c.period), std::make_pair(c.from, c.to)) << c.year;
}

// Several cases spoil more than one field, and the message shows which check comes first: the tax
// year before the year of account, that one before the start date, and the start date before the
// end date. An untouched input mask such as "__/__/____" counts as no date.
TEST_F(DeductionRunTest, SetUpChecksInTheirOrder)
{
    struct Case {
        std::function<void(DeductionRun::Choice &)> spoil;
        const char *message;
    } cases[] = {
        {[](auto &c) { c.taxYear = ""; c.scope.codges = ""; }, "Selezionare anno!"},
        {[](auto &c) { c.taxYear = "12/a"; }, "Selezionare anno!"},  // would name a file outside its folder
        {[](auto &c) { c.taxYear = "201"; }, "Selezionare anno!"},
        {[](auto &c) { c.scope.codges = ""; c.paymentsFrom = "__/__/____"; }, "Selezionare gestione!"},
        {[](auto &c) { c.paymentsFrom = "__/__/____"; c.paymentsTo = ""; }, "Inserire data iniziale!"},
        {[](auto &c) { c.paymentsTo = "__/__/____"; }, "Inserire data finale!"},
        {[](auto &c) { c.scope.codges = "0008"; }, "Consuntivo inesistente!"},
    };
    for (const Case &c : cases) {
        // The choice is put back after the check, so that the faults of one case do not add up
        // with those of the next.
        const DeductionRun::Choice kept = choice;
        c.spoil(choice);
        EXPECT_EQ(messageOf(DeductionRun::setUp(db(), choice, work)), c.message);
        choice = kept;
    }
    // C00002 is the one causal of year "0009" in this estate. With the choice intact again, its
    // absence is what makes the set-up refuse.
    db().exec("DELETE FROM ANCAUS WHERE ACA_CODGES = '0009'");
    EXPECT_EQ(messageOf(DeductionRun::setUp(db(), choice, work)), "Nessuna causale trovata!");
}

TEST_F(DeductionRunTest, SetUpLoadsTheScopeAndTheLinkedYearsAdjustmentCausal)
{
    ASSERT_FALSE(DeductionRun::setUp(db(), choice, work));
    EXPECT_EQ(work.adjustmentCausal, "C00001");
    // The scope label is brought to exactly 20 characters: "CONDOMINI" is padded here, and the
    // longer staircase text further down is cut after "PALAZZO ".
    EXPECT_EQ(work.scopeLabel, QString("CONDOMINI").leftJustified(20));
    EXPECT_EQ(work.paymentsFrom, QDate(2012, 1, 1));
    QStringList codes;
    for (const auto &u : work.units)
        codes << u.codint;
    EXPECT_EQ(codes, QStringList({"0101", "0102", "0103"}));

    // The condominium flag stays set while the staircase flag is added, and the staircase decides:
    // units 0102 and 0103 remain. The size of 2 also shows that the same Working object is
    // refilled, not appended to.
    choice.scope.staircase = true;
    choice.scope.codsca = "005";
    choice.scope.staircaseText = "SCALA Y DEL PALAZZO DI VIA ROMA";
    // Without a linked year there is no adjustment causal to look up. That is no fault, and the
    // C00001 found by the first call must not survive.
    choice.scope.codgesLinked = "";
    ASSERT_FALSE(DeductionRun::setUp(db(), choice, work));
    EXPECT_EQ(work.adjustmentCausal, "");
    EXPECT_EQ(work.scopeLabel, "SCALA Y DEL PALAZZO ");
    EXPECT_EQ(work.units.size(), 2u);
}

// 100,00 / 1000 x 333,333 gives 33,33 and x 333,334 gives 33,33 as well. The shares add up to
// 99,99: the missing cent is not handed to a unit.
TEST_F(DeductionRunTest, TableSharesDivideFirstAndLireComeFromTheLireAmount)
{
    paid("01", "", "2012-03-01", 100.0);
    ASSERT_FALSE(run());
    ASSERT_EQ(work.columns.size(), 1u);
    const auto &col = work.columns[0];
    EXPECT_EQ(col.kind, QLatin1Char('S'));
    EXPECT_EQ(cents(col.shares), (std::vector<qint64>{3333, 3333, 3333}));
    EXPECT_EQ(col.amountLire, 193627.0);
    // 193627 / 1000 x 333,333 = 64542,27 and x 333,334 = 64542,47: not the euro shares converted.
    EXPECT_EQ(col.sharesLire, (std::vector<double>{64542, 64542, 64542}));
    EXPECT_EQ(col.divisorText, "1000,000");
    // Texts are padded on the left to the width of the column's total, so a unit's value takes the
    // 8 characters of "1000,000" and its share the 6 of "100,00".
    EXPECT_EQ(col.valueTexts, (std::vector<QString>{" 333,333", " 333,333", " 333,334"}));
    EXPECT_EQ(col.shareTexts, (std::vector<QString>{" 33,33", " 33,33", " 33,33"}));
    EXPECT_TRUE(notices.isEmpty());
}

// The dates sit on both sides of the June split, which shows that the ends of a window belong to
// it: 10,00 falls in the first half, 20,00 in the second and 30,00 in the whole year. The 40,00
// and the 80,00 count in none of them.
TEST_F(DeductionRunTest, OnlyExpensesPaidInThePeriodCount)
{
    paid("01", "", "2012-06-25", 10.0);
    paid("01", "001", "2012-06-26", 20.0);   // a sub-account with its chart row counts
    paid("01", "002", "2012-05-01", 40.0);   // a sub-account without one does not
    paid("01", "", "2011-12-31", 80.0);      // the year's own movement of the previous calendar year
    struct Case {
        Period2012 period;
        qint64 cents;
    } cases[] = {{Period2012::FirstHalf, 1000}, {Period2012::SecondHalf, 2000}, {Period2012::WholeYear, 3000}};
    for (const Case &c : cases) {
        choice.period = c.period;
        ASSERT_FALSE(run());
        ASSERT_EQ(work.columns.size(), 1u);
        EXPECT_EQ(money::cents(work.columns[0].amount), c.cents);
    }
}

// 30,00 less 30,00 is zero, and an account that comes to zero leaves no column behind.
TEST_F(DeductionRunTest, CancellingTableAccountIsLeftOutAndItsColumnReused)
{
    paid("01", "", "2012-03-01", 30.0);
    paid("01", "", "2012-04-01", 30.0, "A");
    ASSERT_FALSE(run());
    EXPECT_TRUE(work.columns.empty());
}

TEST_F(DeductionRunTest, PersonalExpensesMakeTheColumnOfAnAccountWithoutTable)
{
    // Each charge is a movement of account "02" with its personal-expense row.
    auto charge = [this](const QString &codint, const QString &daav, double amount, const QString &date) {
        paid("02", "", date, amount, daav);
        // The personal-expense row needs the code of the movement just written, so it is read from
        // the newest row before another movement is added.
        const QVariant codmov = db().scalar("SELECT AMO_CODMOV FROM ANMOVIME ORDER BY rowid DESC LIMIT 1");
        estate().row("ANSPERS", {{"ASS_CODMOV", codmov}, {"ASS_CODGES", "0009"}, {"ASS_CONTO", "02"}, {"ASS_SOTTO", ""},
                                 {"ASS_CODINT", codint}, {"ASS_DAAV", daav}, {"ASS_IMPORTO", amount}});
    };
    charge("0101", "D", 0.40, "2012-02-01");
    charge("0101", "A", 0.10, "2012-02-02");
    charge("0102", "D", 0.05, "2012-06-26");
    charge("0103", "D", 9.00, "2013-01-02");  // paid after the tax year
    ASSERT_FALSE(run());
    ASSERT_EQ(work.columns.size(), 1u);
    const auto &col = work.columns[0];
    EXPECT_EQ(col.kind, QLatin1Char('N'));
    EXPECT_EQ(col.descr, "BALCONI");
    // Lire row by row: 775 - 194 + 97.
    EXPECT_EQ(col.amountLire, 678.0);
    // Unit 0101 has 775 - 194 = 581 lire and unit 0102 has 97. Unit 0103 keeps a zero share, since
    // its one charge was paid in 2013, but it still has its place in the list.
    EXPECT_EQ(col.sharesLire, (std::vector<double>{581, 97, 0}));
    EXPECT_EQ(col.amountText, "   0,35");
    EXPECT_EQ(col.shareTexts, (std::vector<QString>{"   0,30", "   0,05", "   0,00"}));
    EXPECT_EQ(col.amountLireText, "678");
    EXPECT_EQ(col.shareLireTexts, (std::vector<QString>{"581", " 97", "  0"}));

    // A unit's cell longer than the total widens the column instead of losing its minus.
    // Running totals of at most 5 characters, written plainly "-10.5": the cell "-10,50" still fits.
    charge("0101", "D", 20.10, "2012-07-01");
    charge("0102", "A", 10.55, "2012-07-02");
    ASSERT_FALSE(run());
    // Unit 0101 now has 0,30 + 20,10 = 20,40 and unit 0102 has 0,05 - 10,55 = -10,50, which makes
    // a total of 9,90. The total is padded to the 6 characters of "-10,50", so that the cells of
    // the column stay aligned.
    EXPECT_EQ(work.columns[0].amountText, "  9,90");
    EXPECT_EQ(work.columns[0].shareTexts, (std::vector<QString>{" 20,40", "-10,50", "  0,00"}));

    // Only the units of the run count: none of them left, the account is left out.
    choice.scope.staircase = true;
    choice.scope.codsca = "004";
    // Staircase "004" holds unit 0101 alone. Once its rows are gone, the charges left on the
    // account belong to units outside the run.
    db().exec("DELETE FROM ANSPERS WHERE ASS_CODINT = '0101'");
    ASSERT_FALSE(run());
    EXPECT_TRUE(work.columns.empty());
}

// A unit takes its name from its principal owner, and two faults are told apart: no principal link
// at all, and a principal link to a person who does not exist. The apostrophe is doubled for the
// SQL text and appears once in the messages.
TEST_F(DeductionRunTest, PrincipalOwnersNameTheUnits)
{
    estate()
        .person("00001", "ROSSI", "ANNA", {{"APE_NOMRIP", "ROSSI ANNA MARIA GIOVANNA"}})
        .person("00002", "VERDI", "UGO", {{"APE_NOMRIP", "VERDI UGO   "}})
        .ownership("0101", "00001")
        .ownership("0102", "00002")
        .ownership("0103", "00001", "S");
    db().exec("UPDATE ANINTER SET AIN_DESCB = 'L''ATTICO' WHERE AIN_CODINT = '0103'");
    ASSERT_FALSE(DeductionRun::setUp(db(), choice, work));
    EXPECT_EQ(messageOf(DeductionRun::principalOwners(db(), work)),
              "Nessun proprietario principale definito per l'interno L'ATTICO!");

    // The "S" link written above did not count as principal. This one does, but person "00009" was
    // not created, so the message changes.
    estate().ownership("0103", "00009");
    ASSERT_FALSE(DeductionRun::setUp(db(), choice, work));
    EXPECT_EQ(messageOf(DeductionRun::principalOwners(db(), work)), "Non trovato proprietario per l'interno L'ATTICO!");

    db().exec("UPDATE ANPROP SET APR_CODPER = '00002' WHERE APR_CODPER = '00009'");
    // The units are loaded again by setUp before principalOwners goes through them and fills in
    // their owner code and name.
    ASSERT_FALSE(DeductionRun::setUp(db(), choice, work));
    ASSERT_FALSE(DeductionRun::principalOwners(db(), work));
    // Names are brought to 20 characters, by cutting the long one after "GIO" and by padding the
    // short one.
    EXPECT_EQ(work.units[0].name, "ROSSI ANNA MARIA GIO");
    EXPECT_EQ(work.units[1].name, QString("VERDI UGO").leftJustified(20));
    EXPECT_EQ(work.units[2].codper, "00002");
}

// The staircase holds 200 + 50 = 250 of the table's 1000, so its part of the expense is 1000,00 x
// 250 / 1000 = 250,00. That part is divided by 250, not by 1000, which gives 200,00 and 50,00.
TEST_F(DeductionRunTest, StaircaseScalesTheAmountToItsPart)
{
    db().exec("UPDATE ANMILL SET AMI_VALORE = 750 WHERE AMI_CODINT = '0101'");
    db().exec("UPDATE ANMILL SET AMI_VALORE = 200 WHERE AMI_CODINT = '0102'");
    db().exec("UPDATE ANMILL SET AMI_VALORE = 50 WHERE AMI_CODINT = '0103'");
    paid("01", "", "2012-03-01", 1000.0);
    choice.scope.staircase = true;
    choice.scope.codsca = "005";
    ASSERT_FALSE(run());
    ASSERT_EQ(work.columns.size(), 1u);
    EXPECT_EQ(money::cents(work.columns[0].amount), 25000);
    EXPECT_EQ(work.columns[0].divisor, 250.0);
    EXPECT_EQ(cents(work.columns[0].shares), (std::vector<qint64>{20000, 5000}));

    // A staircase without values in the table leaves the account out, silently.
    db().exec("UPDATE ANMILL SET AMI_VALORE = 0 WHERE AMI_CODSCA = '005'");
    ASSERT_FALSE(run());
    EXPECT_TRUE(work.columns.empty());
}

// A wrong sum and a zero sum are treated differently. 333,333 + 333,333 + 333 = 999,666 against a
// stored 1000 gives a notice, and the run goes on with the calculated sum as divisor; a sum of 0
// cannot divide anything and ends the run.
TEST_F(DeductionRunTest, TableFaultsEndTheRunOrInform)
{
    paid("01", "", "2012-03-01", 100.0);
    db().exec("UPDATE ANMILL SET AMI_VALORE = 333 WHERE AMI_CODINT = '0103'");
    ASSERT_FALSE(run());
    EXPECT_EQ(notices, QStringList("Il totale memorizzato e quello calcolato per tabella millesimale GENERALE differisce!"));
    EXPECT_DOUBLE_EQ(work.columns[0].divisor, 999.666);

    // The stored total is still 1000 here, so it does not stand in for a calculated total of zero.
    db().exec("UPDATE ANMILL SET AMI_VALORE = 0");
    EXPECT_EQ(messageOf(run()), "Totale millesimi per la tabella millesimale GENERALE uguale a 0!");
    db().exec("UPDATE ANTBMILL SET ATB_TOT = 0, ATB_DESCR = 'SCALA D''ANGOLO'");
    EXPECT_EQ(messageOf(run()), "Totale millesimi per la tabella millesimale SCALA D'ANGOLO uguale a 0!");
    db().exec("DELETE FROM ANTBMILL");
    EXPECT_EQ(messageOf(run()), "Tabelle millesimale inesistente!");
}

}  // namespace

namespace {

// The summary comes after the expense columns in a fixed order: total, carried balance, payments,
// balance. The 99,00 rows are decoys that differ from a counted row in the date or the causal, so
// a filter that lets one through shows up in the sums.
TEST_F(DeductionRunTest, SummaryColumnsTotalCarriedPaymentsAndBalance)
{
    estate()
        .person("00001", "ROSSI", "ANNA", {{"APE_NOMRIP", "ROSSI ANNA"}})
        .ownership("0101", "00001")
        .ownership("0102", "00001")
        .ownership("0103", "00001");
    auto request = [this](const QString &codges, const QString &cause, double amount, const QString &due) {
        estate().row("ANRICH", {{"ARI_CODGES", codges}, {"ARI_CODINT", "0101"}, {"ARI_CODCAU", cause},
                                {"ARI_IMPORTO", amount}, {"ARI_DTSCAD", due}});
    };
    auto payment = [this](const QString &codges, const QString &cause, double amount, const QString &date) {
        estate().row("ANPAGAM", {{"APA_CODGES", codges}, {"APA_CODINT", "0101"}, {"APA_CODCAU", cause},
                                 {"APA_IMPORTO", amount}, {"APA_DTPAGA", date}});
    };
    request("0008", "C00001", 40.0, "2012-03-31");
    request("0008", "C00001", 99.0, "2013-01-10");  // due after the tax year
    request("0008", "C00009", 99.0, "2012-03-31");  // not the adjustment causal
    payment("0009", "C00002", 30.0, "2012-01-01");  // on the first day of the window
    payment("0009", "C00002", 20.0, "2012-12-31");  // on the last
    payment("0009", "C00002", 99.0, "2013-01-01");
    payment("0008", "C00001", 10.0, "2012-05-05");  // carried year, adjustment causal, in the tax year
    payment("0008", "C00009", 99.0, "2012-05-05");
    paid("01", "", "2012-03-01", 100.0);
    choice.period = Period2012::SecondHalf;
    ASSERT_FALSE(run());
    ASSERT_FALSE(DeductionRun::summaryColumns(db(), choice, work));
    // Second half: the expense of March does not count and the summary columns begin at column 0.
    EXPECT_EQ(work.totalColumn, 0);
    EXPECT_EQ(work.columns[0].descr, "TOTALE SPESE PAGATE DAL 26/06/2012 AL 31/12/2012");
    EXPECT_EQ(work.columns[0].shareTexts, (std::vector<QString>{"  0,00", "  0,00", "  0,00"}));
    EXPECT_EQ(work.columns[0].shareLireTexts, (std::vector<QString>{"     0", "     0", "     0"}));

    choice.period = Period2012::WholeYear;
    ASSERT_FALSE(run());
    ASSERT_FALSE(DeductionRun::summaryColumns(db(), choice, work));
    // One expense column and four summary columns. The payments are 30,00 + 20,00 + 10,00 = 60,00,
    // the last of them taken from the carried year.
    ASSERT_EQ(work.columns.size(), 5u);
    const auto &total = work.columns[1];
    const auto &carried = work.columns[2];
    const auto &payments = work.columns[3];
    const auto &balance = work.columns[4];
    EXPECT_EQ(total.amountText, "100,00");
    EXPECT_EQ(total.shareTexts, (std::vector<QString>{" 33,33", " 33,33", " 33,33"}));
    EXPECT_EQ(carried.descr, "RIPORTO");
    EXPECT_EQ(carried.shareTexts, (std::vector<QString>{"40,00", " 0,00", " 0,00"}));
    EXPECT_EQ(carried.shareLireTexts, (std::vector<QString>{"77451", "    0", "    0"}));
    EXPECT_EQ(payments.descr, "ACCONTI ACCONTI VERSATI DAL 01/01/2012 AL 31/12/2012");
    EXPECT_EQ(payments.shareTexts, (std::vector<QString>{"  60,00", "   0,00", "   0,00"}));
    EXPECT_EQ(balance.descr, "SALDI");
    // Unit 0101 owes 33,33 + 40,00 - 60,00 = 13,33. The total 79,99 is the sum of the unit
    // balances, 13,33 + 33,33 + 33,33, and not 100,00 + 40,00 - 60,00 = 80,00.
    EXPECT_EQ(balance.shareTexts, (std::vector<QString>{"13,33", "33,33", "33,33"}));
    EXPECT_EQ(balance.amountText, "79,99");
    // Lire from the lire cells: 64542 + 77451 - 116176.
    EXPECT_EQ(balance.sharesLire[0], 25817.0);
    EXPECT_EQ(work.units[0].name, QString("ROSSI ANNA").leftJustified(20));
}

}  // namespace
