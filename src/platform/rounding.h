#pragma once

// The one rounding of the program. Amounts, shares, millesimal values and the numbers a report prints
// are rounded here and nowhere else; the shell's Arrotonda is this routine under the name its callers use.
namespace platform {

// Half to even on the decimal value the double stands for, that is on its 15 significant digits: 2.675
// is a tie like the 2,675 that was typed (its binary value is a little less) and goes to 2.68; 0.125
// goes to 0.12. The result is the double nearest to the rounded decimal. A value with no more than 15
// significant digits up to the last kept decimal is returned as it is; negative decimals leave it too.
double roundHalfEven(double value, int decimals);

// The value kept to 15 significant digits, so that the residues of binary additions do not pile up
// over a long run of sums (a running total of the chart).
double fifteenDigits(double value);
// The value kept to the digits of the 15 significant ones of the larger of itself and `scale` (the
// numbers it was computed from): the difference of two close totals keeps no residue of the subtraction
// either, 650.077778 - 637.123457 is 12.954321 and not 12.9543209999999.
double fifteenDigits(double value, double scale);

// Lire: the fixed rate, and a euro amount in whole lire through the rounding above.
constexpr double kLireEuro = 1936.27;
double euroInLire(double euro);

}  // namespace platform
