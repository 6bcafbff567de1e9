#include "shell/funzioni.h"
#include "shell/money.h"

#include <gtest/gtest.h>

TEST(Money, ComparesInWholeCents)
{
    EXPECT_NE(0.1 + 0.2, 0.3);  // what == on doubles would get wrong
    EXPECT_TRUE(money::sameAmount(0.1 + 0.2, 0.3));
    EXPECT_EQ(money::cents(2.675), 268);  // half to even on the decimal value, not on the binary one
    EXPECT_EQ(money::cents(-2.675), -268);
    EXPECT_EQ(money::cents(0.125), 12);
    EXPECT_EQ(money::compare(10.004, 10.0), 0);
    EXPECT_EQ(money::compare(10.006, 10.0), 1);
    EXPECT_EQ(money::compare(-0.01, 0.0), -1);
    EXPECT_TRUE(money::isZero(0.004));
    EXPECT_FALSE(money::isZero(0.005 + 1e-9));
    EXPECT_EQ(money::cents(9999999999.99), 999999999999LL);
}

// 100 euro over three equal shares: each share is stored rounded to cents and the shares then miss
// the total by one cent, which a comparison in cents sees and one on doubles could hide or invent.
TEST(Money, RoundedSharesLeaveARemainder)
{
    const double total = 100.0;
    double sum = 0;
    for (int i = 0; i < 3; ++i)
        sum += Arrotonda(total * 333.333 / 999.999, 2);
    EXPECT_EQ(money::cents(sum), 9999);
    EXPECT_EQ(money::cents(total) - money::cents(sum), 1);
    EXPECT_FALSE(money::sameAmount(sum, total));
}

// A print's rows and their total in lire: the total adds the lire printed, 193.627 + 96.814 = 290.441,
// where the lire of the 150 euro they make are 290.440. In euro the same sums are the plain cents.
TEST(Money, PrintedTotalsAddTheRowsAsPrinted)
{
    EXPECT_EQ(money::printed(50, false), 96814.0);
    EXPECT_EQ(money::printed(2.675, true), 2.68);
    struct Case {
        bool inEuro;
        double rows[2];
        double total, totalOfWhole;
    } cases[] = {
        {false, {193627, 96814}, 290441, 290441},  // the whole (150 euro) is made of the rows
        {true, {100, 50}, 150, 150},
    };
    for (const Case &c : cases) {
        money::PrintedSum sum(c.inEuro);
        EXPECT_EQ(sum.add(100), c.rows[0]);
        EXPECT_EQ(sum.add(50), c.rows[1]);
        EXPECT_EQ(sum.total(), c.total);
        EXPECT_EQ(sum.totalOf(150), c.totalOfWhole);
    }
    // A whole the rows are only part of: what they leave counts as one more amount.
    money::PrintedSum lire(false);
    lire.add(100);
    EXPECT_EQ(lire.totalOf(150), 193627.0 + 96814.0);
    money::PrintedSum euro(true);
    euro.add(0.1);
    euro.add(0.2);
    EXPECT_EQ(euro.totalOf(10.004), 10.0);
}
