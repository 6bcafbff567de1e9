#pragma once

#include "platform/database.h"

#include <array>
#include <optional>

// The water utility's tariff (TBTARACQ, one row): six net prices, the "Cassa conguaglio" surcharge
// and the VAT percentage typed; the six gross prices that the charges use follow from them.
namespace WaterTariff {

struct Net {
    std::array<double, 6> prices{};  // reduced, base, first excess, second excess, excess, sewer
    double surcharge = 0;
    double vat = 0;
};

// (100 + VAT) / 100 x (net + surcharge), at full precision.
double gross(double net, double surcharge, double vat);

// The stored net values; nullopt when the table has no row.
std::optional<Net> load(platform::Database &db);
// Rewrites the row's net values and their gross prices, creating the row when it is missing.
void save(platform::Database &db, const Net &net);

}  // namespace WaterTariff
