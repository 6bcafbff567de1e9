/*
 * Checks the deletion of a year, a condominium and a supercondominium directly against the test
 * database, without a window. The fixture fills the tables with rows of two years, and the tests
 * compare what is left with what had to stay. Year deletions are tried in both modes, one leaving
 * summary movements and a marker, the other leaving nothing. SQLite triggers force errors part way
 * through, to prove that a failed deletion is undone as a whole. A refusal comes back as a
 * message, while a database error is thrown as platform::DbError.
 */
#include "support/apptest.h"
#include "support/loopwatch.h"

#include "data_utilities/deletion.h"

#include "platform/database.h"

#include <QDate>

using Deletion::Mode;

namespace {

// Year "0001" of condominium "001" is the one deleted, and year "0002" of condominium "002" the
// one that must survive. The first has a row in the tables checked for zero afterwards, since a
// count of zero proves nothing about a table that was empty from the start.
class YearDeletionTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate()
            .year("0002", "002", "", "2026 VERDI", "2026-01-01", "2026-12-31")
            .finalRow("0001", "$", "", "CASSA", "D")
            .finalRow("0001", "$", "00", "CASSA", "D")
            .finalRow("0001", "10", "", "SPESE", "D")
            .finalRow("0001", "10", "001", "PULIZIE", "D")
            .causeRow("01", "0001", "1", 100)
            .budgetRow("0001", "10", "001", "PULIZIE", "D", 500)
            .supply("0001", "10", "001")
            .row("ANDETRAZ", {{"AID_CODGES", "0001"}, {"AID_CODINT", "0001"}, {"AID_ANNO", "2026"}})
            .row("TMPKONS", {{"TTP_CODGES", "0001"}})
            .finalRow("0002", "10", "", "SPESE", "D");
        // A known movement counter makes the codes of the summaries predictable: the first one
        // written gets 101.
        db().exec("UPDATE TBMOV SET TBM_CTMOV = 100");
    }

    // Adds a movement on account 10/001 of the given year. The code in punt, when given, is that
    // of the movement this one points to, padded on the left to seven characters as in "    900".
    void move(const QString &year, const QString &type, const QString &side, double amount, QDate date,
              QDate valueDate, const QString &punt = {})
    {
        estate().movement(year, "10", "001",
                          {{"AMO_TIPMOV", type},
                           {"AMO_DAAV", side},
                           {"AMO_IMPORTO", amount},
                           {"AMO_DTMOV", date},
                           {"AMO_DTVAL", valueDate},
                           {"AMO_PUNT", punt}});
    }

    // Every row of every table, to compare a database before and after a failed deletion.
    QStringList everything()
    {
        // The table name in front of its rows keeps an empty table in the list and shows where a
        // difference lies. Attached databases are read as well, because a deletion half undone
        // could differ there alone.
        QStringList all;
        QStringList tables = db().tables();
        for (const QString &alias : db().attachedAliases())
            tables += db().tables(alias);
        for (const QString &t : tables)
            all << t + ":" + rows(QString("SELECT * FROM %1").arg(t)).join("/");
        return all;
    }

    // The rows of every table holding a column of this kind (e.g. "_CODCON") equal to the code.
    QStringList rowsWith(const QString &suffix, const QString &code)
    {
        // Columns are matched by the end of their name, since each table puts its own prefix
        // before the shared part: AMO_CODGES and ACN_CODGES both answer to "_CODGES". Tables
        // starting with TMP are passed over except TMPCONS and TMPKONS. A row with two matching
        // columns is listed twice, which does no harm when two such lists are compared.
        QStringList found;
        QStringList tables = db().tables();
        for (const QString &alias : db().attachedAliases())
            tables += db().tables(alias);
        for (const QString &t : tables)
            for (const platform::ColumnInfo &c : db().columns(t))
                if (c.name.endsWith(suffix) && (!t.startsWith("TMP") || t == "TMPCONS" || t == "TMPKONS"))
                    found << rows(QString("SELECT '%1', * FROM %1 WHERE %2 = ?").arg(t, c.name), {code});
        return found;
    }

    // A second supercondominium "02" with its member "003" (staircase, unit, year "0003" with a request,
    // a payment through the year code only, its bank header and "ZZ" line without condominium code).
    void secondSupercondominium()
    {
        // Year "0003" belongs to the condominium, while "0004" has only the supercondominium code,
        // so a deletion that went by condominium code alone would miss it. The ANCATASTO row
        // carries just the unit code and can be reached only through the unit.
        estate()
            .supercondominium("02", "ALTO")
            .condominium("003", "BIANCHI", "02")
            .staircase("009", "003", "C")
            .unit("0009", "003", "009", "0009")
            .ownership("0009", "00001")
            .table("0009", "003", "02", "PROPRIETA")
            .value("0009", "0009", 1000)
            .year("0003", "003", "02", "2026 BIANCHI", "2026-01-01", "2026-12-31")
            .year("0004", "", "02", "2026 ALTO", "2026-01-01", "2026-12-31")
            .finalRow("0003", "$", "", "CASSA", "D")
            .finalRow("0004", "$", "", "CASSA", "D")
            .row("ANCATASTO", {{"ACT_CODCAT", "0001"}, {"ACT_CODINT", "0009"}})
            .row("ANLETT", {{"ALE_CODGES", "0003"}, {"ALE_CODSCA", "009"}, {"ALE_CODINT", "0009"}})
            .row("ANPAGAM", {{"APA_CODGES", "0003"}, {"APA_CODINT", "0009"}, {"APA_IMPORTO", 5}})
            .row("ANPAGAM", {{"APA_CODGES", "0004"}, {"APA_CODINT", "0009"}, {"APA_IMPORTO", 6}});
        // The header amount is the sum of its two lines, 5 + 6 = 11. Both lines belong to years
        // that go with supercondominium "02", so the header must go too.
        estate().movement("", "xy", "", {{"AMO_CODMOV", "    800"}, {"AMO_IMPORTO", 11}});
        estate().movement("0003", "ZZ", "01", {{"AMO_CODMOV", "    801"}, {"AMO_IMPORTO", 5}, {"AMO_PUNT", "    800"}});
        estate().movement("0004", "ZZ", "01", {{"AMO_CODMOV", "    802"}, {"AMO_IMPORTO", 6}, {"AMO_PUNT", "    800"}});
    }
};

// Four groups come out of six movements: types 001 and 002, each with sides A and D. The seventh
// movement is of the other year and must stay out of the sums.
TEST_F(YearDeletionTest, KeepingBalancesLeavesOneSummaryPerTypeAndSide)
{
    move("0001", "002", "D", 10.10, QDate(2026, 2, 1), QDate(2026, 2, 9));
    move("0001", "002", "D", 20.20, QDate(2026, 5, 1), QDate(2026, 5, 2));
    move("0001", "001", "D", 0.10, QDate(2026, 3, 1), QDate(2026, 3, 1));
    // This movement has the earlier movement date but the later value date of its group. The
    // summary expected below shows 2026-03-01 for both, so the value date is taken from the
    // movement with the latest movement date and is not a maximum of its own.
    move("0001", "001", "D", 0.20, QDate(2026, 1, 1), QDate(2026, 12, 1));
    move("0001", "001", "A", 5.00, QDate(2026, 4, 1), QDate(2026, 4, 3));
    // Without a value date, the summary shows the movement date in its place, 2026-06-01.
    move("0001", "002", "A", 7.25, QDate(2026, 6, 1), QDate());
    move("0002", "001", "D", 99, QDate(2026, 6, 1), QDate(2026, 6, 1));

    // A false result means success; a refusal converts to true and carries the message.
    ASSERT_FALSE(Deletion::deleteYear(db(), "0001", "", "001", Mode::KeepBalances));

    // Summaries are numbered from 101 in order of type, then side. The amounts are the group sums:
    // 0.10 + 0.20 = 0.3 and 10.10 + 20.20 = 30.3. They must come out as these short decimals, with
    // no binary rounding tail, because the rows are compared as text.
    EXPECT_EQ(rows("SELECT AMO_CODMOV, AMO_CODCON, AMO_TIPMOV, AMO_DAAV, AMO_IMPORTO, AMO_DTMOV, "
                   "IFNULL(AMO_DTVAL, '-'), AMO_CONTO, AMO_SOTTO, AMO_CAUSALE, AMO_RIP FROM ANMOVIME "
                   "WHERE AMO_CODGES = '0001' ORDER BY AMO_CODMOV"),
              (QStringList{
                  "    101|001|001|A|5|2026-04-01|2026-04-03|$|01|Totale movimenti AVERE cancellati|Z",
                  "    102|001|001|D|0.3|2026-03-01|2026-03-01|$|01|Totale movimenti DARE cancellati|Z",
                  "    103|001|002|A|7.25|2026-06-01|2026-06-01|$|01|Totale movimenti AVERE cancellati|Z",
                  "    104|001|002|D|30.3|2026-05-01|2026-05-02|$|01|Totale movimenti DARE cancellati|Z",
              }));
    // The cash rows "$" stay, the rows of account 10 go, and a new row "$"/"01" is added. That row
    // is the marker of a year already deleted, and also the account the summaries are booked on.
    EXPECT_EQ(rows("SELECT ACN_CONTO, ACN_SOTTO, ACN_CODCON, ACN_DAAV FROM ANCONS WHERE ACN_CODGES = '0001' "
                   "ORDER BY ACN_SOTTO"),
              (QStringList{"$||001|D", "$|00|001|D", "$|01|001|A"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANGEST WHERE AGE_CODGES = '0001'"), 1);
    for (const char *sql : {"SELECT COUNT(*) FROM ANCAUS WHERE ACA_CODGES = '0001'",
                            "SELECT COUNT(*) FROM ANPREV WHERE APV_CODGES = '0001'",
                            "SELECT COUNT(*) FROM TBENEL WHERE TEN_CODGES = '0001'",
                            "SELECT COUNT(*) FROM ANDETRAZ WHERE AID_CODGES = '0001'",
                            "SELECT COUNT(*) FROM TMPKONS WHERE TTP_CODGES = '0001'"})
        EXPECT_EQ(count(sql), 0) << sql;
    // Another year keeps its own.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_CODGES = '0002'"), 1);

    // The marker written by the first call makes a second one in the same mode a refusal.
    const auto again = Deletion::deleteYear(db(), "0001", "", "001", Mode::KeepBalances);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->message, "Gestione già cancellata!");

    // Still deletable completely: the marker and summaries go with the rest.
    ASSERT_FALSE(Deletion::deleteYear(db(), "0001", "", "001", Mode::Complete));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_CODGES = '0001'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCONS WHERE ACN_CODGES = '0001'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANGEST WHERE AGE_CODGES = '0001'"), 0);
}

// With nothing to sum no summary is written, so the counter stays at 100, but the marker is still
// needed to refuse a second deletion.
TEST_F(YearDeletionTest, AYearWithoutMovementsGetsTheMarkerOnly)
{
    ASSERT_FALSE(Deletion::deleteYear(db(), "0001", "", "001", Mode::KeepBalances));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCONS WHERE ACN_CODGES = '0001' AND ACN_CONTO = '$' AND ACN_SOTTO = '01'"), 1);
    EXPECT_EQ(value("SELECT TBM_CTMOV FROM TBMOV").toInt(), 100);
}

TEST_F(YearDeletionTest, CompleteDeletionRecomputesPaymentHeadersAndDropsOtherPointedMovements)
{
    // A payment header (no year) with a line of this year and one of another; an invoice line pointed
    // from a movement of this year; a header whose only line is of this year.
    estate().movement("", "xy", "", {{"AMO_CODMOV", "    900"}, {"AMO_IMPORTO", 30}});
    // Header 900 holds 30 = 10 + 20, one line from each year, and must drop to 20. Header 901
    // holds 4 from a single line of the deleted year, so nothing is left to pay and it goes.
    estate().movement("", "xy", "", {{"AMO_CODMOV", "    901"}, {"AMO_IMPORTO", 4}});
    estate().movement("0002", "20", "001", {{"AMO_CODMOV", "    902"}, {"AMO_IMPORTO", 50}});
    move("0001", "001", "A", 10, QDate(2026, 2, 1), QDate(2026, 2, 1), "    900");
    move("0002", "001", "A", 20, QDate(2026, 2, 1), QDate(2026, 2, 1), "    900");
    move("0001", "001", "A", 4, QDate(2026, 2, 1), QDate(2026, 2, 1), "    901");
    // This movement points to an ordinary movement of another year, not to a header without year.
    // The target 902 is deleted with it although its own year is kept.
    move("0001", "001", "D", 50, QDate(2026, 2, 1), QDate(2026, 2, 1), "    902");

    ASSERT_FALSE(Deletion::deleteYear(db(), "0001", "", "001", Mode::Complete));
    // The shared header keeps the line of the other year; the header left without lines and the
    // pointed invoice line go.
    EXPECT_EQ(rows("SELECT TRIM(AMO_CODMOV), AMO_IMPORTO FROM ANMOVIME WHERE TRIM(AMO_CODMOV) IN ('900', '901', '902')"),
              QStringList{"900|20"});
    // Only the 20 line remains in the other year, still pointing to header 900, which therefore
    // has to exist.
    EXPECT_EQ(rows("SELECT AMO_IMPORTO, AMO_PUNT FROM ANMOVIME WHERE AMO_CODGES = '0002'"), QStringList{"20|    900"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_CODGES = '0001'"), 0);
    for (const char *sql : {"SELECT COUNT(*) FROM ANGEST WHERE AGE_CODGES = '0001'",
                            "SELECT COUNT(*) FROM ANCONS WHERE ACN_CODGES = '0001'",
                            "SELECT COUNT(*) FROM ANDETRAZ WHERE AID_CODGES = '0001'",
                            "SELECT COUNT(*) FROM TMPKONS WHERE TTP_CODGES = '0001'"})
        EXPECT_EQ(count(sql), 0) << sql;
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANGEST WHERE AGE_CODGES = '0002'"), 1);
}

// Each trigger aborts at a different point, and the whole database must then read as it did before
// the call.
TEST_F(YearDeletionTest, AFailureHalfWayChangesNothing)
{
    // The triggers fire once per affected row, so the one on deleting from ANMOVIME needs
    // movements to be there. The one on inserting is reached when the summaries are written.
    move("0001", "001", "D", 10, QDate(2026, 2, 1), QDate(2026, 2, 1));
    move("0001", "001", "A", 3, QDate(2026, 3, 1), QDate(2026, 3, 1));
    const struct {
        const char *trigger;
        Mode mode;
    } cases[] = {
        {"CREATE TEMP TRIGGER stop BEFORE DELETE ON ANDETRAZ BEGIN SELECT RAISE(ABORT, 'stop'); END", Mode::Complete},
        {"CREATE TEMP TRIGGER stop BEFORE DELETE ON ANDETRAZ BEGIN SELECT RAISE(ABORT, 'stop'); END", Mode::KeepBalances},
        {"CREATE TEMP TRIGGER stop BEFORE DELETE ON ANMOVIME BEGIN SELECT RAISE(ABORT, 'stop'); END", Mode::Complete},
        {"CREATE TEMP TRIGGER stop BEFORE INSERT ON ANMOVIME BEGIN SELECT RAISE(ABORT, 'stop'); END", Mode::KeepBalances},
    };
    for (const auto &c : cases) {
        db().exec(c.trigger);
        const QStringList before = everything();
        EXPECT_THROW(Deletion::deleteYear(db(), "0001", "", "001", c.mode), platform::DbError) << c.trigger;
        EXPECT_EQ(everything(), before) << c.trigger;
        // Dropped before the next case, which creates a trigger of the same name and must fail at
        // its own point only.
        db().exec("DROP TRIGGER temp.stop");
    }
}

// A year of a large number of movements is deleted, in either mode, with the window alive all the while:
// every stage of the deletion turns the event loop.
TEST_F(YearDeletionTest, ALargeYearIsDeletedWithoutFreezingTheWindow)
{
    // Keeping the balances comes first because it leaves the year in place, to be filled again for
    // the complete deletion.
    for (const Mode mode : {Mode::KeepBalances, Mode::Complete}) {
        SCOPED_TRACE(mode == Mode::Complete ? "complete" : "keeping balances");
        estate().manyMovements("0001", 50000);
        // Both observers must exist before the deletion starts, so that they see it from its first
        // stage.
        platform::ProgressCapture progress;
        const LoopWatch watch;
        EXPECT_FALSE(Deletion::deleteYear(db(), "0001", "", "001", mode));
        // Without a recorded run the next check would have no stage to judge.
        ASSERT_FALSE(progress.runs().empty());
        expectEveryStageTurned(progress, watch);
        // One bound serves both modes: a complete deletion leaves no movement, the other only its
        // few summaries.
        EXPECT_LE(count("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_CODGES = '0001'"), 3);
    }
}

TEST_F(YearDeletionTest, ACondominiumLeavesNoRowOfItsCodeAndNothingOfAnother)
{
    move("0001", "001", "D", 10, QDate(2026, 2, 1), QDate(2026, 2, 1));
    // A payment line of the year carries no condominium code; its header is shared with another one's line.
    estate().movement("", "xy", "", {{"AMO_CODMOV", "    900"}, {"AMO_IMPORTO", 30}});
    estate().movement("0001", "ZZ", "01", {{"AMO_CODMOV", "    901"}, {"AMO_IMPORTO", 10}, {"AMO_PUNT", "    900"},
                                           {"AMO_CODCON", ""}});
    // Header 900 is 30 = 10 + 20. The first line goes with year "0001" and this one stays, so the
    // header must end at 20. Neither line has a condominium code, so they can be found only
    // through the year.
    estate().movement("0002", "ZZ", "01", {{"AMO_CODMOV", "    902"}, {"AMO_IMPORTO", 20}, {"AMO_PUNT", "    900"},
                                           {"AMO_CODCON", ""}});
    estate().row("ANCATASTO", {{"ACT_CODCAT", "0001"}, {"ACT_CODINT", "0001"}});
    estate().row("ANCATASTO", {{"ACT_CODCAT", "0002"}, {"ACT_CODINT", "0005"}});
    // Taken before the deletion, to be compared row by row with the same query afterwards.
    const QStringList other = rowsWith("_CODCON", "002") + rowsWith("_CODGES", "0002");

    Deletion::deleteCondominium(db(), "001");

    EXPECT_EQ(rowsWith("_CODCON", "001"), QStringList{});
    EXPECT_EQ(rowsWith("_CODGES", "0001"), QStringList{});
    // Cadastral rows carry a unit code but no condominium or year code, so the two searches above
    // cannot see them.
    EXPECT_EQ(rows("SELECT ACT_CODINT FROM ANCATASTO"), QStringList{"0005"});
    EXPECT_EQ(rows("SELECT TRIM(AMO_CODMOV), AMO_IMPORTO FROM ANMOVIME WHERE AMO_CODMOV = '    900'"),
              QStringList{"900|20"});
    EXPECT_EQ(rowsWith("_CODCON", "002") + rowsWith("_CODGES", "0002"), other);
}

TEST_F(YearDeletionTest, ASupercondominiumTakesItsMembersWithAllTheirRows)
{
    secondSupercondominium();
    const QStringList other = rowsWith("_CODSUP", "01") + rowsWith("_CODCON", "001") + rowsWith("_CODCON", "002");

    Deletion::deleteSupercondominium(db(), "02");

    // The member's year "0003" and the supercondominium's own year "0004" are both listed,
    // together with the staircase and the unit, which hang from the member.
    const std::pair<const char *, const char *> gone[] = {{"_CODSUP", "02"},   {"_CODCON", "003"}, {"_CODGES", "0003"},
                                                          {"_CODGES", "0004"}, {"_CODSCA", "009"}, {"_CODINT", "0009"}};
    for (const auto &[suffix, code] : gone)
        EXPECT_EQ(rowsWith(suffix, code), QStringList{}) << suffix << code;
    // The whole table can be required empty, since the fixture's standard data has no movements
    // and those added here belong to "02".
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANMOVIME"), 0);
    EXPECT_EQ(rowsWith("_CODSUP", "01") + rowsWith("_CODCON", "001") + rowsWith("_CODCON", "002"), other);
}

TEST_F(YearDeletionTest, AFailedCondominiumOrSupercondominiumDeletionChangesNothing)
{
    secondSupercondominium();
    // Gives condominium "001" a movement, without which the trigger on ANMOVIME would not stop its
    // deletion.
    move("0001", "001", "D", 10, QDate(2026, 2, 1), QDate(2026, 2, 1));
    for (const char *trigger :
         {"CREATE TEMP TRIGGER stop BEFORE DELETE ON ANCONS BEGIN SELECT RAISE(ABORT, 'stop'); END",
          "CREATE TEMP TRIGGER stop BEFORE DELETE ON ANTESTI BEGIN SELECT RAISE(ABORT, 'stop'); END",
          "CREATE TEMP TRIGGER stop BEFORE DELETE ON ANMOVIME BEGIN SELECT RAISE(ABORT, 'stop'); END"}) {
        db().exec(trigger);
        // One row bearing both codes, so that either deletion has to remove it and meets the
        // trigger on ANTESTI. With that table empty the trigger would never fire and no error
        // would be thrown.
        db().exec("INSERT INTO ANTESTI (ATA_CODTES, ATA_CODCON, ATA_CODSUP) VALUES ('00001', '001', '02')");
        const QStringList before = everything();
        EXPECT_THROW(Deletion::deleteCondominium(db(), "001"), platform::DbError) << trigger;
        // Runs straight after the first failure, so it also shows that a failed deletion leaves
        // the connection fit for another one.
        EXPECT_THROW(Deletion::deleteSupercondominium(db(), "02"), platform::DbError) << trigger;
        EXPECT_EQ(everything(), before) << trigger;
        // The trigger goes first: while it is in place on ANTESTI, the clean-up that follows would
        // be aborted as well.
        db().exec("DROP TRIGGER temp.stop");
        db().exec("DELETE FROM ANTESTI");
    }
}

}  // namespace
