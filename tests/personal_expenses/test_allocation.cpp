/*
 * Checks how a movement's amount is split into shares and how the split is stored. The share tests
 * call the calculations directly with no database rows of their own, and compare results as text
 * with two decimals, so a cent in the wrong row shows at once. The write tests start from a
 * movement inserted and read back in SetUp, then pass it with ready-made rows to the write and
 * look at ANSPERS. There a true result means refusal and a false one means the rows were written.
 */
#include "support/apptest.h"

#include "personal_expenses/allocation.h"

#include "shell/funzioni.h"
#include "shell/money.h"

#include <numeric>

namespace {

QString joined(const std::vector<double> &shares)
{
    QStringList parts;
    for (double s : shares)
        parts << QString::number(s, 'f', 2);
    return parts.join(QLatin1Char(' '));
}

// An empty optional prints as "-", which keeps a row that gets no share apart from one whose share
// is 0.00.
QString joined(const std::vector<std::optional<double>> &shares)
{
    QStringList parts;
    for (const auto &s : shares)
        parts << (s ? QString::number(*s, 'f', 2) : QStringLiteral("-"));
    return parts.join(QLatin1Char(' '));
}

std::vector<QString> unitsOf(std::initializer_list<const char *> codes)
{
    std::vector<QString> units;
    for (const char *c : codes)
        units.emplace_back(QString::fromLatin1(c));
    return units;
}

TEST(AllocationShares, CentCorrectionWalksTheRowsInOrderPassingOverZeros)
{
    // Shares are rounded first, then the difference is spread a cent at a time from the first row.
    // 100,00 over 3 gives 33.33 three times, 99.99, so row one gains a cent. 10,00 over 6 gives
    // 1.67 six times, 10.02, so the first two rows lose one each.
    struct Case {
        const char *name;
        std::vector<double> shares;
        const char *expected;
    } cases[] = {
        {"equal 100,00 over 3", Allocation::equalShares(100.00, 3), "33.34 33.33 33.33"},
        {"equal 10,00 over 6", Allocation::equalShares(10.00, 6), "1.66 1.66 1.67 1.67 1.67 1.67"},
        {"equal 0,02 over 5: nothing to take a cent", Allocation::equalShares(0.02, 5), "0.00 0.00 0.00 0.00 0.00"},
        {"table 0-1-1-1 on 100,00",
         *Allocation::tableShares(100.00, unitsOf({"1", "2", "3", "4"}), {{"1", 0}, {"2", 1}, {"3", 1}, {"4", 1}}),
         "0.00 33.34 33.33 33.33"},
        {"table, a unit without a value",
         *Allocation::tableShares(100.00, unitsOf({"9", "2", "3", "4"}), {{"2", 1}, {"3", 1}, {"4", 1}}),
         "0.00 33.34 33.33 33.33"},
        // Two persons of unit 1 share its third; unit 2 keeps its own.
        {"table, a unit on two lines", *Allocation::tableShares(100.00, unitsOf({"1", "1", "2"}), {{"1", 1}, {"2", 1}}),
         "25.00 25.00 50.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(joined(c.shares), c.expected) << c.name;

    // Many zero rows: the walk wraps and a row takes more than one cent.
    std::vector<double> shares{0, 0.01, 0, 0};
    // The second row is the only one that isn't zero, so it takes all three missing cents, going
    // from 0.01 to 0.04.
    Allocation::correctCents(0.04, 0.01, shares);
    EXPECT_EQ(joined(shares), "0.00 0.04 0.00 0.00");
}

TEST(AllocationShares, QuotasAndTypedAmounts)
{
    // The quotas total 7: 71.43, 35.71, 35.71 and 107.14 make 249.99, and the first row takes the
    // missing cent.
    EXPECT_EQ(joined(*Allocation::quotaShares(250.00, {2, 1, 1, 3})), "71.44 35.71 35.71 107.14");
    // A quota of 0 yields no share at all, unlike a table value of 0, which yields 0.00.
    EXPECT_EQ(joined(*Allocation::quotaShares(100.00, {1, 0, 2})), "33.33 - 66.67");
    EXPECT_FALSE(Allocation::quotaShares(100.00, {0, 0}));

    // Typed lire become euro cents without correction.
    EXPECT_EQ(joined(Allocation::typedShares({96814, 96813}, false)), "50.00 50.00");
    EXPECT_EQ(joined(Allocation::typedShares({60, 0, 40}, true)), "60.00 - 40.00");

    // In lire the amount is converted before it is rounded: 193627 / 3 gives 64542, whereas
    // converting the rounded 33,33 would give 64536.
    EXPECT_DOUBLE_EQ(Allocation::equalShare(100.00, 3, true), 33.33);
    EXPECT_DOUBLE_EQ(Allocation::equalShare(100.00, 3, false), 64542);
}

TEST(AllocationShares, TypedValuesAreCheckedAsNumbers)
{
    // Lire are checked against the converted amount, 193627: 96814 + 96813 meets it, while 96814 +
    // 96812 is one lira short and fails.
    struct Case {
        std::vector<double> typed;
        bool euro;
        bool ok;
    } amounts[] = {
        {{50, 50}, true, true},
        {{33.333, 33.333, 33.334}, true, false},  // rounded to cents they miss a cent
        {{33.33, 33.33, 33.34}, true, true},
        {{60, 50}, true, false},
        {{96814, 96813}, false, true},
        {{96814, 96813.4}, false, true},  // the remainder shows as 0 lire
        {{96814, 96812}, false, false},
    };
    for (const Case &c : amounts)
        EXPECT_EQ(Allocation::amountsAddUp(100.00, c.typed, c.euro), c.ok) << c.typed.front() << " " << c.euro;

    EXPECT_TRUE(Allocation::quotasUseCount({2, 1, 1}, 4));
    EXPECT_FALSE(Allocation::quotasUseCount({1, 1, 1}, 4));
    EXPECT_FALSE(Allocation::quotasUseCount({2, 2, 1}, 4));
    // In doubles 0.1 + 0.2 is not exactly 0.3, so a plain equality test would fail here.
    EXPECT_TRUE(Allocation::quotasUseCount({0.1, 0.2}, 0.3));
}

TEST(AllocationShares, TableValuesAddingUpToNothingGiveNoShares)
{
    // A missing value counts as 0, so an empty table and one full of zeros both total 0 and leave
    // nothing to divide by.
    EXPECT_FALSE(Allocation::tableShares(100.00, unitsOf({"1", "2"}), {}));
    EXPECT_FALSE(Allocation::tableShares(100.00, unitsOf({"1", "2"}), {{"1", 0}, {"2", 0}}));
}

TEST(AllocationShares, RowsAddUpToTheMovementOverManySplits)
{
    for (int lines = 1; lines <= 13; ++lines)
        for (double amount : {0.07, 1.00, 99.99, 1234.56, 100000.01}) {
            const auto shares = Allocation::equalShares(amount, lines);
            // The start value must be 0.0: with an int 0, accumulate would cut the cents off at
            // every step.
            const double sum = std::accumulate(shares.begin(), shares.end(), 0.0);
            if (Arrotonda(amount / lines, 2) != 0) {  // shares that all round to 0 stay 0
                // 0.07 over 13 is the tightest case: the shares round up to 0.01, 0.13 in all, and
                // six cents have to come off.
                EXPECT_TRUE(money::sameAmount(sum, amount)) << amount << " over " << lines;
            }
        }
}

class AllocationWrite : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate().movement("0001", "10", "001",
                          {{"AMO_CODMOV", "     12"}, {"AMO_CODCON", "001"}, {"AMO_IMPORTO", 100.0},
                           {"AMO_DAAV", "D"}, {"AMO_RIP", "S"}, {"AMO_DTMOV", "2026-03-01"}});
        // Read only after the insert, with the key padded to seven characters exactly as stored;
        // the result is dereferenced unchecked, so the row must exist.
        movement = *Allocation::readMovement(db(), "     12");
    }
    // The movement as it stood when read; later changes to the table don't reach this copy, which
    // lets a test make the two differ.
    ExpenseMovement movement;
};

TEST_F(AllocationWrite, WritesEveryRowWithTheMovementsCodesInOneGo)
{
    EXPECT_FALSE(Allocation::write(db(), movement, {{"0001", "00001", 33.34}, {"0002", "00002", 66.66}}));
    EXPECT_EQ(rows("SELECT ASS_CODCON, ASS_CODGES, ASS_CODMOV, ASS_CODINT, ASS_CONTO, ASS_SOTTO, ASS_IMPORTO, ASS_DAAV, "
                   "ASS_CODPER FROM ANSPERS ORDER BY rowid"),
              QStringList({"001|0001|     12|0001|10|001|33.34|D|00001", "001|0001|     12|0002|10|001|66.66|D|00002"}));
}

TEST_F(AllocationWrite, RefusesAMovementAllocatedOrChangedMeanwhileAndWritesNothing)
{
    const ShareRows rowsToWrite{{"0001", "00001", 100.0}};
    // The existing row belongs to unit 0003, not to the unit being written: one row for the
    // movement is enough to refuse.
    db().exec("INSERT INTO ANSPERS (ASS_CODMOV, ASS_CODINT, ASS_IMPORTO) VALUES ('     12', '0003', 100)");
    EXPECT_TRUE(Allocation::write(db(), movement, rowsToWrite));
    // Cleared so that the next refusal can come only from the amount, now 90 against the 100 in
    // the copy. The last call then finds no movement at all.
    db().exec("DELETE FROM ANSPERS");
    db().exec("UPDATE ANMOVIME SET AMO_IMPORTO = 90");
    EXPECT_TRUE(Allocation::write(db(), movement, rowsToWrite));
    db().exec("DELETE FROM ANMOVIME");
    EXPECT_TRUE(Allocation::write(db(), movement, rowsToWrite));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANSPERS"), 0);
}

}  // namespace
