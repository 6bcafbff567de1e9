/*
 * Checks who counts as the holder of a unit on a movement's date, and how those holders become a
 * stored list, a set of marks and finally an expense row. The date rule is tested alone, without a
 * database. The other tests share one database, where the candidate list has to be filled from a
 * movement before its rows can be marked, inverted or charged. The marks are kept there too, which
 * is how the charge list finds them.
 */
#include "support/apptest.h"

#include "personal_expenses/worktables.h"

namespace {

QDate d(const char *iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

TEST(CandidateRule, WhoHeldTheUnitOnTheMovementsDate)
{
    // Year 2026; widened it runs from 01/01/2025 to 31/12/2027.
    const QDate start = d("2026-01-01");
    const QDate end = d("2026-12-31");
    // Both ends of a holding count: a sale on 2026-06-01 still leaves the principal owner liable
    // for a movement of that day, a sale on 2026-05-31 does not. A secondary owner must also have
    // a purchase or sale date inside the widened year, so one without dates is left out.
    struct Case {
        const char *name;
        Holding holding;
        const char *movement;
        bool candidate;
    } cases[] = {
        {"principal without dates", {"P", {}, {}}, "2026-06-01", true},
        {"principal, lower case", {"p", {}, {}}, "2026-06-01", true},
        {"principal who sold before the movement", {"P", {}, d("2026-05-31")}, "2026-06-01", false},
        {"principal who bought after the movement", {"P", d("2026-06-02"), {}}, "2026-06-01", false},
        {"seller on the day of the sale", {"P", {}, d("2026-06-01")}, "2026-06-01", true},
        {"buyer on the day of the purchase", {"P", d("2026-06-01"), {}}, "2026-06-01", true},
        {"secondary without dates", {"S", {}, {}}, "2026-06-01", false},
        {"secondary bought 365 days before the start", {"S", d("2025-01-01"), {}}, "2026-06-01", true},
        {"secondary bought 366 days before the start", {"S", d("2024-12-31"), {}}, "2026-06-01", false},
        {"secondary sold 365 days after the end", {"S", {}, d("2027-12-31")}, "2026-06-01", true},
        {"secondary sold 366 days after the end", {"S", {}, d("2028-01-01")}, "2026-06-01", false},
        {"secondary bought in the year after the movement", {"S", d("2026-07-01"), {}}, "2026-06-01", false},
        {"another kind of owner", {"L", {}, {}}, "2026-06-01", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Candidates::isCandidate(c.holding, d(c.movement), start, end), c.candidate) << c.name;
}

class CandidateLists : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard();
        // Unit 0002 changed hands on the movement's day; unit 0003 has a secondary owner with no dates.
        db().exec("UPDATE ANPROP SET APR_DTVEN = '2026-03-01' WHERE APR_CODINT = '0002'");
        estate()
            .person("00006", "ZANI", "ADA")
            .person("00007", "ESPOSITO", "RE")
            .ownership("0002", "00006", "P", {}, "2026-03-01")
            .ownership("0003", "00007", "S");
        estate().movement("0001", "10", "001",
                          {{"AMO_CODMOV", "      1"}, {"AMO_CODCON", "001"}, {"AMO_CODSUP", "01"},
                           {"AMO_IMPORTO", 100.0}, {"AMO_DAAV", "D"}, {"AMO_RIP", "S"}, {"AMO_DTMOV", "2026-03-01"}});
        // The result is dereferenced unchecked, so the row has to be inserted first. The key is
        // the number right-aligned in seven characters.
        movement = *Allocation::readMovement(db(), "      1");
    }

    // Joins each row as place, unit, person and mark; an unmarked row ends in a bare bar.
    QStringList listed(ListOrder order = ListOrder::Written)
    {
        QStringList out;
        for (const UnitRow &r : Candidates::rows(db(), order))
            out << r.descr + "|" + r.codint + "|" + r.codper + "|" + r.selez;
        return out;
    }

    ExpenseMovement movement;
};

TEST_F(CandidateLists, ListsTheHoldersByStaircaseAndNarrowsToOne)
{
    // Seller 00002 and buyer 00006 both hold unit 0002 on 2026-03-01, so it is listed twice.
    // Secondary owner 00007 has no dates and is absent.
    Candidates::fill(db(), movement);
    EXPECT_EQ(listed(), QStringList({"A|0001|00001|", "A|0002|00002|", "A|0002|00006|", "A|0003|00003|",
                                     "B|0004|00004|"}));
    // A second fill replaces the list instead of adding to it.
    Candidates::fill(db(), movement, "002");
    EXPECT_EQ(listed(), QStringList({"B|0004|00004|"}));
}

TEST_F(CandidateLists, SupercondominiumListNamesTheCondominiumUntilOneIsChosen)
{
    // An empty condominium code makes this a movement of the supercondominium, and "002" then
    // narrows by condominium instead of by staircase.
    movement.codcon = "";
    Candidates::fill(db(), movement);
    EXPECT_EQ(listed().filter("0005"), QStringList({"VERDI|0005|00005|"}));
    EXPECT_EQ(listed().first(), "ROSSI|0001|00001|");
    Candidates::fill(db(), movement, "002");
    EXPECT_EQ(listed(), QStringList({"UNICA|0005|00005|"}));
}

TEST_F(CandidateLists, MarksInvertPerRowAndOnlyTheMarkedRowsBecomeTheChargeList)
{
    Candidates::fill(db(), movement);
    // Marking goes by row id, so the rows are read first. Positions 1 and 3 are 0002/00002 and
    // 0003/00003.
    const UnitRows all = Candidates::rows(db(), ListOrder::Written);
    Candidates::mark(db(), all[1].id);  // the seller of unit 0002, not its buyer
    Candidates::mark(db(), all[3].id);
    EXPECT_EQ(Candidates::marked(db()), 2);
    // True takes the marked rows, false the unmarked ones. After the inversion rows 0, 2 and 4 are
    // marked, so false yields rows 1 and 3 again.
    ChargeList::fill(db(), true);
    EXPECT_EQ(ChargeList::lines(db(), ListOrder::ByPlace).size(), 2u);

    Candidates::invert(db());
    EXPECT_EQ(listed(), QStringList({"A|0001|00001|S", "A|0002|00002|", "A|0002|00006|S", "A|0003|00003|",
                                     "B|0004|00004|S"}));
    ChargeList::fill(db(), false);
    QStringList others;
    for (const ChargedLine &l : ChargeList::lines(db(), ListOrder::ByName))
        others << l.codint + "/" + l.codper;
    EXPECT_EQ(others, QStringList({"0003/00003", "0002/00002"}));  // ALBERTI, NERI

    Candidates::clear(db());
    EXPECT_EQ(Candidates::marked(db()), 0);
}

TEST_F(CandidateLists, OneMarkedRowBearsTheWholeAmount)
{
    Candidates::fill(db(), movement);
    // Position 2 is buyer 00006. With one mark there is nothing to divide: the full 100 goes into
    // one row.
    Candidates::mark(db(), Candidates::rows(db(), ListOrder::Written)[2].id);
    EXPECT_FALSE(Candidates::chargeMarked(db(), movement));
    EXPECT_EQ(rows("SELECT ASS_CODINT, ASS_CODPER, ASS_IMPORTO, ASS_CODCON FROM ANSPERS"),
              QStringList({"0002|00006|100|001"}));
}

}  // namespace
