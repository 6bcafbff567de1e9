/*
 * Checks that AllineaTabellaMill, for one table, and AllineaMillesimi, for the tables of a
 * condominium and its supercondominium, add the missing rows and leave existing ones alone. For
 * each unit a table covers, they add a value of 0 to ANMILL and, if the unit has no owner, a
 * placeholder to ANPROP. Each test starts from the same four units and three tables, runs the
 * functions and compares the rows read back in a fixed order.
 */
#include "shell/millesimi.h"

#include "support/testdb.h"

#include <gtest/gtest.h>

namespace {

// Condominium 001 (in supercondominium 01): units 0001, 0002 on staircase 0001. Condominium 002 (in 01):
// unit 0003. Condominium 003 (no supercondominium): unit 0004.
// Tables: 0001 of condominium 001, 0002 of supercondominium 01 (condominium code blank), 0003 of 003.
// Unit 0001 already has 12.5 in table 0001; unit 0002 already has its owner.
class Millesimi : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Unit, condominium, staircase and supercondominium, in the order of the INSERT's columns.
        const char *const units[][4] = {
            {"0001", "001", "0001", "01"}, {"0002", "001", "0001", "01"},
            {"0003", "002", "0002", "01"}, {"0004", "003", "0003", ""}};
        for (const auto &u : units)
            t->exec(QStringLiteral("INSERT INTO ANINTER (AIN_CODINT, AIN_CODCON, AIN_CODSCA, AIN_CODSUP) VALUES (?, ?, ?, ?)"),
                    {QString::fromLatin1(u[0]), QString::fromLatin1(u[1]), QString::fromLatin1(u[2]),
                     QString::fromLatin1(u[3])});
        // The unused code is written as an empty string or as blanks of different lengths, so the
        // functions must treat all of these as "none".
        t->exec(QStringLiteral("INSERT INTO ANTBMILL (ATB_CODTBM, ATB_CODCON, ATB_CODSUP, ATB_TOT) VALUES "
                               "('0001', '001', '', 1000), ('0002', '   ', '01', 1000), ('0003', '003', '  ', 1000)"));
        // Not zero, so that overwriting it with the default 0 would show.
        t->exec(QStringLiteral("INSERT INTO ANMILL (AMI_CODSUP, AMI_CODCON, AMI_CODTBM, AMI_CODSCA, AMI_CODINT, AMI_VALORE) "
                               "VALUES ('01', '001', '0001', '0001', '0001', 12.5)"));
        t->exec(QStringLiteral("INSERT INTO ANPROP (APR_CODINT, APR_CODCON, APR_CODSCA, APR_CODSUP, APR_CODPER, APR_PRISEC, "
                               "APR_RESID) VALUES ('0002', '001', '0001', '01', '00007', 'P', 'N')"));
    }

    // Sorted by table and unit, because the tests compare the whole list with a literal one.
    std::vector<QVariantList> values()
    {
        return t->rows(QStringLiteral("SELECT AMI_CODTBM, AMI_CODINT, AMI_CODCON, AMI_CODSCA, AMI_CODSUP, AMI_VALORE "
                                      "FROM ANMILL ORDER BY AMI_CODTBM, AMI_CODINT"));
    }
    std::vector<QVariantList> owners()
    {
        return t->rows(QStringLiteral("SELECT APR_CODINT, APR_CODCON, APR_CODSCA, APR_CODSUP, APR_CODPER, APR_PRISEC, "
                                      "APR_RESID FROM ANPROP ORDER BY APR_CODINT"));
    }

    TestDb t;
};

// The person code expected in a placeholder owner: a database Null, not an empty string.
const QVariant kNull;

}  // namespace

TEST_F(Millesimi, TableOfACondominium)
{
    AllineaTabellaMill(t.db(), QStringLiteral("0001"));
    EXPECT_EQ(values(), (std::vector<QVariantList>{{"0001", "0001", "001", "0001", "01", 12.5},  // kept
                                                   {"0001", "0002", "001", "0001", "01", 0.0}}));
    EXPECT_EQ(owners(), (std::vector<QVariantList>{{"0001", "001", "0001", "01", kNull, "P", "S"},  // placeholder
                                                   {"0002", "001", "0001", "01", "00007", "P", "N"}}));
    // A second run finds nothing missing.
    AllineaTabellaMill(t.db(), QStringLiteral("0001"));
    EXPECT_EQ(values().size(), 2u);
    EXPECT_EQ(owners().size(), 2u);
}

TEST_F(Millesimi, TableOfASupercondominiumAndUnknownTable)
{
    // A table code that doesn't exist adds nothing: only the value and the owner from the set-up
    // remain.
    AllineaTabellaMill(t.db(), QStringLiteral("9999"));
    EXPECT_EQ(values().size(), 1u);
    EXPECT_EQ(owners().size(), 1u);

    // The table belongs to supercondominium 01, so it covers units 0001 to 0003 across two
    // condominiums: three new values beside the existing one.
    AllineaTabellaMill(t.db(), QStringLiteral("0002"));
    EXPECT_EQ(values(), (std::vector<QVariantList>{{"0001", "0001", "001", "0001", "01", 12.5},
                                                   {"0002", "0001", "001", "0001", "01", 0.0},
                                                   {"0002", "0002", "001", "0001", "01", 0.0},
                                                   {"0002", "0003", "002", "0002", "01", 0.0}}));
    EXPECT_EQ(owners().size(), 3u);  // 0001 and 0003 get a placeholder, 0004 is not in the supercondominium
}

TEST_F(Millesimi, AllTablesOfCondominiumAndSupercondominium)
{
    // Table 0001 gains unit 0002 and table 0002 gains three units: with the existing value that
    // makes five rows. Table 0003 belongs to neither code and stays empty.
    AllineaMillesimi(t.db(), QStringLiteral("001"), QStringLiteral("01"));
    EXPECT_EQ(values(), (std::vector<QVariantList>{{"0001", "0001", "001", "0001", "01", 12.5},
                                                   {"0001", "0002", "001", "0001", "01", 0.0},
                                                   {"0002", "0001", "001", "0001", "01", 0.0},
                                                   {"0002", "0002", "001", "0001", "01", 0.0},
                                                   {"0002", "0003", "002", "0002", "01", 0.0}}));
    EXPECT_EQ(owners().size(), 3u);

    // A condominium outside any supercondominium, its unit with a Null staircase.
    t->exec(QStringLiteral("INSERT INTO ANINTER (AIN_CODINT, AIN_CODCON, AIN_CODSCA, AIN_CODSUP) VALUES ('0005', '003', NULL, NULL)"));
    AllineaMillesimi(t.db(), QStringLiteral("003"), QString());
    // Run twice because of the Null staircase: in SQL a Null never equals anything, so a plain
    // comparison would miss the row just added and insert unit 0005 again. The new rows hold an
    // empty string instead.
    AllineaMillesimi(t.db(), QStringLiteral("003"), QString());
    EXPECT_EQ(t->rows(QStringLiteral("SELECT AMI_CODINT, AMI_CODSCA, AMI_CODSUP FROM ANMILL WHERE AMI_CODTBM = '0003' "
                                     "ORDER BY AMI_CODINT")),
              (std::vector<QVariantList>{{"0004", "0003", ""}, {"0005", "", ""}}));
    // The three owners from before plus placeholders for units 0004 and 0005.
    EXPECT_EQ(owners().size(), 5u);
}
