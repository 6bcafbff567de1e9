#pragma once

#include "paidinvoices.h"

#include "platform/database.h"

#include <QDate>
#include <QString>

#include <vector>

namespace tax_returns {

// One line of the ST schedule: the withholdings of the invoices paid to suppliers in one month, paid
// over on one day under one tax code.
struct StScheduleLine {
    QString codfisc;  // the agent's
    int month = 0;    // of the payment to the supplier
    int year = 0;
    QDate paidOver;   // the withholding line's date; invalid when the invoice has none
    double withheld = 0;
    QString taxCode;
};

// Rebuilds the work table TMP770 (one row per invoice paid in the year whose withholding has been paid
// over, dated on that payment over) and returns its schedule lines in the print's order: month, date
// paid over, tax code.
std::vector<StScheduleLine> gatherStSchedule(platform::Database &db, const ReturnKey &key);

// Empties TMP770ST and lays the lines into it twelve to a row, in one transaction; a line that prints as
// zero in the chosen form takes no slot. Returns the rows written.
int fillStSchedule(platform::Database &db, const std::vector<StScheduleLine> &lines, bool truncated);

}  // namespace tax_returns
