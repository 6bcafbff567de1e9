#include "platform/rounding.h"

#include "support/roundingcases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <random>
#include <string>

using platform::roundHalfEven;

TEST(Rounding, HalfToEvenOnTheDecimalValue)
{
    for (const RoundingCase &c : roundingCases())
        EXPECT_DOUBLE_EQ(roundHalfEven(c.value, c.decimals), c.rounded) << c.value << " to " << c.decimals;
    // Nothing to round: the value itself, negative zero and non-finite values included.
    EXPECT_EQ(roundHalfEven(2.675, -1), 2.675);
    EXPECT_TRUE(std::isnan(roundHalfEven(std::nan(""), 2)));
    EXPECT_EQ(roundHalfEven(-0.001, 2), 0.0);
    EXPECT_FALSE(std::signbit(roundHalfEven(-0.001, 2)));  // prints "0,00", never "-0,00"
}

// The rounding read from the value's 15-digit text, as it was first written: what the integer path must
// give bit for bit.
static double roundedFromText(double value, int decimals)
{
    if (!std::isfinite(value) || value == 0.0 || decimals < 0)
        return value;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string digits(1, buf[0]);
    digits.append(buf + 2, 14);
    const int keep = std::atoi(std::strchr(buf, 'e') + 1) + decimals + 1;
    if (keep >= 15)
        return value;
    if (keep < 0)
        return 0.0;
    long long kept = keep > 0 ? std::stoll(digits.substr(0, keep)) : 0;
    const std::string rest = digits.substr(keep);
    const bool up = rest[0] != '5' ? rest[0] > '5'
                                   : rest.find_first_not_of('0', 1) != std::string::npos || kept % 2 != 0;
    if (up)
        ++kept;
    if (kept == 0)
        return 0.0;
    const double r = std::strtod((std::to_string(kept) + "e" + std::to_string(-decimals)).c_str(), nullptr);
    return value < 0 ? -r : r;
}

TEST(Rounding, GivesTheTextRoundingBitForBit)
{
    std::mt19937_64 random(20);
    std::uniform_real_distribution<double> magnitude(-9.0, 16.0);
    const auto expectSame = [](double value, int decimals) {
        const double fast = roundHalfEven(value, decimals);
        const double text = roundedFromText(value, decimals);
        ASSERT_EQ(std::memcmp(&fast, &text, sizeof fast), 0)
            << std::setprecision(17) << value << " to " << decimals << ": " << fast << " against " << text;
    };
    for (int i = 0; i < 100000; ++i) {
        const double value = std::pow(10.0, magnitude(random)) * (random() % 2 ? -1 : 1);
        expectSame(value, static_cast<int>(random() % 13));
        // Cents, ties of every kind and the shares of an allocation.
        const auto cents = static_cast<long long>(random() % 100000000000LL);
        expectSame(cents / 100.0, 2);
        expectSame(cents / 1000.0, 2);
        expectSame(cents * 5 / 1000.0, 2);
        expectSame(cents / 8.0, 2);
        expectSame(cents / 7.0 / 13.0 * 3.0, 2);
        expectSame(cents / 7.0 / 13.0 * 3.0, 12);
        expectSame(cents / 3.0, 0);
    }
    // Past 15 digits the value stays; exact integer ties of 16 digits.
    for (long long k = 999999999999990LL; k < 1000000000000010LL; ++k)
        for (int decimals : {0, 2})
            expectSame(static_cast<double>(k) + 0.5 * (k % 2), decimals);
    for (double value : {9.999999999999995, 99.99999999999999, 0.9999999999999999, 5e-324, 1e-300, 1e300, 4503599627370496.5})
        for (int decimals : {0, 2, 6, 12, 22, 30})
            expectSame(value, decimals);
}

// The running totals' 15 digits: the residues of binary additions go, the decimals of an amount stay.
TEST(Rounding, FifteenDigitsDropsTheResiduesOfAdditions)
{
    EXPECT_NE(0.1 + 0.2, 0.3);
    EXPECT_EQ(platform::fifteenDigits(0.1 + 0.2), 0.3);
    EXPECT_EQ(platform::fifteenDigits(10.004 + 10.004), 20.008);
    EXPECT_EQ(platform::fifteenDigits(637.123457 + 12.654321), 649.777778);
    EXPECT_EQ(platform::fifteenDigits(-(0.1 + 0.2)), -0.3);
    EXPECT_EQ(platform::fifteenDigits(0.0), 0.0);
    double total = 0;
    for (int i = 0; i < 10000; ++i)
        total = platform::fifteenDigits(total + 0.01);
    EXPECT_EQ(total, 100.0);
    // A difference keeps the digits of the numbers it came from, not a residue at its own 15th digit.
    EXPECT_NE(platform::fifteenDigits(650.077778 - 637.123457), 12.954321);
    EXPECT_EQ(platform::fifteenDigits(650.077778 - 637.123457, 650.077778), 12.954321);
    EXPECT_EQ(platform::fifteenDigits(100000.10 - 99999.99, 100000.10), 0.11);
    EXPECT_EQ(platform::fifteenDigits(10.0 - 10.000000000000002, 10.0), 0.0);
    EXPECT_FALSE(std::signbit(platform::fifteenDigits(10.0 - 10.000000000000002, 10.0)));
}

TEST(Rounding, EuroInWholeLire)
{
    EXPECT_EQ(platform::euroInLire(100.0), 193627.0);
    EXPECT_EQ(platform::euroInLire(50.0), 96814.0);    // 96813.5: a tie, to the even lira
    EXPECT_EQ(platform::euroInLire(150.0), 290440.0);  // 290440.5
    EXPECT_EQ(platform::euroInLire(-50.0), -96814.0);
}
