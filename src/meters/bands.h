#pragma once

// The progressive water tariff: one unit's consumption split into its bands and priced. Every
// quantity and amount is rounded to 6 decimals when it is formed and used rounded afterwards.
namespace WaterBands {

// Gross prices per unit of consumption (TBTARACQ).
struct Prices {
    double reduced = 0;  // tbt_usodom
    double base = 0;     // tbt_minimp
    double first = 0;    // tbt_prisup
    double second = 0;   // tbt_secsup
    double excess = 0;   // tbt_eccede
    double sewer = 0;    // tbt_cancom
};

struct Bands {
    double consumption = 0;     // C
    double withinBase = 0;      // Qb
    double reducedQty = 0;      // Qr
    double reducedAmount = 0;
    double baseQty = 0;         // Qb - Qr, not below 0
    double baseAmount = 0;
    double firstQty = 0;        // Q1
    double firstAmount = 0;
    double secondQty = 0;       // Q2
    double secondAmount = 0;
    double excessQty = 0;       // Q3
    double excessAmount = 0;
    double sewerQty = 0;
    double sewerAmount = 0;
    double total = 0;
};


// C consumption, B base allowance, R reduced allowance. The reduced quantity never exceeds the
// base one, so the bands always partition the consumption.
Bands compute(double consumption, double base, double reduced, const Prices &prices);

}  // namespace WaterBands
