/*
 * Runs the Units operations against a small estate and reads the tables back with SQL, so that the
 * stored rows are checked and not only the return values. The database tests share one fixture
 * with a condominium, two staircases and two millesimal tables, and add, delete or reorder units
 * on it. Unit codes run on over the whole database while order numbers restart on each staircase,
 * and many expected values follow from those two rules. The checks on typed values and the series
 * labels need no database and run as plain tables of cases.
 */
#include "unitsfixture.h"

#include "units/units.h"

// Condominium 001 belongs to supercondominium 01, so a unit added here falls under two tables:
// 0001 through the condominium and 0002 through the supercondominium. That is why each new unit is
// expected to bring two ANMILL rows.
class UnitsDataTest : public UnitsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the builders below write into the database it
        // prepares.
        UnitsTest::SetUp();
        addCondo("001", "ROSSI", "01");
        addStair("001", "001", "A");
        addStair("001", "002", "B");
        addTable("0001", "001");
        addTable("0002", "", "01");  // a table of the supercondominium
    }
    // Staircase A of condominium 001, under supercondominium 01. The tests insert their new units
    // here and put other units elsewhere when they need to tell numbering per staircase from
    // numbering over the database.
    UnitPlace place{"001", "001", "01"};
};

TEST_F(UnitsDataTest, FirstUnitWritesCodesAndEveryCompanionRow)
{
    UnitData unit;
    unit.descb = "1";
    unit.descr = "interno 1";
    // There are no units yet, so the code and the order number both start at 0001. The last
    // argument is false for the standard edition, which leaves ANCATASTO empty.
    EXPECT_EQ(Units::insertUnit(db(), place, unit, false), "0001");
    EXPECT_EQ(value("SELECT AIN_CODINTORD FROM ANINTER WHERE AIN_CODINT = '0001'").toString(), "0001");
    EXPECT_EQ(value("SELECT AIN_CODSUP FROM ANINTER").toString(), "01");
    // The placeholder ownership row: principal, resident, no person.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANPROP WHERE APR_CODINT = '0001' AND APR_PRISEC = 'P' AND APR_RESID = 'S' "
                    "AND APR_CODPER IS NULL AND APR_CODSUP = '01' AND APR_CODCON = '001' AND APR_CODSCA = '001'"),
              1);
    // A zero value in the condominium's table and in the supercondominium's.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMILL WHERE AMI_CODINT = '0001' AND AMI_VALORE = 0"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCATASTO"), 0);
}

TEST_F(UnitsDataTest, CodesContinueOverTheDatabaseAndOrderNumbersPerStaircase)
{
    addCondo("002", "BIANCHI");
    addStair("002", "003", "C");
    for (int i = 1; i <= 57; ++i)
        addUnit(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), "002", "003",
                QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')));
    UnitData unit;
    unit.descb = "1";
    unit.descr = "x";
    // The 57 units of condominium 002 push the next code to 0058, but none of them stands on
    // staircase 001, so this unit gets order number 0001 there and the next one 0002.
    EXPECT_EQ(Units::insertUnit(db(), place, unit, false), "0058");
    EXPECT_EQ(Units::insertUnit(db(), place, unit, false), "0059");
    EXPECT_EQ(value("SELECT AIN_CODINTORD FROM ANINTER WHERE AIN_CODINT = '0059'").toString(), "0002");
    // Staircase 002 has no units, so its numbering starts at 0001 however high the codes have
    // gone.
    EXPECT_EQ(Units::nextOrderNumber(db(), "001", "002"), "0001");
}

// A data folder holds the units "0001" to "9999": past the last code every way of adding one is refused
// with the limit, and nothing of it is written; a series is refused whole when its last unit would not fit.
TEST_F(UnitsDataTest, PastTheLastCodeANewUnitIsRefusedWithTheLimit)
{
    addCondo("002", "BIANCHI");
    addStair("002", "003", "C");
    // Fills the codes 0001 to 9997 in one statement, which leaves room for exactly two more. The
    // recursion adds its last row when i is 9996, and printf pads each number to the four digits
    // of a code. The units belong to another condominium, so the limit can only be reached if it
    // is counted over the whole database.
    db().exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9997) "
              "INSERT INTO ANINTER (AIN_CODINT, AIN_CODCON, AIN_CODSCA, AIN_CODINTORD) "
              "SELECT printf('%04d', i), '002', '003', printf('%04d', i) FROM n");
    SeriesParams p;
    p.prefix = "BOX";
    // Runs one insert and returns the message of its DbError, or "written" if nothing was thrown,
    // so a missing refusal shows up as a wrong text. The counts taken before the call are compared
    // in the handler, because a refused series must leave behind neither units nor owner rows.
    const auto refused = [&](const std::function<void()> &insert) {
        const int before = count("SELECT COUNT(*) FROM ANINTER");
        const int owners = count("SELECT COUNT(*) FROM ANPROP");
        try {
            insert();
            return QString("written");
        } catch (const platform::DbError &e) {
            EXPECT_EQ(count("SELECT COUNT(*) FROM ANINTER"), before);
            EXPECT_EQ(count("SELECT COUNT(*) FROM ANPROP"), owners);
            return e.message();
        }
    };
    const QString limit = "Raggiunto il numero massimo di 9999 unità immobiliari nell'archivio: impossibile inserirne altre!";
    // Three units would need 9998, 9999 and a code past the end, so not even the first two are
    // written.
    EXPECT_EQ(refused([&] { Units::insertSeries(db(), place, p, {"1", "2", "3"}, false); }), limit);
    // Two labels fit exactly, and the refused series has used up no codes. This call has to stay
    // before the two single inserts, which expect the archive to be full.
    EXPECT_EQ(Units::insertSeries(db(), place, p, {"1", "2"}, false), (QStringList{"9998", "9999"}));
    UnitData unit;
    unit.descb = "1";
    unit.descr = "x";
    EXPECT_EQ(refused([&] { Units::insertUnit(db(), place, unit, false); }), limit);
    EXPECT_EQ(refused([&] { Units::appendUnit(db(), place, false); }), limit);
}

TEST_F(UnitsDataTest, OlmetoEditionWritesConsecutiveCadastralRows)
{
    SeriesParams p;
    p.count = "2";
    p.first = "1";
    p.step = "1";
    p.prefix = "interno";
    // The labels come in as an argument; other tests leave count, first and step empty and still
    // get their units. With true, each unit also gets an ANCATASTO row with a code of its own,
    // starting at 0001, and with ACT_VANIMQ set to 1.
    Units::insertSeries(db(), place, p, {"1", "2"}, true);
    EXPECT_EQ(db().rows("SELECT ACT_CODCAT, ACT_CODINT, ACT_VANIMQ FROM ANCATASTO ORDER BY ACT_CODCAT"),
              (std::vector<QVariantList>{{"0001", "0001", 1}, {"0002", "0002", 1}}));
}

TEST(UnitChecks, MessagesInOrder)
{
    const struct { const char *descb, *descr, *vani, *message; } cases[] = {
        {"", "", "", "Inserire descrizione breve!"},
        {"1", "", "x", "Inserire descrizione lunga!"},
        {"1", "a", "s", "Inserire S o N"},
        {"1", "a", "N", ""},
        {"   ", "a", "", ""},  // blanks are not empty
    };
    // Only the first failure is reported: the second case lacks the long description and also has
    // a wrong vani, and the description is the one named. A case with an empty message is one that
    // must be accepted.
    for (const auto &c : cases) {
        UnitData u;
        u.descb = c.descb;
        u.descr = c.descr;
        u.vani = c.vani;
        const std::optional<Refusal> refusal = Units::checkUnit(u);
        EXPECT_EQ(messageOf(refusal), QString::fromUtf8(c.message)) << c.descb << "/" << c.vani;
        if (refusal) {
            EXPECT_EQ(refusal->icon, platform::Icon::Critical);
        }
    }
}

TEST(SeriesLabels, NumbersAndLetters)
{
    // The first label is kept as typed and the later ones are computed, so "01" with step 2 gives
    // 01, 3, 5 without the leading zero. A negative step counts down, and letters move through the
    // alphabet by the step.
    const struct { const char *first, *step; int count; bool letters; QStringList labels; } cases[] = {
        {"1", "1", 3, false, {"1", "2", "3"}},
        {"01", "2", 3, false, {"01", "3", "5"}},
        {"5", "-1", 3, false, {"5", "4", "3"}},
        {"A", "2", 3, true, {"A", "C", "E"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Units::seriesLabels(c.first, c.step, c.count, c.letters), std::optional<QStringList>(c.labels))
            << c.first;
    // From A, 26 letters end exactly at Z. One more gives no list at all, not a list cut short at
    // Z.
    const auto az = Units::seriesLabels("A", "1", 26, true);
    ASSERT_TRUE(az.has_value());
    EXPECT_EQ(az->last(), "Z");
    EXPECT_FALSE(Units::seriesLabels("A", "1", 27, true).has_value());
}

TEST(SeriesChecks, MissingParametersInOrder)
{
    // The parameters are typed texts. Each case below spoils at most one of them, so the field in
    // the refusal must be that one.
    auto params = [](const char *count, const char *first, const char *step, const char *prefix) {
        SeriesParams p;
        p.count = count;
        p.first = first;
        p.step = step;
        p.prefix = prefix;
        return p;
    };
    using F = Units::SeriesField;
    // A count has to be at least 1, while the first number and the step may be negative, as in -5
    // with step -1. A zero step is refused even when written "00", since it would give each unit
    // the same label.
    const struct { SeriesParams p; std::optional<F> field; } cases[] = {
        {params("", "1", "1", "x"), F::Count},
        {params("0", "1", "1", "x"), F::Count},   // nothing to write is refused
        {params("-3", "1", "1", "x"), F::Count},
        {params("2", "", "1", "x"), F::First},
        {params("2", "1", "0", "x"), F::Step},
        {params("2", "1", "", "x"), F::Step},
        {params("2", "1", "1", ""), F::Prefix},
        {params("2", "1", "1", "x"), std::nullopt},
        // Loose forms are refused, never read in part.
        {params("2-", "1", "1", "x"), F::Count},
        {params("1,5", "1", "1", "x"), F::Count},
        {params("2", "1-", "1", "x"), F::First},
        {params("2", "1", "00", "x"), F::Step},
        {params("2", "1", "1-", "x"), F::Step},
        {params("2", "-5", "-1", "x"), std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<Refusal> refusal = Units::checkSeries(c.p);
        // The refusal holds its field as a plain number, so it is cast back to the enum before
        // comparing; no refusal becomes nullopt.
        EXPECT_EQ(refusal ? std::optional<F>(static_cast<F>(refusal->field)) : std::nullopt, c.field)
            << c.p.count.toStdString() << c.p.step.toStdString();
    }
    // A lettered series running past "Z" is refused once its parameters are all there.
    SeriesParams letters = params("27", "A", "1", "x");
    letters.letters = true;
    EXPECT_EQ(messageOf(Units::checkSeries(letters)), "Parametri non validi !");
    // Each parameter is fine by itself and only their combination fails, so the refusal points to
    // no field and holds -1.
    EXPECT_EQ(Units::checkSeries(letters)->field, -1);
    letters.count = "26";
    EXPECT_FALSE(Units::checkSeries(letters));
    // The missing parameter is told without an icon.
    const std::optional<Refusal> refusal = Units::checkSeries(params("0", "1", "1", "x"));
    // The test must stop here if there is no refusal, because the next lines read through the
    // optional.
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "Inserire Numero U.I !");
    EXPECT_EQ(refusal->icon, platform::Icon::None);
}

TEST_F(UnitsDataTest, SeriesContinuesTheStaircaseWithTrimmedPrefix)
{
    addUnit("0001", "001", "001", "0001");
    addUnit("0002", "001", "001", "0002");
    SeriesParams p;
    p.prefix = "  scala ";
    p.foglio = "F9";
    p.ufficio = "1";
    // Both numberings go on from the two units already on the staircase. The prefix is trimmed and
    // joined to the label by one space, so "  scala " and "3" give "scala 3" in AIN_DESCR, while
    // AIN_DESCB holds the bare label. The cadastral values foglio and ufficio are repeated on each
    // unit.
    Units::insertSeries(db(), place, p, {"3", "4"}, false);
    EXPECT_EQ(db().rows("SELECT AIN_CODINT, AIN_CODINTORD, AIN_DESCB, AIN_DESCR, AIN_FOGLIO, AIN_UFFICIO FROM ANINTER "
                        "WHERE AIN_CODINT > '0002' ORDER BY AIN_CODINT"),
              (std::vector<QVariantList>{{"0003", "0003", "3", "scala 3", "F9", "1"},
                                         {"0004", "0004", "4", "scala 4", "F9", "1"}}));
}

// Only the new units are aligned: each gets its owner row and a zero in every table of its condominium
// and supercondominium; the units already there keep their values and their gaps.
TEST_F(UnitsDataTest, SeriesAlignsItsOwnUnitsOnly)
{
    addCondo("002", "BIANCHI", "01");
    addStair("002", "003", "C");
    // Condominium 002 shares the supercondominium but has this table to itself, so the new units
    // of condominium 001 must get no row in it.
    addTable("0003", "002");
    addUnit("0001", "001", "001", "0001");
    addUnit("0002", "001", "002", "0001");
    addUnit("0003", "002", "003", "0001");
    // These rows leave gaps on purpose: unit 0002 has no values at all and unit 0003 has none in
    // the supercondominium's table 0002. Both gaps must still be there after the series is
    // written.
    db().exec("INSERT INTO ANMILL (AMI_CODSUP, AMI_CODCON, AMI_CODTBM, AMI_CODSCA, AMI_CODINT, AMI_VALORE) VALUES "
              "('01', '001', '0001', '001', '0001', 9), ('01', '001', '0002', '001', '0001', 7.5), "
              "('01', '002', '0003', '003', '0003', 4)");
    SeriesParams p;
    p.prefix = "interno";
    EXPECT_EQ(Units::insertSeries(db(), place, p, {"1", "2", "3"}, false), (QStringList{"0004", "0005", "0006"}));

    // Three old rows plus 3 new units times 2 tables make the nine rows expected. The old values
    // 9, 7.5 and 4 must not be reset to zero.
    EXPECT_EQ(db().rows("SELECT AMI_CODTBM, AMI_CODINT, AMI_CODCON, AMI_CODSCA, AMI_CODSUP, AMI_VALORE FROM ANMILL "
                        "ORDER BY AMI_CODTBM, AMI_CODINT"),
              (std::vector<QVariantList>{{"0001", "0001", "001", "001", "01", 9.0},
                                         {"0001", "0004", "001", "001", "01", 0.0},
                                         {"0001", "0005", "001", "001", "01", 0.0},
                                         {"0001", "0006", "001", "001", "01", 0.0},
                                         {"0002", "0001", "001", "001", "01", 7.5},
                                         {"0002", "0004", "001", "001", "01", 0.0},
                                         {"0002", "0005", "001", "001", "01", 0.0},
                                         {"0002", "0006", "001", "001", "01", 0.0},
                                         {"0003", "0003", "002", "003", "01", 4.0}}));
    // The older units were added without an owner row and must not gain one here.
    EXPECT_EQ(db().rows("SELECT APR_CODINT FROM ANPROP ORDER BY APR_CODINT"),
              (std::vector<QVariantList>{{"0004"}, {"0005"}, {"0006"}}));
}

TEST_F(UnitsDataTest, DeletionNamesWhatKeepsTheUnitAndOtherwiseTakesItsRowsAlong)
{
    addUnit("0001", "001", "001", "0001");
    db().exec("INSERT INTO ANMILL (AMI_CODINT, AMI_CODTBM, AMI_VALORE) VALUES ('0001', '0001', 0)");
    db().exec("INSERT INTO ANLETT (ALE_CODINT, ALE_CODINTORD) VALUES ('0001', '0001')");
    db().exec("INSERT INTO ANCATASTO (ACT_CODCAT, ACT_CODINT) VALUES ('0001', '0001')");
    addProp("0001", "001", "001", "", "P");
    // A zero value, a meter reading, a cadastral row and an owner row without a person do not hold
    // a unit back.
    EXPECT_FALSE(Units::deletionRefusal(db(), "0001"));

    // A value other than zero does hold the unit back, and so does a payment; the message must
    // list both reasons together.
    db().exec("INSERT INTO ANMILL (AMI_CODINT, AMI_CODTBM, AMI_VALORE) VALUES ('0001', '0002', 12.5)");
    db().exec("INSERT INTO ANPAGAM (APA_CODINT) VALUES ('0001')");
    EXPECT_EQ(messageOf(Units::deletionRefusal(db(), "0001")),
              "Sono presenti dati correlati nei seguenti archivi:\nmillesimi, pagamenti.\nImpossibile cancellazione!");

    // The deletion goes ahead although two reasons against it have just been named. Asking
    // deletionRefusal first is therefore up to the caller.
    Units::deleteUnit(db(), "0001");
    for (const char *table : {"ANINTER", "ANMILL", "ANLETT", "ANPROP", "ANCATASTO"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 0) << table;
}

TEST_F(UnitsDataTest, SwapMovesOrderNumbersAndMeterReadings)
{
    addUnit("0001", "001", "001", "0001");
    addUnit("0002", "001", "001", "0002");
    db().exec("INSERT INTO ANLETT (ALE_CODINT, ALE_CODINTORD) VALUES ('0001', '0001'), ('0002', '0002')");
    // Each unit ends up with the other's order number while the codes stay where they are. ANLETT
    // keeps its own copy of the order number, which has to change along with the one in ANINTER,
    // or the readings would stay in the old order.
    Units::swapOrder(db(), "0002", "0002", "0001", "0001");
    EXPECT_EQ(db().rows("SELECT AIN_CODINT, AIN_CODINTORD FROM ANINTER ORDER BY AIN_CODINT"),
              (std::vector<QVariantList>{{"0001", "0002"}, {"0002", "0001"}}));
    EXPECT_EQ(db().rows("SELECT ALE_CODINT, ALE_CODINTORD FROM ANLETT ORDER BY ALE_CODINT"),
              (std::vector<QVariantList>{{"0001", "0002"}, {"0002", "0001"}}));
}
