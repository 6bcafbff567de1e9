#pragma once

#include "paidinvoices.h"

#include "platform/database.h"

namespace tax_returns {

// The stored queries of the payees print (QST770SC), of the SS schedule (QST770SS) and of the CU model
// (QST770SC with columns of its own): SQL with bound values, over the invoices paid in the year.
platform::Database::NamedQuery payeesQuery(const ReturnKey &key);
platform::Database::NamedQuery ssScheduleQuery(const ReturnKey &key);
// TODAY is printed as the CU's date.
platform::Database::NamedQuery cuQuery(const ReturnKey &key, const QDate &today);

// How many rows a query gives.
int rowCount(platform::Database &db, const platform::Database::NamedQuery &query);
// Sets the stored query NAME of the connection to QUERY.
void storeQuery(platform::Database &db, const QString &name, const platform::Database::NamedQuery &query);

}  // namespace tax_returns
