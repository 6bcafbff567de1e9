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
