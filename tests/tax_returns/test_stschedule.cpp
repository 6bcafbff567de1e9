#include "paidfixture.h"

#include "tax_returns/stschedule.h"

using tax_returns::ReturnKey;

namespace {

class StScheduleTest : public PaidFixture {
protected:
    // Gathers the 2026 schedule of condominium 001 and lays it into TMP770ST.
    int print(bool truncated)
    {
        const auto lines = tax_returns::gatherStSchedule(db(), ReturnKey{false, QStringLiteral("001"), 2026});
        return tax_returns::fillStSchedule(db(), lines, truncated);
    }
    // Slot NN of every row: "month|year|withheld|tax code|date paid over".
    QStringList slot(int nn)
    {
        const QString n = QStringLiteral("%1").arg(nn, 2, 10, QLatin1Char('0'));
        return rows(QStringLiteral("SELECT MESE%1, ANNO%1, SAMO_RITE%1, TBC_CODNUM%1, DATA%1 FROM TMP770ST ORDER BY rowid")
                        .arg(n));
    }
    Invoice paid(const QString &on, const QString &over, double rite)
    {
        Invoice i;
        i.paidOn = on;
        i.paidOverOn = over;
        i.rite = rite;
        return i;
    }
};

TEST_F(StScheduleTest, TwelveLinesFillOneRowAndTheThirteenthStartsAnother)
{
    for (int day = 1; day <= 12; ++day)
        post(paid(QStringLiteral("2026-03-10"), QDate(2026, 4, day).toString(Qt::ISODate), 10));
    EXPECT_EQ(print(true), 1);
    EXPECT_EQ(slot(1), QStringList{QStringLiteral("3|2026|10|1020|01042026")});
    EXPECT_EQ(slot(12), QStringList{QStringLiteral("3|2026|10|1020|12042026")});
    EXPECT_EQ(value(QStringLiteral("SELECT CODFISC FROM TMP770ST")).toString(), QStringLiteral("80000000001"));

    post(paid(QStringLiteral("2026-03-10"), QStringLiteral("2026-04-13"), 10));
    EXPECT_EQ(print(true), 2);
    EXPECT_EQ(slot(1), (QStringList{QStringLiteral("3|2026|10|1020|01042026"), QStringLiteral("3|2026|10|1020|13042026")}));
    EXPECT_EQ(slot(2), (QStringList{QStringLiteral("3|2026|10|1020|02042026"), QStringLiteral("||||")}));
    EXPECT_EQ(value(QStringLiteral("SELECT CODFISC FROM TMP770ST WHERE DATA02 = ''")).toString(),
              QStringLiteral("80000000001"));
}

TEST_F(StScheduleTest, AmountsAtThePrintedPrecisionAndOnlyZerosLeftOut)
{
    post(paid(QStringLiteral("2026-02-10"), QStringLiteral("2026-03-16"), 1234.99));
    post(paid(QStringLiteral("2026-03-10"), QStringLiteral("2026-04-16"), -12.7));
    post(paid(QStringLiteral("2026-04-10"), QStringLiteral("2026-05-16"), 0.60));
    post(paid(QStringLiteral("2026-05-10"), QStringLiteral("2026-06-16"), 0));
    post(paid(QStringLiteral("2026-06-10"), QStringLiteral("2026-07-16"), 123456789));
    EXPECT_EQ(print(true), 1);
    QStringList withheld;
    for (int n = 1; n <= 5; ++n)
        withheld << value(QStringLiteral("SELECT SAMO_RITE%1 FROM TMP770ST").arg(n, 2, 10, QLatin1Char('0'))).toString();
    EXPECT_EQ(withheld, (QStringList{"1.234", "-12", "123.456.789", "", ""}));

    // With the cents, 0,60 is a line of the schedule, as it is of the SS total.
    EXPECT_EQ(print(false), 1);
    withheld.clear();
    for (int n = 1; n <= 5; ++n)
        withheld << value(QStringLiteral("SELECT SAMO_RITE%1 FROM TMP770ST").arg(n, 2, 10, QLatin1Char('0'))).toString();
    EXPECT_EQ(withheld, (QStringList{"1.234,99", "-12,70", "0,60", "123.456.789,00", ""}));
}

TEST_F(StScheduleTest, LinesByMonthOfPaymentDatedOnTheirPaymentOver)
{
    // December payment paid over in January: the payment's month and year, the January date.
    post(paid(QStringLiteral("2026-12-10"), QStringLiteral("2027-01-16"), 30));
    // Two invoices of one month paid over on one day under one code: one line with their sum.
    post(paid(QStringLiteral("2026-05-03"), QStringLiteral("2026-06-16"), 100));
    post(paid(QStringLiteral("2026-05-28"), QStringLiteral("2026-06-16"), 40));
    // The same month under another code, and paid over on another day.
    Invoice anna = paid(QStringLiteral("2026-05-03"), QStringLiteral("2026-06-16"), 7);
    anna.supplier = QStringLiteral("00005");
    post(anna);
    post(paid(QStringLiteral("2026-05-20"), QStringLiteral("2026-06-10"), 5));
    // Not in the schedule: withholding not yet paid over, invoice unpaid, paid from another kind of account.
    Invoice due = paid(QStringLiteral("2026-05-03"), QStringLiteral("2026-06-16"), 1000);
    due.withholdingOn = QStringLiteral("002");
    post(due);
    Invoice unpaid = paid(QStringLiteral("2026-05-03"), QStringLiteral("2026-06-16"), 2000);
    unpaid.paidFrom = QStringLiteral("003");
    post(unpaid);
    Invoice other = paid(QStringLiteral("2026-05-03"), QStringLiteral("2026-06-16"), 3000);
    other.paidFrom = QStringLiteral("A01");
    post(other);

    EXPECT_EQ(print(false), 1);
    QStringList slotTexts;
    for (int n = 1; n <= 5; ++n)
        slotTexts << slot(n);
    EXPECT_EQ(slotTexts, (QStringList{"5|2026|5,00|1020|10062026", "5|2026|7,00|1019|16062026",
                                  "5|2026|140,00|1020|16062026", "12|2026|30,00|1020|16012027", "||||"}));
}

TEST_F(StScheduleTest, NoLineLeavesTheLastPrintInPlace)
{
    post(paid(QStringLiteral("2026-03-10"), QStringLiteral("2026-04-16"), 10));
    EXPECT_EQ(print(true), 1);
    const auto none = tax_returns::gatherStSchedule(db(), ReturnKey{false, QStringLiteral("001"), 2025});
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TMP770ST")), 1);
    // A schedule whose every line prints as zero inserts no row.
    post(paid(QStringLiteral("2026-03-10"), QStringLiteral("2026-04-17"), 0.4));
    const auto lines = tax_returns::gatherStSchedule(db(), ReturnKey{false, QStringLiteral("001"), 2026});
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(tax_returns::fillStSchedule(db(), {lines[1]}, true), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TMP770ST")), 0);
}

}  // namespace
