#pragma once

#include "platform/database.h"

#include <QDate>
#include <QString>

#include <optional>

// What was paid in a period on a year's final-accounts chart: the movements dated in it, read as the
// totals rebuild reads them, on a sub-account that has its chart row (a movement booked on an account
// row counts nowhere). The deduction run and the fiscal statement read their amounts here.
namespace PaidInPeriod {

struct Period {
    QDate from;  // both ends included
    QDate to;
    bool supplierInvoices = true;  // movements of type "003" count
};

// The net of the movements, debit positive and each amount taken to the cent, on every sub-account of
// the account or on the one given; none when no movement counts.
std::optional<double> net(platform::Database &db, const QString &year, const Period &period, const QString &account,
                          const std::optional<QString> &subAccount = std::nullopt);

// The SQL condition that keeps a movement of the period (alias "M" for ANMOVIME), and its parameters.
QString movementCondition();
platform::Params movementParams(const Period &period);

}  // namespace PaidInPeriod
