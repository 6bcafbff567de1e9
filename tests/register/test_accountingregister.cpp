/*
 * Checks the numbering of the accounting register from its parts up to the database. The plain
 * functions come first: ordering and numbering lines, reading the last number typed, and refusing
 * wrong entries. The database tests then follow the register's own path, in which fill gathers the
 * period's rows into TMPMOVSTA with their numbers and returns the last one, and update writes
 * those numbers to the movements and the last number and date to the condominium or
 * supercondominium. Update needs the result of a preceding fill.
 */
#include "register/accountingregister.h"
#include "registerestate.h"

namespace {

using AccountingRegister::Line;

QDate day(const char *iso) { return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate); }
// Numbers are padded on the left to seven characters, so comparing codes as text agrees with their
// numeric order: 9 comes before 17, and 17 before 100.
QString code(int n) { return Movements::storedNumber(QString::number(n)); }

struct NumberingCase {
    const char *name;
    std::vector<std::pair<int, const char *>> lines;  // movement number, date
    // The last number already used; the first line gets the one after it.
    qint64 last;
    std::vector<int> order;  // movement numbers in register order
    qint64 lastGiven;
};

// In the case with two years the start is 40: movements 10 and 11 of December get 41 and 42, then
// 3 and 12 of January get 43 and 44, so the sequence does not restart with the year. With no rows
// the starting number itself comes back.
TEST(RegisterNumbering, ByDateThenCodeAsTextFromTheLastNumber)
{
    const NumberingCase cases[] = {
        {"same day: code as text", {{17, "2026-03-01"}, {9, "2026-03-01"}, {100, "2026-03-01"}}, 0, {9, 17, 100}, 3},
        {"earlier day first, whatever its code",
         {{2, "2026-03-02"}, {95, "2026-03-01"}, {1, "2026-03-03"}},
         7,
         {95, 2, 1},
         10},
        {"two years in one sequence",
         {{12, "2027-01-02"}, {11, "2026-12-31"}, {3, "2027-01-01"}, {10, "2026-12-30"}},
         40,
         {10, 11, 3, 12},
         44},
        {"no rows", {}, 52, {}, 52},
    };
    for (const NumberingCase &c : cases) {
        std::vector<Line> lines;
        for (const auto &[n, d] : c.lines)
            lines.push_back({code(n), day(d)});
        // Sorts the lines in place as well as numbering them, which is why the loop below reads
        // the same vector.
        EXPECT_EQ(AccountingRegister::number(lines, c.last), c.lastGiven) << c.name;
        // Has to stop the test on a mismatch, since the loop indexes both vectors by the same
        // position.
        ASSERT_EQ(lines.size(), c.order.size()) << c.name;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].codmov, code(c.order[i])) << c.name;
            EXPECT_EQ(lines[i].nrc, c.last + qint64(i) + 1) << c.name;
        }
    }
}

TEST(RegisterNumbering, LastNumberIsAWholeNumberInRange)
{
    // Blank counts as 0 and blanks around a number are ignored. The upper limit is 2147483647, the
    // largest 32-bit signed value: one more is refused, and so are a sign, a stray letter or a
    // number too long for 64 bits.
    const std::pair<const char *, std::optional<qint64>> cases[] = {
        {"", 0}, {"   ", 0}, {"40", 40}, {" 7 ", 7}, {"2147483647", 2147483647},
        {"2147483648", std::nullopt}, {"-", std::nullopt}, {"1-2", std::nullopt}, {"-5", std::nullopt},
        {"4a", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(AccountingRegister::lastNumber(QString::fromLatin1(text)), expected) << text;
}

TEST(RegisterChecks, RunInOrderWithTheirMessagesAndFields)
{
    using platform::Icon;
    const AccountingRegister::Typed good{true, "01/01/2026", "31/01/2026", "31/12/2025", "40"};
    struct Case {
        std::function<void(AccountingRegister::Typed &)> change;
        QString message;
        Icon icon;
        // The entry to go back to: 0 initial date, 1 final date, 2 last date, 3 last number; -1
        // when there is none.
        int field;
    };
    // Some cases break two entries at once to show which check answers first: a missing choice
    // wins over a missing last date, and that over a missing initial date. The last case expects
    // no refusal, as a period of one day and a blank number are both accepted.
    const Case cases[] = {
        {[](auto &t) { t.chosen = false; t.lastDate = "__/__/____"; }, "Selezionare Supercondominio o Condominio!",
         Icon::None, -1},
        {[](auto &t) { t.lastDate = "__/__/____"; t.from = "__/__/____"; }, "Selezionare ultima data!", Icon::Critical,
         2},
        {[](auto &t) { t.from = "__/__/____"; t.to = "__/__/____"; }, "Selezionare data iniziale!", Icon::Critical, 0},
        {[](auto &t) { t.to = "__/__/____"; }, "Selezionare data finale!", Icon::Critical, 1},
        {[](auto &t) { t.from = "31/02/2026"; }, "Data non corretta !", Icon::None, 0},
        {[](auto &t) { t.to = "31/12/2026"; t.from = "01/01/2027"; },
         "La data finale deve essere maggiore di quella iniziale!", Icon::Critical, 1},
        {[](auto &t) { t.lastNumber = "1-2"; }, "Numero non corretto!", Icon::Critical, 3},
        {[](auto &t) { t.to = t.from; t.lastNumber = ""; }, "", Icon::None, -1},
    };
    for (const Case &c : cases) {
        // A fresh copy each time, so the faults of one case do not reach the next.
        AccountingRegister::Typed typed = good;
        c.change(typed);
        const auto refusal = AccountingRegister::check(typed);
        EXPECT_EQ(messageOf(refusal), c.message);
        if (refusal) {
            EXPECT_EQ(refusal->icon, c.icon) << c.message.toStdString();
            EXPECT_EQ(refusal->field, c.field) << c.message.toStdString();
        }
    }
}

class AccountingRegisterTest : public RegisterTest {
protected:
    AccountingRegister::Printed fill(bool super, const char *from, const char *to, qint64 last)
    {
        return AccountingRegister::fill(db(), {super, super ? "01" : "001"}, day(from), day(to), last);
    }

    // Twelve register rows of ROSSI across 2026 and 2027, entered out of order.
    void twelve()
    {
        // Several days hold two movements entered with the higher code first, such as 17 and 9 on
        // 30 December, so numbering by order of entry would be noticed.
        const int numbers[] = {17, 9, 3, 25, 4, 30, 12, 8, 1, 2, 40, 41};
        const char *dates[] = {"2026-12-30", "2026-12-30", "2027-01-05", "2026-12-31", "2027-01-05", "2026-12-29",
                               "2027-01-10", "2027-01-02", "2027-01-31", "2026-12-31", "2027-01-01", "2027-01-01"};
        // The year is picked by comparing text: "2026-12-30" sorts before "2027", while
        // "2027-01-05" sorts after it because it is longer. Types 110 and 101 alternate, and every
        // third row is a credit.
        for (int i = 0; i < 12; ++i)
            movement(numbers[i], dates[i] < QString("2027") ? "0001" : "0002", dates[i], i % 2 ? "101" : "110",
                     i % 3 ? "D" : "A", 10 + i);
    }
};

TEST_F(AccountingRegisterTest, GathersCashAndBankRowsOfThePeriodWithTheirChartDescriptions)
{
    // Each row probes one rule of the selection. The three that pass are dated out of code order,
    // so they come out as 1, 3, 2 and, starting from 5, are numbered 6, 7 and 8.
    movement(1, "0001", "2026-03-01", "101", "D", 100);                   // first day
    movement(2, "0001", "2026-03-31", "110", "A", 25.5, "01", "");        // last day, account row itself
    movement(3, "0001", "2026-03-10", "101", "D", 7, "01", "009");         // no sub-account row: DESCRC empty
    movement(4, "0001", "2026-03-10", "120", "D", 8);                     // other account: left out
    movement(5, "0001", "2026-03-10", "130", "D", 9);                     // type without a kind: left out
    movement(6, "0001", "2026-03-10", "101", "D", 10, "02", "001");       // no account row: left out
    movement(7, "0001", "2026-04-01", "101", "D", 11);                    // the day after: left out
    movement(8, "0003", "2026-03-10", "101", "D", 12);                    // the supercondominium's own year

    const auto printed = fill(false, "2026-03-01", "2026-03-31", 5);
    // IFNULL turns a missing description into a dash, which sets it apart from an empty one;
    // movement 3 is still listed, with its account's description.
    EXPECT_EQ(rows("SELECT NRC, CODMOV, DTMOV, DESCRB, DESCRG, DTGES, CONTO, SOTTO, CAUSALE, DARE, AVERE, "
                   "IFNULL(DESCRC, '-'), DESCRCC, ATI_DESCR, PERIODO FROM TMPMOVSTA ORDER BY NRC"),
              (QStringList{"6|      1|2026-03-01|ROSSI|2026|2026-01-01|01|001|MOV 1|100|0|PULIZIA|SPESE|CASSA|"
                           "DAL 01/03/2026 AL 31/03/2026",
                           "7|      3|2026-03-10|ROSSI|2026|2026-01-01|01|009|MOV 3|7|0|-|SPESE|CASSA|"
                           "DAL 01/03/2026 AL 31/03/2026",
                           "8|      2|2026-03-31|ROSSI|2026|2026-01-01|01||MOV 2|0|25.5|SPESE|SPESE|BANCA|"
                           "DAL 01/03/2026 AL 31/03/2026"}));
    EXPECT_EQ(printed.lastNumber, 8);

    // The supercondominium takes its own year alone: a year that carries a condominium's code is in that
    // condominium's register, and a movement is numbered in one register only.
    fill(true, "2026-03-01", "2026-03-31", 0);
    // The table now holds this one row only: a new fill replaces the rows of the previous one.
    EXPECT_EQ(rows("SELECT NRC, CODMOV, DESCRB, PERIODO FROM TMPMOVSTA ORDER BY NRC"),
              (QStringList{"1|      8|GRANDE|DAL 01/03/2026 AL 31/03/2026"}));
}

TEST_F(AccountingRegisterTest, TwelveRowsFromFortyAreNumberedAndStored)
{
    twelve();
    // Twelve rows starting from 40 take 41 to 52. Movement 30 of 29 December comes first, and
    // movement 1 of 31 January last.
    const auto printed = fill(false, "2026-12-01", "2027-01-31", 40);
    EXPECT_EQ(printed.lastNumber, 52);
    const QStringList expected{"41|     30", "42|      9", "43|     17", "44|      2", "45|     25", "46|     40",
                               "47|     41", "48|      8", "49|      3", "50|      4", "51|     12", "52|      1"};
    EXPECT_EQ(rows("SELECT NRC, CODMOV FROM TMPMOVSTA ORDER BY NRC"), expected);

    // Fill has numbered only the work table; this call carries the numbers to the movements
    // themselves.
    AccountingRegister::update(db(), printed, day("2027-01-31"));
    EXPECT_EQ(rows("SELECT AMO_NRC, AMO_CODMOV FROM ANMOVIME ORDER BY AMO_NRC"), expected);
    EXPECT_EQ(rows("SELECT ACO_UNRC, ACO_UGRC FROM ANCONDO WHERE ACO_CODCON = '001'"), QStringList{"52|2027-01-31"});
    EXPECT_EQ(rows("SELECT IFNULL(ACO_UNRC, '-') FROM ANCONDO WHERE ACO_CODCON = '002'"), QStringList{"-"});

    // An empty print stores the number it started from; the supercondominium is written alone.
    const auto empty = fill(true, "2030-01-01", "2030-01-31", 7);
    AccountingRegister::update(db(), empty, day("2030-01-31"));
    EXPECT_EQ(rows("SELECT ASU_UNRC, ASU_UGRC FROM ANSUPER"), QStringList{"7|2030-01-31"});
    EXPECT_EQ(rows("SELECT ACO_UNRC FROM ANCONDO WHERE ACO_CODCON = '001'"), QStringList{"52"});
    EXPECT_EQ(value("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_NRC BETWEEN 41 AND 52").toInt(), 12);
}

TEST_F(AccountingRegisterTest, AFailingWriteChangesNothing)
{
    twelve();
    // Known values, so that a partial write would show. This must come before the trigger, which
    // would refuse this statement too.
    db().exec("UPDATE ANCONDO SET ACO_UNRC = 40, ACO_UGRC = '2026-11-30'");
    const auto printed = fill(false, "2026-12-01", "2027-01-31", 40);
    // Lets the movements be written but aborts the write to the condominium, so the update fails
    // partway.
    db().exec("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON ANCONDO BEGIN SELECT RAISE(ABORT, 'no'); END");
    EXPECT_THROW(AccountingRegister::update(db(), printed, day("2027-01-31")), platform::DbError);
    // No movement keeps a number: both writes stand or fall together. Otherwise rows would be
    // numbered while the condominium still said 40, and the next register would give the same
    // numbers again.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_NRC IS NOT NULL").toInt(), 0);
    EXPECT_EQ(rows("SELECT ACO_UNRC, ACO_UGRC FROM ANCONDO WHERE ACO_CODCON = '001'"), QStringList{"40|2026-11-30"});
}

TEST_F(AccountingRegisterTest, LastRegisterReadsBlankAsNoDateAndZero)
{
    // Only condominium 001 is given values; 002 keeps its empty columns and is the blank case read
    // below.
    db().exec("UPDATE ANCONDO SET ACO_UNRC = 40, ACO_UGRC = '2012-12-31' WHERE ACO_CODCON = '001'");
    const auto rossi = AccountingRegister::lastRegister(db(), {false, "001"});
    EXPECT_EQ(rossi.date, day("2012-12-31"));
    EXPECT_EQ(rossi.number, 40);
    const auto verdi = AccountingRegister::lastRegister(db(), {false, "002"});
    EXPECT_FALSE(verdi.date.isValid());
    EXPECT_EQ(verdi.number, 0);
}

}  // namespace
