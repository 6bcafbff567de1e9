/*
 * Checks how a millesimal table is generated from others: rescaling, unit-by-unit arithmetic,
 * copying and equal parts. The fixture puts four tables on the shared estate, builds requests that
 * read 0001 and 0002 and write 0003, and reads the outcome back as a map from unit to value. A
 * request goes through check, which gives a refusal or nothing, and then through run, which
 * replaces the rows; needsReplaceQuestion tells whether the user has to be asked in between.
 */
#include "millfixture.h"

#include "millesimal/derivedtables.h"

#include <cmath>
#include <map>

using Op = Derivation::Op;

class DerivedTest : public MillTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because buildEstate and addTable write to the database it
        // provides.
        MillTest::SetUp();
        buildEstate();
        addTable(QStringLiteral("0001"), QStringLiteral("001"), {}, QStringLiteral("PRIMA"));
        addTable(QStringLiteral("0002"), QStringLiteral("001"), {}, QStringLiteral("SECONDA"));
        addTable(QStringLiteral("0003"), QStringLiteral("001"), {}, QStringLiteral("RISULTATO"));
        addTable(QStringLiteral("0004"), {}, QStringLiteral("01"), QStringLiteral("SUPER"));
    }
    // Values go to the units in order: first({10, 6, 4}) gives 0001 = 10, 0002 = 6 and 0003 = 4.
    // It only adds rows, so a test that calls it twice deletes the old ones in between.
    void first(std::initializer_list<double> values)
    {
        int i = 1;
        for (double v : values)
            addValue(QStringLiteral("0001"), QStringLiteral("000%1").arg(i++), v);
    }
    // The staircase stays empty, which means the whole condominium. Tests that need another shape
    // change the returned copy.
    Derivation op(Op o, double proportion = 0)
    {
        Derivation d;
        d.op = o;
        d.first = QStringLiteral("0001");
        d.second = QStringLiteral("0002");
        d.result = QStringLiteral("0003");
        d.proportion = proportion;
        return d;
    }
    // A unit without a row is missing from the map instead of being 0, so comparing whole maps
    // also catches rows that should not exist.
    std::map<QString, double> result(const QString &table = QStringLiteral("0003"))
    {
        std::map<QString, double> out;
        for (const auto &row : db().rows("select AMI_CODINT, AMI_VALORE from ANMILL where AMI_CODTBM = ?", {table}))
            out[row[0].toString()] = row[1].toDouble();
        return out;
    }
};

TEST_F(DerivedTest, ProportionRescalesWithoutRounding)
{
    // The values total 4, so a proportion of 1000 gives 1 * 1000 / 4 = 250 twice and 2 * 1000 / 4
    // = 500.
    first({1, 1, 2});
    ASSERT_FALSE(DerivedTables::check(db(), op(Op::Proporzionale, 1000)));
    DerivedTables::run(db(), op(Op::Proporzionale, 1000));
    EXPECT_EQ(result(), (std::map<QString, double>{{"0001", 250}, {"0002", 250}, {"0003", 500}}));

    db().exec("delete from ANMILL where AMI_CODTBM = '0001'");
    first({5, 5, 5});
    // Each 5 out of a total of 15 becomes 333.33 and so on, kept at full precision. This run also
    // has to replace the rows of the one before.
    DerivedTables::run(db(), op(Op::Proporzionale, 1000));
    EXPECT_DOUBLE_EQ(result()["0001"], 1000.0 / 3);
}

TEST_F(DerivedTest, TwoTableOperationsUnitByUnit)
{
    // Unit 0003 has no row in the second table; unit 0004 is only in the second one.
    first({10, 6, 4});
    addValue(QStringLiteral("0002"), QStringLiteral("0001"), 25);
    addValue(QStringLiteral("0002"), QStringLiteral("0002"), 0);
    addValue(QStringLiteral("0002"), QStringLiteral("0004"), 9);
    // The pairs are (10, 25), (6, 0) and (4, none). A missing second value counts as 0, 10 - 25
    // gives 0 and not -15, and division by 0 gives 0. Unit 0004 gets no row, because the first
    // table decides which units appear.
    const struct {
        Op op;
        double u1, u2, u3;
    } cases[] = {
        {Op::Somma, 35, 6, 4},
        {Op::Sottrazione, 0, 6, 4},
        {Op::Moltiplicazione, 250, 0, 0},
        {Op::Divisione, 0.4, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.op));
        ASSERT_FALSE(DerivedTables::check(db(), op(c.op)));
        DerivedTables::run(db(), op(c.op));
        // All four operations write to table 0003, so an exact match also shows that the previous
        // operation's rows are gone.
        EXPECT_EQ(result(), (std::map<QString, double>{{"0001", c.u1}, {"0002", c.u2}, {"0003", c.u3}}));
    }
}

TEST_F(DerivedTest, RefusalsComeBeforeAnyChange)
{
    // This 77 is a marker that must survive every refused request; the last line of the test looks
    // for it.
    addValue(QStringLiteral("0003"), QStringLiteral("0001"), 77);
    // Each lambda is called on the spot to change one field of a fresh request. Table 0001 is
    // still empty here, yet the coinciding tables are what gets reported, so that check comes
    // before the one for missing values.
    const struct {
        Derivation d;
        const char *message;
        bool errorIcon;
    } cases[] = {
        {[this] { auto d = op(Op::Copiatura); d.result = d.first; return d; }(), "Le due tabelle coincidono !", false},
        {[this] { auto d = op(Op::Somma); d.result = d.first; return d; }(),
         "La prima tabella e quella risultato coincidono !", false},
        {[this] { auto d = op(Op::Divisione); d.result = d.second; return d; }(),
         "La seconda tabella e quella risultato coincidono !", false},
        {[this] { auto d = op(Op::Somma); d.second = d.first; return d; }(), "La prima tabella e la seconda coincidono !",
         false},
        {op(Op::Copiatura), "La prima tabella non contiene valori millesimali !", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        const auto refusal = DerivedTables::check(db(), c.d);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->message, QString::fromUtf8(c.message));
        EXPECT_EQ(refusal->icon == platform::Icon::Critical, c.errorIcon);
    }
    first({1, 2});
    // The first table now has values, so the check gets as far as the second, which is still
    // empty.
    const auto second = DerivedTables::check(db(), op(Op::Sottrazione));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->message, "La seconda tabella non contiene valori millesimali !");

    // A first table totalling 0 is refused before the result table is emptied.
    db().exec("update ANMILL set AMI_VALORE = 0 where AMI_CODTBM = '0001'");
    const auto zero = DerivedTables::check(db(), op(Op::Proporzionale, 1000));
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->message, QString::fromUtf8("Il totale valori della prima tabella è 0 !"));
    EXPECT_EQ(result(), (std::map<QString, double>{{"0001", 77}}));
}

TEST_F(DerivedTest, ReplaceQuestionDependsOnTheOperation)
{
    first({1, 2});
    addValue(QStringLiteral("0003"), QStringLiteral("0001"), 0);  // a new table: all zero
    // The same row of zeros needs no question before a copy but does before equal parts.
    EXPECT_FALSE(DerivedTables::needsReplaceQuestion(db(), op(Op::Copiatura)));
    EXPECT_TRUE(DerivedTables::needsReplaceQuestion(db(), op(Op::PartiUguali)));
    db().exec("delete from ANMILL where AMI_CODTBM = '0003'");
    EXPECT_FALSE(DerivedTables::needsReplaceQuestion(db(), op(Op::Proporzionale, 10)));
    addValue(QStringLiteral("0003"), QStringLiteral("0001"), 3);
    EXPECT_TRUE(DerivedTables::needsReplaceQuestion(db(), op(Op::Copiatura)));
}

TEST_F(DerivedTest, StaircaseReplacesItsOwnUnitsOnly)
{
    first({1, 2, 3, 4});
    for (const char *unit : {"0001", "0002", "0003", "0004"})
        addValue(QStringLiteral("0003"), QLatin1String(unit), 9);
    auto d = op(Op::Copiatura);
    d.staircase = QStringLiteral("002");
    // The return value counts the rows written: staircase 002 holds only unit 0004, so it is 1
    // although the source has four values.
    EXPECT_EQ(DerivedTables::run(db(), d), 1);
    EXPECT_EQ(result(), (std::map<QString, double>{{"0001", 9}, {"0002", 9}, {"0003", 9}, {"0004", 4}}));

    // The staircase is replaced whole: its unit without a source value loses its old one.
    db().exec("delete from ANMILL where AMI_CODTBM = '0001' and AMI_CODINT = '0003'");
    d.staircase = QStringLiteral("001");
    // Units 0001 and 0002 are written and 0003 has nothing to copy, hence 2. Unit 0004 keeps the 4
    // from the first run because it lies outside the staircase.
    EXPECT_EQ(DerivedTables::run(db(), d), 2);
    EXPECT_EQ(result(), (std::map<QString, double>{{"0001", 1}, {"0002", 2}, {"0004", 4}}));
}

TEST_F(DerivedTest, EqualPartsForTheResultTablesOwner)
{
    // Equal parts reads no source table: neither 0001 nor 0002 has a value in this test.
    auto d = op(Op::PartiUguali);
    d.result = QStringLiteral("0004");
    DerivedTables::run(db(), d);
    EXPECT_EQ(result(QStringLiteral("0004")).size(), 5u);  // every unit of both condominiums

    d = op(Op::PartiUguali);
    d.staircase = QStringLiteral("001");
    DerivedTables::run(db(), d);
    EXPECT_EQ(result(), (std::map<QString, double>{{"0001", 1}, {"0002", 1}, {"0003", 1}}));

    addCondo(QStringLiteral("003"), QStringLiteral("VUOTO"));
    addTable(QStringLiteral("0005"), QStringLiteral("003"), {}, QStringLiteral("NIENTE"));
    d.result = QStringLiteral("0005");
    // Without a staircase the request covers all of condominium 003, which has no units to share
    // between.
    d.staircase.clear();
    const auto refusal = DerivedTables::check(db(), d);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "Non ci sono interni definiti per il condominio selezionato !");
}

TEST(DerivedProportion, ParsesTheTypedText)
{
    // The comma is the decimal sign, at most one is accepted, and a minus counts only in front of
    // digits. Anything else gives no value instead of a partial number.
    EXPECT_EQ(DerivedTables::parseProportion("1000"), 1000);
    EXPECT_EQ(DerivedTables::parseProportion("-12,5"), -12.5);
    EXPECT_FALSE(DerivedTables::parseProportion("-"));
    EXPECT_FALSE(DerivedTables::parseProportion("1,2,3"));
    EXPECT_FALSE(DerivedTables::parseProportion("12abc"));
    EXPECT_FALSE(DerivedTables::parseProportion("1-2"));
}
