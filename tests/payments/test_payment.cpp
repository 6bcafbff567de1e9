/*
 * Checks how an owner's payment is spread over open requests and then posted to the ledger,
 * working on the database without a window. Each test seeds its rows, calls Matching::fill to load
 * the owner's requests into the work table, and sets confirmed amounts there through
 * Payment::distribute or Payment::confirm. Payment::check, totals and post then work from those
 * confirmed amounts, so a request seeded after the fill is not seen until the next one. The
 * results are read back as joined strings from the work table, the movements, the payments and the
 * chart of accounts.
 */
#include "support/apptest.h"
#include "support/ledger.h"

#include "payments/payment.h"

#include "platform/database.h"

namespace {

// Owner 00001 (BIANCHI ANNA) holds unit 0001 of ROSSI and unit 0004 on its staircase B; years 0001
// (2026) and 0002 (2025) of ROSSI each have their payments account "ZZ".
class PaymentTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        // Two years with a "ZZ" account each let one payment post lines into both. Account 100, of
        // type "B", is the bank that input() uses by default.
        estate()
            .ownership("0004", "00001")
            .year("0002", "001", "01", "2025", "2025-01-01", "2025-12-31")
            .finalRow("0001", "ZZ", "", "Versamenti", "A")
            .finalRow("0002", "ZZ", "", "Versamenti", "A")
            .row("ANTIPMOV", {{"ATI_TIPMOV", "100"}, {"ATI_DESCR", "BANCA UNO"}, {"ATI_BCA", "B"}});
    }

    // A request of its own cause (sub-account = its number) on a unit; paid: what was already paid on it.
    void request(const QString &cause, const QString &year, const QString &unit, double amount, const QString &due,
                 double paid = 0, const QString &owner = "00001")
    {
        // The last three characters of the cause become its sub-account, so C00003 posts to
        // ZZ/003. The expected movement lines and chart totals rely on this.
        estate().cause(cause, year, cause.right(3), 0);
        estate().row("ANRICH", {{"ARI_CODCON", "001"}, {"ARI_CODSUP", ""}, {"ARI_CODGES", year}, {"ARI_CODINT", unit},
                                {"ARI_CODPER", owner}, {"ARI_CODCAU", cause}, {"ARI_IMPORTO", amount},
                                {"ARI_DTSCAD", due}});
        // The earlier payment hangs on movement "      1", which the posting test filters out to
        // see just the rows that post wrote.
        if (paid != 0)
            estate().row("ANPAGAM", {{"APA_CODGES", year}, {"APA_CODINT", unit}, {"APA_CODPER", owner},
                                     {"APA_CODCAU", cause}, {"APA_IMPORTO", paid}, {"APA_DTPAGA", due},
                                     {"APA_CODMOV", "      1"}});
    }

    // "cause confirmed V" of every open row, in order, amounts in cents.
    QStringList spread()
    {
        // Cents are rounded to whole numbers so that the comparison does not depend on how a
        // double prints. The "V" stands for the row's covered flag.
        QStringList out;
        for (const Payment::Row &r : Payment::openRows(db()))
            out << QStringLiteral("%1 %2%3")
                       .arg(r.request.codcau)
                       .arg(qRound64(r.request.confirmed * 100))
                       .arg(r.covered ? QStringLiteral(" V") : QString());
        return out;
    }

    // Causes and amounts pair up by position, so both lists need the same length. Open rows that
    // are not named keep what they had, and a cause without an open row is passed over silently.
    void confirmAll(const QStringList &causes, const std::vector<double> &amounts)
    {
        for (const Payment::Row &r : Payment::openRows(db())) {
            const auto i = causes.indexOf(r.request.codcau);
            if (i >= 0)
                Payment::confirm(db(), r.id, amounts[static_cast<size_t>(i)]);
        }
    }

    // The payment date (5 March) and the value date (10 March) differ on purpose, so an assertion
    // shows which of the two was written.
    Payment::Input input(const QString &account = "100", const QString &valueDate = "10/03/2026")
    {
        Payment::Input in;
        in.owner = "00001";
        // The name is read at the time of the call, so a test that renames the owner first gets
        // the new name into its movements.
        in.ownerName = value("SELECT APE_COGNOME || ' ' || APE_NOME FROM ANPERS WHERE APE_CODPER = '00001'").toString();
        in.account = account;
        in.paymentDate = "05/03/2026";
        in.valueDate = valueDate;
        return in;
    }
};

TEST_F(PaymentTest, DistributionTakesTheOldestFirstOverEveryUnit)
{
    // Open rows by due date: 60 (unit 0004), a credit of 10 (unit 0001), 80 (unit 0001), 20 (unit 0004).
    request("C00001", "0001", "0004", 60, "2026-01-31");
    // Asked 20 and already paid 30, so the row owes -10: a credit.
    request("C00002", "0001", "0001", 20, "2026-02-28", 30);
    request("C00003", "0001", "0001", 80, "2026-03-31");
    request("C00004", "0001", "0004", 20, "2026-04-30");
    // With 100, the first row takes 60 and leaves 40, the credit of 10 raises that to 50, and the
    // third row takes all 50 without being covered. With 500, the rows can absorb only 60 - 10 +
    // 80 + 20 = 150, and the remaining 350 is placed nowhere.
    struct Case {
        double amount;
        QStringList spread;
        int totalCents;
    } cases[] = {
        {100, {"C00001 6000 V", "C00002 -1000 V", "C00003 5000", "C00004 0"}, 10000},
        {30, {"C00001 3000", "C00002 0", "C00003 0", "C00004 0"}, 3000},
        {60, {"C00001 6000 V", "C00002 0", "C00003 0", "C00004 0"}, 6000},  // equal to the row: the pass ends
        {500, {"C00001 6000 V", "C00002 -1000 V", "C00003 8000 V", "C00004 2000 V"}, 15000},
    };
    for (const Case &c : cases) {
        // Refilling sets every confirmed amount back to zero. Without it a case would start from
        // the previous one's amounts, since distribution does not clear the rows it never reaches.
        Matching::fill(db(), "00001", false);
        Payment::distribute(db(), c.amount);
        EXPECT_EQ(spread(), c.spread) << c.amount;
        Payment::Unit unit0001{"01", "001", "0001", {}};
        // The payment total spans both units although unit 0001 is the one passed: in the first
        // case 60 on unit 0004 and -10 + 50 on unit 0001 make 100.
        const Payment::Totals t = Payment::totals(db(), unit0001);
        EXPECT_EQ(qRound64(t.payment * 100), c.totalCents) << c.amount;
    }
}

TEST_F(PaymentTest, DistributionKeepsWhatRowsPastTheAmountHad)
{
    request("C00001", "0001", "0001", 50, "2026-01-31");
    request("C00002", "0001", "0001", 40, "2026-02-28");
    Matching::fill(db(), "00001", false);
    confirmAll({"C00002"}, {15});
    // The 30 runs out on the first row, which owes 50, so the pass stops there and the 15
    // confirmed by hand on C00002 stays. The rows then add up to 45, more than the amount
    // distributed.
    Payment::distribute(db(), 30);
    EXPECT_EQ(spread(), QStringList({"C00001 3000", "C00002 1500"}));

    // A unit total counts the condominium's rows of that unit only.
    Payment::Unit unit0001{"01", "001", "0001", {}}, unit0004{"01", "001", "0004", {}};
    // The unit total is optional: 30 + 15 = 45 here, and no value at all, rather than zero, for a
    // unit without rows. It may be dereferenced only when there is one.
    EXPECT_EQ(qRound64(*Payment::totals(db(), unit0001).unit * 100), 4500);
    EXPECT_FALSE(Payment::totals(db(), unit0004).unit.has_value());
}

TEST_F(PaymentTest, SaveIsRefusedUntilSomethingIsConfirmedOnSomeUnit)
{
    Matching::fill(db(), "00001", false);
    EXPECT_EQ(messageOf(Payment::check(db(), input())), "Nessun importo registrato!");  // no rows at all

    // Rows that are loaded but have nothing confirmed meet the same refusal as an empty work
    // table.
    request("C00001", "0001", "0001", 50, "2026-01-31");
    request("C00002", "0001", "0004", 40, "2026-02-28");
    Matching::fill(db(), "00001", false);
    EXPECT_EQ(messageOf(Payment::check(db(), input())), "Nessun importo registrato!");
    confirmAll({"C00002"}, {40});  // on the unit that is not shown
    EXPECT_EQ(messageOf(Payment::check(db(), input())), "");

    // The 40 confirmed above stays in place, so each refusal below comes only from the one field
    // that is blanked.
    Payment::Input in = input();
    in.paymentDate = "__/__/____";
    EXPECT_EQ(messageOf(Payment::check(db(), in)), "Inserire data pagamento!");
    in = input();
    in.account.clear();
    EXPECT_EQ(messageOf(Payment::check(db(), in)), "Selezionare la Banca/Cassa!");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 0);
}

TEST_F(PaymentTest, PostingWritesTheLinesRowsAndTotalsOfEachYear)
{
    // The apostrophe must reach the description of the movements unchanged, which fails if the
    // name is pasted into SQL without escaping.
    db().exec("UPDATE ANPERS SET APE_COGNOME = 'D''ANGELO' WHERE APE_CODPER = '00001'");
    db().exec("UPDATE TBMOV SET TBM_CTMOV = 1040");
    request("C00001", "0002", "0001", 100, "2025-06-30");
    request("C00002", "0001", "0004", 20, "2026-01-31", 50);  // a credit of 30 used
    request("C00003", "0001", "0001", 80, "2026-02-28");
    request("C00004", "0001", "0001", 70, "2026-03-31");      // nothing confirmed: nothing written
    // Starting totals that are not zero show that posting adds to the row instead of overwriting
    // it: 100 + 50 = 150 on one side, the 30 on the other untouched, balance 120.
    db().exec("UPDATE ANCONS SET ACN_IMPORTOA = 100, ACN_IMPORTOD = 30 WHERE ACN_CODGES = '0001' AND ACN_CONTO = 'ZZ' "
              "AND ACN_SOTTO = '003'");
    Matching::fill(db(), "00001", false);
    confirmAll({"C00001", "C00002", "C00003"}, {100, -30, 50});

    // One bank line carries the sum, 100 - 30 + 50 = 120, and has no year. Each confirmed row gets
    // a line in its own year, tied to the bank line through AMO_PUNT. Numbers run on from the
    // counter: 1041 for the bank, then 1042 to 1044.
    const Payment::Posted posted = Payment::post(db(), input());

    EXPECT_EQ(posted.number, "1041");
    EXPECT_EQ(posted.lines, QStringList({"1042", "1043", "1044"}));
    EXPECT_EQ(rows("SELECT AMO_CODMOV, IFNULL(AMO_CODGES, '-'), AMO_TIPMOV, substr(AMO_DTMOV, 1, 10),"
                   " substr(AMO_DTVAL, 1, 10), AMO_CONTO, AMO_SOTTO, AMO_CAUSALE, AMO_IMPORTO, AMO_DAAV, AMO_RIP,"
                   " AMO_PUNT FROM ANMOVIME ORDER BY AMO_CODMOV"),
              QStringList({"   1041|-|100|2026-03-05|2026-03-10|xy||D'ANGELO ANNA|120|A|Z|",
                           "   1042|0002|100|2026-03-05|2026-03-10|ZZ|001|D'ANGELO ANNA|100|A|Z|   1041",
                           "   1043|0001|100|2026-03-05|2026-03-10|ZZ|002|D'ANGELO ANNA|-30|A|Z|   1041",
                           "   1044|0001|100|2026-03-05|2026-03-10|ZZ|003|D'ANGELO ANNA|50|A|Z|   1041"}));
    EXPECT_EQ(rows("SELECT APA_CODGES, APA_CODINT, APA_CODPER, APA_CODCAU, APA_CODMOV, APA_IMPORTO,"
                   " substr(APA_DTPAGA, 1, 10) FROM ANPAGAM WHERE APA_CODMOV <> '      1' ORDER BY APA_CODMOV"),
              QStringList({"0002|0001|00001|C00001|   1042|100|2026-03-10",
                           "0001|0004|00001|C00002|   1043|-30|2026-03-10",
                           "0001|0001|00001|C00003|   1044|50|2026-03-10"}));
    EXPECT_EQ(chartTotals(db(), "0001", "ZZ", "003"), "30|150|120");
    // A used credit is posted as a negative amount on the same side, not as a positive one on the
    // opposite side.
    EXPECT_EQ(chartTotals(db(), "0001", "ZZ", "002"), "0|-30|-30");
    EXPECT_EQ(chartTotals(db(), "0002", "ZZ", "001"), "0|100|100");
    EXPECT_EQ(chartTotals(db(), "0002", "ZZ", ""), "0|100|100");
    // The seeded 100/30 has no movement behind it: only that row is off.
    EXPECT_EQ(rowsOffTheirMovements(db(), "0001"), QStringList({"ZZ/003"}));
    EXPECT_EQ(rowsOffTheirMovements(db(), "0002"), QStringList());
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPVERS"), 0);
    // The counter must end on the last number used, or the next movement would repeat one.
    EXPECT_EQ(value("SELECT TBM_CTMOV FROM TBMOV").toInt(), 1044);
}

TEST_F(PaymentTest, CashTakesThePaymentDateAndLireAreRoundedLineByLine)
{
    request("C00001", "0001", "0001", 10, "2026-01-31");
    request("C00002", "0001", "0001", 10, "2026-02-28");
    Matching::fill(db(), "00001", true);
    confirmAll({"C00001", "C00002"}, {1000, 1000});
    // The value date is left as the empty mask, so the payment date has to fill both date columns.
    Payment::Input in = input("004", "__/__/____");
    in.lire = true;

    // Rounding the sum instead would give 2000 / 1936,27 = 1,03 euro, a cent short of the two
    // lines of 0,52.
    Payment::post(db(), in);

    // 1000 lire are 0,5164 euro: each line 0,52, the cash line their sum.
    EXPECT_EQ(rows("SELECT AMO_CONTO, AMO_IMPORTO, substr(AMO_DTMOV, 1, 10), substr(AMO_DTVAL, 1, 10) FROM ANMOVIME"
                   " ORDER BY AMO_CODMOV"),
              QStringList({"xy|1.04|2026-03-05|2026-03-05", "ZZ|0.52|2026-03-05|2026-03-05",
                           "ZZ|0.52|2026-03-05|2026-03-05"}));
    EXPECT_EQ(rows("SELECT APA_IMPORTO, substr(APA_DTPAGA, 1, 10) FROM ANPAGAM"),
              QStringList({"0.52|2026-03-05", "0.52|2026-03-05"}));
    EXPECT_EQ(rowsOffTheirMovements(db(), "0001"), QStringList());
}

TEST_F(PaymentTest, AFailureHalfWayWritesNothing)
{
    request("C00001", "0001", "0001", 50, "2026-01-31");
    estate().causeRow("C00009", "0001", "009", 0);  // its payments sub-account is missing from the chart
    estate().row("ANRICH", {{"ARI_CODCON", "001"}, {"ARI_CODSUP", ""}, {"ARI_CODGES", "0001"}, {"ARI_CODINT", "0001"},
                            {"ARI_CODPER", "00001"}, {"ARI_CODCAU", "C00009"}, {"ARI_IMPORTO", 40},
                            {"ARI_DTSCAD", "2026-02-28"}});
    Matching::fill(db(), "00001", false);
    // The 90 covers both rows, 50 and 40. C00001 is the older and can be posted, so the failure on
    // C00009 must also undo whatever was already written for it.
    Payment::distribute(db(), 90);

    EXPECT_THROW(Payment::post(db(), input()), platform::DbError);

    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPAGAM"), 0);
    EXPECT_EQ(chartTotals(db(), "0001", "ZZ", ""), "0|0|0");
    EXPECT_EQ(spread(), QStringList({"C00001 5000 V", "C00009 4000 V"}));  // the work table keeps its rows
}

TEST_F(PaymentTest, AccountsAreOfferedByCodeOnce)
{
    estate()
        .row("ANTIPMOV", {{"ATI_TIPMOV", "101"}, {"ATI_DESCR", "BANCA UNO"}, {"ATI_BCA", "B"}})  // same description
        .row("ANTIPMOV", {{"ATI_TIPMOV", "102"}, {"ATI_DESCR", "CASSA SEDE"}, {"ATI_BCA", "C"}})
        .row("ANTIPMOV", {{"ATI_TIPMOV", "103"}, {"ATI_DESCR", "ALTRO"}, {"ATI_BCA", "A"}})
        .row("ANTIPMOV", {{"ATI_TIPMOV", "104"}, {"ATI_DESCR", "BANCA ALTRUI"}, {"ATI_BCA", "B"}})
        .row("ANTIPCON", {{"ATC_CODCON", "001"}, {"ATC_TIPMOV", "100"}})
        .row("ANTIPCON", {{"ATC_CODCON", "001"}, {"ATC_TIPMOV", "103"}})
        .row("ANTIPCON", {{"ATC_CODCON", "001"}, {"ATC_TIPMOV", "004"}})
        .row("ANTIPSUP", {{"ATS_CODSUP", "01"}, {"ATS_TIPMOV", "101"}})
        .row("ANTIPSUP", {{"ATS_CODSUP", "01"}, {"ATS_TIPMOV", "100"}})
        .row("ANTIPCON", {{"ATC_CODCON", "002"}, {"ATC_TIPMOV", "104"}});  // no request of the owner there
    request("C00001", "0001", "0001", 50, "2026-01-31");

    QStringList offered;
    for (const Payment::Account &a : Payment::accounts(db(), "00001"))
        offered << a.code + " " + a.descr;
    // 102, which gets no link here, comes first; then the accounts linked to ROSSI by description
    // (ALTRO, BANCA UNO, CASSA); then those of its supercondominium. Account 100 is linked to both
    // and appears once, while 101 stays despite sharing its description, because the code decides
    // what is a duplicate.
    EXPECT_EQ(offered, QStringList({"102 CASSA SEDE", "103 ALTRO", "100 BANCA UNO", "004 CASSA", "101 BANCA UNO"}));
}

}  // namespace
