#include "support/apptest.h"

#include "payments/matching.h"

#include "platform/database.h"

namespace {

// Owner 00001 has requests of two years of ROSSI and one of the supercondominium GRANDE, on units 0001
// and 0002, partly paid, one paid to within two cents and one overpaid; owner 00002 asks and pays on
// the same unit and cause, which must not reach owner 00001's rows.
class MatchingTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate()
            .year("0002", "001", "", "2025", "2025-01-01", "2025-12-31")
            .year("0003", "", "01", "2026 GRANDE", "2026-01-01", "2026-12-31")
            .cause("C25A", "0002", "001", 100)
            .cause("C26A", "0001", "001", 100)
            .cause("C26B", "0001", "002", 80)
            .cause("S26", "0003", "001", 30);
        request("001", "", "0002", "0001", "00001", "C25A", 100, "2025-06-30");
        request("001", "", "0001", "0001", "00001", "C26A", 100, "2026-03-31");
        request("001", "", "0001", "0002", "00001", "C26B", 80, "2026-03-31");
        request("001", "", "0001", "0002", "00001", "C26A", 120, "2026-03-31");
        request("", "01", "0003", "0001", "00001", "S26", 30, "2026-03-31");
        request("001", "", "0001", "0001", "00002", "C26A", 100, "2026-03-31");
        payment("0002", "0001", "00001", "C25A", 40, "2025-07-01");
        payment("0002", "0001", "00001", "C25A", 20, "2025-09-15");
        payment("0001", "0001", "00001", "C26A", 99.98, "2026-04-02");
        payment("0001", "0002", "00001", "C26A", 130, "2026-03-01");
        payment("0001", "0001", "00002", "C26A", 50, "2026-03-01");
    }

    void request(const QString &codcon, const QString &codsup, const QString &codges, const QString &unit,
                 const QString &owner, const QString &cause, double amount, const QString &due)
    {
        estate().row("ANRICH", {{"ARI_CODCON", codcon}, {"ARI_CODSUP", codsup}, {"ARI_CODGES", codges},
                                {"ARI_CODINT", unit}, {"ARI_CODPER", owner}, {"ARI_CODCAU", cause},
                                {"ARI_IMPORTO", amount}, {"ARI_DTSCAD", due}});
    }

    void payment(const QString &codges, const QString &unit, const QString &owner, const QString &cause,
                 double amount, const QString &date)
    {
        estate().row("ANPAGAM", {{"APA_CODGES", codges}, {"APA_CODINT", unit}, {"APA_CODPER", owner},
                                 {"APA_CODCAU", cause}, {"APA_IMPORTO", amount}, {"APA_DTPAGA", date},
                                 {"APA_CODCON", "001"}, {"APA_CODMOV", "      1"}});
    }

    // "year cause unit sup/con asked paid owed" of each request, amounts in cents or whole lire.
    static QStringList described(const std::vector<Matching::Request> &requests)
    {
        QStringList out;
        for (const auto &r : requests)
            out << QStringLiteral("%1 %2 %3 %4/%5 %6 %7 %8")
                       .arg(r.codges, r.codcau, r.unit, r.codsup, r.codcon)
                       .arg(qRound64(r.asked * 100))
                       .arg(qRound64(r.paid * 100))
                       .arg(qRound64(r.owed * 100));
        return out;
    }
};

TEST_F(MatchingTest, OpenRequestsInEuroComeOldestFirstInATotalOrder)
{
    Matching::fill(db(), "00001", false);

    // Same due date: year, then cause, then unit. Paid to within two cents: settled and left out;
    // overpaid: a credit, shown.
    EXPECT_EQ(described(Matching::requests(db())),
              QStringList({"0002 C25A 0001 /001 10000 6000 4000",
                           "0001 C26A 0002 /001 12000 13000 -1000",
                           "0001 C26B 0002 /001 8000 0 8000",
                           "0003 S26 0001 01/ 3000 0 3000"}));

    // The settled request stays in the work table; nothing is confirmed yet.
    Matching::Scope all;
    all.openOnly = false;
    const auto held = Matching::requests(db(), all);
    ASSERT_EQ(held.size(), 5u);
    EXPECT_EQ(held[1].codcau, "C26A");
    EXPECT_EQ(held[1].unit, "0001");
    EXPECT_NEAR(held[1].owed, 0.02, 1e-9);
    EXPECT_EQ(held[0].lastPaid, QDate(2025, 9, 15));
    EXPECT_EQ(held[0].codcau1, "001");
    EXPECT_FALSE(held[3].lastPaid.isValid());
    for (const auto &r : held)
        EXPECT_EQ(r.confirmed, 0.0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPRICH WHERE APE_CODPER = '00001'"), 5);
    EXPECT_EQ(rows(QStringLiteral("SELECT APA_CODCAU, APA_CODINT, SOMMADIAPA_IMPORTO FROM TMPPAGA"
                                  " ORDER BY APA_CODCAU, APA_CODINT")),
              QStringList({"C25A|0001|60", "C26A|0001|99.98", "C26A|0002|130"}));
}

TEST_F(MatchingTest, LireConvertEachAmountThenSubtract)
{
    Matching::fill(db(), "00001", true);

    // 100 euro is 193.627 lire, 60 euro 116.176,2 lire; the request paid to 0,02 euro is 39 lire short,
    // past the same threshold of two.
    Matching::Scope unit1;
    unit1.unit = "0001";
    EXPECT_EQ(described(Matching::requests(db(), unit1)),
              QStringList({"0002 C25A 0001 /001 19362700 11617600 7745100",
                           "0001 C26A 0001 /001 19362700 19358800 3900",
                           "0003 S26 0001 01/ 5808800 0 5808800"}));
}

TEST_F(MatchingTest, ScopeNarrowsByYearAndByBothDueDates)
{
    Matching::fill(db(), "00001", false);
    struct Case {
        QString year;
        QDate from, to;
        QStringList causes;
    } cases[] = {
        {"0002", {}, {}, {"C25A"}},
        {"", QDate(2026, 1, 1), QDate(2026, 3, 31), {"C26A", "C26B", "S26"}},
        {"", QDate(2026, 1, 1), {}, {"C25A", "C26A", "C26B", "S26"}},  // one date alone filters nothing
        {"", QDate(2026, 4, 1), QDate(2026, 1, 1), {}},
    };
    for (const auto &c : cases) {
        Matching::Scope scope;
        scope.year = c.year;
        scope.from = c.from;
        scope.to = c.to;
        QStringList causes;
        for (const auto &r : Matching::requests(db(), scope))
            causes << r.codcau;
        EXPECT_EQ(causes, c.causes) << c.year.toStdString() << " " << c.from.toString().toStdString();
    }
}

TEST_F(MatchingTest, RefillingForAnotherOwnerLeavesNothingOfTheFirst)
{
    Matching::fill(db(), "00001", false);
    Matching::fill(db(), "00002", false);

    EXPECT_EQ(described(Matching::requests(db())), QStringList({"0001 C26A 0001 /001 10000 5000 5000"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPRICH"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPPAGA"), 1);
}

TEST(MatchingSettled, WithinTwoCentsEitherWay)
{
    struct Case {
        double owed;
        bool settled;
    } cases[] = {{0, true}, {0.02, true}, {-0.02, true}, {100 - 99.98, true}, {0.03, false}, {-0.03, false},
                 {1, false}, {-39, false}};
    for (const auto &c : cases)
        EXPECT_EQ(Matching::settled(c.owed), c.settled) << c.owed;
}

}  // namespace

// A request is the condominium's or the supercondominium's: one that names both is asked once, not
// once through each code; one whose condominium and supercondominium are both unknown is not read.
TEST_F(MatchingTest, ARequestNamingBothCodesIsAskedOnce)
{
    request("001", "01", "0001", "0003", "00003", "C26A", 50, "2026-03-31");
    request("999", "", "0001", "0003", "00003", "C26B", 70, "2026-03-31");
    Matching::fill(db(), "00003", false);
    EXPECT_EQ(described(Matching::requests(db())), QStringList({"0001 C26A 0003 /001 5000 0 5000"}));
}

// A run narrowed to a condominium, a supercondominium or a year at the source leaves, within that scope,
// the very rows an unnarrowed run leaves, in the same order: the prints and the slips keep to the scope
// afterwards. VERDI ("002") has requests too, to its own owner and to BIANCHI, who owns in both
// condominiums, and payments on them; two owners are asked the same on the same unit and cause.
TEST_F(MatchingTest, ANarrowedRunLeavesTheUnnarrowedRowsOfItsScope)
{
    estate().year("0005", "002", "01", "VERDI 2026", "2026-01-01", "2026-12-31").cause("V26", "0005", "001", 100);
    request("002", "", "0005", "0005", "00005", "V26", 90, "2026-03-31");
    request("002", "", "0005", "0005", "00001", "V26", 90, "2026-03-31");
    request("001", "", "0001", "0001", "00003", "C26A", 100, "2026-03-31");
    request("001", "01", "0001", "0003", "00003", "C26B", 50, "2026-03-31");
    payment("0005", "0005", "00005", "V26", 30, "2026-04-01");
    payment("0005", "0005", "00001", "V26", 95, "2026-05-01");
    payment("0001", "0001", "00003", "C26A", 10, "2026-04-01");

    const auto tmpvers = [this](const QString &within) {
        return rows(QStringLiteral("SELECT ASU_CODSUP, ACO_CODCON, AGE_CODGES, ACA_CODCAU, ACA_CODCAU1, ACA_DESCR,"
                                   " ARI_DTSCAD, ARI_IMPORTO, ARI_CODINT, APE_CODPER, APA_IMPORTO, DOVUTO, APA_DTPAGA"
                                   " FROM TMPVERS WHERE ")
                    + within + QStringLiteral(" ORDER BY rowid"));
    };
    struct Narrowing {
        QString codcon, codsup, year;
        QString within;  // the scope, over TMPVERS
    } narrowings[] = {
        {"001", "", "", "ACO_CODCON = '001'"},
        {"002", "", "", "ACO_CODCON = '002'"},
        {"", "01", "", "ASU_CODSUP = '01'"},
        {"", "", "0001", "AGE_CODGES = '0001'"},
        {"", "", "0003", "AGE_CODGES = '0003'"},
        {"002", "", "0005", "ACO_CODCON = '002' AND AGE_CODGES = '0005'"},
        {"001", "", "0005", "0"},
    };
    for (const QString owner : {"", "00001", "00003"})
        for (const auto groups : {Matching::Groups::Both, Matching::Groups::Condominiums, Matching::Groups::Supercondominiums})
            for (const bool lire : {false, true})
                for (const Narrowing &n : narrowings) {
                    SCOPED_TRACE(QStringLiteral("owner '%1', groups %2, lire %3, within %4")
                                     .arg(owner)
                                     .arg(static_cast<int>(groups))
                                     .arg(lire)
                                     .arg(n.within)
                                     .toStdString());
                    Matching::Chain chain{owner, groups, true, lire, {}, {}, {}};
                    Matching::fill(db(), chain);
                    const QStringList whole = tmpvers(n.within);
                    const int all = count("SELECT COUNT(*) FROM TMPVERS");
                    chain.codcon = n.codcon;
                    chain.codsup = n.codsup;
                    chain.year = n.year;
                    Matching::fill(db(), chain);
                    EXPECT_EQ(tmpvers(n.within), whole);
                    EXPECT_LE(count("SELECT COUNT(*) FROM TMPVERS"), all);
                }
}

