#pragma once

#include <QDate>
#include <QString>

#include <vector>

// Late-payment interest of one unit on one instalment cause: each payment made after the due date plus
// the grace days earns interest for its days of delay, and what is still unpaid at the closing date
// earns interest from that threshold to the closing date. Simple interest on a 365-day year (leap
// years too), whole days, each item rounded to cents.
namespace LateInterest {

struct Terms {
    double rate = 0;     // per cent a year
    int graceDays = 0;
    QDate closing;
    // Negative late payments count but get no print line (the request edition).
    bool hideNegativeLines = false;
};

struct Payment {
    QDate date;
    double amount = 0;
};

// One print line: a late payment (paidOn set) or the residual still unpaid (paidOn null).
struct Item {
    double paid = 0;    // the late payment, rounded to cents; 0 on a residual line
    double unpaid = 0;  // the residual, rounded to cents; 0 on a late-payment line
    QDate due;
    QDate paidOn;
    int days = 0;
    double interest = 0;  // rounded to cents
};

struct CauseInterest {
    std::vector<Item> items;
    double interest = 0;  // the sum of the items' rounded interests
};

// The interest of one cause: `requested` is the amount requested, rounded to cents; the payments in
// the order they are taken.
CauseInterest ofCause(const Terms &terms, double requested, const QDate &due, const std::vector<Payment> &payments);

// interest = amount x rate / 100 x days / 365, rounded to cents.
double interestOn(double amount, double rate, int days);

// Whether a unit's total (the sum of its rounded items, not rounded again) reaches the minimum.
bool reachesMinimum(double total, double minimum);

}  // namespace LateInterest
