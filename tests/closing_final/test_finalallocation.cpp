#include "support/apptest.h"

#include "closing_final/finalallocation.h"
#include "closing_final/finalrun.h"

#include "shell/money.h"

namespace {

// Condominium "003" BIANCHI, the only member of supercondominium "02" CENTRO: unit 0101 on staircase X,
// 0102 and 0103 on staircase Y. Table "0009" (stored total 1000, three decimals) gives them 333,333,
// 333,333 and 333,334; year "0009" of BIANCHI.
class FinalAllocationTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate()
            .supercondominium("02", "CENTRO")
            .condominium("003", "BIANCHI", "02")
            .staircase("004", "003", "X")
            .staircase("005", "003", "Y")
            .unit("0101", "003", "004", "0001")
            .unit("0102", "003", "005", "0001")
            .unit("0103", "003", "005", "0002")
            .table("0009", "003", "02", "GENERALE", 1000, {}, {{"ATB_DECIM", 3}})
            .value("0009", "0101", 333.333)
            .value("0009", "0102", 333.333)
            .value("0009", "0103", 333.334)
            .year("0009", "003", "", "2026", "2026-01-01", "2026-12-31");
    }

    static FinalScope::Choice choice(FinalScope::Scope scope)
    {
        FinalScope::Choice c;
        c.codges = "0009";
        switch (scope) {
        case FinalScope::Scope::Staircase:
            c.staircase = true;
            c.codsca = "005";
            [[fallthrough]];
        case FinalScope::Scope::Condominium:
            c.condominium = true;
            c.codcon = "003";
            c.codsup = "";
            break;
        case FinalScope::Scope::CondominiumInSupercondominium:
            c.condominium = true;
            c.codcon = "003";
            [[fallthrough]];
        case FinalScope::Scope::Supercondominium:
            c.supercondominium = true;
            c.codsup = "02";
            break;
        }
        return c;
    }

    std::vector<FinalScope::Unit> unitsOf(FinalScope::Scope scope)
    {
        std::vector<FinalScope::Unit> out;
        for (const char *codint : {"0101", "0102", "0103"}) {
            FinalScope::Unit u;
            u.codint = codint;
            u.codcon = "003";
            u.codsca = QString(codint) == "0101" ? "004" : "005";
            if (scope != FinalScope::Scope::Staircase || u.codsca == "005")
                out.push_back(u);
        }
        return out;
    }

    std::optional<Refusal> allocate(FinalScope::Scope scope)
    {
        notices.clear();
        return FinalAllocation::allocate(db(), choice(scope), unitsOf(scope), {}, table,
                                         [this](const QString &text) { notices << text; });
    }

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
        for (const auto &r : table.rows)
            out << r.descr;
        return out;
    }

    FinalAllocation::Table table;
    QStringList notices;
};

using FinalScope::Scope;

TEST_F(FinalAllocationTest, TheWorkedExampleInBothScopes)
{
    estate().finalRow("0009", "01", "", "GENERALI", "D", "0009", 100);

    ASSERT_FALSE(allocate(Scope::Condominium));
    ASSERT_EQ(table.rows.size(), 1u);
    const auto &row = table.rows[0];
    EXPECT_EQ(row.kind, QChar('S'));
    EXPECT_EQ(row.decimals, "3");
    // Rounded one by one, no remainder spread: 99,99 shared under a row of 100,00.
    EXPECT_EQ(cents(row.shares), (std::vector<qint64>{3333, 3333, 3333}));
    EXPECT_EQ(row.amountText, "100,00");
    EXPECT_EQ(row.divisorText, "1000,000");
    EXPECT_EQ(row.valueTexts, (std::vector<QString>{" 333,333", " 333,333", " 333,334"}));
    EXPECT_EQ(row.shareTexts, (std::vector<QString>{" 33,33", " 33,33", " 33,33"}));
    EXPECT_EQ(row.amountLire, 193627.0);
    EXPECT_EQ(row.sharesLire, (std::vector<double>{64542, 64542, 64542}));
    EXPECT_EQ(row.shareLireTexts, (std::vector<QString>{" 64542", " 64542", " 64542"}));
    EXPECT_TRUE(notices.isEmpty());

    // The staircase holds 666,667 of the table: the row is cut first, then shared by that part.
    ASSERT_FALSE(allocate(Scope::Staircase));
    const auto &part = table.rows[0];
    EXPECT_EQ(part.amountText, "66,67");
    EXPECT_EQ(part.divisorText, "666,667");
    EXPECT_EQ(cents(part.shares), (std::vector<qint64>{3333, 3334}));
    EXPECT_EQ(part.amountLire, 129085.0);
    EXPECT_EQ(part.sharesLire, (std::vector<double>{64542, 64543}));
}

TEST_F(FinalAllocationTest, DivisorByScope)
{
    struct Case {
        const char *name;
        std::vector<double> values;  // of 0101, 0102, 0103
        double stored;
        Scope scope;
        QStringList notices;
        QString refusal;
        double divisor;
    };
    const QString differs = "Il totale memorizzato e quello calcolato per tabella millesimale SPECIALE differisce!";
    const QString zero = "Totale millesimi per la tabella millesimale SPECIALE uguale a 0!";
    const std::vector<Case> cases = {
        {"sum below the stored total", {333.33, 333.33, 333.33}, 1000, Scope::Condominium, {differs}, {}, 999.99},
        {"equal at five decimals", {333.333, 333.333, 333.334004}, 1000, Scope::Condominium, {}, {}, 1000},
        {"differs at six decimals", {333.333, 333.333, 333.334004}, 1000, Scope::Supercondominium, {differs}, {}, 1000.000004},
        {"no value of the scope", {}, 1000, Scope::Condominium, {}, {}, 1000},
        {"a stored total of 0", {1, 1, 1}, 0, Scope::Condominium, {}, zero, 0},
        {"values summing to 0", {0, 0, 0}, 1000, Scope::Condominium, {differs}, zero, 0},
        {"member condominium", {1, 2, 3}, 6, Scope::CondominiumInSupercondominium, {}, {}, 6},
    };
    int n = 0;
    for (const Case &k : cases) {
        const QString code = QStringLiteral("T%1").arg(++n, 3, 10, QLatin1Char('0'));
        const QString year = QStringLiteral("Y%1").arg(n, 3, 10, QLatin1Char('0'));
        estate().year(year, "003", "", "anno", "2026-01-01");
        estate().table(code, "003", "02", "SPECIALE", k.stored);
        for (size_t i = 0; i < k.values.size(); ++i)
            estate().value(code, QStringLiteral("010%1").arg(i + 1), k.values[i]);
        estate().finalRow(year, "01", "", "CONTO", "D", code, 60);
        FinalScope::Choice c = choice(k.scope);
        c.codges = year;
        notices.clear();
        const auto refusal = FinalAllocation::allocate(db(), c, unitsOf(k.scope), {}, table,
                                                       [this](const QString &text) { notices << text; });
        EXPECT_EQ(messageOf(refusal), k.refusal) << k.name;
        EXPECT_EQ(notices, k.notices) << k.name;
        if (!refusal) {
            ASSERT_EQ(table.rows.size(), 1u) << k.name;
            EXPECT_DOUBLE_EQ(table.rows[0].divisor, k.divisor) << k.name;
            // Without a value of the scope every unit gets nothing.
            if (k.values.empty()) {
                EXPECT_EQ(cents(table.rows[0].shares), (std::vector<qint64>{0, 0, 0})) << k.name;
            }
        }
    }
}

TEST_F(FinalAllocationTest, FirstRowOfEachAccountAndWhatIsLeftOut)
{
    estate()
        // A table account at 0 on its own row gives no row, whatever its sub-accounts hold.
        .finalRow("0009", "01", "", "A ZERO", "D", "0009", 0)
        .finalRow("0009", "01", "001", "SOTTO DI A ZERO", "D", "0009", 50)
        // Its own row kept out by its flag: the first sub-account read stands for the account.
        .finalRow("0009", "02", "", "ESCLUSO", "D", "0009", 30, 0, {{"ACN_FLAG", "N"}})
        .finalRow("0009", "02", "001", "SOTTOCONTO", "D", "0009", 30)
        .finalRow("0009", "02", "002", "SECONDO", "D", "0009", 90)
        // A Null flag keeps the account out.
        .finalRow("0009", "03", "", "SENZA FLAG", "D", "0009", 30, 0, {{"ACN_FLAG", QVariant()}})
        // A table that does not exist is never read for a zero balance.
        .finalRow("0009", "04", "", "TABELLA PERSA", "D", "9999", 0)
        // An account without a table and without expenses of the run's units.
        .finalRow("0009", "05", "", "SENZA SPESE", "D", "", 40)
        .finalRow("0009", "ZZ", "", "VERSAMENTI", "A", "0009", 0, 10)
        .finalRow("0009", "ZY", "", "RIPORTI", "A", "0009", 0, 10)
        .finalRow("0009", "$", "", "STORNI", "A", "0009", 0, 10);
    ASSERT_FALSE(allocate(Scope::Condominium));
    EXPECT_EQ(descriptions(), QStringList({"SOTTOCONTO"}));
    EXPECT_EQ(table.rows[0].amountText, "30,00");
    EXPECT_EQ(table.accountRows, 1);

    // Nothing left: the final-accounts run stops.
    db().exec("DELETE FROM ANCONS WHERE ACN_CONTO = '02'");
    ASSERT_FALSE(allocate(Scope::Condominium));
    EXPECT_TRUE(table.rows.empty());
    FinalRun::Run run;
    ASSERT_FALSE(FinalRun::prepareScope(db(), choice(Scope::Condominium), run));
    EXPECT_EQ(messageOf(FinalRun::compute(db(), choice(Scope::Condominium), run, [](const QString &) {})),
              "Nessun conto da ripartire!");
    // A table missing for an account with a balance stops the run.
    estate().finalRow("0009", "06", "", "TABELLA PERSA", "D", "9999", 10);
    EXPECT_EQ(messageOf(allocate(Scope::Condominium)), "Tabelle millesimale inesistente!");
}

TEST_F(FinalAllocationTest, PersonalExpensesBySideAndWidth)
{
    auto expense = [this](const char *conto, const char *unit, double amount, const char *daav) {
        estate().row("ANSPERS", {{"ASS_CODGES", "0009"}, {"ASS_CODMOV", "0000001"}, {"ASS_CODINT", unit},
                                 {"ASS_CONTO", conto}, {"ASS_SOTTO", "001"}, {"ASS_IMPORTO", amount},
                                 {"ASS_DAAV", daav}, {"ASS_CODCON", "003"}, {"ASS_CODSUP", "02"}});
    };
    estate().finalRow("0009", "07", "", "PERSONALI", "D", "", 999).finalRow("0009", "08", "", "GRANDI", "D", "", 0);
    expense("07", "0101", 5, "D");
    // An "A" expense on a "D" account lowers the unit's share and the row.
    expense("07", "0102", 2, "A");
    expense("08", "0103", 2.5, "D");
    expense("08", "0103", 10, "D");
    // An expense of a unit outside the run counts nowhere.
    expense("08", "9999", 1000, "D");
    ASSERT_FALSE(allocate(Scope::Condominium));
    ASSERT_EQ(descriptions(), QStringList({"PERSONALI", "GRANDI"}));

    const auto &small = table.rows[0];
    EXPECT_EQ(small.kind, QChar('N'));
    EXPECT_EQ(small.decimals, "0");
    // The balance of the chart is not used: the row is the sum of the expenses.
    EXPECT_EQ(small.amountText, "   3,00");
    EXPECT_EQ(small.shareTexts, (std::vector<QString>{"   5,00", "  -2,00", "   0,00"}));
    EXPECT_EQ(small.sharesLire, (std::vector<double>{9681, -3873, 0}));
    // A share written plainly ("-3873") widens the lire column past every running amount.
    EXPECT_EQ(small.amountLireText, " 5808");
    EXPECT_EQ(small.shareLireTexts, (std::vector<QString>{" 9681", "-3873", "    0"}));

    // A running amount of 12,50 makes the column 5 wide, with no room added.
    const auto &large = table.rows[1];
    EXPECT_EQ(large.amountText, "12,50");
    EXPECT_EQ(large.shareTexts, (std::vector<QString>{" 0,00", " 0,00", "12,50"}));
}

TEST_F(FinalAllocationTest, MemberCondominiumLooksValuesUpUnderItsSupercondominium)
{
    estate().table("0010", "003", "02", "MISTA", 2).finalRow("0009", "01", "", "MISTA", "D", "0010", 10);
    estate().value("0010", "0101", 1);
    // A value row without the supercondominium's code counts as missing in that scope only.
    estate().row("ANMILL", {{"AMI_CODTBM", "0010"}, {"AMI_CODINT", "0102"}, {"AMI_CODCON", "003"},
                            {"AMI_CODSCA", "005"}, {"AMI_CODSUP", ""}, {"AMI_VALORE", 1}});
    ASSERT_FALSE(allocate(Scope::Condominium));
    EXPECT_EQ(cents(table.rows[0].shares), (std::vector<qint64>{500, 500, 0}));
    ASSERT_FALSE(allocate(Scope::CondominiumInSupercondominium));
    EXPECT_EQ(table.rows[0].amountText, "5,00");
    EXPECT_EQ(cents(table.rows[0].shares), (std::vector<qint64>{500, 0, 0}));
}

}  // namespace
