/*
 * Splits one consumption into bands and prices them: the base part first, then two bands of at
 * most half the base part each, then the excess, while the sewer price applies to the whole
 * consumption.
 */
#include "bands.h"

#include "shell/funzioni.h"

#include <algorithm>

namespace WaterBands {


Bands compute(double consumption, double base, double reduced, const Prices &prices)
{
    Bands b;
    b.consumption = Arrotonda(consumption, 6);
    b.withinBase = Arrotonda(base > consumption ? consumption : base, 6);
    b.reducedQty = Arrotonda(std::min(reduced > consumption ? consumption : reduced, b.withinBase), 6);
    b.reducedAmount = Arrotonda(prices.reduced * b.reducedQty, 6);
    b.baseQty = Arrotonda(std::max(0.0, b.withinBase - b.reducedQty), 6);
    b.baseAmount = Arrotonda(prices.base * b.baseQty, 6);
    // With consumption 230, base 100 and reduced 30, the reduced band takes 30, the base band 70,
    // the first and second 50 each and the excess 30, which add up to 230.
    b.firstQty = Arrotonda(b.withinBase / 2, 6);
    const double rest = Arrotonda(b.consumption - b.withinBase, 6);
    // Consumption within the base leaves a rest of 0, which clears this band. With a base of 0
    // both halves are 0 and the whole consumption becomes excess.
    if (b.firstQty > 0 && rest < b.firstQty)
        b.firstQty = rest;
    b.firstAmount = Arrotonda(b.firstQty * prices.first, 6);
    b.secondQty = Arrotonda(b.consumption - b.withinBase - b.firstQty, 6);
    if (b.secondQty > b.firstQty)
        b.secondQty = b.firstQty;
    b.secondAmount = Arrotonda(prices.second * b.secondQty, 6);
    b.excessQty = Arrotonda(b.consumption - b.withinBase - b.firstQty - b.secondQty, 6);
    b.excessAmount = Arrotonda(prices.excess * b.excessQty, 6);
    b.sewerQty = Arrotonda(consumption, 6);
    b.sewerAmount = Arrotonda(prices.sewer * b.sewerQty, 6);
    b.total = Arrotonda(b.baseAmount + b.reducedAmount + b.firstAmount + b.secondAmount + b.excessAmount
                     + b.sewerAmount, 6);
    return b;
}

}  // namespace WaterBands
