#pragma once

#include "allocation.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// The instalment plan of a year: every unit's total split over the year's instalment causes by their
// weights, brought to multiples of the rounding step, corrected towards the grand total, and written
// as the requests of payment of the units' principal owners.
namespace InstalmentPlan {

struct Cause {
    QString code;
    QString descr;
    double weight = 0.0;
    QDate due;
};

// The most causes one plan takes.
constexpr int kMaxCauses = 101;

// The year's causes that take part (neither the adjustment cause 'C' nor 'S', nor one without a
// kind), in code order. Refused when one has no due date or the weights add up to nothing.
std::optional<Refusal> causes(platform::Database &db, const QString &codges, std::vector<Cause> &out);

// One unit and cause of the plan, in the order computed (unit after unit, cause after cause).
struct Row {
    int unit = 0;
    int cause = 0;
    int sequence = 0;   // 1, 2, 3 ...
    double exact = 0.0; // the unit's exact share under the cause
    double lower = 0.0; // the multiples of the step just below and above it
    double upper = 0.0;
    double penalty = 0.0;
    double amount = 0.0;  // the lower value, or the upper one when the correction raised the row
};

// The plan for these unit totals and cause weights with the rounding step (0: to the cent) and the
// grand total of the allocation.
std::vector<Row> compute(const std::vector<double> &totals, const std::vector<double> &weights, double step,
                         double grandTotal);

// The plan's rows into the work table TMPRATEA, emptied first.
void storeWorkTable(platform::Database &db, const std::vector<Row> &rows);

// A request of the year, cause and unit addressed to someone other than the current principal owner
// that the run met: replaced (deleted) or kept because payments were made against it.
struct RequestChange {
    QString codint;
    QString descb;
    QString codcau;
    QString codper;
    double amount = 0.0;
    bool kept = false;
};

// Replaces, per unit and cause, the request of the unit's principal owner with the plan's amount.
// Requests of the same unit and cause addressed to a former principal owner (a person with a principal
// ownership row of the unit, or with no ownership row of it any longer) are deleted too, unless
// payments were made against them; requests of the unit's other owners and tenants stay.
std::vector<RequestChange> writeRequests(platform::Database &db, const Allocation::Choice &choice,
                                         const Allocation::WorkingSet &set, const std::vector<Cause> &causes,
                                         const std::vector<Row> &rows);

}  // namespace InstalmentPlan
