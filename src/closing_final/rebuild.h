#pragma once

#include "platform/database.h"

#include <QString>

// Throws away the running totals of a year's final-accounts chart (ANCONS) and computes them again from
// the year's movements: each sub-account gets the sums of its own movements, each account row the sums
// of its sub-accounts, every balance on the side of its own row. Amounts are added with the posting's own
// sum and nothing is rounded to cents, so after a rebuild the totals are those the postings leave, at
// every precision (a water charge keeps its six decimals). Movements booked on an account row (empty
// sub-account) count nowhere. One transaction: either every row of the year is rewritten or none.
void RicalcolaTotaliConsuntivo(platform::Database &db, const QString &year);
