#include "rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

// The rounding done in integers, for the range money and millesimal values live in: the 15
// significant digits come exactly from the value's binary form instead of from its text, which keeps long
// runs of shares fast. False outside that range, where the text is read.
bool roundExactly(double value, int decimals, double &out)
{
    using u128 = unsigned __int128;
    static const auto powers = [] {
        std::array<u128, 39> p{};
        p[0] = 1;
        for (size_t i = 1; i < p.size(); ++i)
            p[i] = p[i - 1] * 10;
        return p;
    }();
    if (decimals > 22)
        return false;
    int exp2 = 0;
    const double fraction = std::frexp(std::fabs(value), &exp2);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = 53 - exp2;  // |value| = mantissa / 2^shift
    if (shift <= 0 || shift > 120)
        return false;
    int exp10 = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // round-half-even(|value| * 10^k) for k = 14 - exp10, adjusting exp10 when the estimate was off.
    u128 digits = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int k = 14 - exp10;
        if (k < 0 || k > 22)
            return false;
        const u128 scaled = static_cast<u128>(mantissa) * powers[static_cast<size_t>(k)];
        const u128 mask = (static_cast<u128>(1) << shift) - 1;
        const u128 half = static_cast<u128>(1) << (shift - 1);
        digits = scaled >> shift;
        const u128 rest = scaled & mask;
        if (rest > half || (rest == half && (digits & 1) != 0))
            ++digits;
        if (digits >= powers[15])
            ++exp10;
        else if (digits < powers[14])
            --exp10;
        else
            break;
        digits = 0;
    }
    if (digits == 0)
        return false;
    const int keep = exp10 + decimals + 1;
    if (keep >= 15) {
        out = value;
        return true;
    }
    if (keep < 0) {
        out = 0.0;
        return true;
    }
    const u128 unit = powers[static_cast<size_t>(15 - keep)];
    u128 kept = digits / unit;
    const u128 rest = digits % unit;
    const u128 half = unit / 2;
    if (rest > half || (rest == half && (kept & 1) != 0))
        ++kept;
    if (kept == 0) {
        out = 0.0;
        return true;
    }
    // Both operands are exact doubles, so the quotient is the nearest double, as reading the text gives.
    const double r = static_cast<double>(static_cast<std::uint64_t>(kept)) /
                     static_cast<double>(powers[static_cast<size_t>(decimals)]);
    out = value < 0 ? -r : r;
    return true;
}

}  // namespace

double roundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value) || value == 0.0 || decimals < 0)
        return value;
    if (double rounded = 0.0; roundExactly(value, decimals, rounded))
        return rounded;
    // The 15 significant digits of the value: d.dddddddddddddd e±XX
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string digits(1, buf[0]);
    digits.append(buf + 2, 14);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    const int keep = exponent + decimals + 1;  // digits at or above the last kept decimal
    if (keep >= 15)
        return value;
    if (keep < 0)
        return 0.0;
    long long kept = keep > 0 ? std::stoll(digits.substr(0, keep)) : 0;
    const std::string rest = digits.substr(keep);
    bool up;
    if (rest[0] != '5')
        up = rest[0] > '5';
    else if (rest.find_first_not_of('0', 1) != std::string::npos)
        up = true;
    else
        up = (kept % 2) != 0;  // a tie goes to the even neighbour
    if (up)
        ++kept;
    if (kept == 0)
        return 0.0;
    const std::string out = std::to_string(kept) + "e" + std::to_string(-decimals);
    const double r = std::strtod(out.c_str(), nullptr);
    return value < 0 ? -r : r;
}

double fifteenDigits(double value) { return fifteenDigits(value, value); }

double fifteenDigits(double value, double scale)
{
    if (!std::isfinite(value) || value == 0.0)
        return value;
    const double largest = std::max(std::fabs(value), std::isfinite(scale) ? std::fabs(scale) : 0.0);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%.14e", largest);
    const int decimals = 14 - std::atoi(std::strchr(buf, 'e') + 1);
    if (decimals < 0 || decimals > 40)
        std::snprintf(buf, sizeof buf, "%.14e", value);
    else
        std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    const double kept = std::strtod(buf, nullptr);
    return kept == 0.0 ? 0.0 : kept;  // no negative zero
}

double euroInLire(double euro) { return roundHalfEven(euro * kLireEuro, 0); }

}  // namespace platform
