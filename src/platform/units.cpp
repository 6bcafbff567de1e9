/*
 * Converts lengths by fixed ratios, rounding only where a division must end in a whole number.
 */
#include "platform/units.h"

#include <cmath>

namespace platform {

int twipsToPixels(int twips)
{
    // Divided as a double, so 23 twips (1.53) give 2 pixels where integer division would give 1.
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

int pixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

double twipsToPoints(double twips)
{
    return twips / kTwipsPerPoint;
}

double twipsToMillimetres(double twips)
{
    return twips * kMillimetresPerInch / kTwipsPerInch;
}

int hundredthsOfMillimetreToTwips(int hundredths)
{
    // For example, 1000 hundredths are 10 mm, or 566.93 twips, which gives 567.
    return static_cast<int>(std::lround(hundredths / 100.0 * kTwipsPerInch / kMillimetresPerInch));
}

}  // namespace platform
