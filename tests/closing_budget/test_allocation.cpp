/*
 * Checks how a budget is divided among units: Allocation::load fills a working set with one column
 * per account and a closing TOTALE, and Allocation::check vets the typed choice. The fixture keeps
 * the latest working set and its notices for the tests to read. A refusal means that the load
 * stopped, while a notice is a message after which it went on. Shares can be worked by hand as
 * amount times unit value over table divisor.
 */
#include "support/apptest.h"

#include "closing_budget/allocation.h"

#include "shell/money.h"

namespace {

// ROSSI of the standard estate: units 0001-0003 on staircase A, 0004 on B, 250 each of PROPRIETA (0001).
// Table 0002 gives 1 to each unit of A only (total 3); table 0003 (three decimals) 1, 3 and 4 of 8.
class AllocationTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate().table("0002", "001", "", "SCALA A", 3);
        for (const char *unit : {"0001", "0002", "0003"})
            estate().value("0002", unit, 1);
        estate().table("0003", "001", "", "RISCALDAMENTO", 8, "mc", {{"ATB_DECIM", 3}});
        estate().value("0003", "0001", 1).value("0003", "0002", 3).value("0003", "0003", 4);
    }

    static Allocation::Choice rossi()
    {
        Allocation::Choice c;
        c.codcon = "001";
        c.codsup = "";
        c.codges = "0001";
        c.condominium = true;
        c.condominiumText = "ROSSI";
        c.roundingText = "1,00";
        return c;
    }

    // Notices are emptied first so that each load is judged on its own. The working set is handed
    // over as the previous load left it, and tests that load twice count on load replacing its
    // contents.
    std::optional<Refusal> load(const Allocation::Choice &c, bool olmeto = false)
    {
        notices.clear();
        return Allocation::load(db(), c, olmeto, set, [this](const QString &text) { notices << text; });
    }

    // Whole cents compare exactly, where the doubles behind them may differ in the last bits.
    static std::vector<qint64> cents(const std::vector<double> &amounts)
    {
        std::vector<qint64> out;
        for (double a : amounts)
            out.push_back(money::cents(a));
        return out;
    }

    QStringList descriptions() const
    {
        QStringList out;
        for (const auto &c : set.columns)
            out << c.descr;
        return out;
    }

    Allocation::WorkingSet set;
    QStringList notices;
};

TEST_F(AllocationTest, SharesOfEachAccountAndTheUnitTotals)
{
    // Of these nine rows three become columns: the subaccount 01/001, the account without a table,
    // the zero amount and the three rows of type A are passed over.
    estate()
        .budgetRow("0001", "01", "", "GENERALI", "D", 100, "0002")
        .budgetRow("0001", "01", "001", "SOTTOCONTO", "D", 50, "0003")
        .budgetRow("0001", "02", "", "RISCALDAMENTO", "D", 1, "0003")
        .budgetRow("0001", "03", "", "SENZA TABELLA", "D", 10)
        .budgetRow("0001", "04", "", "A ZERO", "D", 0, "0001")
        .budgetRow("0001", "ZZ", "", "VERSAMENTI", "A", 5, "0001")
        .budgetRow("0001", "ZY", "", "ALTRO", "A", 5, "0001")
        .budgetRow("0001", "$", "", "STORNI", "A", 5, "0001")
        .budgetRow("0001", "05", "", "ULTIMO", "D", 1200, "0001");
    ASSERT_FALSE(load(rossi()));

    EXPECT_EQ(descriptions(), QStringList({"GENERALI", "RISCALDAMENTO", "ULTIMO", "TOTALE"}));
    // Rounded one by one, nothing spread: 100 over three equal values is 33.33 each; 0.125 and 0.375
    // round to the even cent.
    EXPECT_EQ(cents(set.columns[0].shares), (std::vector<qint64>{3333, 3333, 3333, 0}));
    EXPECT_EQ(cents(set.columns[1].shares), (std::vector<qint64>{12, 38, 50, 0}));
    EXPECT_EQ(cents(set.columns[2].shares), (std::vector<qint64>{30000, 30000, 30000, 30000}));
    // TOTALE adds each unit's rounded shares: 33.33 + 0.12 + 300 = 333.45 for the first.
    EXPECT_EQ(cents(set.columns[3].shares), (std::vector<qint64>{33345, 33371, 33383, 30000}));
    // The grand total adds the account amounts, 100 + 1 + 1200 = 1301.00. The rounded shares add
    // up to 1300.99, a cent less, because three shares of 33.33 make 99.99.
    EXPECT_EQ(money::cents(set.grandTotal()), 130100);
    EXPECT_EQ(money::cents(set.units[2].total), 33383);

    EXPECT_EQ(set.columns[1].divisorText, "8,000");
    EXPECT_EQ(set.columns[1].valueTexts[0], "1,000");
    EXPECT_EQ(set.columns[1].shareTexts[1], "0,38");
    EXPECT_EQ(set.columns[1].measure, "mc");
    // Shares are padded to the column's width: "100,00" has six characters, so 33,33 gets one
    // leading blank. The total column takes its seven from "1301,00".
    EXPECT_EQ(set.columns[0].shareTexts[0], " 33,33");
    EXPECT_EQ(set.totalWidth, 7);
    EXPECT_EQ(set.columns[3].shareTexts[3], " 300,00");
    EXPECT_EQ(set.scopeLabel, "CONDOMINI           ");
    EXPECT_EQ(set.units[3].codper, "00004");
    EXPECT_EQ(set.heading.value("ACO_DESCRB").toString(), "ROSSI");
}

TEST_F(AllocationTest, OwnerNamesTakeTheirWidth)
{
    estate().budgetRow("0001", "01", "", "GENERALI", "D", 100, "0001");
    db().exec("UPDATE ANPERS SET APE_NOMRIP = 'D''ANGELO MARIA DEL CARMINE' WHERE APE_CODPER = '00001'");
    Allocation::Choice c = rossi();
    ASSERT_FALSE(load(c));
    // The name gets 20 characters, padded when short or empty, because the listing puts a
    // four-character unit label before it; a merged listing has no label and gives the name all
    // 24.
    EXPECT_EQ(set.units[0].name, "D'ANGELO MARIA DEL C");
    EXPECT_EQ(set.units[1].name, QString(20, ' '));
    c.merged = true;
    ASSERT_FALSE(load(c));
    EXPECT_EQ(set.units[0].name, "D'ANGELO MARIA DEL CARMI");
    EXPECT_EQ(set.units[0].name.size(), 24);
}

TEST_F(AllocationTest, StoredAndComputedTotalsComparedByScope)
{
    // 999.999996 equals the stored 1000 when both are rounded to five decimals but not at six, so
    // this one value serves both halves of the test.
    estate().table("0005", "001", "01", "QUASI MILLE", 1000).value("0005", "0001", 999.999996);
    estate().table("0006", "001", "", "VUOTA", 1000);
    estate().budgetRow("0001", "01", "", "GENERALI", "D", 100, "0005").budgetRow("0001", "02", "", "NESSUNO", "D", 50, "0006");

    // Equal at five decimals for a condominium: no box.
    ASSERT_FALSE(load(rossi()));
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_DOUBLE_EQ(set.columns[0].divisor, 1000);
    // A table without values in the scope keeps its stored total and gives nothing, yet counts in TOTALE.
    EXPECT_DOUBLE_EQ(set.columns[1].divisor, 1000);
    EXPECT_EQ(cents(set.columns[1].shares), (std::vector<qint64>{0, 0, 0, 0}));
    EXPECT_EQ(money::cents(set.grandTotal()), 15000);

    // Different at six for a supercondominium: the box, and the computed total divides.
    Allocation::Choice super;
    // No condominium is given, so the scope is the whole supercondominium: five units, one more
    // than ROSSI's four.
    super.codsup = "01";
    super.codges = "0001";
    super.supercondominium = true;
    super.roundingText = "1,00";
    ASSERT_FALSE(load(super));
    EXPECT_EQ(notices, QStringList({"Il totale memorizzato e quello calcolato per tabella millesimale QUASI MILLE differisce!"}));
    EXPECT_DOUBLE_EQ(set.columns[0].divisor, 999.999996);
    EXPECT_EQ(set.units.size(), 5u);
}

TEST_F(AllocationTest, AStaircaseTakesItsPartOfTheAmount)
{
    estate().budgetRow("0001", "01", "", "GENERALI", "D", 1200, "0001").budgetRow("0001", "02", "", "SOLO A", "D", 90, "0002");
    Allocation::Choice c = rossi();
    c.codsca = "002";
    c.staircase = true;
    c.staircaseText = "B";
    ASSERT_FALSE(load(c));
    // Table 0002 has no value on staircase B: that account takes no column.
    EXPECT_EQ(descriptions(), QStringList({"GENERALI", "TOTALE"}));
    // The staircase's part is 1200 * 250 / 1000 = 300, and the divisor shrinks to the staircase's
    // own 250, so its one unit bears the full 300.
    EXPECT_DOUBLE_EQ(set.columns[0].amount, 300);
    EXPECT_DOUBLE_EQ(set.columns[0].divisor, 250);
    EXPECT_EQ(cents(set.columns[0].shares), (std::vector<qint64>{30000}));
    EXPECT_EQ(set.scopeLabel, "B                   ");

    db().exec("DELETE FROM ANPREV WHERE APV_CONTO = '01'");
    EXPECT_EQ(messageOf(load(c)), "Nessun conto da ripartire!");
}

TEST_F(AllocationTest, StopsOfTheLoad)
{
    struct Case {
        const char *name;
        const char *change;
        const char *message;
    };
    // Each change runs after the budget row is written, so it can alter that row too. The zero
    // divisor case clears both the stored total and the values, leaving neither to divide by. The
    // two owner cases hit unit 0004, which the message calls INT 0001: the text does not use the
    // unit code.
    const Case cases[] = {
        {"only reserved accounts", "UPDATE ANPREV SET APV_CONTO = 'ZZ'", "Nessun conto da ripartire!"},
        {"no amount", "UPDATE ANPREV SET APV_IMPORTO = 0", "Nessun conto da ripartire!"},
        {"missing table", "UPDATE ANPREV SET APV_CODTBM = '0099'", "Tabelle millesimale inesistente!"},
        {"zero divisor", "UPDATE ANTBMILL SET ATB_TOT = 0; UPDATE ANMILL SET AMI_VALORE = 0",
         "Totale della tabella millesimale PROPRIETA uguale a zero!"},
        {"secondary owner only", "UPDATE ANPROP SET APR_PRISEC = 'S' WHERE APR_CODINT = '0004'",
         "Nessun proprietario principale definito per l'interno INT 0001!"},
        {"unknown person", "DELETE FROM ANPERS WHERE APE_CODPER = '00004'",
         "Non trovato proprietario per l'interno INT 0001!"},
        {"no unit", "DELETE FROM ANINTER", "Nessun interno da ripartire!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The savepoint also covers the budget row, which would otherwise be added again by the
        // next case. ROLLBACK TO leaves the savepoint open, so RELEASE must follow.
        db().execScript("SAVEPOINT s");
        estate().budgetRow("0001", "01", "", "GENERALI", "D", 100, "0001");
        db().execScript(QString::fromUtf8(c.change));
        EXPECT_EQ(messageOf(load(rossi())), QString::fromUtf8(c.message));
        db().execScript("ROLLBACK TO s; RELEASE s");
    }
}

TEST_F(AllocationTest, ChecksOfThePressInTheirOrder)
{
    struct Case {
        const char *name;
        std::function<void(Allocation::Choice &)> change;
        const char *message;
    };
    estate().budgetRow("0001", "01", "", "GENERALI", "D", 100, "0001");
    estate().year("0002", "001", "", "2027", "2027-01-01");
    // Several cases break two rules at once, and the expected message tells which is tested first:
    // year before rounding, rounding before the two options, options before the existence of a
    // budget. Year 0002 exists but has no budget rows.
    const Case cases[] = {
        {"no year", [](auto &c) { c.codges = ""; c.roundingText = ""; }, "Selezionare gestione!"},
        {"no rounding", [](auto &c) { c.roundingText = " "; c.valuesOnly = c.withoutValues = true; },
         "Inserire arrotondamento!"},
        {"not a number", [](auto &c) { c.roundingText = ","; }, "Numero non corretto!"},
        {"sum typed", [](auto &c) { c.roundingText = "1-2"; }, "Numero non corretto!"},
        {"both options", [](auto &c) { c.valuesOnly = c.withoutValues = true; c.codges = "0002"; }, "Selezione errata"},
        {"no budget", [](auto &c) { c.codges = "0002"; }, "Preventivo inesistente!"},
        {"fine", [](auto &c) { c.roundingText = "1.000,50"; }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Allocation::Choice choice = rossi();
        c.change(choice);
        const auto refusal = Allocation::check(db(), choice);
        EXPECT_EQ(messageOf(refusal), QString::fromUtf8(c.message));
        if (refusal && QString::fromUtf8(c.message).contains("arrotondamento")) {
            EXPECT_EQ(refusal->field, 0);
        }
    }
    // 0,505 becomes 0.5: the typed rounding is brought to cents and does not go up to 0.51 here.
    Allocation::Choice typed = rossi();
    typed.roundingText = "0,505";
    ASSERT_FALSE(load(typed));
    EXPECT_DOUBLE_EQ(set.rounding, 0.5);
}

TEST_F(AllocationTest, CapacityOfEachEdition)
{
    EXPECT_EQ(Allocation::capacity(false).units, 1000);
    EXPECT_EQ(Allocation::capacity(false).accounts, 999);
    EXPECT_EQ(Allocation::capacity(true).units, 3000);
    EXPECT_EQ(Allocation::capacity(true).accounts, 2999);
    platform::Transaction t(db());
    // 997 units on top of ROSSI's four make 1001, one past the limit of 1000. One transaction
    // around them spares a commit for each.
    for (int i = 6; i <= 1002; ++i)
        estate().unit(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), "001", "001", QString::number(i));
    t.commit();
    EXPECT_EQ(messageOf(load(rossi())), "Interni oltre il massimo del riparto (1000)!");
    // The Olmeto edition takes them (and stops later, with no budget).
    EXPECT_EQ(messageOf(load(rossi(), true)), "Nessun conto da ripartire!");
}

}  // namespace
