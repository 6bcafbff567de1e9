/*
 * Checks how each unit's share of a budget is split into instalments, and which payment requests a
 * run leaves in ANRICH. The first half calls InstalmentPlan::compute() on plain numbers: exact
 * shares by weight, rounding down to a step, then raises until the grand total is met. The second
 * half runs BudgetRun on a small estate and reads the tables back, covering repeated runs, changes
 * of owner, a supercondominium and refusals. Those runs write print files, so the program folder
 * is pointed at a temporary one for the length of each test.
 */
#include "support/apptest.h"

#include "closing_budget/budgetrun.h"
#include "closing_budget/plan.h"

#include "shell/globals.h"
#include "shell/money.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <vector>

namespace {

// ------------------------------------------------------------------------------------ the arithmetic

struct PlanCase {
    // Becomes part of the test's name, so it has to be unique and made of ASCII letters, digits or
    // underscores, as GoogleTest requires.
    const char *name;
    // One total per unit.
    std::vector<double> totals;
    // One weight per cause; a unit's total is split in proportion to them.
    std::vector<double> weights;
    // The rounding step in euro. With 0 the amounts are rounded to the cent and no correction
    // follows.
    double step;
    // What the rounded amounts should add up to. It may differ from the sum of the totals, and the
    // cases use that to force more or fewer raises.
    double grandTotal;
    std::vector<double> amounts;  // unit after unit, cause after cause
};

// Amounts are compared as whole cents, so that binary noise in the doubles cannot fail a case.
std::vector<qint64> centsOf(const std::vector<double> &amounts)
{
    std::vector<qint64> out;
    for (double a : amounts)
        out.push_back(money::cents(a));
    return out;
}

class PlanArithmetic : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanArithmetic, AmountsFollowTheRoundingAndTheCorrection)
{
    const PlanCase &c = GetParam();
    std::vector<double> amounts;
    for (const auto &row : InstalmentPlan::compute(c.totals, c.weights, c.step, c.grandTotal))
        amounts.push_back(row.amount);
    EXPECT_EQ(centsOf(amounts), centsOf(c.amounts));
}

// Rows start at the step below their exact value, and (grand total - sum of these) / step rows are
// raised by one step. In WorkedExample the exact values 33.33, 66.67, 16.67 and 33.33 start at 33
// + 66 + 16 + 33 = 148, so 150 needs two raises. A row is raised once at most: with a grand total
// of 160, twelve raises are due and four are made. With 147 the count is negative, and the lower
// values stay although they add up to 148.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanArithmetic,
    ::testing::Values(
        // Weights 1 and 2: A's second row (least penalty) and B's first (least amount) take the two raises.
        PlanCase{"WorkedExample", {100, 50}, {1, 2}, 1, 150, {33, 67, 17, 33}},
        // A needs no rounding: only B's rows may take the raise, the first of its equal rows.
        PlanCase{"ExactRowsAreNeverRaised", {100, 51}, {1, 1}, 1, 151, {50, 50, 26, 25}},
        PlanCase{"ExactRowAheadOfAHalfStep", {2, 3}, {1, 1}, 1, 5, {1, 1, 2, 1}},
        // A unit of total 0 stays at 0.
        PlanCase{"ZeroTotalIsNeverRaised", {0, 10}, {1, 2}, 1, 10, {0, 0, 3, 7}},
        PlanCase{"ToTheCentWithoutCorrection", {100}, {1, 1, 1}, 0, 100, {33.33, 33.33, 33.33}},
        // 2.5 raises round to 2, 3.5 to 4.
        PlanCase{"HalfRaiseToEvenDown", {100, 50}, {1, 2}, 1, 150.5, {33, 67, 17, 33}},
        PlanCase{"HalfRaiseToEvenUp", {100, 50}, {1, 2}, 1, 151.5, {34, 67, 17, 34}},
        PlanCase{"GrandTotalBelowTheLowerValues", {100, 50}, {1, 2}, 1, 147, {33, 66, 16, 33}},
        PlanCase{"SurplusRaisesDropped", {100, 50}, {1, 2}, 1, 160, {34, 67, 17, 34}},
        // 0.6 / 2 is a multiple of 0.10 to the cent, whatever the binary noise of 3 × 0.1.
        PlanCase{"StepInCentsHitsExactMultiples", {0.6}, {1, 1}, 0.1, 0.6, {0.3, 0.3}},
        PlanCase{"StepOfFiftyCents", {10.2, 7.3}, {1, 1}, 0.5, 17.5, {5.5, 5, 3.5, 3.5}}),
    [](const ::testing::TestParamInfo<PlanCase> &info) { return std::string(info.param.name); });

TEST(PlanRows, WorkedExampleBoundsAndPenalties)
{
    const auto rows = InstalmentPlan::compute({100, 50}, {1, 2}, 1, 150);
    ASSERT_EQ(rows.size(), 4u);
    // Columns are exact value, lower, upper and penalty. The penalty is upper / exact, the
    // relative cost of a raise: 34 / 33.33 = 1.02, but 67 / 66.67 = 1.005, so the larger amount is
    // raised first.
    const double expected[4][4] = {{33.333333333333, 33, 34, 1.02},
                                   {66.666666666667, 66, 67, 1.005},
                                   {16.666666666667, 16, 17, 1.02},
                                   {33.333333333333, 33, 34, 1.02}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(rows[i].exact, expected[i][0]);
        EXPECT_DOUBLE_EQ(rows[i].lower, expected[i][1]);
        EXPECT_DOUBLE_EQ(rows[i].upper, expected[i][2]);
        EXPECT_DOUBLE_EQ(rows[i].penalty, expected[i][3]);
        // The sequence counts from 1 through all units, so a row's place does not start again with
        // the next unit.
        EXPECT_EQ(rows[i].sequence, i + 1);
    }
    // For a total of 0 the ratio would be 0 / 0, so the penalty is a fixed 2.
    const auto zero = InstalmentPlan::compute({0}, {1}, 1, 0);
    EXPECT_DOUBLE_EQ(zero[0].penalty, 2.0);
    // 4 split in two is 2 each, already on the step: lower and upper coincide and the ratio is 1.
    // That is the least penalty in these cases, which is why such rows have to be left out of the
    // raises explicitly.
    const auto exact = InstalmentPlan::compute({4}, {1, 1}, 1, 4);
    EXPECT_DOUBLE_EQ(exact[0].penalty, 1.0);
    EXPECT_DOUBLE_EQ(exact[0].lower, exact[0].upper);
}

// ------------------------------------------------------------------------- the run and its requests

// ROSSI's four units (250 each of table PROPRIETA) share a budget of 1200: 300 each, asked in two
// instalments of weight 1 and 2.
class PlanRunTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        setProgramFolder(programFolder_.path());  // the run's print files go there
        estate().standard();
        // Weights 1 and 2 split a unit's 300 into 100 and 200. The third cause, of kind C and
        // weight 0, must not be given a request.
        estate()
            .budgetRow("0001", "01", "", "SPESE GENERALI", "D", 1200, "0001")
            .cause("000001", "0001", "001", 1, "2026-03-31")
            .cause("000002", "0001", "002", 2, "2026-06-30")
            .cause("000003", "0001", "998", 0, "2026-12-31", "C");
    }

    // A fresh choice for each call, so a test can change its copy. The rounding is given as text
    // with a decimal comma, and "1,00" means whole euros.
    Allocation::Choice rossi() const
    {
        Allocation::Choice c;
        c.codcon = "001";
        c.codsup = "";
        c.codges = "0001";
        c.condominium = true;
        c.condominiumText = "ROSSI";
        c.roundingText = "1,00";
        return c;
    }

    // The callback drops the texts the run passes to it; the tests look at the result and the
    // tables.
    BudgetRun::Result run(const Allocation::Choice &c)
    {
        return BudgetRun::run(db(), c, {"GRANDE", "ROSSI", "", "2026"}, false, [](const QString &) {});
    }

    // Sorted by unit, cause and owner, so the comparison does not depend on the order in which the
    // run writes.
    QStringList requests()
    {
        return rows("SELECT ARI_CODINT, ARI_CODCAU, ARI_CODPER, ARI_IMPORTO, ARI_DTSCAD, ARI_CODCON, ARI_CODSUP "
                    "FROM ANRICH ORDER BY ARI_CODINT, ARI_CODCAU, ARI_CODPER");
    }

    // Stands for money received from this owner on this cause, which decides whether a former
    // owner's request may be removed.
    void payment(const QString &unit, const QString &owner, const QString &cause, double amount)
    {
        estate().row("ANPAGAM", {{"APA_CODGES", "0001"}, {"APA_CODINT", unit}, {"APA_CODPER", owner},
                                 {"APA_CODCAU", cause}, {"APA_IMPORTO", amount}, {"APA_DTPAGA", "2026-03-01"},
                                 {"APA_CODCON", "001"}, {"APA_CODMOV", "      1"}});
    }

    // Writes a request as if it had been there before the run. The due date is fixed, so it fits
    // the first cause.
    void request(const QString &unit, const QString &owner, const QString &cause, double amount)
    {
        estate().row("ANRICH", {{"ARI_CODCON", "001"}, {"ARI_CODSUP", ""}, {"ARI_CODGES", "0001"},
                                {"ARI_CODINT", unit}, {"ARI_CODPER", owner}, {"ARI_CODCAU", cause},
                                {"ARI_IMPORTO", amount}, {"ARI_DTSCAD", "2026-03-31"}});
    }

    // The program folder is global and would go on pointing at a directory that is deleted
    // together with the fixture.
    void TearDown() override
    {
        setProgramFolder({});
        AppTest::TearDown();
    }

    QTemporaryDir programFolder_;
};

TEST_F(PlanRunTest, OneRequestPerUnitAndCauseForThePrincipalOwner)
{
    const auto result = run(rossi());
    ASSERT_FALSE(result.refusal) << messageOf(result.refusal).toStdString();
    EXPECT_EQ(requests(), QStringList({"0001|000001|00001|100|2026-03-31|001|", "0001|000002|00001|200|2026-06-30|001|",
                                       "0002|000001|00002|100|2026-03-31|001|", "0002|000002|00002|200|2026-06-30|001|",
                                       "0003|000001|00003|100|2026-03-31|001|", "0003|000002|00003|200|2026-06-30|001|",
                                       "0004|000001|00004|100|2026-03-31|001|", "0004|000002|00004|200|2026-06-30|001|"}));
    // The plan holds one row per unit and cause: 4 × 2.
    EXPECT_EQ(rows("SELECT PENALIZZ, IMPORTO, CONTA FROM TMPRATEA ORDER BY CONTA").size(), 8);
    // Changes report requests of former owners, and there are none on a first run.
    EXPECT_TRUE(result.changes.empty());

    // A second run replaces the same owners' requests: still one per unit and cause.
    ASSERT_FALSE(run(rossi()).refusal);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANRICH"), 8);
}

TEST_F(PlanRunTest, ChangeOfPrincipalOwnerReplacesTheFormerOwnersUnpaidRequests)
{
    ASSERT_FALSE(run(rossi()).refusal);
    estate().person("00006", "FERRI", "ADA").person("00007", "GALLI", "TEO").person("00008", "LEONI", "IDA");
    // 0001 passes to 00006 (the row changed in place); 0002 to 00008 with the former owner's row kept,
    // sold; 0002's tenant 00007 was asked by hand.
    db().exec("UPDATE ANPROP SET APR_CODPER = '00006' WHERE APR_CODINT = '0001'");
    db().exec("DELETE FROM ANPROP WHERE APR_CODINT = '0002'");
    estate()
        .ownership("0002", "00008")
        .ownership("0002", "00002", "P", {}, "2020-01-01", "2026-02-01")
        .ownership("0002", "00007", "S", "C");
    request("0002", "00007", "000001", 15);
    // The payment covers the first cause alone, so the former owner's two requests take different
    // ways: the one for 000001 is kept, the one for 000002 removed.
    payment("0002", "00002", "000001", 40);

    const auto result = run(rossi());
    ASSERT_FALSE(result.refusal);
    // The new owner of 0002 is asked the full 100 on the first cause, with nothing taken off for
    // the 40 paid by the former one. The tenant's 15 stays as it was.
    EXPECT_EQ(requests().filter(QRegularExpression("^000[12]")),
              QStringList({"0001|000001|00006|100|2026-03-31|001|", "0001|000002|00006|200|2026-06-30|001|",
                           "0002|000001|00002|100|2026-03-31|001|", "0002|000001|00007|15|2026-03-31|001|",
                           "0002|000001|00008|100|2026-03-31|001|", "0002|000002|00008|200|2026-06-30|001|"}));
    QStringList reported;
    // The last figure is 1 for a request that was kept and 0 for one that was removed. The
    // tenant's request is in neither group and must not be reported.
    for (const auto &c : result.changes)
        reported << QStringLiteral("%1 %2 %3 %4 %5").arg(c.codint, c.codcau, c.codper).arg(c.amount).arg(c.kept ? 1 : 0);
    EXPECT_EQ(reported, QStringList({"0001 000001 00001 100 0", "0001 000002 00001 200 0", "0002 000001 00002 100 1",
                                     "0002 000002 00002 200 0"}));
}

TEST_F(PlanRunTest, SupercondominiumRequestsCarryItsCodeAlsoWhenNarrowed)
{
    // Five units with 200 of 1000 each, the fifth outside ROSSI, so the narrowed run below has
    // something to leave out.
    estate()
        .year("0002", "", "01", "2026 GRANDE", "2026-01-01", "2026-12-31")
        .table("0009", "", "01", "GENERALE", 1000)
        .value("0009", "0001", 200)
        .value("0009", "0002", 200)
        .value("0009", "0003", 200)
        .value("0009", "0004", 200)
        .value("0009", "0005", 200)
        .budgetRow("0002", "01", "", "PORTINERIA", "D", 1000, "0009")
        .cause("000010", "0002", "001", 1, "2026-04-30");
    Allocation::Choice c;
    c.codsup = "01";
    c.codges = "0002";
    c.supercondominium = true;
    c.roundingText = "1,00";
    ASSERT_FALSE(run(c).refusal);
    EXPECT_EQ(rows("SELECT ARI_CODINT, ARI_IMPORTO, ARI_CODSUP, ARI_CODCON FROM ANRICH WHERE ARI_CODGES = '0002' "
                   "ORDER BY ARI_CODINT"),
              QStringList({"0001|200|01|", "0002|200|01|", "0003|200|01|", "0004|200|01|", "0005|200|01|"}));

    // Narrowed to ROSSI: its part of the amount (800 of 1000) over its four units.
    c.codcon = "001";
    c.condominium = true;
    c.condominiumText = "ROSSI";
    ASSERT_FALSE(run(c).refusal);
    // The requests still carry the supercondominium's code and an empty condominium code. Unit
    // 0005 is not part of the narrowed run, and its request from the first run must survive.
    EXPECT_EQ(rows("SELECT ARI_CODINT, ARI_IMPORTO, ARI_CODSUP, ARI_CODCON FROM ANRICH WHERE ARI_CODGES = '0002' "
                   "ORDER BY ARI_CODINT"),
              QStringList({"0001|200|01|", "0002|200|01|", "0003|200|01|", "0004|200|01|", "0005|200|01|"}));
}

TEST_F(PlanRunTest, ACauseWithoutDueDateStopsTheRunAndWritesNothing)
{
    // A request and a plan row are put there beforehand, so the test can tell a run that stops
    // before writing from one that clears the tables and then stops.
    request("0001", "00001", "000001", 77);
    db().exec("INSERT INTO TMPRATEA (PENALIZZ, IMPORTO, CONTA) VALUES (1, 5, 1)");
    db().exec("UPDATE ANCAUS SET ACA_DTSCAD = NULL WHERE ACA_CODCAU = '000002'");
    const auto result = run(rossi());
    ASSERT_TRUE(result.refusal);
    EXPECT_EQ(result.refusal->message, "Inserire data scadenza rata!");
    EXPECT_EQ(result.refusal->icon, platform::Icon::None);
    EXPECT_EQ(requests(), QStringList({"0001|000001|00001|77|2026-03-31|001|"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPRATEA"), 1);
}

TEST_F(PlanRunTest, CausesTakingPartAndTheirWeights)
{
    // Neither the adjustment cause nor 'S' nor one without a kind takes part.
    estate().causeRow("000004", "0001", "004", 5, "2026-09-30", "S").causeRow("000005", "0001", "005", 5, "2026-09-30", "");
    std::vector<InstalmentPlan::Cause> causes;
    // The causes come back through the last argument; the return value is the refusal, empty when
    // all is well.
    ASSERT_FALSE(InstalmentPlan::causes(db(), "0001", causes));
    ASSERT_EQ(causes.size(), 2u);
    EXPECT_EQ(causes[0].code, "000001");
    EXPECT_EQ(causes[1].due, QDate(2026, 6, 30));

    db().exec("UPDATE ANCAUS SET ACA_QUOTA = 0");
    // With every weight at 0 there is nothing to split by, so this is refused, unlike a year with
    // no causes at all, which runs through below and just asks for nothing.
    EXPECT_TRUE(InstalmentPlan::causes(db(), "0001", causes));

    // A year without causes: no plan and no request.
    db().exec("DELETE FROM ANCAUS");
    const auto result = run(rossi());
    ASSERT_FALSE(result.refusal);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANRICH"), 0);
}

}  // namespace
