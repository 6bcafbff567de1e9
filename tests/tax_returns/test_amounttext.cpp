/*
 * Checks how amounts are printed, either as whole euro or with cents, and when the printed text
 * would be zero. Each table row is run through both direct functions and through the one that
 * chooses between them by a flag.
 */
#include "tax_returns/amounttext.h"

#include <gtest/gtest.h>

using namespace tax_returns;

TEST(AmountText, WholeEuroTruncatedOrCentsHalfToEvenWithItalianSeparators)
{
    const struct {
        double amount;
        const char *truncated;
        const char *cents;
    } cases[] = {
        {1234.99, "1.234", "1.234,99"},
        {-12.7, "-12", "-12,70"},
        {0.6, "0", "0,60"},
        {-0.6, "0", "-0,60"},
        {0.125, "0", "0,12"},  // a tie goes to the even cent
        {0.135, "0", "0,14"},
        {33.33 + 33.33 + 33.34, "100", "100,00"},  // a sum a hair under 100 is still 100
        {1234567.5, "1.234.567", "1.234.567,50"},
        {123456789.0, "123.456.789", "123.456.789,00"},  // longer than ten characters: kept whole
    };
    for (const auto &c : cases) {
        // Truncation goes toward zero and drops the sign with it: -12.7 gives "-12" but -0.6 gives
        // "0".
        EXPECT_EQ(truncatedEuroText(c.amount), QString::fromLatin1(c.truncated)) << c.amount;
        EXPECT_EQ(centsText(c.amount), QString::fromLatin1(c.cents)) << c.amount;
        EXPECT_EQ(amountText(c.amount, true), truncatedEuroText(c.amount));
        EXPECT_EQ(amountText(c.amount, false), centsText(c.amount));
    }
}

// Zero is judged after truncation or rounding, so -0.99 is zero in whole euro and 0.004 is zero in
// cents.
TEST(AmountText, ZeroAtThePrintedPrecision)
{
    EXPECT_TRUE(printsAsZero(0.6, true));
    EXPECT_FALSE(printsAsZero(0.6, false));
    EXPECT_TRUE(printsAsZero(0.004, false));
    EXPECT_FALSE(printsAsZero(-1.0, true));
    EXPECT_TRUE(printsAsZero(-0.99, true));
}
