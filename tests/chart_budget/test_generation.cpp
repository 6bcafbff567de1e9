/*
 * Tests how a budget chart for a target year is generated from another year's chart, and the
 * rounding of raised amounts behind it. The generation tests put rows into a source year, call
 * generate() with a request and read ANPREV back along with the result message. That message is
 * compared as text because it carries the outcome: a total, a clash or a missing source.
 */
#include "chartfixture.h"

#include "chart_budget/budgetchart.h"

using namespace BudgetChart;

// Both cuts go down, not towards zero: -10.5 becomes -11, then -1.1 steps become -2, giving -20.
// 1234.56 raised by 10 percent is 1358.016, cut to 1358 and, with a step of 5, to 1355. A quotient
// very close to the next whole number counts as that number: 2999 / 1000 = 2.999 gives 3000, while
// 2.994 gives 2000.
TEST(RaisedAmount, CutsToWholeEurosThenDownToAMultipleOfTheStep)
{
    struct Case {
        double x, p, r, amount;
    } cases[] = {
        {1234.56, 0, 1, 1234},   {1234.56, 10, 1, 1358}, {1234.56, 10, 5, 1355}, {1234.56, 10, 10, 1350},
        {1000, 2.5, 50, 1000},   {2999, 0, 1000, 3000},  {2994, 0, 1000, 2000},  {123.45, 0, 0.5, 123},
        {-10.5, 0, 10, -20},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(raisedAmount(c.x, c.p, c.r), c.amount) << c.x << " " << c.p << " " << c.r;
}

class GenerationTest : public ChartTest {
protected:
    // Copies year 0007 of condominium 001 into its year 0012, with structure and amounts from the
    // same year. Fields not set here keep the defaults of GenerationRequest.
    GenerationRequest request()
    {
        GenerationRequest r;
        r.targetOwner = "001";
        r.targetSup = "03";
        r.targetYear = "0012";
        r.sourceOwner = "001";
        r.sourceYear = "0007";
        r.amountsYear = "0007";
        return r;
    }
    void sourceChart()
    {
        // The stored 70 is 100 - 30 before the rise. Raising 70 itself would give 77, cut to 75,
        // so a target total of 80 shows that the raised sub-accounts were added up.
        addRow("0007", "01", "", "D", 70, "Spese d'uso", "001", "03", "0001");
        addRow("0007", "01", "001", "D", 100, "A", "001", "03", "0001");
        addRow("0007", "01", "002", "A", 30, "B", "001", "03", "0001");
        addRow("0007", "02", "", "D", 0, "C");
        addRow("0007", "02", "001", "D", 1234.56, "D");
    }
};

TEST_F(GenerationTest, AccountTotalsFollowTheSignedRuleAndTheRaisedAmounts)
{
    sourceChart();
    GenerationRequest r = request();
    r.percent = 10;
    r.step = 5;
    const GenerationResult result = generate(db(), r);
    ASSERT_TRUE(result.written);
    // 100 -> 110, 30 -> 30 (33 cut to a multiple of 5), 1234.56 -> 1355
    EXPECT_EQ(amount("0012", "01", "001"), 110.0);
    EXPECT_EQ(amount("0012", "01", "002"), 30.0);
    EXPECT_EQ(amount("0012", "01"), 80.0);  // "D" minus "A", as a sub-account save would make it
    EXPECT_EQ(amount("0012", "02"), 1355.0);
    // 1.435 adds the account totals 80 and 1355; ignoring the sides would give 110 + 30 + 1355 =
    // 1495.
    EXPECT_EQ(result.message, "Piano dei conti preventivo caricato, totale 1.435,00 !");
    // APV_RIFIMP keeps the source amount before rise and rounding, 1234.56, next to the generated
    // 1355.
    EXPECT_EQ(db().rows("SELECT APV_CODSUP, APV_CODCON, APV_CODTBM, APV_DESCR, APV_RIFIMP FROM ANPREV "
                        "WHERE APV_CODGES = '0012' AND APV_CONTO = '02' AND APV_SOTTO = '001'"),
              (std::vector<QVariantList>{{"03", "001", "", "D", 1234.56}}));
    EXPECT_EQ(db().scalar("SELECT APV_CODTBM FROM ANPREV WHERE APV_CODGES = '0012' AND APV_SOTTO = '001' "
                          "AND APV_CONTO = '01'").toString(), "0001");
    EXPECT_EQ(db().scalar("SELECT APV_DESCR FROM ANPREV WHERE APV_CODGES = '0012' AND APV_SOTTO = ''"
                          " AND APV_CONTO = '01'").toString(), "Spese d'uso");
}

TEST_F(GenerationTest, WithoutAmountsEveryRowIsZeroAndTablesStayWithTheirOwner)
{
    sourceChart();
    GenerationRequest r = request();
    r.copyAmounts = false;
    r.targetOwner = "002";
    r.targetSup = "";
    r.targetYear = "0013";
    const GenerationResult result = generate(db(), r);
    EXPECT_EQ(result.message, "Piano dei conti preventivo caricato !");
    // Counted first, because the query below would also return 0 for a year without rows.
    EXPECT_EQ(rowCount("0013"), 5);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ANPREV WHERE APV_CODGES = '0013' AND (APV_IMPORTO <> 0 "
                          "OR APV_RIFIMP <> 0 OR APV_CODTBM <> '' OR APV_CODCON <> '002')").toInt(),
              0);
}

TEST_F(GenerationTest, ClashWritesNothingAndReportsTheChartAsLoaded)
{
    sourceChart();
    // Four of the five source rows have a free code in 0012, so a count of 1 afterwards shows that
    // none of them stays behind.
    addRow("0012", "02", "001", "D", 5);  // already in the target year
    const GenerationResult result = generate(db(), request());
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.message, "Piano dei conti già caricato !");
    EXPECT_EQ(rowCount("0012"), 1);
    // Same source and target year: the very first row clashes.
    GenerationRequest same = request();
    same.targetYear = "0007";
    EXPECT_EQ(generate(db(), same).message, "Piano dei conti già caricato !");
    EXPECT_EQ(rowCount("0007"), 5);
}

TEST_F(GenerationTest, FinalAccountsSourceSkipsReservedAccountsAndMissingAmounts)
{
    for (const char *code : {"ZZ", "ZY", "$", "%"})
        addFinalRow("0007", code, "001", 1);
    addFinalRow("0007", "A", "", 0);
    addFinalRow("0007", "A", "001", -12.345);
    addFinalRow("0007", "B", "", 0);
    addFinalRow("0007", "B", "001", 10);
    addFinalRow("0007", "B", "002", 10);
    GenerationRequest r = request();
    r.sourceIsFinal = true;
    r.amountsFromFinal = true;
    r.amountsYear = "0012";  // no amounts there: every sub-account is left out
    EXPECT_EQ(generate(db(), r).message, "Piano dei conti preventivo caricato, totale 0,00 !");
    EXPECT_EQ(rowCount("0012"), 2);
    // The first run left accounts A and B in 0012; without this delete the second run would stop
    // at the clash.
    deleteYear(db(), {"03", "001", "0012"});

    r.amountsYear = "0007";
    const GenerationResult result = generate(db(), r);
    // -12.345 goes down to -13, and 10 + 10 from account B brings the total to 7.
    EXPECT_EQ(result.message, "Piano dei conti preventivo caricato, totale 7,00 !");
    EXPECT_EQ(rowCount("0012"), 5);
    EXPECT_EQ(amount("0012", "A", "001"), -13.0);
    EXPECT_DOUBLE_EQ(db().scalar("SELECT APV_RIFIMP FROM ANPREV WHERE APV_CONTO = 'A' AND APV_SOTTO = '001'")
                         .toDouble(),
                     -12.345);
    EXPECT_EQ(db().scalar("SELECT APV_CODTBM FROM ANPREV WHERE APV_CONTO = 'B' AND APV_SOTTO = '001'").toString(),
              "0001");
}

TEST_F(GenerationTest, EmptySourceAndSupercondominiumCharts)
{
    EXPECT_EQ(generate(db(), request()).message, "Piano dei conti inesistente !");

    addRow("0020", "01", "", "D", 0, "S", "", "03");
    addRow("0020", "01", "001", "D", 40, "S", "", "03");
    addYear("0021", "S2027", "", "03", "2027-01-01");
    // Here the owner codes are supercondominium codes: 03 ends up in APV_CODSUP and APV_CODCON
    // stays blank.
    GenerationRequest r;
    r.supercondominium = true;
    r.targetOwner = "03";
    r.targetYear = "0021";
    r.sourceOwner = "03";
    r.sourceYear = "0020";
    r.amountsYear = "0020";
    EXPECT_EQ(generate(db(), r).message, "Piano dei conti preventivo caricato, totale 40,00 !");
    EXPECT_EQ(db().rows("SELECT APV_CODSUP, APV_CODCON, APV_IMPORTO FROM ANPREV WHERE APV_CODGES = '0021' "
                        "ORDER BY APV_SOTTO"),
              (std::vector<QVariantList>{{"03", "", 40.0}, {"03", "", 40.0}}));
}
