#include "computation.h"

#include "shell/funzioni.h"
#include "shell/money.h"

#include <algorithm>

namespace LateInterest {

double interestOn(double amount, double rate, int days)
{
    return Arrotonda(amount * rate / 100 * days / 365, 2);
}

bool reachesMinimum(double total, double minimum)
{
    // The total is a sum of cents in binary: allow for its last-digit residue, not for a cent.
    return total >= minimum - 1e-9;
}

CauseInterest ofCause(const Terms &terms, double requested, const QDate &due, const std::vector<Payment> &payments)
{
    CauseInterest out;
    const QDate threshold = due.addDays(terms.graceDays);
    double residual = requested;
    for (const Payment &p : payments) {
        if (p.date <= threshold) {
            residual -= p.amount;
            continue;
        }
        const double paid = Arrotonda(p.amount, 2);
        const double stillDue = Arrotonda(residual, 2);
        // A late payment beyond what is still due earns interest only on the part that was due.
        const double base = money::compare(stillDue - paid, 0) >= 0 ? p.amount : std::max(residual, 0.0);
        residual -= p.amount;
        if (money::compare(stillDue - paid, 0) < 0 && money::isZero(base))
            continue;
        const int days = threshold.daysTo(p.date);
        const double interest = interestOn(base, terms.rate, days);
        out.interest += interest;
        if (terms.hideNegativeLines && paid < 0)
            continue;
        out.items.push_back({paid, 0, due, p.date, days, interest});
    }
    const double left = Arrotonda(residual, 2);
    if (money::compare(left, 0.01) > 0 && money::compare(left, requested) <= 0 && money::compare(requested, 0.01) > 0
        && terms.closing > threshold) {
        const int days = threshold.daysTo(terms.closing);
        const double interest = interestOn(residual, terms.rate, days);
        out.interest += interest;
        out.items.push_back({0, left, due, QDate(), days, interest});
    }
    return out;
}

}  // namespace LateInterest
