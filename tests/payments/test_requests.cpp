/*
 * Checks the functions in Requests that list, edit, save, delete and insert an owner's payment
 * requests, without a window. Matching::fill first loads the owner's requests and payments into a
 * work table, unitView reads one unit's rows from it, and Edits lays the kept changes over them as
 * display text. Requests::save then takes the edits of all units together and writes them to
 * ANRICH or returns a refusal. The currency flag has to be the same for the fill, the display and
 * the save, because the work table holds amounts in the chosen currency.
 */
#include "support/apptest.h"

#include "payments/requests.h"

#include "platform/database.h"

namespace {

// Owner 00001 has unit 0001 in ROSSI (year 0001) and unit 0005 in VERDI (year 0004): two requests on
// 0001, one of them partly paid, and one on 0005. Cause C26N has no due date; C26C is not asked yet.
class RequestsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        estate()
            .ownership("0005", "00001")
            .year("0004", "002", "01", "2026 VERDI", "2026-01-01", "2026-12-31")
            .cause("C26A", "0001", "001", 100, "2026-03-31")
            .cause("C26B", "0001", "002", 80, "2026-06-30")
            .cause("C26C", "0001", "003", 80, "2026-09-30")
            .cause("C26N", "0001", "004", 10)
            .cause("V26", "0004", "001", 50, "2026-04-30");
        request("0001", "0001", "C26A", 100, "2026-03-31");
        request("0001", "0001", "C26B", 80, "2026-06-30");
        request("0004", "0005", "V26", 50, "2026-04-30", "002");
        payment("0001", "0001", "C26A", 30, "2026-04-01");
    }

    // Writes straight into ANRICH, past the checks of Requests::insert. The condominium must be
    // passed for a unit outside 001, as for unit 0005.
    void request(const QString &year, const QString &unit, const QString &cause, double amount, const QString &due,
                 const QString &codcon = QStringLiteral("001"))
    {
        estate().row("ANRICH", {{"ARI_CODCON", codcon}, {"ARI_CODSUP", ""}, {"ARI_CODGES", year},
                                {"ARI_CODINT", unit}, {"ARI_CODPER", "00001"}, {"ARI_CODCAU", cause},
                                {"ARI_IMPORTO", amount}, {"ARI_DTSCAD", due}});
    }

    // The condominium is 001 even when the payment is for unit 0005 of condominium 002. Such a
    // payment is still expected to be found, so the match cannot rest on APA_CODCON.
    void payment(const QString &year, const QString &unit, const QString &cause, double amount, const QVariant &date)
    {
        estate().row("ANPAGAM", {{"APA_CODGES", year}, {"APA_CODINT", unit}, {"APA_CODPER", "00001"},
                                 {"APA_CODCAU", cause}, {"APA_IMPORTO", amount}, {"APA_DTPAGA", date},
                                 {"APA_CODCON", "001"}, {"APA_CODMOV", "      1"}});
    }

    // Gives the rows of a unit as the user would see them, with kept edits in place of stored
    // values. Matching::fill must have run for the owner before, with the same currency.
    std::vector<Requests::Shown> view(const QString &unit, bool lire = false, const QString &year = {})
    {
        return edits.shown(Requests::unitView(db(), unit, year, {}, {}), lire);
    }

    QStringList stored()
    {
        return rows(QStringLiteral("SELECT ARI_CODINT, ARI_CODCAU, ARI_IMPORTO, ARI_DTSCAD FROM ANRICH"
                                   " ORDER BY ARI_CODINT, ARI_CODCAU"));
    }

    // Kept edits last for the whole test, so a test that starts over within a loop has to clear
    // them itself.
    Requests::Edits edits;
};

TEST_F(RequestsTest, ListsAndUnitsOfTheOwner)
{
    // These lists need no Matching::fill first; the work table matters from unitView on.
    EXPECT_EQ(Requests::owners(db()).size(), 5u);
    EXPECT_EQ(Requests::owners(db()).front().descr, "ALBERTI PIA");
    QStringList condos;
    for (const auto &c : Requests::condominiums(db(), "00001"))
        condos << c.descr + "/" + c.code + "/" + c.codsup;
    EXPECT_EQ(condos, QStringList({"ROSSI/001/01", "VERDI/002/01"}));
    EXPECT_EQ(Requests::years(db(), false, "002").front().code, "0004");

    // Lowest condominium code, then unit code; the filters narrow them.
    const auto all = Requests::unitsOf(db(), "00001", {});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].code, "0001");
    EXPECT_EQ(all[0].label(), "ROSSI A " + all[0].descr);
    EXPECT_EQ(all[1].code, "0005");
    EXPECT_EQ(all[1].codcon, "002");
    // The first filter field is the supercondominium and the second the condominium. Both
    // condominiums of this owner belong to supercondominium 01, so asking for 02 leaves nothing.
    EXPECT_EQ(Requests::unitsOf(db(), "00001", {"", "002", ""}).size(), 1u);
    EXPECT_TRUE(Requests::unitsOf(db(), "00001", {"02", "", ""}).empty());
}

TEST_F(RequestsTest, UnitViewFiltersByYearAndByBothDueDates)
{
    Matching::fill(db(), "00001", false);
    struct Case {
        QString year;
        QDate from, to;
        int rows;
    } cases[] = {
        {"", {}, {}, 2},
        {"0004", {}, {}, 0},
        {"0001", {2026, 4, 1}, {2026, 12, 31}, 1},
        {"", {2026, 4, 1}, {}, 2},                  // one date alone filters nothing
        {"", {2026, 12, 1}, {2026, 1, 1}, 0},       // from after to: nothing
    };
    // In the third case C26A, due on 31 March, falls before the range and C26B, due on 30 June,
    // inside it, which leaves one row.
    for (const Case &c : cases)
        EXPECT_EQ(Requests::unitView(db(), "0001", c.year, c.from, c.to).size(), static_cast<size_t>(c.rows))
            << c.year.toStdString() << " " << c.from.toString().toStdString();

    // Paid requests stay, with what is still open.
    const auto rows = view("0001");
    EXPECT_EQ(rows[0].row.codcau, "C26A");
    EXPECT_EQ(rows[0].due, "31/03/2026");
    EXPECT_EQ(rows[0].asked, "100,00");
    // What is open is the amount asked less what was paid: 100 - 30 = 70.
    EXPECT_DOUBLE_EQ(Requests::owedOf(rows[0], false), 70);
}

TEST_F(RequestsTest, EditsOfTwoUnitsAreKeptAndWrittenTogether)
{
    Matching::fill(db(), "00001", false);
    auto first = view("0001");
    // The edit is kept as the text typed, not as a number, and comes back in the same form when
    // the unit is shown again.
    first[1].asked = "1.234,5";
    first[1].edited = true;
    edits.keep(first[1]);
    auto second = view("0005");
    // Day, month and year may be typed short: 15/5/26 is stored as 2026-05-15. This row is kept
    // without setting its edited flag and is written all the same.
    second[0].due = "15/5/26";
    edits.keep(second[0]);

    // Back on the first unit its edit is still there, and what is open follows it.
    const auto again = view("0001");
    EXPECT_EQ(again[1].asked, "1.234,5");
    EXPECT_TRUE(again[1].edited);
    EXPECT_DOUBLE_EQ(Requests::owedOf(again[1], false), 1234.5);
    EXPECT_FALSE(again[0].edited);

    // A false result means no refusal. C26A was never kept, so it must come through unchanged.
    ASSERT_FALSE(Requests::save(db(), "00001", false, edits.all()));
    EXPECT_EQ(stored(), QStringList({"0001|C26A|100|2026-03-31", "0001|C26B|1234.5|2026-06-30",
                                     "0005|V26|50|2026-05-15"}));
}

TEST_F(RequestsTest, SaveRefusesAnyBadRowAndWritesNothing)
{
    Matching::fill(db(), "00001", false);
    struct Case {
        QString due, asked, message;
    } cases[] = {
        {"31/02/2026", "80,00", "Data non corretta !"},
        {"", "80,00", "Data non corretta !"},
        {"30/06/2026", "8a", "Errore nella digitazione!"},
        {"30/06/2026", "", "Errore nella digitazione!"},
    };
    const QStringList before = stored();
    // A valid edit is kept before the bad one in each case. Finding the table unchanged shows that
    // one bad row holds back the good ones too.
    for (const Case &c : cases) {
        edits.clear();
        auto good = view("0005");
        good[0].asked = "60";
        edits.keep(good[0]);
        auto bad = view("0001");
        bad[1].due = c.due;
        bad[1].asked = c.asked;
        edits.keep(bad[1]);
        const auto refusal = Requests::save(db(), "00001", false, edits.all());
        ASSERT_TRUE(refusal) << c.due.toStdString();
        EXPECT_EQ(refusal->message, c.message);
        // The row in the refusal is an index into the list given to save, so the caller can lead
        // the user to the request at fault.
        EXPECT_EQ(edits.all()[static_cast<size_t>(refusal->row)].row.codcau, "C26B");
        EXPECT_EQ(stored(), before);
    }
}

TEST_F(RequestsTest, LireAreShownWholeAndWrittenBackInEuro)
{
    Matching::fill(db(), "00001", true);
    auto rows = view("0001", true);
    // One euro is 1936.27 lire, so 100 euro show as 193.627 and 30 euro, 58088.1 lire, as 58.088.
    EXPECT_EQ(rows[0].asked, "193.627");
    EXPECT_EQ(Requests::amountText(rows[0].row.paid, true), "58.088");
    // Only the date changes here. The amount still goes from whole lire back to euro and must come
    // out as 100 again.
    rows[0].due = "01/04/2026";
    edits.keep(rows[0]);
    // Half a lira was rounded up: 50 euro are 96813.5 lire. On the way back 96814 / 1936.27 is
    // 50.0003, stored as 50.
    rows[1].asked = "96.814";  // 50,00 euro
    edits.keep(rows[1]);
    ASSERT_FALSE(Requests::save(db(), "00001", true, edits.all()));
    EXPECT_EQ(stored(), QStringList({"0001|C26A|100|2026-04-01", "0001|C26B|50|2026-06-30",
                                     "0005|V26|50|2026-04-30"}));
}

TEST_F(RequestsTest, OnlyARequestWithNothingPaidIsDeleted)
{
    // A payment of zero still counts as a payment, so the request it belongs to cannot be deleted.
    payment("0004", "0005", "V26", 0, "2026-05-01");
    Matching::fill(db(), "00001", false);
    const auto paid = view("0001")[0].row;
    const auto zeroWithDate = view("0005")[0].row;
    for (const auto &r : {paid, zeroWithDate})
        EXPECT_EQ(messageOf(Requests::remove(db(), "00001", r)),
                  "Ci sono pagamenti per la richiesta, impossibile cancellazione!");

    // A payment recorded after the work table was filled is found too.
    const auto open = view("0001")[1].row;
    payment("0001", "0001", "C26B", 5, "2026-07-01");
    // checkRemovable judges the row as it was read and so raises no objection, while remove looks
    // at the payments again and refuses. A caller must therefore heed the result of remove even
    // after the first check has passed.
    EXPECT_FALSE(Requests::checkRemovable(open));
    EXPECT_TRUE(Requests::remove(db(), "00001", open));
    db().exec("DELETE FROM ANPAGAM WHERE APA_CODCAU = 'C26B'");

    ASSERT_FALSE(Requests::remove(db(), "00001", open));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANRICH WHERE ARI_CODCAU = 'C26B'"), 0);
    // The row is gone from the view without another fill, so remove clears the work table as well
    // as ANRICH.
    EXPECT_EQ(view("0001").size(), 1u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANRICH"), 2);
}

TEST_F(RequestsTest, InsertionOffersCausesNotAskedAndRefusesDuplicates)
{
    QStringList offered;
    for (const auto &c : Requests::causesToAsk(db(), "0001", "0001", "00001"))
        offered << c.code + (c.due.isValid() ? "" : " (no date)");
    // C26A and C26B are already asked of this unit and drop out. The cause without a due date
    // comes before the dated one.
    EXPECT_EQ(offered, QStringList({"C26N (no date)", "C26C"}));

    Matching::fill(db(), "00001", false);
    Requests::NewRequest base;
    base.codcon = "001";
    base.year = "0001";
    base.unit = "0001";
    base.owner = "00001";
    base.cause = "C26C";
    // The quotes in the description must pass into the database and back unchanged.
    base.descr = "Rata 'terza'";
    base.due = QDate(2026, 9, 30);
    base.amount = "1.234,5";
    struct Case {
        QString cause, amount;
        QDate due;
        QString message;
    } refused[] = {
        {"", "1", {2026, 9, 30}, "Selezionare una causale!"},
        {"C26N", "1", {}, "Inserire la data di scadenza della rata!"},
        {"C26C", "1-2", {2026, 9, 30}, "Errore nella digitazione!"},
        {"C26A", "1", {2026, 9, 30}, "Causale già presente!"},
    };
    // Each case spoils one thing in a request that is otherwise complete, so its message can come
    // from that check alone.
    for (const Case &c : refused) {
        Requests::NewRequest r = base;
        r.cause = c.cause;
        r.amount = c.amount;
        r.due = c.due;
        EXPECT_EQ(messageOf(Requests::insert(db(), r)), c.message);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANRICH"), 3);

    ASSERT_FALSE(Requests::insert(db(), base));
    EXPECT_EQ(rows("SELECT ARI_CODSUP, ARI_CODCON, ARI_IMPORTO, ARI_DTSCAD FROM ANRICH WHERE ARI_CODCAU = 'C26C'"),
              QStringList({"|001|1234.5|2026-09-30"}));
    // No second fill runs, so insert must have added the request to the work table too.
    const auto shown = Requests::unitView(db(), "0001", "0001", {}, {});
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].descr, "Rata 'terza'");
    EXPECT_DOUBLE_EQ(shown[2].owed, 1234.5);
}

TEST_F(RequestsTest, InsertionInLireOfASupercondominiumRequest)
{
    Matching::fill(db(), "00001", true);
    Requests::NewRequest r;
    // With a supercondominium given and the condominium left empty, the request is stored under 01
    // with no condominium.
    r.codsup = "01";
    r.year = "0001";
    r.unit = "0001";
    r.owner = "00001";
    r.cause = "C26C";
    r.descr = "Terza";
    r.due = QDate(2026, 9, 30);
    r.amount = "193.627";
    r.lire = true;
    ASSERT_FALSE(Requests::insert(db(), r));
    EXPECT_EQ(rows("SELECT ARI_CODSUP, ARI_CODCON, ARI_IMPORTO FROM ANRICH WHERE ARI_CODCAU = 'C26C'"),
              QStringList({"01||100"}));
    // ANRICH holds 100 euro while the work table keeps the 193627 lire as typed, since it was
    // filled in lire.
    EXPECT_EQ(rows("SELECT ASU_CODSUP, ACO_CODCON, ARI_IMPORTO, APA_IMPORTO, DOVUTO FROM TMPVERS"
                   " WHERE ACA_CODCAU = 'C26C'"),
              QStringList({"01||193627|0|193627"}));
}

}  // namespace
