#include "money.h"

#include "funzioni.h"

#include <cmath>

namespace money {

qint64 cents(double amount)
{
    // Arrotonda works on the decimal value, so the product by 100 is a whole number up to the
    // binary representation, which llround then takes exactly.
    return static_cast<qint64>(std::llround(Arrotonda(amount, 2) * 100.0));
}

bool sameAmount(double a, double b) { return cents(a) == cents(b); }

int compare(double a, double b)
{
    const qint64 ca = cents(a);
    const qint64 cb = cents(b);
    return ca < cb ? -1 : (ca > cb ? 1 : 0);
}

bool isZero(double amount) { return cents(amount) == 0; }

double printed(double euro, bool inEuro) { return inEuro ? Arrotonda(euro, 2) : EuroInLire(euro); }

double PrintedSum::add(double euro)
{
    const double shown = printed(euro, inEuro_);
    euro_ += euro;
    shown_ = Arrotonda(shown_ + shown, 2);
    return shown;
}

double PrintedSum::totalOf(double wholeEuro) const
{
    return Arrotonda(shown_ + printed(wholeEuro - euro_, inEuro_), 2);
}

}  // namespace money
