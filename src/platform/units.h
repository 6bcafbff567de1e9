#pragma once

namespace platform {

// The one place where twips (1/1440 inch) meet screen pixels, points and millimetres. The screen is
// taken at 96 DPI, so a pixel is 15 twips. Results round half away from zero, so negative positions
// (a window left of the primary screen) convert symmetrically.
constexpr int kTwipsPerPixel = 15;
constexpr int kTwipsPerPoint = 20;
constexpr int kTwipsPerInch = 1440;
constexpr double kMillimetresPerInch = 25.4;

int twipsToPixels(int twips);
int pixelsToTwips(int pixels);
double twipsToPoints(double twips);
double twipsToMillimetres(double twips);
// Printer offsets are kept in hundredths of a millimetre.
int hundredthsOfMillimetreToTwips(int hundredths);

}  // namespace platform
