#include "bands.h"

#include "shell/funzioni.h"

#include <algorithm>

namespace WaterBands {

double round6(double value) { return Arrotonda(value, 6); }

Bands compute(double consumption, double base, double reduced, const Prices &prices)
{
    Bands b;
    b.consumption = round6(consumption);
    b.withinBase = round6(base > consumption ? consumption : base);
    b.reducedQty = round6(std::min(reduced > consumption ? consumption : reduced, b.withinBase));
    b.reducedAmount = round6(prices.reduced * b.reducedQty);
    b.baseQty = round6(std::max(0.0, b.withinBase - b.reducedQty));
    b.baseAmount = round6(prices.base * b.baseQty);
    b.firstQty = round6(b.withinBase / 2);
    const double rest = round6(b.consumption - b.withinBase);
    if (b.firstQty > 0 && rest < b.firstQty)
        b.firstQty = rest;
    b.firstAmount = round6(b.firstQty * prices.first);
    b.secondQty = round6(b.consumption - b.withinBase - b.firstQty);
    if (b.secondQty > b.firstQty)
        b.secondQty = b.firstQty;
    b.secondAmount = round6(prices.second * b.secondQty);
    b.excessQty = round6(b.consumption - b.withinBase - b.firstQty - b.secondQty);
    b.excessAmount = round6(prices.excess * b.excessQty);
    b.sewerQty = round6(consumption);
    b.sewerAmount = round6(prices.sewer * b.sewerQty);
    b.total = round6(b.baseAmount + b.reducedAmount + b.firstAmount + b.secondAmount + b.excessAmount
                     + b.sewerAmount);
    return b;
}

}  // namespace WaterBands
