/*
 * Checks the listing that shows the units' values in the allocation tables without sharing out any
 * money. The first test runs the allocation with valuesOnly set, per unit and then merged per
 * owner, and compares the text files line by line; the second reaches the same listing through the
 * window's check box. Both also make sure that the files and requests of a full run do not appear.
 */
#include "printfiles.h"

#include "closing_budget/frmRIPPRE.h"
#include "closing_budget/millesimalfile.h"

#include <QCheckBox>

namespace {

// Three title lines and an empty one, with the same column widths as the rows compared below.
QStringList millesimalTitles() { return {left24("CONDOMINI") + "  SPES  RISCA", k24 + "  ****  *****", k24 + "  mill  mc   ", ""}; }

}  // namespace

TEST_F(PrintFileTest, MillesimalListingPerUnitAndPerOwner)
{
    Allocation::Choice choice = rossi();
    choice.valuesOnly = true;
    ASSERT_FALSE(run(choice).refusal);
    EXPECT_EQ(lines("ROSSI  2026 RIP PREVENTIVO SOLO MILLESIMI.TXT"),
              (allocationHeading() + millesimalTitles()
                  + QStringList{left24("A1  BIANCHI ANNA") + "   250  1,000  A1 ", left24("A2  NERI LUCA") + "   250  3,000  A2 ",
                                left24("A3  D'ALBERTI PIA") + "   250  4,000  A3 ",
                                left24("B1  BIANCHI ANNA") + "   250  0,000  B1 ", k24 + "  ====  =====",
                                left24("TOTALI") + "  1000  8,000"}));

    // Merging adds up the units of one owner: BIANCHI ANNA has A1 and B1, so 250 + 250 = 500 and
    // 1,000 + 0,000 = 1,000. The totals stay as they were.
    choice.merged = true;
    ASSERT_FALSE(run(choice).refusal);
    EXPECT_EQ(lines("ROSSI  2026 RIP PREVENTIVO ACCORPATO SOLO MILLESIMI.TXT"),
              (allocationHeading() + millesimalTitles()
                  + QStringList{left24("BIANCHI ANNA") + "   500  1,000", left24("D'ALBERTI PIA") + "   250  4,000",
                                left24("NERI LUCA") + "   250  3,000", k24 + "  ====  =====", left24("TOTALI") + "  1000  8,000"}));
    // The listing asks nothing of anyone: no shares in the work table, no plan, no request.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPACONS"), 4);
    // The units are in the work table, but their amount column must still be null.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPACONS WHERE TTA_IMP00 IS NOT NULL"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANRICH"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPRATEA"), 0);
    EXPECT_FALSE(exists("ROSSI  2026 RIP PREVENTIVO.TXT"));
    EXPECT_FALSE(exists("ROSSI  2026 RIP PREVENTIVO ACCORPATO.TXT"));
}

TEST_F(PrintFileTest, WindowWithSoloMillesimiWritesOnlyTheListing)
{
    CondominioCorrente = "ROSSI";
    frmRIPPRE window(db());
    choose(&window, "Combokey(3)", 0);
    // setChecked() works on a disabled box too, so without this check the test could tick
    // something the user cannot reach.
    ASSERT_TRUE(window.check(3)->isEnabled());
    window.check(3)->setChecked(true);
    click(&window, "Cmd_rip");
    EXPECT_EQ(boxes.texts(), QStringList{"Fine riparto."});
    EXPECT_TRUE(exists("ROSSI  2026 RIP PREVENTIVO SOLO MILLESIMI.TXT"));
    EXPECT_FALSE(exists("ROSSI  2026 RIP PREVENTIVO.TXT"));
    EXPECT_FALSE(exists("ROSSI  2026 RATE PREVENTIVO.TXT"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANRICH"), 0);

    // Without it the same press writes the allocation and the instalments, named from the lists.
    window.check(3)->setChecked(false);
    click(&window, "Cmd_rip");
    EXPECT_TRUE(exists("ROSSI  2026 RIP PREVENTIVO.TXT"));
    EXPECT_TRUE(exists("ROSSI  2026 RATE PREVENTIVO.TXT"));
    // The same window wrote no request while the box was ticked, so the tick alone held these
    // back.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANRICH"), 8);
}
