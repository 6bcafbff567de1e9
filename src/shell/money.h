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

}  // namespace money
