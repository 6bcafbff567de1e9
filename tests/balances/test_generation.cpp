/*
 * Runs the year-end balance generation on a seeded database and checks the rows it leaves behind.
 * The fixture adds linked years, ZZ accounts and causals; small helpers insert requests (ANRICH),
 * payments (ANPAGAM) and allocation rows (TMPCONS). A test then calls BalanceGeneration::run with
 * a Choice, where nullopt means success and a message means refusal, and reads back movements,
 * chart totals, requests and the year's flags. The allocation has to be seeded before a run, and
 * seeded again before a second one, because a successful run empties TMPCONS.
 */
#include "balances/generation.h"
#include "closing_final/reopening.h"

#include "support/apptest.h"
#include "support/ledger.h"

namespace {

using GenChoice = BalanceGeneration::Choice;

// ROSSI ("001") closes 2026 ("0001"), which carries the balances of 2025 ("0000", adjustment causal
// "000010"); 2026's own adjustment causal is "000021" and its ordinary instalment "000020". The same for
// the supercondominium GRANDE ("01"): 2026 "0003" carries 2025 "0004" (causal "000040"), its own
// adjustment causal "000041".
class GenerationTest : public AppTest {
protected:
    // The base rows come first: year "0001" is not created here, yet its causals and the first
    // UPDATE below depend on it.
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate()
            .year("0000", "001", "01", "2025", "2025-01-01", "2025-12-31")
            .year("0003", "", "01", "S2026", "2026-01-01", "2026-12-31")
            .year("0004", "", "01", "S2025", "2025-01-01", "2025-12-31");
        // The empty sub-account makes this the ZZ row of the account itself. A run stops with
        // "Errore, manca il conto ZZ!" if the chosen year or the previous one lacks it.
        for (const char *year : {"0000", "0001", "0003", "0004"})
            estate().finalRow(year, "ZZ", "", "VERSAMENTI", "A");
        // The "998" rows are the adjustment causals and "001" is an ordinary instalment; the
        // generation carries only requests of the former from the previous year.
        estate()
            .causeRow("000010", "0000", "998", 0, "2025-12-31", "C")
            .causeRow("000020", "0001", "001", 0, "2026-03-31")
            .causeRow("000021", "0001", "998", 0, "2027-01-31", "C")
            .causeRow("000040", "0004", "998", 0, "2025-12-31", "C")
            .causeRow("000041", "0003", "998", 0, "2027-01-31", "C");
        // The link to the previous year sits both here and in Choice::previousYear, so tests that
        // want no previous year clear the two together.
        db().exec("UPDATE ANGEST SET AGE_RCODGES = '0000' WHERE AGE_CODGES = '0001'");
        db().exec("UPDATE ANGEST SET AGE_RCODGES = '0004' WHERE AGE_CODGES = '0003'");
    }

    // The values are positional, ending with year, previousYear and generated. The codes are all
    // strings, so a change in the field order of Choice could still compile and quietly swap them.
    static GenChoice condominium() { return {false, "001", "", "0001", "0000", false}; }
    static GenChoice supercondominium() { return {true, "", "01", "0003", "0004", false}; }

    // A request belongs either to the supercondominium or to the condominium: the code that does
    // not apply is stored as an empty string, not left out.
    void request(const QString &year, const QString &causal, const QString &unit, const QString &owner, double amount,
                 bool super = false)
    {
        estate().row("ANRICH", {{"ARI_CODSUP", super ? "01" : ""}, {"ARI_CODCON", super ? "" : "001"},
                                {"ARI_CODGES", year}, {"ARI_CODCAU", causal}, {"ARI_CODINT", unit},
                                {"ARI_CODPER", owner}, {"ARI_IMPORTO", amount}, {"ARI_DTSCAD", "2026-01-31"}});
    }
    // A payment row holds no year. It can be tied to one only through a request with the same
    // causal, unit and owner, as unitsOffTheirBalance does.
    void payment(const QString &causal, const QString &unit, const QString &owner, double amount)
    {
        estate().row("ANPAGAM", {{"APA_CODCAU", causal}, {"APA_CODINT", unit}, {"APA_CODPER", owner},
                                 {"APA_IMPORTO", amount}, {"APA_CODCON", "001"}});
    }
    // TTP_CODSUP is "01" in both cases, so an empty TTP_CODCON is what sets a supercondominium row
    // apart. The default causal belongs to year "0001"; rows of another year must pass their own.
    void allocation(const QString &year, const QString &unit, const QString &owner, double balance,
                    const QString &causal = "000021", bool super = false)
    {
        estate().row("TMPCONS", {{"TTP_CODSUP", "01"}, {"TTP_CODCON", super ? "" : "001"}, {"TTP_CODSCA", "001"},
                                 {"TTP_CODGES", year}, {"TTP_CODINT", unit}, {"TTP_CODPER", owner},
                                 {"TTP_CODCAU", causal}, {"TTP_IMPORTO", balance}, {"TTP_DTSCAD", "2027-01-31"}});
    }

    // "unit|owner|amount" of the year's requests under one causal.
    QStringList requests(const QString &causal)
    {
        // Two fixed decimals keep the expected text independent of how a double prints. Filtering
        // on the causal is enough because each causal in this data belongs to one year.
        return rows("SELECT ARI_CODINT, ARI_CODPER, printf('%.2f', ARI_IMPORTO) FROM ANRICH WHERE ARI_CODCAU = ? "
                    "ORDER BY ARI_CODINT, ARI_CODPER",
                    {causal});
    }

    // The units of the year whose requests, less the payments on them, differ from BALANCES (unit -> cents).
    QStringList unitsOffTheirBalance(const QString &year, const std::map<QString, qint64> &balances)
    {
        QStringList off;
        for (const auto &[unit, cents] : balances) {
            // Amounts are compared as whole cents, so binary fractions cannot cause a false
            // difference. TOTAL yields 0 rather than NULL when the unit has no rows.
            const qint64 due = value("SELECT ROUND(TOTAL(ARI_IMPORTO) * 100) FROM ANRICH WHERE ARI_CODGES = ? "
                                     "AND ARI_CODINT = ?",
                                     {year, unit})
                                   .toLongLong();
            // EXISTS counts a payment once even if several requests share its causal, unit and
            // owner; a join would add it once per matching request.
            const qint64 paid = value("SELECT ROUND(TOTAL(APA_IMPORTO) * 100) FROM ANPAGAM p WHERE APA_CODINT = ? "
                                      "AND EXISTS (SELECT 1 FROM ANRICH r WHERE r.ARI_CODGES = ? AND r.ARI_CODINT = "
                                      "p.APA_CODINT AND r.ARI_CODPER = p.APA_CODPER AND r.ARI_CODCAU = p.APA_CODCAU)",
                                      {unit, year})
                                    .toLongLong();
            if (due - paid != cents)
                off << unit;
        }
        return off;
    }
};

// Each case starts from data that would let the run succeed and breaks one condition, so the
// message can be put down to that condition alone.
TEST_F(GenerationTest, ChecksComeInOrderAndWriteNothing)
{
    // Nothing is paid on this request, so a generation that went ahead would cut it from 500 to 0.
    // Finding 500.00 afterwards shows that the refused run left it alone.
    request("0000", "000010", "0001", "00001", 500);
    struct Case {
        const char *name;
        std::function<void(platform::Database &, GenChoice &)> arrange;
        QString message;
    } cases[] = {
        {"no year, a condominium chosen", [](platform::Database &, GenChoice &c) { c.year.clear(); },
         "Selezionare gestione!"},
        {"generated, allocation rows still there", [](platform::Database &, GenChoice &c) { c.generated = true; },
         "Generazione saldi già effettuata!"},
        {"no allocation of the year",
         [](platform::Database &db, GenChoice &) { db.exec("DELETE FROM TMPCONS"); }, "Effettuare riparto consuntivo!"},
        {"previous year's ZZ account missing",
         [](platform::Database &db, GenChoice &) { db.exec("DELETE FROM ANCONS WHERE ACN_CODGES = '0000'"); },
         "Errore, manca il conto ZZ!"},
        {"year's ZZ account missing",
         [](platform::Database &db, GenChoice &) { db.exec("DELETE FROM ANCONS WHERE ACN_CODGES = '0001'"); },
         "Errore, manca il conto ZZ!"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // The cases share one database and some of them delete rows, so the allocation and both ZZ
        // accounts are rebuilt before each one.
        db().exec("DELETE FROM TMPCONS");
        allocation("0001", "0001", "00001", 80);
        db().exec("DELETE FROM ANCONS");
        for (const char *year : {"0000", "0001"})
            estate().finalRow(year, "ZZ", "", "VERSAMENTI", "A");
        GenChoice c = condominium();
        k.arrange(db(), c);
        EXPECT_EQ(messageOf(BalanceGeneration::run(db(), c)), k.message);
        EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 0);
        EXPECT_EQ(requests("000010"), QStringList{"0001|00001|500.00"});
        // Folds two flags into one number: closed alone gives 1, AGE_XREC alone 2, both 3. Zero
        // therefore means that neither was set.
        EXPECT_EQ(value("SELECT IFNULL(AGE_CHIUSA, 0) + 2 * IFNULL(AGE_XREC, 0) FROM ANGEST WHERE AGE_CODGES = '0001'").toInt(), 0);
    }
}

// Requests of 500 + 300 + 200 give the 1000 carried as balances, and the payments give the 1299
// carried as paid. Each figure is written twice, once in the previous year and once in the new
// one, on opposite sides.
TEST_F(GenerationTest, CarriesThePreviousYearIntoBothYearsAccounts)
{
    // 2025's ZZ/998 exists on the credit side (as the causal dialog makes it) and keeps its side.
    estate().finalRow("0000", "ZZ", "998", "CONGUAGLIO", "A");
    request("0000", "000010", "0001", "00001", 500);
    request("0000", "000010", "0002", "00002", 300);
    request("0000", "000010", "0003", "00003", 200);
    payment("000010", "0001", "00001", 120);
    payment("000010", "0002", "00002", 180);
    payment("000010", "0002", "00009", 999);  // another owner's payment for the unit: not this owner's
    allocation("0001", "0001", "00001", 80);

    ASSERT_EQ(BalanceGeneration::run(db(), condominium()), std::nullopt);

    // The 999 from the other owner counts here, since the movement takes all payments on the
    // causal, although it does not count when the request of unit 0002 is cut to 180.
    const double paid = 120 + 180 + 999;
    // The movement code is cast to a number so that the rows come back in numeric order, whatever
    // the width of the codes.
    EXPECT_EQ(rows("SELECT AMO_CODGES, AMO_CONTO, AMO_SOTTO, AMO_DAAV, AMO_IMPORTO, AMO_RIP, AMO_CODCON, AMO_CAUSALE "
                   "FROM ANMOVIME ORDER BY CAST(AMO_CODMOV AS INTEGER)"),
              (QStringList{QString("0000|ZZ|998|D|%1|Z|001|Saldi pagati riportati a gestione successiva").arg(paid),
                           "0000|ZZ|997|A|1000|Z|001|Saldi riportati su gestione successiva",
                           "0001|ZY|000|D|1000|Z|001|Saldi esercizio precedente",
                           QString("0001|ZZ|000|A|%1|Z|001|Saldi pagati esercizio precedente").arg(paid)}));
    // The text reads debit, credit, balance, with the balance signed by the side of the account.
    // 998 stays on the credit side but receives a debit, so 1299 shows as -1299; 997 gets a credit
    // and shows 1000.
    EXPECT_EQ(chartTotals(db(), "0000", "ZZ", "998"), QString("%1|0|%2").arg(paid).arg(-paid));
    EXPECT_EQ(chartTotals(db(), "0000", "ZZ", "997"), "0|1000|1000");
    // The account row sums its sub-accounts: debit 1299 from 998 and credit 1000 from 997, which
    // leaves 1000 - 1299 = -299.
    EXPECT_EQ(chartTotals(db(), "0000", "ZZ", ""), QString("%1|1000|%2").arg(paid).arg(1000 - paid));
    EXPECT_EQ(chartTotals(db(), "0001", "ZY", "000"), "1000|0|1000");
    EXPECT_EQ(chartTotals(db(), "0001", "ZY", ""), "1000|0|1000");
    EXPECT_EQ(chartTotals(db(), "0001", "ZZ", "000"), QString("0|%1|%1").arg(paid));
    EXPECT_EQ(chartTotals(db(), "0001", "ZZ", ""), QString("0|%1|%1").arg(paid));
    EXPECT_EQ(rowsOffTheirMovements(db(), "0000"), QStringList());
    EXPECT_EQ(rowsOffTheirMovements(db(), "0001"), QStringList());

    // Each request of the previous adjustment causal is what its owner paid on it, the amount before kept.
    EXPECT_EQ(rows("SELECT ARI_CODINT, ARI_IMPORTO, ARI_IMPORIG FROM ANRICH WHERE ARI_CODCAU = '000010' "
                   "ORDER BY ARI_CODINT"),
              (QStringList{"0001|120|500", "0002|180|300", "0003|0|200"}));
    // Only the chosen year is marked; the previous year supplies the figures but keeps both flags
    // at 0.
    EXPECT_EQ(rows("SELECT AGE_CODGES, IFNULL(AGE_XREC, 0), IFNULL(AGE_CHIUSA, 0) FROM ANGEST WHERE AGE_CODGES IN ('0000', '0001') "
                   "ORDER BY 1"),
              (QStringList{"0000|0|0", "0001|1|1"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPCONS"), 0);
}

// The generation cuts the request from 500 to the 120 paid, and the undo has to bring back 500 and
// remove the movements.
TEST_F(GenerationTest, TheUndoOfTheClosingGivesBackWhatTheGenerationChanged)
{
    request("0000", "000010", "0001", "00001", 500);
    payment("000010", "0001", "00001", 120);
    allocation("0001", "0001", "00001", 80);
    // This must be an ASSERT: had the generation written nothing, the request would still be 500
    // with no movements, and the checks below would pass without testing the undo.
    ASSERT_EQ(BalanceGeneration::run(db(), condominium()), std::nullopt);

    Reopening::AnnullaGenerazioneSaldi(db(), {false, "001", "", "0001", "0000"});

    EXPECT_EQ(requests("000010"), QStringList{"0001|00001|500.00"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 0);
    EXPECT_EQ(rowsOffTheirMovements(db(), "0000"), QStringList());
    EXPECT_EQ(rowsOffTheirMovements(db(), "0001"), QStringList());
}

// Having no adjustment causal is not an error: the four movements are still written, with amount
// 0, and the ordinary request of 70 stays whole.
TEST_F(GenerationTest, PreviousYearWithoutAdjustmentCausalCarriesZero)
{
    for (const bool anyCausal : {true, false}) {
        SCOPED_TRACE(anyCausal ? "only ordinary causals" : "no causal at all");
        // The second pass reuses the database, so movements, causals and flags are reset.
        // Otherwise the AGE_XREC check at the end could pass on the value left by the first pass.
        db().exec("DELETE FROM ANMOVIME");
        db().exec("DELETE FROM ANCAUS WHERE ACA_CODGES = '0000'");
        db().exec("UPDATE ANGEST SET AGE_XREC = 0, AGE_CHIUSA = 0");
        if (anyCausal)
            estate().causeRow("000011", "0000", "001", 0, "2025-03-31");
        request("0000", "000011", "0001", "00001", 70);
        allocation("0001", "0001", "00001", 80);

        ASSERT_EQ(BalanceGeneration::run(db(), condominium()), std::nullopt);

        EXPECT_EQ(rows("SELECT AMO_CONTO || '/' || AMO_SOTTO, AMO_IMPORTO FROM ANMOVIME ORDER BY AMO_CODMOV"),
                  (QStringList{"ZZ/998|0", "ZZ/997|0", "ZY/000|0", "ZZ/000|0"}));
        EXPECT_EQ(chartTotals(db(), "0000", "ZZ", "998"), "0|0|0");
        EXPECT_EQ(value("SELECT ARI_IMPORTO FROM ANRICH WHERE ARI_CODCAU = '000011'").toDouble(), 70);
        EXPECT_EQ(value("SELECT AGE_XREC FROM ANGEST WHERE AGE_CODGES = '0001'").toInt(), 1);
        // Clears the request of this pass and the balance request the run created, so the next
        // pass again has a single row under "000011".
        db().exec("DELETE FROM ANRICH");
    }
}

// With no year to carry from, the run writes no movement and leaves AGE_XREC at 0, but it still
// turns the allocation into requests and closes the year.
TEST_F(GenerationTest, WithoutPreviousYearOnlyTheBalancesAreWritten)
{
    db().exec("UPDATE ANGEST SET AGE_RCODGES = NULL WHERE AGE_CODGES = '0001'");
    request("0000", "000010", "0001", "00001", 500);
    allocation("0001", "0001", "00001", 80);
    GenChoice c = condominium();
    c.previousYear.clear();

    ASSERT_EQ(BalanceGeneration::run(db(), c), std::nullopt);

    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 0);
    EXPECT_EQ(chartTotals(db(), "0001", "ZZ", ""), "0|0|0");
    EXPECT_EQ(requests("000010"), QStringList{"0001|00001|500.00"});
    EXPECT_EQ(requests("000021"), QStringList{"0001|00001|80.00"});
    EXPECT_EQ(rows("SELECT IFNULL(AGE_XREC, 0), AGE_CHIUSA FROM ANGEST WHERE AGE_CODGES = '0001'"),
              QStringList{"0|1"});
    // A second run finds no allocation left.
    EXPECT_EQ(messageOf(BalanceGeneration::run(db(), c)), "Effettuare riparto consuntivo!");
}

// Every allocation row becomes a request, including a zero balance and a negative one, which keeps
// its sign.
TEST_F(GenerationTest, BalanceRequestsOfCondominiumAndSupercondominium)
{
    // Both passes run on the same database without a reset; they do not collide because the year
    // and the causal differ and the queries filter on them.
    for (const bool super : {false, true}) {
        SCOPED_TRACE(super ? "supercondominium" : "condominium");
        const QString year = super ? "0003" : "0001";
        const QString causal = super ? "000041" : "000021";
        allocation(year, "0001", "00001", 75.25, causal, super);
        allocation(year, "0002", "00002", 0, causal, super);
        allocation(year, "0003", "00003", -25.5, causal, super);

        ASSERT_EQ(BalanceGeneration::run(db(), super ? supercondominium() : condominium()), std::nullopt);

        const QString codes = super ? "01|" : "|001";
        EXPECT_EQ(rows("SELECT ARI_CODSUP, ARI_CODCON, ARI_CODGES, ARI_CODINT, ARI_CODPER, ARI_IMPORTO, ARI_DTSCAD "
                       "FROM ANRICH WHERE ARI_CODCAU = ? ORDER BY ARI_CODINT",
                       {causal}),
                  (QStringList{codes + "|" + year + "|0001|00001|75.25|2027-01-31",
                               codes + "|" + year + "|0002|00002|0|2027-01-31",
                               codes + "|" + year + "|0003|00003|-25.5|2027-01-31"}));
        // The movements carry the window's codes as they stand.
        EXPECT_EQ(rows("SELECT DISTINCT AMO_CODSUP || '|' || AMO_CODCON FROM ANMOVIME WHERE AMO_CODGES = ?", {year}),
                  QStringList{super ? "01|" : "|001"});
    }
}

// Before adding the balance, the run cuts the unit's earlier requests to what each owner paid, so
// that the debt is not counted twice. Uncut, unit 0001 would owe 200 + 100 + 150 - 150 = 300
// instead of 150.
TEST_F(GenerationTest, CutsEveryRequestOfTheUnitWhateverItsOwner)
{
    db().exec("UPDATE ANGEST SET AGE_RCODGES = NULL WHERE AGE_CODGES = '0001'");
    GenChoice c = condominium();
    c.previousYear.clear();
    // Unit 0001 passed from 00001 to 00006 during 2026; the balance nets every payment made for it.
    estate().person("00006", "ESPOSITO", "GINO");
    request("0001", "000020", "0001", "00001", 200);
    payment("000020", "0001", "00001", 50);
    request("0001", "000020", "0001", "00006", 100);
    payment("000020", "0001", "00006", 100);
    request("0001", "000020", "0002", "00002", 100);  // a unit outside the allocation: not touched
    allocation("0001", "0001", "00006", 150);

    ASSERT_EQ(BalanceGeneration::run(db(), c), std::nullopt);

    // 00001 paid 50 of 200 and drops to 50; 00006 paid all 100 and stays. Unit 0002 paid nothing,
    // yet keeps its 100 because the allocation has no row for it.
    EXPECT_EQ(requests("000020"), (QStringList{"0001|00001|50.00", "0001|00006|100.00", "0002|00002|100.00"}));
    // Due is 50 + 100 + 150 = 300 and paid is 50 + 100 = 150, which leaves 150.00, or 15000 cents.
    EXPECT_EQ(unitsOffTheirBalance("0001", {{"0001", 15000}}), QStringList());

    // A new allocation after 60,00 was paid on the balance, then a second generation: the owner still owes 90,00.
    payment("000021", "0001", "00006", 60);
    // The first run emptied TMPCONS, so without this new row the second would stop with
    // "Effettuare riparto consuntivo!".
    allocation("0001", "0001", "00006", 90);
    ASSERT_EQ(BalanceGeneration::run(db(), c), std::nullopt);

    // The second run leaves one request, not two: the 60 already paid plus the new balance of 90
    // makes 150. The unit's due stays 300 against 210 paid, hence the 9000 cents below.
    EXPECT_EQ(requests("000021"), QStringList{"0001|00006|150.00"});
    EXPECT_EQ(unitsOffTheirBalance("0001", {{"0001", 9000}}), QStringList());
}

}  // namespace
