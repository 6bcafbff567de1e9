/*
 * Checks late-payment interest for one cause, computed from a requested amount, its due date, the
 * payments and the terms, without a database or window. A table of cases holds payments and
 * closing as day offsets from one fixed due date; the loop turns them into dates, runs the
 * calculation and compares both the resulting lines, as text, and the total. Separate tests pin
 * the 365-day divisor across a leap day and the comparison with a minimum amount.
 */
#include "interest/computation.h"

#include "shell/money.h"

#include <gtest/gtest.h>

using namespace LateInterest;

namespace {

const QDate kDue(2026, 1, 31);

struct ComputationCase {
    const char *name;
    // Days are counted from the due date plus this: with 10, a payment on day 10 is on time and
    // one on day 25 is 15 days late.
    int grace;
    double requested;
    std::vector<std::pair<int, double>> payments;  // days after the due date, amount
    int closingAfterDue;
    // When true, a negative late payment loses its line but its interest still enters the total.
    bool hideNegative;
    // expected: the items as "paid|unpaid|days|interest" and the cause's interest
    std::vector<const char *> items;
    double interest;
};

QString itemText(const Item &i)
{
    // Two decimals round the interest: 1000 * 5% * 15 / 365 = 2.0548 becomes "2.05".
    return QStringLiteral("%1|%2|%3|%4").arg(i.paid, 0, 'f', 2).arg(i.unpaid, 0, 'f', 2).arg(i.days).arg(i.interest, 0, 'f', 2);
}

}  // namespace

TEST(LateInterestComputation, CasesOfOneCause)
{
    // Interest is amount * 5% * days / 365, so 73 days is a fifth of a year and earns 1%: 400 paid
    // at 73 days gives 4.00, the remaining 600 at 146 days gives 12.00, together 16.00.
    const ComputationCase cases[] = {
        {"payment on the threshold day is on time", 10, 1000, {{10, 1000}}, 200, false, {}, 0},
        {"grace 10, paid 25 days late: 15 days", 10, 1000, {{25, 1000}}, 200, false, {"1000.00|0.00|15|2.05"}, 2.05},
        {"1000 at 5 % for 73 days", 0, 1000, {{73, 1000}}, 200, false, {"1000.00|0.00|73|10.00"}, 10.00},
        {"a residual of 0,01 earns nothing", 0, 100, {{0, 99.99}}, 200, false, {}, 0},
        {"a request of 0,01 earns nothing", 0, 0.01, {}, 200, false, {}, 0},
        {"residual brought to 0: no residual line", 0, 500, {{73, 500}}, 200, false, {"500.00|0.00|73|5.00"}, 5.00},
        {"on-time overpayment leaves nothing", 0, 100, {{0, 150}}, 200, false, {}, 0},
        {"closing on the threshold: no residual", 5, 100, {}, 5, false, {}, 0},
        {"unpaid residual up to the closing date", 0, 1000, {}, 73, false, {"0.00|1000.00|73|10.00"}, 10.00},
        {"late part payment, then the residual", 0, 1000, {{73, 400}}, 146, false,
         {"400.00|0.00|73|4.00", "0.00|600.00|146|12.00"}, 16.00},
        {"late overpayment: interest on what was due, no residual", 0, 100, {{73, 150}}, 146, false,
         {"150.00|0.00|73|1.00"}, 1.00},
        {"a late payment after everything was paid earns nothing", 0, 100, {{0, 100}, {73, 20}}, 146, false, {}, 0},
        {"negative late payment counts without a line", 0, 100, {{73, -100}}, 146, true, {}, -1.00},
        {"negative late payment has its line in the standard edition", 0, 100, {{73, -100}}, 146, false,
         {"-100.00|0.00|73|-1.00"}, -1.00},
    };
    for (const ComputationCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Payment> payments;
        for (const auto &[days, amount] : c.payments)
            payments.push_back({kDue.addDays(days), amount});
        const Terms terms{5, c.grace, kDue.addDays(c.closingAfterDue), c.hideNegative};
        const CauseInterest got = ofCause(terms, c.requested, kDue, payments);
        QStringList items;
        for (const Item &i : got.items) {
            items << itemText(i);
            // The due date is not part of the item text, so it needs its own check.
            EXPECT_EQ(i.due, kDue);
        }
        QStringList expected;
        for (const char *e : c.items)
            expected << QString::fromLatin1(e);
        // Comparing whole lists also catches a missing, extra or reordered line.
        EXPECT_EQ(items, expected);
        EXPECT_TRUE(money::sameAmount(got.interest, c.interest)) << got.interest;
    }
}

TEST(LateInterestComputation, LeapYearsCountThreeHundredSixtyFiveDays)
{
    // 29/02/2024 lies between: 366 days of delay on 365 earn more than the rate.
    const Terms terms{10, 0, QDate(2025, 1, 1), false};
    const CauseInterest got = ofCause(terms, 365, QDate(2024, 1, 1), {{QDate(2025, 1, 1), 365}});
    ASSERT_EQ(got.items.size(), 1u);
    EXPECT_EQ(got.items[0].days, 366);
    // 365 * 10% * 366 / 365 = 36.60; a 366-day divisor would give 36.50.
    EXPECT_DOUBLE_EQ(got.items[0].interest, 36.60);
}

TEST(LateInterestComputation, MinimumComparedWithTheUnroundedSum)
{
    EXPECT_FALSE(reachesMinimum(9.99, 10));
    EXPECT_TRUE(reachesMinimum(10.00, 10));
    EXPECT_TRUE(reachesMinimum(0.7 + 0.1, 0.8));  // 0.7999... in binary
    // A shortfall of half a cent still fails, unlike the tiny binary error above.
    EXPECT_FALSE(reachesMinimum(10.50, 10.505));
}
