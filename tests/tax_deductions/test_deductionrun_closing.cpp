/*
 * Runs the final-accounts run and the deduction run on the same year and checks that they agree on
 * allocation, adjustment causal and order of owners. The fixture writes the movements, rebuilds
 * the chart from them and gives both runs the same scope. The closing goes through
 * FinalRun::prepare and compute, the deduction through DeductionRun::setUp and compute, which
 * leaves a comparable allocation in work.run. The deduction run needs an adjustment causal with a
 * due date, which the fixture leaves out, so the tests that expect it to succeed add one first.
 */
#include "support/apptest.h"

#include "tax_deductions/deductionrun.h"

#include "closing_final/adjustment.h"
#include "closing_final/finallisting.h"
#include "closing_final/finalrun.h"
#include "closing_final/rebuild.h"

namespace {

// ROSSI's year "0001" 2026 of the standard estate, a deduction year too: GENERALI by table PROPRIETA
// (250 each) and PERSONALI charged to single units, every movement of 2026 and the chart rebuilt from
// them. Over the tax year 2026 the deduction run has the final-accounts run's inputs.
class DeductionAsClosingTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        db().exec("UPDATE ANGEST SET AGE_TIPINT = 'R' WHERE AGE_CODGES = '0001'");
        estate()
            .causeRow("000007", "0001", "01", 0, "2026-03-31")
            .finalRow("0001", "01", "", "GENERALI", "D", "0001")
            .finalRow("0001", "01", "001", "PULIZIA", "D")
            .finalRow("0001", "02", "", "PERSONALI", "D")
            .finalRow("0001", "02", "001", "ACQUA", "D");
        // Account "01" comes to 1000,10 - 30,00 = 970,10 and account "02" to 12,34 + 5,00 - 0,50 =
        // 16,84. The chart is rebuilt after the last movement, since totals rebuilt earlier would
        // miss the later ones.
        move("01", "D", 1000.10, "2026-02-01");
        move("01", "A", 30.0, "2026-03-01");
        charge("0001", "D", 12.34, "2026-04-01");
        charge("0003", "D", 5.0, "2026-05-01");
        charge("0003", "A", 0.5, "2026-06-01");
        RicalcolaTotaliConsuntivo(db(), "0001");

        scope.codcon = "001";
        scope.condominium = true;
        scope.codges = "0001";
        // The scope is copied here, so a test that changes it afterwards has to change both copies
        // or the two runs no longer have the same inputs.
        deduction.scope = scope;
        deduction.taxYear = "2026";
        deduction.paymentsFrom = "01/01/2026";
        deduction.paymentsTo = "31/12/2026";
    }

    void move(const QString &conto, const QString &daav, double amount, const QString &date)
    {
        estate().movement("0001", conto, "001", {{"AMO_DTMOV", date}, {"AMO_IMPORTO", amount}, {"AMO_DAAV", daav}});
    }

    // The movement comes first because the personal-expense row refers to it by its code, which is
    // read back from the newest row.
    void charge(const QString &codint, const QString &daav, double amount, const QString &date)
    {
        move("02", daav, amount, date);
        const QVariant codmov = db().scalar("SELECT AMO_CODMOV FROM ANMOVIME ORDER BY rowid DESC LIMIT 1");
        estate().row("ANSPERS", {{"ASS_CODMOV", codmov}, {"ASS_CODGES", "0001"}, {"ASS_CONTO", "02"},
                                 {"ASS_SOTTO", "001"}, {"ASS_CODINT", codint}, {"ASS_DAAV", daav},
                                 {"ASS_IMPORTO", amount}});
    }

    // An account row of an allocation, every number and text of it.
    static QString rowText(const FinalAllocation::Row &r)
    {
        // Numbers are written with six decimals beside their cell texts, so a difference that
        // rounding to cents would hide still makes the rows unequal.
        QStringList parts{r.descr, r.kind, r.decimals, r.measure, QString::number(r.divisor, 'f', 6), r.divisorText,
                          QString::number(r.amount, 'f', 6), r.amountText, QString::number(r.amountLire, 'f', 0),
                          r.amountLireText};
        // A row may hold fewer table values than shares, and a missing one is written as 0. The
        // lire shares and both lists of texts are read without such a check and must be as long as
        // the shares.
        for (size_t u = 0; u < r.shares.size(); ++u)
            parts << QString::number(u < r.values.size() ? r.values[u] : 0.0, 'f', 6) << QString::number(r.shares[u], 'f', 6)
                  << QString::number(r.sharesLire[u], 'f', 0) << r.shareTexts[u] << r.shareLireTexts[u];
        return parts.join('|');
    }

    static QStringList accountRows(const FinalAllocation::Table &table)
    {
        // The comparison covers the leading accountRows rows of the table and leaves out whatever
        // follows them.
        QStringList out;
        for (int i = 0; i < table.accountRows; ++i)
            out << rowText(table.rows[static_cast<size_t>(i)]);
        return out;
    }

    FinalRun::Run closingRun()
    {
        FinalRun::Run run;
        // EXPECT is used because a fatal ASSERT may stand only in a function returning void. After
        // a failure the run is still returned, and the caller goes on with it.
        EXPECT_FALSE(FinalRun::prepare(db(), scope, run));
        EXPECT_FALSE(FinalRun::compute(db(), scope, run, [](const QString &) {}));
        return run;
    }

    QStringList closingAllocation() { return accountRows(closingRun().table); }

    // The owners of a merged listing, in their order.
    static QStringList mergedNames(const FinalRun::Run &run)
    {
        QStringList out;
        for (const FinalListing::Owner &o : FinalListing::mergeByOwner(run.units, run.table))
            out << o.name.trimmed();
        return out;
    }

    std::optional<Refusal> deductionRun()
    {
        if (auto refusal = DeductionRun::setUp(db(), deduction, work))
            return refusal;
        return DeductionRun::compute(db(), deduction, work, [](const QString &) {});
    }

    FinalScope::Choice scope;
    DeductionRun::Choice deduction;
    DeductionRun::Working work;
};

}  // namespace

TEST_F(DeductionAsClosingTest, TheSameInputsGiveTheSameAllocation)
{
    estate().causeRow("000010", "0001", "02", 0, "2027-01-31", "C");
    const QStringList closing = closingAllocation();
    // Two rows, one for account "01" and one for "02". The size is checked first because two empty
    // lists would be equal too.
    ASSERT_EQ(closing.size(), 2);
    ASSERT_FALSE(deductionRun());
    EXPECT_EQ(accountRows(work.run.table), closing);
}

TEST_F(DeductionAsClosingTest, BothTakeTheAdjustmentCausalWithTheLowestCode)
{
    // Written first, so first in the table's own order: the code decides, not the order of writing.
    estate()
        .causeRow("000020", "0001", "03", 0, "2027-02-28", "C")
        .causeRow("000010", "0001", "02", 0, "2027-01-31", "C");
    // Causal "000007" of the fixture has a lower code than both, but it is not marked "C" and so
    // is no candidate.
    const Adjustment::Found closing = Adjustment::findCausal(db(), scope);
    ASSERT_TRUE(closing.causal);
    EXPECT_EQ(closing.causal->code, "000010");
    ASSERT_FALSE(deductionRun());
    EXPECT_EQ(work.handOver.code, closing.causal->code);
    EXPECT_EQ(work.handOver.due, QDate(2027, 1, 31));
}

TEST_F(DeductionAsClosingTest, NeitherHandsOverWithoutACausalAndItsDueDate)
{
    // No adjustment causal: the closing has none to write under (it asks for one), the deduction run
    // refuses before anything is written.
    EXPECT_FALSE(Adjustment::findCausal(db(), scope).causal);
    EXPECT_EQ(messageOf(deductionRun()), "Inserire causale di conguaglio!");

    // One without its due date: both refuse with the same message.
    estate().causeRow("000010", "0001", "02", 0, {}, "C");
    EXPECT_EQ(messageOf(Adjustment::findCausal(db(), scope).refusal), "Inserire data scadenza causale di conguaglio!");
    EXPECT_EQ(messageOf(deductionRun()), "Inserire data scadenza causale di conguaglio!");
}

TEST_F(DeductionAsClosingTest, BothListTheOwnersInTheOrderOfTheirNames)
{
    estate().causeRow("000010", "0001", "02", 0, "2027-01-31", "C");
    const char *names[][2] = {{"00001", "ZETA UGO"}, {"00002", "de Santis Anna"}, {"00003", "D'AMICO LUCA"},
                              {"00004", "Èrcole Rosa"}};
    // The names are given against the order of the codes. Sorting by character code would put "de
    // Santis" and "Èrcole" after "ZETA"; the expected order takes no account of letter case and
    // places È with E.
    for (const auto &n : names)
        db().exec("UPDATE ANPERS SET APE_NOMRIP = ? WHERE APE_CODPER = ?", {QString::fromUtf8(n[1]), n[0]});
    const QStringList expected{"D'AMICO LUCA", "de Santis Anna", QString::fromUtf8("Èrcole Rosa"), "ZETA UGO"};
    EXPECT_EQ(mergedNames(closingRun()), expected);
    ASSERT_FALSE(deductionRun());
    EXPECT_EQ(mergedNames(work.run), expected);
}
