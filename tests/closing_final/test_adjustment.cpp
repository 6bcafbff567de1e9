/*
 * Checks how the year's adjustment causal is numbered, found and created in ANCAUS, and how a run
 * hands its units' balances over to TMPCONS under that causal. A run looks the causal up first and
 * is refused if it has no due date, since the date goes into each row written. Scopes, units and
 * shares are built by hand, so the results do not depend on the allocation that normally produces
 * them.
 */
#include "support/apptest.h"

#include "closing_final/adjustment.h"
#include "closing_final/causal.h"

namespace {

// The standard estate: ROSSI ("001", staircases A with 0001-0003 and B with 0004) and VERDI ("002",
// unit 0005) in GRANDE ("01"); ROSSI's year "0001" and GRANDE's year "0004".
class AdjustmentTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard().year("0004", "", "01", "2026 GRANDE", "2026-01-01", "2026-12-31");
    }

    static FinalScope::Choice rossi()
    {
        // The supercondominium code stays empty although ROSSI belongs to GRANDE, and the rows
        // written for this scope carry it empty too.
        FinalScope::Choice c;
        c.codcon = "001";
        c.codsup = "";
        c.codges = "0001";
        c.condominium = true;
        return c;
    }

    // Units as a run of that scope loads them, and a one-row table whose shares are their balances.
    static std::vector<FinalScope::Unit> units(const QStringList &codes, const QString &codsca = "001")
    {
        std::vector<FinalScope::Unit> out;
        for (const QString &code : codes) {
            FinalScope::Unit u;
            u.codint = code;
            u.codsca = code == "0004" ? "002" : code == "0005" ? "003" : codsca;
            // The owner follows from the unit's last digit, 0004 giving 00004, which is enough for
            // the five units used here.
            u.codper = "0000" + code.right(1);
            out.push_back(u);
        }
        return out;
    }

    static FinalAllocation::Table balances(const std::vector<double> &amounts)
    {
        FinalAllocation::Row row;
        // Shares match units by position, so the list needs one amount for each unit, in the same
        // order.
        row.shares = amounts;
        FinalAllocation::Table t;
        t.rows.push_back(row);
        return t;
    }

    QStringList handOver() { return rows("SELECT TTP_CODINT, TTP_CODCON, TTP_IMPORTO FROM TMPCONS ORDER BY TTP_CODINT, TTP_CODCON"); }
};

TEST_F(AdjustmentTest, NewCausalCodes)
{
    EXPECT_EQ(AdjustmentCausal::nextCode(db()), "000001");
    estate().causeRow("000041", "0001", "001", 1).causeRow("000007", "0001", "002", 1);
    // The new code is the highest one plus 1, padded to six digits: 41 gives 000042, although
    // 000007 was added after it.
    EXPECT_EQ(AdjustmentCausal::nextCode(db()), "000042");
}

TEST_F(AdjustmentTest, TheYearsCausalIsTheLowestMarkedC)
{
    const AdjustmentCausal::Owner owner{"", "001", "0001", false};
    estate().causeRow("000003", "0001", "001", 1, "2027-01-31");
    EXPECT_FALSE(AdjustmentCausal::ofYear(db(), owner));
    EXPECT_TRUE(AdjustmentCausal::yearHasCausals(db(), owner));
    // 000009 wins over 000012 although it is added later and has no due date. A missing date does
    // not make the search pass on to the next causal; findCausal reports it as a refusal.
    estate()
        .causeRow("000012", "0001", "998", 0, "2027-03-31", "C")
        .causeRow("000009", "0001", "998", 0, {}, "C")
        // Another owner's causal of the same year code does not count.
        .causeRow("000002", "0001", "998", 0, "2027-01-01", "C", {{"ACA_CODCON", "002"}});
    const auto causal = AdjustmentCausal::ofYear(db(), owner);
    ASSERT_TRUE(causal);
    EXPECT_EQ(causal->code, "000009");
    EXPECT_FALSE(causal->due.isValid());
    // Without a due date the run stops before it writes.
    FinalScope::Choice c = rossi();
    EXPECT_EQ(messageOf(Adjustment::findCausal(db(), c).refusal), "Inserire data scadenza causale di conguaglio!");
    db().exec("UPDATE ANCAUS SET ACA_DTSCAD = '2027-02-28' WHERE ACA_CODCAU = '000009'");
    const auto found = Adjustment::findCausal(db(), c);
    EXPECT_FALSE(found.refusal);
    EXPECT_EQ(found.causal->due, QDate(2027, 2, 28));

    // A supercondominium's own causals have no condominium.
    const AdjustmentCausal::Owner grande{"01", "", "0004", true};
    EXPECT_FALSE(AdjustmentCausal::yearHasCausals(db(), grande));
}

TEST_F(AdjustmentTest, CreatingTheCausalWritesItsChartRowAsTyped)
{
    // The apostrophe must reach both tables unchanged. The chart row sits under account ZZ, with
    // the causal's own 998 as its sub-account.
    const QString code = AdjustmentCausal::create(db(), {"01", "001", "0001", false}, "Saldo dell'anno", QDate(2027, 1, 31));
    EXPECT_EQ(code, "000001");
    EXPECT_EQ(rows("SELECT ACA_CODCAU, ACA_CODSUP, ACA_CODCON, ACA_CODGES, ACA_DESCR, ACA_DTSCAD, ACA_CODCAU1, ACA_PERS "
                   "FROM ANCAUS"),
              QStringList({"000001|01|001|0001|Saldo dell'anno|2027-01-31|998|C"}));
    EXPECT_EQ(rows("SELECT ACN_CODSUP, ACN_CODCON, ACN_CODGES, ACN_DESCR, ACN_CONTO, ACN_SOTTO, ACN_DAAV FROM ANCONS "
                   "WHERE ACN_CONTO = 'ZZ'"),
              QStringList({"01|001|0001|Saldo dell'anno|ZZ|998|A"}));
    // A supercondominium's causal: no condominium on either row.
    EXPECT_EQ(AdjustmentCausal::create(db(), {"01", "001", "0004", true}, "Saldo", QDate(2027, 1, 31)), "000002");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCAUS WHERE ACA_CODGES = '0004' AND ACA_CODCON = ''"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCONS WHERE ACN_CODGES = '0004' AND ACN_CODCON = ''"), 1);
}

TEST_F(AdjustmentTest, ARunReplacesTheRowsOfExactlyItsUnits)
{
    const QDate due(2027, 1, 31);
    const auto all = units({"0001", "0002", "0003", "0004"});
    // Amounts are written to the cent, 10.005 as 10, and a unit with a balance of 0 still gets its
    // row.
    Adjustment::writeBalances(db(), rossi(), all, balances({10.005, -20.5, 0, 1}), "000009", due);
    EXPECT_EQ(rows("SELECT TTP_CODSUP, TTP_CODCON, TTP_CODSCA, TTP_CODGES, TTP_CODINT, TTP_CODPER, TTP_CODCAU, "
                   "TTP_IMPORTO, TTP_DTSCAD FROM TMPCONS ORDER BY TTP_CODINT"),
              QStringList({"|001|001|0001|0001|00001|000009|10|2027-01-31",
                           "|001|001|0001|0002|00002|000009|-20.5|2027-01-31",
                           "|001|001|0001|0003|00003|000009|0|2027-01-31",
                           "|001|002|0001|0004|00004|000009|1|2027-01-31"}));

    // A staircase run replaces its own units and keeps the others.
    FinalScope::Choice stair = rossi();
    stair.staircase = true;
    stair.codsca = "002";
    // Only 0004 changes, from 1 to 7; the three units of the other staircase keep the first run's
    // amounts.
    Adjustment::writeBalances(db(), stair, units({"0004"}), balances({7}), "000009", due);
    EXPECT_EQ(handOver(), QStringList({"0001|001|10", "0002|001|-20.5", "0003|001|0", "0004|001|7"}));

    // The whole supercondominium after its member: one row per unit, the latest run's.
    FinalScope::Choice grande;
    grande.codsup = "01";
    grande.codcon = "";
    grande.codges = "0001";
    grande.supercondominium = true;
    grande.staircase = true;  // a staircase left chosen in the list narrows nothing
    grande.codsca = "001";
    // Old rows are matched by year and unit and not by condominium: the four rows of 001 give way
    // to rows with an empty condominium, and 0005 joins them. Otherwise a unit would be handed
    // over twice.
    Adjustment::writeBalances(db(), grande, units({"0001", "0002", "0003", "0004", "0005"}), balances({1, 2, 3, 4, 5}),
                              "000009", due);
    EXPECT_EQ(handOver(), QStringList({"0001||1", "0002||2", "0003||3", "0004||4", "0005||5"}));
    // Another year's rows stay.
    FinalScope::Choice other = rossi();
    other.codges = "0002";
    // Unit 0001 now has a row in each of two years, so the five rows become 6.
    Adjustment::writeBalances(db(), other, units({"0001"}), balances({9}), "000009", due);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPCONS"), 6);
}

}  // namespace
