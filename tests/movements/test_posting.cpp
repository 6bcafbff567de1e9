/*
 * Checks how amounts are added to and taken from the chart of accounts, and how movement numbers
 * are stored. A posting names a sub-account but changes two rows, its own and that of its account,
 * which has an empty ACN_SOTTO; the tests read both back as debit|credit|balance. Refused postings
 * must leave the two rows as they were, and decimal sums must come out exact.
 */
#include "support/apptest.h"
#include "support/ledger.h"

#include "movements/movements.h"
#include "movements/posting.h"

#include "platform/database.h"

using Posting::Side;

namespace {

class PostingTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        // The account has side D and sub-account 001 side A, so that one posting gives balances of
        // opposite sign in the two rows.
        estate()
            .finalRow("0001", "10", "", "SPESE GENERALI", "D")
            .finalRow("0001", "10", "001", "PULIZIE", "A")
            .finalRow("0001", "10", "002", "LUCE", "D");
    }

    QString totals(const QString &conto, const QString &sotto) { return chartTotals(db(), "0001", conto, sotto); }
};

TEST_F(PostingTest, EachRowKeepsItsOwnSideWhenPostedAndTakenBack)
{
    // The steps build on each other, so their order matters. After 100 debit and 30.50 credit the
    // A row holds 30.5 - 100 = -69.5 and the D row 100 - 30.5 = 69.5.
    struct Step {
        double amount;
        Side side;
        bool back;
        const char *sub;
        const char *account;
    } steps[] = {
        {100.00, Side::Debit, false, "100|0|-100", "100|0|100"},
        {30.50, Side::Credit, false, "100|30.5|-69.5", "100|30.5|69.5"},
        {30.50, Side::Credit, true, "100|0|-100", "100|0|100"},
        {100.00, Side::Debit, true, "0|0|0", "0|0|0"},
    };
    for (const Step &s : steps) {
        if (s.back)
            Posting::takeBack(db(), "0001", "10", "001", s.amount, s.side);
        else
            Posting::post(db(), "0001", "10", "001", s.amount, s.side);
        EXPECT_EQ(totals("10", "001"), s.sub) << s.amount;
        EXPECT_EQ(totals("10", ""), s.account) << s.amount;
    }
    EXPECT_EQ(totals("10", "002"), "0|0|0");
}

TEST_F(PostingTest, SidesOtherThanDebitCountAsCredit)
{
    // Lower-case "d" and an empty code are credit too: the comparison is exact.
    for (const char *code : {"A", "", "d", "X"})
        EXPECT_EQ(Posting::sideOf(code), Side::Credit) << code;
    EXPECT_EQ(Posting::sideOf("D"), Side::Debit);
    EXPECT_EQ(Posting::codeOf(Side::Debit), "D");
    EXPECT_EQ(Posting::codeOf(Side::Credit), "A");
}

TEST_F(PostingTest, ManyCentsLeaveNoResidue)
{
    // Added as plain doubles, a hundred times 0.10 falls just short of 10, and the exact
    // comparison below would fail.
    for (int i = 0; i < 100; ++i)
        Posting::post(db(), "0001", "10", "002", 0.10, Side::Debit);
    EXPECT_EQ(value("SELECT ACN_IMPORTOD FROM ANCONS WHERE ACN_CONTO = '10' AND ACN_SOTTO = '002'").toDouble(), 10.0);
    EXPECT_EQ(value("SELECT ACN_SALDO FROM ANCONS WHERE ACN_CONTO = '10' AND ACN_SOTTO = ''").toDouble(), 10.0);
}

TEST_F(PostingTest, AMissingChartRowChangesNothing)
{
    // Account 10 exists and only its sub-account is missing; the check after these calls shows
    // that the account row was not changed on its own.
    EXPECT_THROW(Posting::post(db(), "0001", "10", "999", 5, Side::Debit), platform::DbError);
    EXPECT_THROW(Posting::post(db(), "0001", "77", "001", 5, Side::Debit), platform::DbError);
    EXPECT_EQ(totals("10", ""), "0|0|0");

    // A movement whose posting fails is not written either.
    EXPECT_THROW(Movements::record(db(), {{"AMO_CODMOV", Movements::storedNumber("9")},
                                          {"AMO_CODGES", "0001"},
                                          {"AMO_CONTO", "10"},
                                          {"AMO_SOTTO", "999"},
                                          {"AMO_IMPORTO", 5.0},
                                          {"AMO_DAAV", "D"}}),
                 platform::DbError);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 0);
}

// The account row is the row of an empty sub-account: a posting there would add the amount to it twice.
TEST_F(PostingTest, AnEmptySubAccountIsRefusedAndChangesNothing)
{
    // A starting 7 makes a wrong result visible: taking 7 back from the account row would leave it
    // at 0 while 002 kept its 7.
    Posting::post(db(), "0001", "10", "002", 7, Side::Debit);
    EXPECT_THROW(Posting::post(db(), "0001", "10", "", 5, Side::Debit), platform::DbError);
    EXPECT_THROW(Posting::takeBack(db(), "0001", "10", "", 7, Side::Debit), platform::DbError);
    EXPECT_EQ(totals("10", ""), "7|0|7");
    EXPECT_EQ(totals("10", "002"), "7|0|7");
    {
        // The refusal must hold inside a transaction the caller has already opened as well.
        platform::Transaction t(db(), platform::Transaction::Mode::Immediate);
        EXPECT_THROW(Posting::post(db(), "0001", "10", "", 5, Side::Credit), platform::DbError);
    }
    EXPECT_EQ(totals("10", ""), "7|0|7");
}

// The water charges keep six decimals: the totals keep them too, without a residue of the additions.
TEST_F(PostingTest, AmountsBelowTheCentKeepTheirDecimals)
{
    Posting::post(db(), "0001", "10", "002", 10.004, Side::Debit);
    Posting::post(db(), "0001", "10", "002", 10.004, Side::Debit);
    Posting::post(db(), "0001", "10", "001", 637.123457, Side::Debit);
    EXPECT_EQ(totals("10", "002"), "20.008|0|20.008");
    // Twice 10.004 plus 637.123457 is 657.131457, with the six decimals kept.
    EXPECT_EQ(totals("10", ""), "657.131457|0|657.131457");
    // Plain double addition gives 0.30000000000000004 here, so added() must round its sum.
    EXPECT_EQ(Posting::added(0.1, 0.2), 0.3);

    // What is left after a large amount is taken back carries no residue of the subtraction.
    Posting::post(db(), "0001", "10", "002", 99999.99, Side::Debit);
    Posting::takeBack(db(), "0001", "10", "002", 99999.99, Side::Debit);
    EXPECT_EQ(totals("10", "002"), "20.008|0|20.008");
    EXPECT_EQ(Posting::balance(650.077778, 637.123457, Side::Debit), 12.954321);
}

TEST_F(PostingTest, StoredNumbersAreRightAlignedInSevenCharacters)
{
    EXPECT_EQ(Movements::storedNumber("42"), "     42");
    // Blanks around the number are dropped before it is padded again to seven characters.
    EXPECT_EQ(Movements::storedNumber(" 42 "), "     42");
    EXPECT_EQ(Movements::storedNumber("9999999"), "9999999");
}

}  // namespace
