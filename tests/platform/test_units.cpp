/*
 * Checks the conversions between twips and pixels, points and millimetres against worked numbers.
 * A twip is 1/1440 of an inch, so a pixel at 96 dpi is 15 twips and a point is 20. The integer
 * results fix the rounding, the double ones the plain ratio.
 */
#include "platform/units.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Units, TwipsAndPixelsAtNinetySixDpi)
{
    struct Case {
        int twips;
        int pixels;
    };
    // Half a pixel (7.5 twips) rounds away from zero on both sides.
    const Case cases[] = {{0, 0},      {15, 1},     {7, 0},        {8, 1},          {22, 1},
                          {23, 2},     {1440, 96},  {3200, 213},   {-8, -1},        {-7, 0},
                          {-1440, -96}, {1000, 67}, {12000, 800}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.twips);
        EXPECT_EQ(twipsToPixels(c.twips), c.pixels);
    }
    // The trip is exact in this direction only: 1000 twips give 67 pixels, which are 1005 twips.
    for (int px : {0, 1, 96, 213, -40, 1920})
        EXPECT_EQ(twipsToPixels(pixelsToTwips(px)), px);
    EXPECT_EQ(pixelsToTwips(96), 1440);
}

TEST(Units, TwipsToPointsMillimetresAndPrinterOffsets)
{
    EXPECT_DOUBLE_EQ(twipsToPoints(240), 12.0);
    EXPECT_DOUBLE_EQ(twipsToPoints(200), 10.0);
    EXPECT_DOUBLE_EQ(twipsToPoints(-30), -1.5);
    EXPECT_DOUBLE_EQ(twipsToMillimetres(1440), 25.4);
    EXPECT_DOUBLE_EQ(twipsToMillimetres(8000), 8000 * 25.4 / 1440);
    EXPECT_DOUBLE_EQ(twipsToMillimetres(0), 0.0);

    struct Case {
        int hundredths;
        int twips;
    };
    // 1 mm = 56.69 twips; an inch of hundredths is exactly 1440.
    const Case cases[] = {{0, 0}, {100, 57}, {2540, 1440}, {-2540, -1440}, {1000, 567}, {50, 28}, {-100, -57}};
    // For example 50 * 1440 / 2540 = 28.35 gives 28, and 1000 hundredths are 566.93, so 567.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hundredths);
        EXPECT_EQ(hundredthsOfMillimetreToTwips(c.hundredths), c.twips);
    }
}
