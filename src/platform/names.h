#pragma once

#include <QString>

// The one order of persons' names, in every list, listing and merged listing: letter case set aside as
// fold() sets it aside in the searches, accents telling only between names that are otherwise equal
// ("Èrcole" among the E's, "Nicolo" before "Nicolò"), and the names as written deciding last, so that
// the order is always the same. Every connection gives SQL this order as the collation NAMES
// ("ORDER BY DENOM COLLATE NAMES").
namespace platform {

// Less than, equal to or greater than 0 as A comes before, with or after B.
int compareNames(const QString &a, const QString &b);

}  // namespace platform
