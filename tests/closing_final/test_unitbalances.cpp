/*
 * Checks the summary rows that UnitBalances puts below the shared expenses: the total, the carried
 * balances, the payments and the final balance of each unit. The layout tests pass the carried and
 * paid amounts straight in and need no database, while the later ones have them read from the
 * requests and payments of the year and its linked year. The owner lookup is tested apart, as it
 * fills the units and not the table. Shares stand in the same order as the units, in euro and in
 * lire.
 */
#include "support/apptest.h"

#include "closing_final/unitbalances.h"

#include "shell/money.h"

namespace {

using FinalAllocation::Row;
using FinalAllocation::Table;

// One account row of 100,00 shared 33,33 to each of three units (193627 lire, 64542 each).
Table thirds()
{
    Row row;
    row.descr = "GENERALI";
    row.kind = QLatin1Char('S');
    // The shares add up to 99,99 and 193.626, one cent and one lira short of the row, so a total
    // built from the shares would be noticed.
    row.amount = 100;
    row.amountLire = 193627;
    row.shares = {33.33, 33.33, 33.33};
    row.sharesLire = {64542, 64542, 64542};
    Table t;
    t.rows.push_back(row);
    t.accountRows = 1;
    return t;
}

QStringList descriptions(const Table &t)
{
    QStringList out;
    for (const Row &r : t.rows)
        out << r.descr;
    return out;
}

// Whole cents allow an exact comparison: 33.33 - 50 in floating point need not equal -16.67, but
// both give -1667.
std::vector<qint64> cents(const std::vector<double> &amounts)
{
    std::vector<qint64> out;
    for (double a : amounts)
        out.push_back(money::cents(a));
    return out;
}

using Amounts = std::vector<std::optional<double>>;
// The parentheses make three empty optionals, one for each unit; braces would make a single
// element holding 3.
const Amounts kNone(3);

TEST(UnitBalancesLayout, TheThreeLayouts)
{
    // With a linked year RIPORTO and ACCONTI are present even if no unit has an amount. Without
    // one, a payment by one unit is enough to bring ACCONTI and SALDI, and with no payments the
    // table ends at TOTALE.
    struct Case {
        const char *name;
        bool linked;
        Amounts carried;
        Amounts paid;
        QStringList rows;
    };
    const std::vector<Case> cases = {
        {"no linked year, nothing paid", false, kNone, kNone, {"GENERALI", "TOTALE"}},
        {"no linked year, payments", false, kNone, {10.0, std::nullopt, std::nullopt},
         {"GENERALI", "TOTALE", "ACCONTI", "SALDI"}},
        // Payments that net to nothing over the units are still in each unit's balance.
        {"payments netting to 0", false, kNone, {50.0, -50.0, std::nullopt}, {"GENERALI", "TOTALE", "ACCONTI", "SALDI"}},
        {"linked year", true, kNone, kNone, {"GENERALI", "TOTALE", "RIPORTO", "ACCONTI", "SALDI"}},
    };
    for (const Case &k : cases) {
        Table t = thirds();
        UnitBalances::addSummaryRows(k.linked, k.carried, k.paid, t);
        EXPECT_EQ(descriptions(t), k.rows) << k.name;
    }

    Table t = thirds();
    UnitBalances::addSummaryRows(false, kNone, {50.0, -50.0, std::nullopt}, t);
    // 33,33 - 50 = -16,67 and 33,33 + 50 = 83,33; the unit without a payment keeps its 33,33.
    EXPECT_EQ(cents(t.last().shares), (std::vector<qint64>{-1667, 8333, 3333}));
}

TEST(UnitBalancesLayout, TotalSumsTheRowsNotTheShares)
{
    Table t = thirds();
    UnitBalances::addSummaryRows(false, kNone, kNone, t);
    // TOTALE is the last row here, as nothing was carried or paid. The leading blank of the shares
    // pads them to the width of the row amount, six characters in both currencies.
    const Row &total = t.last();
    EXPECT_EQ(total.kind, QChar('N'));
    EXPECT_EQ(total.amountText, "100,00");
    EXPECT_EQ(total.shareTexts, (std::vector<QString>{" 33,33", " 33,33", " 33,33"}));
    EXPECT_EQ(total.amountLireText, "193627");
    EXPECT_EQ(total.shareLireTexts, (std::vector<QString>{" 64542", " 64542", " 64542"}));
}

TEST(UnitBalancesLayout, CarryAndPaymentsStayUnroundedAndTheBalanceRoundsItsOperands)
{
    Table t = thirds();
    // With shares of 0 the balance is carry minus payments alone. The first unit gets 0,02 - 0,00
    // = 0,02, where subtracting before rounding would leave 0,01.
    for (double &s : t.rows[0].shares)
        s = 0;
    // 0,015 rounds to 0,02 and 0,005 to 0,00 (halves to even) before the difference is taken.
    UnitBalances::addSummaryRows(true, {0.015, 10.005, std::nullopt}, {0.005, 0.0, std::nullopt}, t);
    ASSERT_EQ(descriptions(t), QStringList({"GENERALI", "TOTALE", "RIPORTO", "ACCONTI", "SALDI"}));
    EXPECT_DOUBLE_EQ(t.rows[2].shares[0], 0.015);
    EXPECT_DOUBLE_EQ(t.rows[2].amount, 10.02);
    EXPECT_DOUBLE_EQ(t.rows[3].shares[0], 0.005);
    // Lire are converted from the unrounded euro: 0,015 gives 29,04 and so 29, where the rounded
    // 0,02 would give 39.
    EXPECT_EQ(t.rows[2].sharesLire, (std::vector<double>{29, 19372, 0}));
    EXPECT_EQ(cents(t.last().shares), (std::vector<qint64>{2, 1000, 0}));
}

TEST(UnitBalancesLayout, EachSummaryRowTakesItsOwnWidth)
{
    Table t = thirds();
    UnitBalances::addSummaryRows(false, kNone, {1267.89, 0.0, std::nullopt}, t);
    const Row &balance = t.last();
    // The widest text of the row (minus 1234,56) sets every euro text of that row.
    EXPECT_EQ(balance.shareTexts, (std::vector<QString>{"-1234,56", "   33,33", "   33,33"}));
    // The balance amount is the sum of the units' balances, -1234,56 + 33,33 + 33,33 = -1167,90,
    // and not 100,00 - 1267,89, which would be -1167,89.
    EXPECT_EQ(balance.amountText, "-1167,90");
    EXPECT_EQ(t.rows[2].shareTexts, (std::vector<QString>{"1267,89", "   0,00", "   0,00"}));
    EXPECT_EQ(t.rows[1].amountText, "100,00");
}

// Owners and what is read from the database, on ROSSI of the standard estate.
class UnitBalancesTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        // Only the unit code is set; the owner's code and name stay empty until findOwners fills
        // them.
        for (const char *codint : {"0001", "0002", "0003", "0004"}) {
            FinalScope::Unit u;
            u.codint = codint;
            units.push_back(u);
        }
    }

    std::vector<FinalScope::Unit> units;
};

TEST_F(UnitBalancesTest, PrincipalOwnersAndTheirNames)
{
    db().exec("UPDATE ANPERS SET APE_NOMRIP = 'UN NOME MOLTO LUNGO DI CONDOMINO' WHERE APE_CODPER = '00001'");
    db().exec("UPDATE ANPERS SET APE_NOMRIP = 'NERI   ' WHERE APE_CODPER = '00002'");
    // A second principal row and a sale date change nothing: the first row counts.
    estate().ownership("0002", "00005").person("00009", "VENDUTO");
    db().exec("UPDATE ANPROP SET APR_DTVEN = '2020-01-01' WHERE APR_CODINT = '0003'");
    // Names come out at exactly the given width: 20 cuts the long one after LUNGO and its blank,
    // and pads NERI with blanks.
    ASSERT_FALSE(UnitBalances::findOwners(db(), units, 20));
    EXPECT_EQ(units[0].name, "UN NOME MOLTO LUNGO ");
    EXPECT_EQ(units[1].name, "NERI                ");
    EXPECT_EQ(units[1].codper, "00002");
    EXPECT_EQ(units[2].codper, "00003");
    // The wider call starts again from the stored name, so the four characters cut before come
    // back.
    ASSERT_FALSE(UnitBalances::findOwners(db(), units, 24));
    EXPECT_EQ(units[0].name, "UN NOME MOLTO LUNGO DI C");

    // The unit is named as stored, apostrophe and all.
    units[3].descb = "L'ATTICO";
    db().exec("DELETE FROM ANPROP WHERE APR_CODINT = '0004'");
    // A unit without an ownership row and one whose owner is not found are refused with different
    // messages; the row for 00099 added below moves unit 0004 from the first case to the second.
    const auto refusal = UnitBalances::findOwners(db(), units, 20);
    EXPECT_EQ(messageOf(refusal), "Nessun proprietario principale definito per l'interno L'ATTICO!");
    EXPECT_EQ(refusal->icon, platform::Icon::Critical);
    estate().ownership("0004", "00099");
    EXPECT_EQ(messageOf(UnitBalances::findOwners(db(), units, 20)), "Non trovato proprietario per l'interno L'ATTICO!");
}

TEST_F(UnitBalancesTest, CarryAndPaymentsReadFromTheYears)
{
    auto request = [this](const char *codges, const char *codcau, const char *codint, double amount) {
        estate().row("ANRICH", {{"ARI_CODGES", codges}, {"ARI_CODCAU", codcau}, {"ARI_CODINT", codint},
                                {"ARI_IMPORTO", amount}});
    };
    auto payment = [this](const char *codges, const char *codcau, const char *codint, double amount) {
        estate().row("ANPAGAM", {{"APA_CODGES", codges}, {"APA_CODCAU", codcau}, {"APA_CODINT", codint},
                                 {"APA_IMPORTO", amount}});
    };
    // Linked year "0000" with its adjustment causal "000010".
    request("0000", "000010", "0001", 20);
    request("0000", "000010", "0001", 5);
    request("0000", "000011", "0001", 99);  // another causal of the linked year
    payment("0001", "000001", "0001", 7);   // any causal of the year counts
    payment("0001", "000020", "0002", 3);
    payment("0000", "000010", "0002", 4);   // against the linked year's adjustment
    payment("0000", "000011", "0002", 50);  // another causal of the linked year: not counted

    FinalAllocation::Table t;
    FinalAllocation::Row row;
    row.shares.assign(4, 10.0);
    row.sharesLire.assign(4, 19363.0);
    row.amount = 40;
    // 40 euro are 77.450,8 and so 77.451 lire, while four shares of 19.363 make 77.452: the row
    // and its shares are rounded separately.
    row.amountLire = 77451;
    t.rows.push_back(row);
    t.accountRows = 1;
    UnitBalances::addSummaryRows(db(), {"0001", "0000", "000010"}, units, t);
    ASSERT_EQ(descriptions(t), QStringList({"", "TOTALE", "RIPORTO", "ACCONTI", "SALDI"}));
    EXPECT_EQ(cents(t.rows[2].shares), (std::vector<qint64>{2500, 0, 0, 0}));
    // Unit 0002 has 3 from the year and 4 from the linked year's adjustment. Balances are share
    // plus carry minus payments: 10 + 25 - 7 = 28 and 10 + 0 - 7 = 3.
    EXPECT_EQ(cents(t.rows[3].shares), (std::vector<qint64>{700, 700, 0, 0}));
    EXPECT_EQ(cents(t.last().shares), (std::vector<qint64>{2800, 300, 1000, 1000}));

    // Without a linked year only the year's own payments count.
    UnitBalances::addSummaryRows(db(), {"0001", "", ""}, units, t);
    ASSERT_EQ(descriptions(t), QStringList({"", "TOTALE", "ACCONTI", "SALDI"}));
    EXPECT_EQ(cents(t.rows[2].shares), (std::vector<qint64>{700, 300, 0, 0}));
}

}  // namespace
