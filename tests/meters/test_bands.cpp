/*
 * Checks the arithmetic of progressive water pricing on plain numbers, with no window or database.
 * Consumption C is split into bands and each is priced; then come the rounding and the gross
 * price.
 */
#include "meters/bands.h"
#include "meters/tariffs.h"

#include <gtest/gtest.h>

namespace {

const WaterBands::Prices kPrices{0.5, 1, 2, 3, 4, 0.25};

TEST(WaterBandsTest, PricesEachBand)
{
    // Columns: consumption C, base allowance B, reduced allowance R, then the expected split. The
    // two bands above the base hold at most B/2 each. C 200, B 60, R 40 gives 40*0.5 + 20*1 + 30*2
    // + 30*3 + 80*4 + 200*0.25 = 560.
    struct Case {
        double c, b, r;
        double qb, qr, baseQty, q1, q2, q3, total;
    } cases[] = {
        {200, 60, 40, 60, 40, 20, 30, 30, 80, 560},
        {70, 60, 40, 60, 40, 20, 10, 0, 0, 77.5},
        {50, 60, 40, 50, 40, 10, 0, 0, 0, 42.5},
        {100, 60, 40, 60, 40, 20, 30, 10, 0, 155},
        {30, 0, 0, 0, 0, 0, 0, 0, 30, 127.5},
        {0, 60, 40, 0, 0, 0, 0, 0, 0, 0},
        // A reduced allowance above the base one is cut to it: no water is billed twice.
        {100, 40, 60, 40, 40, 0, 20, 20, 20, 20 + 40 + 60 + 80 + 25},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "C " << k.c << " B " << k.b << " R " << k.r);
        const WaterBands::Bands b = WaterBands::compute(k.c, k.b, k.r, kPrices);
        EXPECT_DOUBLE_EQ(b.withinBase, k.qb);
        EXPECT_DOUBLE_EQ(b.reducedQty, k.qr);
        EXPECT_DOUBLE_EQ(b.baseQty, k.baseQty);
        EXPECT_DOUBLE_EQ(b.firstQty, k.q1);
        EXPECT_DOUBLE_EQ(b.secondQty, k.q2);
        EXPECT_DOUBLE_EQ(b.excessQty, k.q3);
        EXPECT_DOUBLE_EQ(b.sewerQty, k.c);
        EXPECT_DOUBLE_EQ(b.total, k.total);
    }
}

TEST(WaterBandsTest, RoundsEveryQuantityToSixDecimals)
{
    // With no allowance the whole consumption is excess, here at price 1.
    const WaterBands::Bands b = WaterBands::compute(10.1234564, 0, 0, {0, 0, 0, 0, 1, 0});
    EXPECT_DOUBLE_EQ(b.consumption, 10.123456);
    EXPECT_DOUBLE_EQ(b.excessAmount, 10.123456);
    EXPECT_DOUBLE_EQ(WaterBands::compute(1, 1, 0, {0, 1.0 / 3, 0, 0, 0, 0}).baseAmount, 0.333333);
}

TEST(WaterTariffTest, GrossPriceAddsSurchargeThenVat)
{
    // (1 + 0.5) * 1.10 = 1.65.
    EXPECT_DOUBLE_EQ(WaterTariff::gross(1, 0.5, 10), 1.65);
    EXPECT_DOUBLE_EQ(WaterTariff::gross(2, 0, 0), 2);
}

}  // namespace
