/*
 * Tests the storage side of the millesimal tables: new codes, saving, loading, listing by owner,
 * deletion and printing. Calling save with true creates a table with its zero values and returns
 * the code, and with false it rewrites the row alone. Printing takes two steps: preparePrint sets
 * up a named query for the chosen tables and returns the name of the matching template, and only
 * then can the query be opened or the template rendered.
 */
#include "millfixture.h"

#include "millesimal/milltables.h"

#include "platform/report.h"

using platform::Params;

class MillTablesTest : public MillTest {
protected:
    // Exactly one of the two owner codes is filled and the other gets blanks, three for a
    // condominium and two for a supercondominium. No table code is set, since save picks it and
    // returns it.
    QString insert(const MillOwner &owner, const QString &descr = QStringLiteral("GENERALE"))
    {
        MillTable t;
        t.descr = descr;
        t.codcon = owner.super ? QStringLiteral("   ") : owner.code;
        t.codsup = owner.super ? owner.code : QStringLiteral("  ");
        return MillTables::save(db(), t, true);
    }
};

TEST_F(MillTablesTest, NewTableGetsAZeroValueForEveryUnitConcerned)
{
    buildEstate();
    addUnit(QStringLiteral("0009"), QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("0002"));  // no owner

    const QString condoTable = insert({false, QStringLiteral("001")});
    EXPECT_EQ(condoTable, "0001");
    // Units 0001 to 0004 and the added 0009 make 5. Unit 0005 belongs to condominium 002 and comes
    // in only with the supercondominium table below, which makes 6.
    EXPECT_EQ(count("select count(*) from ANMILL where AMI_CODTBM = ? and AMI_VALORE = 0", {condoTable}), 5);
    EXPECT_EQ(count("select count(*) from ANMILL where AMI_CODTBM = ? and AMI_CODCON <> '001'", {condoTable}), 0);
    // The unit without an owner got its placeholder owner link.
    EXPECT_EQ(count("select count(*) from ANPROP where APR_CODINT = '0009' and APR_PRISEC = 'P'"), 1);

    const QString superTable = insert({true, QStringLiteral("01")});
    EXPECT_EQ(superTable, "0002");
    EXPECT_EQ(count("select count(*) from ANMILL where AMI_CODTBM = ?", {superTable}), 6);  // both condominiums
    // The blanks that insert passed are stored as they are, not trimmed to an empty string.
    EXPECT_EQ(db().scalar("select ATB_CODCON from ANTBMILL where ATB_CODTBM = ?", {superTable}).toString(), "   ");
}

TEST_F(MillTablesTest, NewCodeIsTheHighestPlusOne)
{
    addCondo(QStringLiteral("001"), QStringLiteral("ROSSI"));
    // With no tables at all, numbering starts at 0001.
    EXPECT_EQ(MillTables::nextCode(db()), "0001");
    for (const char *code : {"0007", "0008", "0009"})
        addTable(QLatin1String(code), QStringLiteral("001"), {}, QLatin1String(code));
    ASSERT_TRUE(messageOf(MillTables::remove(db(), QStringLiteral("0007"))).isEmpty());
    // The gap left by 0007 is not filled: the highest code is still 0009, so 0010 follows. Once
    // 0009 is removed the highest is 0008, and 0009 is given out again.
    EXPECT_EQ(MillTables::nextCode(db()), "0010");
    ASSERT_TRUE(messageOf(MillTables::remove(db(), QStringLiteral("0009"))).isEmpty());
    EXPECT_EQ(MillTables::nextCode(db()), "0009");
    addTable(QStringLiteral("9999"), QStringLiteral("001"), {}, QStringLiteral("C"));
    // After 9999 no four-digit code is left, so the call throws instead of returning one.
    EXPECT_THROW(MillTables::nextCode(db()), platform::DbError);
}

TEST_F(MillTablesTest, TheWindowsOfferAnOwnersTablesByDescription)
{
    addSuper(QStringLiteral("01"), QStringLiteral("GRANDE"));
    addCondo(QStringLiteral("001"), QStringLiteral("ROSSI"), QStringLiteral("01"));
    addTable(QStringLiteral("0001"), QStringLiteral("001"), {}, QStringLiteral("SCALE"));
    addTable(QStringLiteral("0002"), QStringLiteral("   "), QStringLiteral("01"), QStringLiteral("GENERALE"));
    // This table carries both owner codes and therefore turns up in both lists below.
    addTable(QStringLiteral("0003"), QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("ASCENSORE"));
    const auto listed = [this](const MillOwner &owner) {
        QStringList out;
        for (const Choice &c : MillTables::choices(db(), owner))
            out << c.descr + QLatin1Char('=') + c.code;
        return out;
    };
    // Sorted by description, not by code: ASCENSORE comes before SCALE although 0003 is higher
    // than 0001.
    EXPECT_EQ(listed({false, QStringLiteral("001")}), QStringList({"ASCENSORE=0003", "SCALE=0001"}));
    // A supercondominium's list holds every table under its code.
    EXPECT_EQ(listed({true, QStringLiteral("01")}), QStringList({"ASCENSORE=0003", "GENERALE=0002"}));
    // A default owner has no code and gets an empty list, not every table.
    EXPECT_TRUE(listed({}).isEmpty());
}

TEST_F(MillTablesTest, ModifyRewritesTheRowWithoutTouchingValues)
{
    buildEstate();
    MillTable t;
    t.descr = QStringLiteral("SCALE");
    t.codcon = QStringLiteral("001");
    t.codsup = QStringLiteral("  ");
    const QString code = MillTables::save(db(), t, true);
    // Marks all the values with 5, so that a save which seeded them again would show up as zeros.
    db().exec("update ANMILL set AMI_VALORE = 5 where AMI_CODTBM = ?", {code});
    t.descr = QStringLiteral("ASCENSORE");
    t.tot = 500;
    // The test never puts a code into t: this call finds its row through the code that the first
    // save left there. Without it the row count below would not stay at 1.
    MillTables::save(db(), t, false);
    const auto loaded = MillTables::load(db(), code);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->descr, "ASCENSORE");
    EXPECT_DOUBLE_EQ(loaded->tot, 500);
    EXPECT_EQ(count("select count(*) from ANTBMILL"), 1);
    EXPECT_EQ(count("select count(*) from ANMILL where AMI_VALORE = 5"), 4);
}

TEST_F(MillTablesTest, TableNamedElsewhereIsNotDeleted)
{
    buildEstate();
    // Each statement stores the table's code, bound to the question mark, in a different table
    // that can refer to it. One such row is enough to block the deletion.
    const struct {
        const char *sql;
    } references[] = {
        {"insert into ANPREV (APV_CODGES, APV_CONTO, APV_SOTTO, APV_CODTBM) values ('0001', '01', '', ?)"},
        {"insert into ANCONS (ACN_CODGES, ACN_CONTO, ACN_SOTTO, ACN_CODTBM) values ('0001', '01', '', ?)"},
        {"insert into ANLETT (ALE_CODGES, ALE_CODTBM, ALE_CODINT) values ('0001', ?, '0001')"},
    };
    for (const auto &ref : references) {
        SCOPED_TRACE(ref.sql);
        // Code 0001 can be used again in every round because the round before ended with a
        // successful deletion.
        addTable(QStringLiteral("0001"), QStringLiteral("001"), {}, QStringLiteral("GENERALE"));
        addValue(QStringLiteral("0001"), QStringLiteral("0001"), 10);
        db().exec(QLatin1String(ref.sql), {QStringLiteral("0001")});
        EXPECT_EQ(messageOf(MillTables::remove(db(), QStringLiteral("0001"))),
                  "Sono presenti dati correlati, impossibile cancellazione!");
        // The refusal must leave the table and its value both in place, so no part of the deletion
        // may happen before the check.
        EXPECT_EQ(count("select count(*) from ANTBMILL"), 1);
        EXPECT_EQ(count("select count(*) from ANMILL"), 1);
        db().execScript("delete from ANPREV; delete from ANCONS; delete from ANLETT;");
        // With the references gone the same call succeeds, and the sum of 0 below shows that the
        // values go together with their table.
        EXPECT_TRUE(messageOf(MillTables::remove(db(), QStringLiteral("0001"))).isEmpty());
        EXPECT_EQ(count("select count(*) from ANTBMILL") + count("select count(*) from ANMILL"), 0);
    }
}

// Holds three filled tables for the print tests. Both ROSSI tables have a value for each of that
// condominium's four units, while the supercondominium table has only units 0001, 0004 and 0005,
// one from each staircase.
class MillPrintTest : public MillTest {
protected:
    void SetUp() override
    {
        MillTest::SetUp();
        buildEstate();
        addTable(QStringLiteral("0001"), QStringLiteral("001"), {}, QStringLiteral("GENERALE"), 1000,
                 QStringLiteral("MILLESIMI"));
        addTable(QStringLiteral("0002"), QStringLiteral("001"), {}, QStringLiteral("ACQUA"));
        addTable(QStringLiteral("0003"), {}, QStringLiteral("01"), QStringLiteral("VIALI"));
        for (const char *unit : {"0001", "0002", "0003", "0004"}) {
            addValue(QStringLiteral("0001"), QLatin1String(unit), 100);
            addValue(QStringLiteral("0002"), QLatin1String(unit), 50);
        }
        for (const char *unit : {"0001", "0004", "0005"})
            addValue(QStringLiteral("0003"), QLatin1String(unit), 7);
    }
    // Reads the query that preparePrint left under this name, so it has to be called after it.
    std::vector<QVariantList> rowsOf(const QString &name)
    {
        std::vector<QVariantList> rows;
        auto q = db().openNamedQuery(name);
        while (q.next())
            rows.push_back(q.row());
        return rows;
    }
};

TEST_F(MillPrintTest, CondominiumQueryListsMarkedTablesByUnitThenTable)
{
    addUnit(QStringLiteral("0006"), QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("0002"));
    addValue(QStringLiteral("0001"), QStringLiteral("0006"), 100);  // no principal owner: left out
    // The codes are passed with 0002 first, but the rows come out by table code, so the order of
    // this list has no effect.
    EXPECT_EQ(MillTables::preparePrint(db(), {false, QStringLiteral("001")},
                                       {QStringLiteral("0002"), QStringLiteral("0001")}),
              "stTabMill");
    const auto rows = rowsOf(QStringLiteral("QSTMILL"));
    // Four units with a principal owner times two tables make 8; unit 0006 would have made it 9.
    ASSERT_EQ(rows.size(), 8u);
    auto q = db().openNamedQuery(QStringLiteral("QSTMILL"));
    ASSERT_EQ(q.columnCount(), 19);
    EXPECT_EQ(q.columnName(9), "DENOM");
    // Unit order number first (0001 of A, 0001 of B), then the table code.
    QStringList seen;
    for (const auto &row : rows)
        seen << row[8].toString() + "/" + row[10].toString();
    // Units 0001 and 0004 both have order number 0001, so each table gives two lines that look
    // alike before the next table starts.
    EXPECT_EQ(seen.mid(0, 4), QStringList({"INT 0001/GENERALE", "INT 0001/GENERALE", "INT 0001/ACQUA", "INT 0001/ACQUA"}));
    EXPECT_EQ(rows.front()[9].toString(), "BIANCHI ANNA");
    EXPECT_EQ(rows.front()[11].toString(), "MILLESIM");  // cut to 8
}

TEST_F(MillPrintTest, SupercondominiumQueryAndTemplatesRender)
{
    // A supercondominium has its own template and its own named query, QSTMILL1.
    EXPECT_EQ(MillTables::preparePrint(db(), {true, QStringLiteral("01")}, {QStringLiteral("0003")}), "stTabMill1");
    const auto rows = rowsOf(QStringLiteral("QSTMILL1"));
    ASSERT_EQ(rows.size(), 3u);
    // Units 0001 and 0004 belong to ROSSI and 0005 to VERDI, which gives two rows and then one.
    EXPECT_EQ(rows[0][6].toString(), "ROSSI");
    EXPECT_EQ(rows[1][6].toString(), "ROSSI");
    EXPECT_EQ(rows[2][6].toString(), "VERDI");
    EXPECT_EQ(rows[0][7].toString(), "A");  // staircase before the unit

    const auto report = platform::Report::render(db(), platform::templatePath("stTabMill1"), MillTables::kPrintTitle);
    EXPECT_EQ(report.title, MillTables::kPrintTitle);
    EXPECT_EQ(report.linesOf(platform::ReportLine::Kind::Detail).size(), 3u);

    // Prepares the condominium query for one table only, so the report has four detail lines, one
    // for each unit of ROSSI.
    MillTables::preparePrint(db(), {false, QStringLiteral("001")}, {QStringLiteral("0001")});
    const auto condo = platform::Report::render(db(), platform::templatePath("stTabMill"), MillTables::kPrintTitle);
    const auto details = condo.linesOf(platform::ReportLine::Kind::Detail);
    ASSERT_EQ(details.size(), 4u);
    // The stored 100 is printed with a decimal comma and six decimals.
    EXPECT_TRUE(details.front().texts().contains("100,000000"));
}
