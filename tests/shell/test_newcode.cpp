#include "shell/newcode.h"

#include "support/testdb.h"

#include <gtest/gtest.h>

namespace {

void insertCodes(platform::Database &db, const QString &table, const QString &field, const QStringList &codes)
{
    for (const QString &code : codes)
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, field), {code});
}

}  // namespace

// At each width the next code is the numeric successor of the highest code: text order would put
// "9999" above "10000" and give "10000" a second time.
TEST(NextCode, NumericSuccessorAtEachWidth)
{
    const struct {
        const char *table, *field;
        int width;
        QStringList codes;
        const char *next;
    } cases[] = {
        {"ANSUPER", "ASU_CODSUP", 2, {}, "01"},
        {"ANSUPER", "ASU_CODSUP", 2, {"01", "98"}, "99"},
        {"ANSUPER", "ASU_CODSUP", 2, {"99"}, "100"},
        {"ANSUPER", "ASU_CODSUP", 2, {"99", "100"}, "101"},
        {"ANCONDO", "ACO_CODCON", 3, {"999"}, "1000"},
        {"ANCONDO", "ACO_CODCON", 3, {"998", "999", "1000"}, "1001"},
        {"ANPERS", "APE_CODPER", 5, {"99999", "100000"}, "100001"},
        {"ANINTER", "AIN_CODINT", 4, {"0001", "9999"}, "10000"},
        {"ANINTER", "AIN_CODINT", 4, {"9999", "10000"}, "10001"},
        {"ANINTER", "AIN_CODINT", 4, {"9999", "10000", "99999", "100000"}, "100001"},
        // Codes that are no number, and blanks around a number, do not disturb the series.
        {"ANSCALE", "ASC_CODSCA", 3, {"AB", "12X", "", " 012 "}, "013"},
        {"ANSCALE", "ASC_CODSCA", 3, {"ZZZ"}, "001"},
        // A code too long for a 64-bit number is skipped rather than wrapped round.
        {"ANSCALE", "ASC_CODSCA", 3, {"0007", "99999999999999999999"}, "008"},
    };
    for (const auto &c : cases) {
        TestDb t;
        insertCodes(t.db(), c.table, c.field, c.codes);
        EXPECT_EQ(nextCode(t.db(), c.table, c.field, c.width), c.next) << c.table << " " << c.codes.join(',').toStdString();
    }
}

TEST(NextCode, FilterAndFirstNumber)
{
    TestDb t;
    for (const auto &[codint, codcon, ord] : {std::tuple{"0001", "001", "9999"}, {"0002", "001", "10000"},
                                              {"0003", "002", "0005"}})
        t->exec(QStringLiteral("INSERT INTO ANINTER (AIN_CODINT, AIN_CODCON, AIN_CODINTORD) VALUES (?, ?, ?)"),
                {codint, codcon, ord});
    EXPECT_EQ(nextCode(t.db(), "ANINTER", "AIN_CODINTORD", 4, "AIN_CODCON = ?", {"001"}), "10001");
    EXPECT_EQ(nextCode(t.db(), "ANINTER", "AIN_CODINTORD", 4, "AIN_CODCON = ?", {"002"}), "0006");
    EXPECT_EQ(nextCode(t.db(), "ANINTER", "AIN_CODINTORD", 4, "AIN_CODCON = ?", {"003"}), "0001");

    // Below `first` the codes are the program's own ("001" to "005" come with a new file): the
    // series starts at `first`.
    EXPECT_EQ(highestCode(t.db(), "ANTIPMOV", "ATI_TIPMOV"), 5);
    EXPECT_EQ(nextCodeNumber(t.db(), "ANTIPMOV", "ATI_TIPMOV", 100), 100);
    insertCodes(t.db(), "ANTIPMOV", "ATI_TIPMOV", {"100", "99"});
    EXPECT_EQ(nextCodeNumber(t.db(), "ANTIPMOV", "ATI_TIPMOV", 100), 101);
    EXPECT_EQ(highestCode(t.db(), "ANTIPMOV", "ATI_TIPMOV"), 100);
    EXPECT_FALSE(highestCode(t.db(), "ANGEST", "AGE_CODGES").has_value());
}
