/*
 * Checks the search for movements that should be shared among the units but have no allocation
 * row, the report that lists them, and the question put before a run goes on. A preview that finds
 * something stores its select as a named query and shows the report; its result says whether there
 * was anything to list. The check before a run goes through the same preview and asks for
 * confirmation only when movements were found. Tests write movements and allocation rows, then
 * compare the listed codes, the captured reports and the message boxes.
 */
#include "closing_final/unallocated.h"

#include "platform/report.h"
#include "support/apptest.h"

namespace {

using platform::Answer;

class UnallocatedTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Type 100 has to exist, because a movement whose type has no row in ANTIPMOV is not
        // listed. Year 0002 has no condominium code and belongs to the supercondominium, while
        // 0003 is another year of condominium 001.
        estate()
            .standard()
            .row("ANTIPMOV", {{"ATI_TIPMOV", "100"}, {"ATI_DESCR", "CASSA"}, {"ATI_BCA", "C"}})
            .year("0002", "", "01", "2026 GRANDE", "2026-01-01", "2026-12-31")
            .year("0003", "001", "01", "2027", "2027-01-01", "2027-12-31");
    }

    // A movement of 100 euro on the cash account, charged to units unless `rip` says otherwise.
    void movement(const QString &code, const QString &year, const QVariant &rip, const QString &date = "2026-03-01",
                  const QString &type = "100")
    {
        // The owner follows from the year: movements of 0002 get an empty AMO_CODCON, the others
        // condominium 001.
        const bool super = year == "0002";
        estate().movement(year, "01", "001",
                          {{"AMO_CODMOV", code}, {"AMO_CODCON", super ? "" : "001"}, {"AMO_CODSUP", "01"},
                           {"AMO_TIPMOV", type}, {"AMO_DTMOV", date}, {"AMO_CAUSALE", "SPESA " + code},
                           {"AMO_IMPORTO", 100.0}, {"AMO_DAAV", "D"}, {"AMO_RIP", rip}});
    }

    // The owner codes are arguments because they must not matter: a row that names the movement
    // makes it allocated, whether its codes are null or those of a member condominium.
    void charge(const QString &movement, const QString &year, const QVariant &codcon, const QVariant &codsup,
                const QString &unit = "0001")
    {
        estate().row("ANSPERS", {{"ASS_CODMOV", movement}, {"ASS_CODGES", year}, {"ASS_CONTO", "01"},
                                 {"ASS_SOTTO", "001"}, {"ASS_CODINT", unit}, {"ASS_CODCON", codcon},
                                 {"ASS_CODSUP", codsup}, {"ASS_DAAV", "D"}, {"ASS_IMPORTO", 100.0}});
    }

    // Reads the query that preview stored, so it must be called after a preview that found
    // something. Column 2 of the select is the movement code.
    QStringList listed(bool super)
    {
        const auto q = db().namedQuery(Unallocated::queryName(super));
        QStringList out;
        for (const QVariantList &row : db().rows(q.sql, q.params))
            out << row.value(2).toString();
        return out;
    }
};

}  // namespace

TEST_F(UnallocatedTest, ListsTheYearsMovementsThatNoAllocationRowNames)
{
    movement("0000001", "0001", "S", "2026-05-01");
    movement("0000002", "0001", "Z");                    // not charged to units
    movement("0000003", "0001", QVariant());             // no flag: not compared as different from "Z"
    movement("0000004", "0001", "S");                    // charged to one unit
    charge("0000004", "0001", "001", "01");
    movement("0000005", "0001", "S");                    // one row without owner codes still names it
    charge("0000005", "0001", QVariant(), QVariant());
    movement("0000006", "0001", "S", "2026-03-01", "999");  // movement type missing
    movement("0000007", "0003", "S");                    // another year
    // An empty flag differs from "Z" and is listed, unlike the null flag above, since a SQL
    // comparison with null does not hold.
    movement("0000008", "0001", "", "2026-02-01");
    movement("0000009", "0001", "S", "2026-02-01");

    platform::ReportCapture capture;
    ASSERT_TRUE(Unallocated::preview(db(), {false, "0001", true}));
    // The order is by date and then by code: the two movements of 1 February come before 0000001,
    // which is dated 1 May.
    EXPECT_EQ(listed(false), (QStringList{"0000008", "0000009", "0000001"}));
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_EQ(capture.shown()[0].title, "Stampa movimenti da ripartire");
    EXPECT_TRUE(capture.shown()[0].templatePath.endsWith("stampe/stRipmov02E.RPT"));
    QStringList lines;
    for (const auto &line : capture.shown()[0].report.linesOf(platform::ReportLine::Kind::Detail))
        lines << line.texts().join('|');
    EXPECT_EQ(lines.value(0), "01/02/2026|0000008|01|001|SPESA 0000008|CASSA|D|100,00");
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// A supercondominium's movement charged to a unit of a member condominium carries that condominium's
// codes on its allocation row, and is allocated all the same.
TEST_F(UnallocatedTest, SupercondominiumYearCountsRowsOfItsMembersAndPreviewsInLire)
{
    movement("0000001", "0002", "S");
    charge("0000001", "0002", "001", "");
    movement("0000002", "0002", "S");
    movement("0000003", "0002", "S");
    db().exec("UPDATE ANMOVIME SET AMO_CODSUP = '09' WHERE AMO_CODMOV = '0000003'");  // no such supercondominium

    platform::ReportCapture capture;
    ASSERT_TRUE(Unallocated::preview(db(), {true, "0002", false}));
    EXPECT_EQ(listed(true), QStringList{"0000002"});
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_TRUE(capture.shown()[0].templatePath.endsWith("stampe/stRipmov03L.RPT"));
    const auto details = capture.shown()[0].report.linesOf(platform::ReportLine::Kind::Detail);
    ASSERT_EQ(details.size(), 1u);
    // At 1936,27 lire to the euro, the 100 euro of the movement make 193.627.
    EXPECT_EQ(details[0].texts().last(), "193.627");
}

TEST_F(UnallocatedTest, NothingToListTouchesNothingAndRunsOnWithoutAsking)
{
    // Finding this old definition unchanged at the end shows that an empty result stops before the
    // named query is replaced.
    db().setNamedQuery("QSTRIPMOV02", "SELECT 1 AS PREVIOUS");
    movement("0000001", "0001", "Z");
    platform::ReportCapture capture;
    EXPECT_FALSE(Unallocated::preview(db(), {false, "0001", true}));
    EXPECT_TRUE(Unallocated::checkBeforeRun(db(), {false, "0001", true}));
    EXPECT_EQ(db().namedQuery("QSTRIPMOV02").sql, "SELECT 1 AS PREVIOUS");
    EXPECT_FALSE(db().hasNamedQuery("QSTRIPMOV03"));
    EXPECT_TRUE(capture.shown().empty());
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(UnallocatedTest, AsksWhetherToGoOnAfterThePreview)
{
    movement("0000001", "0001", "S");
    platform::ReportCapture capture;
    // The answers are used in order, one for each check: No makes checkBeforeRun return false, Yes
    // lets the run go on. Both calls show the list before asking, hence two captured reports.
    boxes.answer(Answer::No).answer(Answer::Yes);
    EXPECT_FALSE(Unallocated::checkBeforeRun(db(), {false, "0001", true}));
    EXPECT_TRUE(Unallocated::checkBeforeRun(db(), {false, "0001", true}));
    EXPECT_EQ(capture.shown().size(), 2u);
    ASSERT_EQ(boxes.shown().size(), 2u);
    const auto &box = boxes.shown()[0];
    EXPECT_EQ(box.text, "Trovati movimenti non ripartiti.\r\nVuoi eseguire comunque l'elaborazione?");
    EXPECT_EQ(box.buttons, platform::Buttons::YesNo);
    EXPECT_EQ(box.icon, platform::Icon::Question);
    EXPECT_EQ(box.helpContext, platform::kHelpIndex);
}

// The year reaches the statement as a bound value, never as its text.
TEST_F(UnallocatedTest, TheYearIsBound)
{
    movement("0000001", "0001", "S");
    // As a bound value this is merely a year code that no movement has, so nothing is found.
    // Pasted into the SQL text, its quote would end the literal and the OR would widen the
    // condition.
    EXPECT_FALSE(Unallocated::preview(db(), {false, "0001' OR '1'='1", true}));
    EXPECT_EQ(Unallocated::selectSql(false).count('?'), 1);
}
