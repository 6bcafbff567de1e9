/*
 * Checks the arithmetic and the texts of Shares without a database. The first groups divide an
 * amount by the days a holding covers in a competence period and by a unit's value in a table. The
 * next ones split it between tenant and landlord by a percentage, and the last ones build the
 * labels and note lines printed beside the amounts. Most tests run a table of cases with expected
 * results worked out to the cent, so a change of rounding shows up here first.
 */
#include "printing.h"

#include "transfers/shares.h"
#include "shell/funzioni.h"

#include <gtest/gtest.h>

namespace {

// A null text gives an invalid QDate, which stands for a date that is not set.
QDate d(const char *iso) { return iso ? QDate::fromString(QLatin1String(iso), Qt::ISODate) : QDate(); }

// Open ends of a holding reach without limit, as the split gives them.
QDate from(const char *iso) { return iso ? d(iso) : QDate(1, 1, 1); }
// The far bounds let an open holding cover the whole competence period, so the period alone limits
// the days.
QDate to(const char *iso) { return iso ? d(iso) : QDate(9999, 12, 31); }

TEST(DivisionByDays, PartsOfTheCompetencePeriod)
{
    struct Case {
        const char *heldFrom, *heldTo, *compFrom, *compTo;
        double amount;
        qint64 days;
        double share;
        const char *first, *last;
    };
    const Case cases[] = {
        // Seller to 30/06, buyer from 01/07, the whole year as competence.
        {nullptr, "2015-06-30", "2015-01-01", "2015-12-31", 1000.00, 181, 495.89, "2015-01-01", "2015-06-30"},
        {"2015-07-01", nullptr, "2015-01-01", "2015-12-31", 1000.00, 184, 504.11, "2015-07-01", "2015-12-31"},
        {nullptr, "2015-06-30", "2015-01-01", "2015-12-31", 1234.56, 181, 612.21, "2015-01-01", "2015-06-30"},
        {"2015-07-01", nullptr, "2015-01-01", "2015-12-31", 1234.56, 184, 622.35, "2015-07-01", "2015-12-31"},
        // A competence period starting before the year: the seller held the unit all of it.
        {nullptr, "2015-06-30", "2014-10-15", "2015-04-15", 1000.00, 183, 1000.00, "2014-10-15", "2015-04-15"},
        {"2015-01-01", "2015-06-30", "2014-10-15", "2015-04-15", 1000.00, 105, 573.77, "2015-01-01", "2015-04-15"},
        // The buyer's period ends before it starts: no day, nothing, the dates still shown.
        {"2015-07-01", nullptr, "2014-10-15", "2015-04-15", 1000.00, 0, 0.00, "2015-07-01", "2015-04-15"},
        // Both ends counted: one day.
        {"2015-12-31", nullptr, "2015-01-01", "2015-12-31", 365.00, 1, 1.00, "2015-12-31", "2015-12-31"},
    };
    // Each pair of neighbouring holdings must add up to the amount again: 1000 * 181 / 365 =
    // 495.89 and 1000 * 184 / 365 = 504.11. The divisor is the length of the competence period,
    // not of the year: from 15/10/2014 to 15/04/2015 there are 183 days, so 105 days held give
    // 573.77.
    for (const Case &c : cases) {
        const auto share = Shares::byDays(from(c.heldFrom), to(c.heldTo), d(c.compFrom), d(c.compTo), c.amount);
        // Asserted, not expected, because the lines below read through the optional.
        ASSERT_TRUE(share.has_value());
        EXPECT_EQ(share->days, c.days) << c.heldFrom << " " << c.compFrom;
        EXPECT_DOUBLE_EQ(share->amount, c.share) << c.heldFrom << " " << c.compFrom;
        EXPECT_EQ(share->first, d(c.first));
        EXPECT_EQ(share->last, d(c.last));
    }
}

TEST(DivisionByDays, NoCompetencePeriodNoDivision)
{
    // A missing or reversed competence period gives no value at all. That differs from a valid
    // period the holding does not touch, which gives a value with 0 days and amount 0.
    EXPECT_FALSE(Shares::byDays(from(nullptr), to(nullptr), QDate(), d("2015-12-31"), 100));
    EXPECT_FALSE(Shares::byDays(from(nullptr), to(nullptr), d("2015-12-31"), d("2015-01-01"), 100));
}

TEST(TableShares, DivisionFirstAndZeroTotals)
{
    struct Case {
        double amount, total, value, share;
    };
    // Shares come back rounded to cents, 100 / 3 * 1 as 33.33, and keep the sign of the amount. A
    // total of 0 must give 0 instead of a division by zero.
    const Case cases[] = {
        {1000.00, 1000, 250, 250.00},
        {100.00, 3, 1, 33.33},
        {1000.00, 0, 125, 0.00},  // values summing to 0: no share
        {-50.00, 1000, 125, -6.25},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(Shares::tableShare(c.amount, c.total, c.value), c.share) << c.amount << " " << c.total;
}

TEST(TableShares, TotalsComparedAtTheirDecimals)
{
    // The third argument is the number of decimals compared. At 5 decimals 999.999996 becomes
    // 1000.00000 and equals the total; at 6 it stays 999.999996 and differs.
    EXPECT_FALSE(Shares::totalsDiffer(999.999996, 1000, 5));
    EXPECT_TRUE(Shares::totalsDiffer(999.999996, 1000, 6));
    EXPECT_TRUE(Shares::totalsDiffer(999.999994, 1000, 5));
    EXPECT_FALSE(Shares::totalsDiffer(999.9999996, 1000, 6));
}

TEST(TenantPercent, PartiesAndSides)
{
    EXPECT_DOUBLE_EQ(Shares::partyPercent(30, true), 30);
    EXPECT_DOUBLE_EQ(Shares::partyPercent(30, false), 70);
    EXPECT_DOUBLE_EQ(Shares::partyPercent(QVariant(), true), 100);  // no percentage: all the tenant's
    EXPECT_DOUBLE_EQ(Shares::partyPercent(QVariant(), false), 0);
    // Side A turns the amount negative and side D leaves it as it is, so credits reduce a sum of
    // debits.
    EXPECT_DOUBLE_EQ(Shares::debitLessCredit(50, QStringLiteral("A")), -50);
    EXPECT_DOUBLE_EQ(Shares::debitLessCredit(50, QStringLiteral("D")), 50);

    // The whole account: 30 % of a debit 1000,00; then the unit's value 125 of 1000.
    const double tenant = 1000.00 * Shares::partyPercent(30, true) / 100;
    const double landlord = 1000.00 * Shares::partyPercent(30, false) / 100;
    EXPECT_DOUBLE_EQ(tenant, 300);
    EXPECT_DOUBLE_EQ(landlord, 700);
}

TEST(TenantPercent, PersonalExpensesRoundedTermByTerm)
{
    struct Term {
        double amount, percent;
    };
    struct Case {
        std::vector<Term> terms;
        double tenant, landlord;
    };
    // The second case tells the two ways of rounding apart. Term by term, the tenant's 0.004 falls
    // to 0.00 twice, and the landlord's goes 0.016 to 0.02, then 0.036 to 0.04. Rounded once at
    // the end they would be 0.01 and 0.03.
    const Case cases[] = {
        {{{100.00, 25}, {33.33, 40}}, 38.33, 95.00},
        {{{0.02, 20}, {0.02, 20}}, 0.00, 0.04},
    };
    for (const Case &c : cases) {
        double tenant = 0;
        double landlord = 0;
        for (const Term &t : c.terms) {
            tenant = Arrotonda(tenant + t.amount * Shares::partyPercent(t.percent, true) / 100, 2);
            landlord = Arrotonda(landlord + t.amount * Shares::partyPercent(t.percent, false) / 100, 2);
        }
        EXPECT_DOUBLE_EQ(tenant, c.tenant);
        EXPECT_DOUBLE_EQ(landlord, c.landlord);
    }
}

TEST(CompetenceLabels, PercentageBelowAHundred)
{
    const QString longDescr = QStringLiteral("  MANUTENZIONE ORDINARIA DELL'ASCENSORE CONDOMINIALE ");
    struct Case {
        QString descr;
        QVariant pcondut;
        bool tenant;
        QString label;
    };
    // The suffix depends on the stored percentage being below 100, not on the party's own share: a
    // stored 0 still prints 100% for the landlord. With a suffix the trimmed description is cut to
    // 36 characters, so the long one ends in "ASCENSOR 50%"; without one it stays whole.
    const Case cases[] = {
        {QStringLiteral(" PULIZIA "), 30, true, QStringLiteral("PULIZIA 30%")},
        {QStringLiteral(" PULIZIA "), 30, false, QStringLiteral("PULIZIA 70%")},
        {QStringLiteral(" PULIZIA "), 0, false, QStringLiteral("PULIZIA 100%")},
        {QStringLiteral(" PULIZIA "), 33.3, true, QStringLiteral("PULIZIA 33,3%")},
        {QStringLiteral(" PULIZIA "), 100, true, QStringLiteral("PULIZIA")},
        {longDescr, 100, true, longDescr.trimmed()},
        {longDescr, 50, true, longDescr.trimmed().left(36) + QStringLiteral(" 50%")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Shares::competenceLabel(c.descr, c.pcondut, c.tenant), c.label);
}

TEST(CompetenceLabels, NotesCutAtCarriageReturns)
{
    // The line feed after a carriage return does not reach the next line, and blanks around the
    // text go. A closing return leaves an empty last line, while a blank note gives no lines.
    EXPECT_EQ(Shares::noteLines(QStringLiteral("A\r\nB")), (QStringList{"A", "B"}));
    EXPECT_EQ(Shares::noteLines(QStringLiteral(" A\r\n")), (QStringList{"A", ""}));
    EXPECT_EQ(Shares::noteLines(QStringLiteral("  ")), QStringList());
    EXPECT_EQ(Shares::noteLines(QStringLiteral("D'ANGELO")), QStringList{"D'ANGELO"});
}

}  // namespace
