#pragma once

#include <QtGlobal>

// Amounts are euro in doubles, computed at the rounding points the behaviour gives and stored rounded
// to cents. Two amounts are compared here, in whole cents, never with == on doubles.
namespace money {

// The amount in whole cents, rounded half to even as Arrotonda does.
qint64 cents(double amount);
bool sameAmount(double a, double b);
// -1, 0 or 1 as a is less than, equal to or more than b, in cents.
int compare(double a, double b);
bool isZero(double amount);

// An amount as a print in euro or in lire shows it: to the cent, or in whole lire.
double printed(double euro, bool inEuro);

// Rows a print shows in its currency and the total beneath them. The total adds the rows as shown, so a
// lire total is the sum of the lire printed above it; the lire of the euro total may be a lira away.
class PrintedSum {
public:
    explicit PrintedSum(bool inEuro) : inEuro_(inEuro) {}
    // The row as shown; it counts in the total.
    double add(double euro);
    double total() const { return shown_; }
    // The total of a whole that the rows are part of: the rows as shown, and what they leave of the whole
    // as one more amount. In euro that is the whole to the cent; in lire the sum of the lire rows when
    // they make up the whole.
    double totalOf(double wholeEuro) const;

private:
    bool inEuro_;
    double euro_ = 0;
    double shown_ = 0;
};

}  // namespace money
