/*
 * Checks how BalanceRecovery moves the balances left open in one year onto a sub-account of
 * another. The tests enter requests and payments with balance(); recover() then calls check,
 * compute and write in that order, and the outcome is read back from the tables with SQL. When
 * there is something to carry, a run writes expense rows and a movement in the target year, a
 * counter-movement in the source year, the chart totals, the corrected requests and a mark on the
 * source year. The refusals are tested on check alone, with one fault or more arranged at a time.
 */
#include "balances/recovery.h"

#include "support/apptest.h"
#include "support/ledger.h"

namespace {

using RecChoice = BalanceRecovery::Choice;

// ROSSI's unpaid balances of 2025 ("0000", adjustment causal "000010") charged to 2026 ("0001") on the
// sub-account 10/001, which no millesimal table allocates.
class RecoveryTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        // The target year gets both the account row 10 and its sub-account 10/001, because a
        // recovery posts its total on both. The source year gets no chart rows here, so a run has
        // to create ZZ and ZZ/999 itself.
        estate()
            .year("0000", "001", "01", "2025", "2025-01-01", "2025-12-31")
            .causeRow("000010", "0000", "998", 0, "2025-12-31", "C")
            .finalRow("0001", "10", "", "SPESE", "D")
            .finalRow("0001", "10", "001", "SPESE PERSONALI", "D")
            .person("00006", "ESPOSITO", "GINO");
        // One description is longer than the movement's note has room for and the other is short,
        // so the note test sees both the cut and the padding.
        db().exec("UPDATE ANINTER SET AIN_DESCR = 'Appartamento al primo piano lato nord' WHERE AIN_CODINT = '0001'");
        db().exec("UPDATE ANINTER SET AIN_DESCR = 'Box' WHERE AIN_CODINT = '0004'");
    }

    static RecChoice choice() { return {false, "001", "01", "0000", "0001", "", "10", "001"}; }

    // Enters one request and, when something was paid, the payment that answers it; the two match
    // on causal, unit and person. The recovery carries requested minus paid: 1334.5 and 100 give
    // 1234.5, while 100 and 130 give the credit -30.
    void balance(const QString &unit, const QString &owner, double requested, double paid,
                 const QString &year = "0000")
    {
        estate().row("ANRICH", {{"ARI_CODSUP", ""}, {"ARI_CODCON", "001"}, {"ARI_CODGES", year},
                                {"ARI_CODCAU", "000010"}, {"ARI_CODINT", unit}, {"ARI_CODPER", owner},
                                {"ARI_IMPORTO", requested}});
        // Nothing paid means no payment row at all rather than a row of 0, so a request without
        // any payment must count as wholly unpaid.
        if (paid != 0)
            estate().row("ANPAGAM", {{"APA_CODCAU", "000010"}, {"APA_CODINT", unit}, {"APA_CODPER", owner},
                                     {"APA_IMPORTO", paid}, {"APA_CODCON", "001"}});
    }

    // Runs the whole recovery as one step. A failed ASSERT_EQ leaves only this helper, not the
    // calling test, so after a refusal nothing is written and the test's own expectations fail
    // next.
    void recover(const QString &description = "Saldi non pagati 2025")
    {
        ASSERT_EQ(BalanceRecovery::check(db(), choice()), std::nullopt);
        BalanceRecovery::write(db(), BalanceRecovery::compute(db(), choice()), description);
    }

    // Reads the expenses in the order they were inserted. IFNULL keeps a null person apart from an
    // empty one in the joined text.
    QStringList expenses()
    {
        return rows("SELECT ASS_CODMOV, ASS_CODINT, ASS_CONTO, ASS_SOTTO, ASS_IMPORTO, ASS_CODGES, ASS_DAAV, "
                    "IFNULL(ASS_CODPER, 'null') FROM ANSPERS ORDER BY rowid");
    }
};

// The first cases carry a second fault on purpose: without a source year the target is cleared
// too, and the message must still be the one about the source. Swapping two checks in the recovery
// would therefore show up here.
TEST_F(RecoveryTest, RefusalsComeInOrder)
{
    // One valid request is needed so that the updates on ANRICH have a row to change and the
    // closing check can succeed.
    balance("0001", "00001", 100, 0);
    struct Case {
        const char *name;
        std::function<void(platform::Database &, RecChoice &)> arrange;
        QString message;
    } cases[] = {
        {"no source year", [](platform::Database &, RecChoice &c) { c.sourceYear.clear(); c.targetYear.clear(); },
         "Selezionare gestione di partenza!"},
        {"no target year", [](platform::Database &, RecChoice &c) { c.targetYear.clear(); c.sotto.clear(); },
         "Selezionare gestione di arrivo!"},
        {"the same year", [](platform::Database &, RecChoice &c) { c.targetYear = c.sourceYear; c.sotto.clear(); },
         "Selezionare gestione diverse!"},
        {"no sub-account", [](platform::Database &, RecChoice &c) { c.sotto.clear(); }, "Selezionare un sottoconto!"},
        {"an account without sub-account", [](platform::Database &, RecChoice &c) { c.sotto = "*"; },
         "Selezionare un sottoconto!"},
        {"no adjustment causal",
         [](platform::Database &db, RecChoice &) { db.exec("UPDATE ANCAUS SET ACA_PERS = 'N'"); },
         "Saldi inesistenti.\nImpossibile effettuare recupero saldi!"},
        {"no request under it",
         [](platform::Database &db, RecChoice &) { db.exec("UPDATE ANRICH SET ARI_CODCAU = '000011'"); },
         "Saldi inesistenti.\nImpossibile effettuare recupero saldi!"},
        {"another year carries the source",
         [](platform::Database &db, RecChoice &) { db.exec("UPDATE ANGEST SET AGE_RCODGES = '0000'"); },
         "Impossibile effettuare recupero saldi!"},
        {"the target carries a year", [](platform::Database &, RecChoice &c) { c.targetCarries = "0009"; },
         "Impossibile effettuare recupero saldi!"},
        {"no request in the source year",
         [](platform::Database &db, RecChoice &) { db.exec("UPDATE ANRICH SET ARI_CODGES = '0009'"); },
         "Effettuare riparto consuntivo!"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        RecChoice c = choice();
        k.arrange(db(), c);
        EXPECT_EQ(messageOf(BalanceRecovery::check(db(), c)), k.message);
        // The choice is built anew for each case but the database is shared, so whatever a case
        // changed is put back before the next one. A new case that touches another column needs
        // its own reset here.
        db().exec("UPDATE ANCAUS SET ACA_PERS = 'C'");
        db().exec("UPDATE ANRICH SET ARI_CODCAU = '000010', ARI_CODGES = '0000'");
        db().exec("UPDATE ANGEST SET AGE_RCODGES = NULL");
    }
    // With everything put back the plain choice is accepted, which shows that the refusals came
    // from the arranged faults and not from the fixture.
    EXPECT_EQ(messageOf(BalanceRecovery::check(db(), choice())), "");
}

// Three differences are carried: 1334.5 - 100 = 1234.5, 100 - 130 = -30 and 50 - 0 = 50, together
// 1254.5. A difference of one cent either way is left alone: no expense row, and the request stays
// at 100.
TEST_F(RecoveryTest, ChargesTheUnpaidPartsAsExpensesOfTheTargetYear)
{
    balance("0001", "00001", 100, 100);     // paid in full
    balance("0002", "00002", 100, 99.99);   // one cent short
    balance("0003", "00003", 100, 100.01);  // one cent over
    balance("0004", "00004", 1334.5, 100);
    balance("0001", "00006", 100, 130);     // overpaid: a credit in the target year
    estate().unit("0009", "001", "099", "0009", "Cantina");  // its staircase is unknown: no note line
    balance("0009", "00005", 50, 0);
    // The counter holds the last movement number given out. The run takes two: the next one for
    // the target year's movement, shared by its expense rows, and the one after for the source
    // year's.
    const qint64 counter = value("SELECT TBM_CTMOV FROM TBMOV").toLongLong();

    recover();

    // Movement numbers are stored as text padded on the left with spaces to seven characters, so 5
    // becomes six spaces and a 5.
    const QString first = QString::number(counter + 1).rightJustified(7);
    const QString second = QString::number(counter + 2).rightJustified(7);
    EXPECT_EQ(expenses(), (QStringList{first + "|0004|10|001|1234.5|0001|D|null", first + "|0001|10|001|-30|0001|D|null",
                                       first + "|0009|10|001|50|0001|D|null"}));
    // Every request is what was paid on it, but for the ones a cent off.
    EXPECT_EQ(rows("SELECT ARI_CODINT, ARI_CODPER, ARI_IMPORTO FROM ANRICH ORDER BY rowid"),
              (QStringList{"0001|00001|100", "0002|00002|100", "0003|00003|100", "0004|00004|100", "0001|00006|130",
                           "0009|00005|0"}));
    // The description is cut to 25 characters and the amounts end in the same column. Unit 0009 is
    // charged its 50 without being listed, so these lines add up to 1.204,50 and not to the
    // movement's 1.254,50.
    const QString note = QString("unità immobiliare                importo\r\n"
                                 "B Box                           1.234,50\r\n"
                                 "A Appartamento al primo pia       -30,00\r\n");
    EXPECT_EQ(rows("SELECT AMO_CODMOV, AMO_CODGES, AMO_CONTO, AMO_SOTTO, AMO_DAAV, AMO_IMPORTO, AMO_RIP, AMO_CAUSALE, "
                   "AMO_CODSUP, AMO_CODCON, AMO_TIPMOV FROM ANMOVIME ORDER BY AMO_CODMOV"),
              (QStringList{first + "|0001|10|001|D|1254.5|S|Saldi non pagati 2025||001|001",
                           second + "|0000|ZZ|999|A|1254.5|Z|Saldi non pagati 2025||001|001"}));
    EXPECT_EQ(value("SELECT AMO_NOTE FROM ANMOVIME WHERE AMO_CODMOV = ?", {first}).toString(), note);
    EXPECT_EQ(value("SELECT AMO_NOTE FROM ANMOVIME WHERE AMO_CODMOV = ?", {second}).toString(), "Saldi non pagati 2025");
    // The expense rows add up to their movement, and every chart row to its movements.
    EXPECT_EQ(value("SELECT ROUND(SUM(ASS_IMPORTO) * 100) FROM ANSPERS").toLongLong(), 125450);
    EXPECT_EQ(chartTotals(db(), "0001", "10", "001"), "1254.5|0|1254.5");
    EXPECT_EQ(chartTotals(db(), "0000", "ZZ", "999"), "0|1254.5|1254.5");
    EXPECT_EQ(rowsOffTheirMovements(db(), "0000"), QStringList());
    EXPECT_EQ(rowsOffTheirMovements(db(), "0001"), QStringList());
    EXPECT_EQ(value("SELECT AGE_XREC FROM ANGEST WHERE AGE_CODGES = '0000'").toInt(), 1);

    // A second run has nothing left to carry and takes no number.
    recover();
    // The first run set the requests to what was paid, and the two that are a cent off still fall
    // within the tolerance. The mark on the source year does not make check refuse a second run.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANSPERS"), 3);
    EXPECT_EQ(value("SELECT TBM_CTMOV FROM TBMOV").toLongLong(), counter + 2);
}

// A debit row's balance is debit minus credit, a credit row's is credit minus debit. The 60
// carried here is a debit on 10 and a credit on ZZ, so both rows of 10, turned to the credit side,
// fall to -60.
TEST_F(RecoveryTest, TheTotalPostsByTheRowsOwnSide)
{
    // A credit-side target row: its balance falls as its debit grows.
    db().exec("UPDATE ANCONS SET ACN_DAAV = 'A' WHERE ACN_CODGES = '0001' AND ACN_CONTO = '10'");
    // The source account row exists beforehand on the debit side, and the run must keep that side:
    // its credit of 60 gives -60. The ZZ/999 row, created by the run on the credit side, gives
    // +60.
    estate().finalRow("0000", "ZZ", "", "VERSAMENTI", "D");
    balance("0004", "00004", 100, 40);

    recover();

    EXPECT_EQ(chartTotals(db(), "0001", "10", "001"), "60|0|-60");
    EXPECT_EQ(chartTotals(db(), "0001", "10", ""), "60|0|-60");
    EXPECT_EQ(chartTotals(db(), "0000", "ZZ", "999"), "0|60|60");
    EXPECT_EQ(chartTotals(db(), "0000", "ZZ", ""), "0|60|-60");
}

// The differences 30 and -30 add up to 0. Movements are written because there are differences,
// whatever their sum; otherwise the two expense rows would point to a movement number that does
// not exist.
TEST_F(RecoveryTest, DifferencesNettingToZeroStillWriteTheirMovements)
{
    balance("0001", "00001", 100, 70);
    balance("0002", "00002", 100, 130);

    recover();

    EXPECT_EQ(rows("SELECT ASS_CODINT, ASS_IMPORTO FROM ANSPERS ORDER BY rowid"), (QStringList{"0001|30", "0002|-30"}));
    EXPECT_EQ(rows("SELECT AMO_CODGES, AMO_CONTO, AMO_IMPORTO FROM ANMOVIME ORDER BY AMO_CODMOV"),
              (QStringList{"0001|10|0", "0000|ZZ|0"}));
    EXPECT_EQ(value("SELECT COUNT(DISTINCT ASS_CODMOV) FROM ANSPERS WHERE ASS_CODMOV IN (SELECT AMO_CODMOV FROM ANMOVIME)")
                  .toInt(),
              1);
}

// An empty result still prepares ZZ and ZZ/999 on the credit side at 0 and marks the source year,
// but writes no movement and leaves the counter where it was.
TEST_F(RecoveryTest, NothingToCarryCreatesTheSourceRowsAndMarksTheYear)
{
    balance("0001", "00001", 100, 100);
    const qint64 counter = value("SELECT TBM_CTMOV FROM TBMOV").toLongLong();

    recover();

    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 0);
    EXPECT_EQ(value("SELECT TBM_CTMOV FROM TBMOV").toLongLong(), counter);
    EXPECT_EQ(rows("SELECT ACN_SOTTO, ACN_DAAV, ACN_CODCON, ACN_IMPORTOA, ACN_SALDO FROM ANCONS "
                   "WHERE ACN_CODGES = '0000' ORDER BY ACN_SOTTO"),
              (QStringList{"|A|001|0|0", "999|A|001|0|0"}));
    EXPECT_EQ(value("SELECT AGE_XREC FROM ANGEST WHERE AGE_CODGES = '0000'").toInt(), 1);
}

TEST_F(RecoveryTest, AMissingTargetRowWritesNothing)
{
    // Only the account row goes; sub-account 10/001 stays. A refusal from check would make
    // recover() return without throwing and fail the expectation below, so the error has to come
    // as a DbError.
    db().exec("DELETE FROM ANCONS WHERE ACN_CODGES = '0001' AND ACN_SOTTO = ''");
    balance("0004", "00004", 100, 40);

    EXPECT_THROW(recover(), platform::DbError);

    // No trace of the run may remain: expenses, movements, the request's amount and the year's
    // mark are all as before, so the writes have to succeed or fail together.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANSPERS"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 0);
    EXPECT_EQ(value("SELECT ARI_IMPORTO FROM ANRICH").toDouble(), 100);
    EXPECT_EQ(value("SELECT IFNULL(AGE_XREC, 0) FROM ANGEST WHERE AGE_CODGES = '0000'").toInt(), 0);
}

TEST(RecoveryDescription, IsTheSourceYearInSmallLetters)
{
    EXPECT_EQ(BalanceRecovery::proposedDescription("Gestione ORDINARIA 2025"), "Saldi non pagati gestione ordinaria 2025");
}

}  // namespace
