/*
 * Checks the instalment plan as printed text: the first test runs a whole allocation and compares
 * the written files line by line, the second hands PlanFile::build a plan made by hand and reads
 * the lines it returns. Both count on the same layout, six heading lines and then four title
 * lines, so the owners' rows start at index 10. The first test also holds the temporary table and
 * the payment requests to the rounded amounts of the print.
 */
#include "printfiles.h"

#include "closing_budget/planfile.h"

namespace {

QStringList planHeading()
{
    return {QStringLiteral("CONDOMINIO DELL'UNITÀ").leftJustified(50) + " RATEAZIONE PREVENTIVO",
            QStringLiteral("VIA ROMA 10").leftJustified(50) + " 2026", QString(50, ' '), "10100 TORINO", "", ""};
}

QStringList planTitles()
{
    return {left24("CONDOMINI") + "  rata 001    RATA DELL'      Totale", "", k24 + "  31/03/2026  30/06/2026", ""};
}

}  // namespace

TEST_F(PrintFileTest, InstalmentFileOfTheRunPerUnitAndPerOwner)
{
    // Totals 312,50 337,50 350 300 over weights 1 and 2 to the euro; the two raises of the correction
    // go to A3, whose rows have the least penalty among those that need rounding.
    ASSERT_FALSE(run(rossi()).refusal);
    // Shares rounded down would give columns of 432 and 866, against 1300 / 3 = 433,33 and 866,67.
    // One euro more on both amounts of A3 (116 to 117, 233 to 234) brings them to 433 and 867, so
    // A3 is asked 351 on a total of 350.
    EXPECT_EQ(lines("ROSSI  2026 RATE PREVENTIVO.TXT"),
              (planHeading() + planTitles()
                  + QStringList{left24("A1  BIANCHI ANNA") + "      104,00      208,00      312,00",
                                left24("A2  NERI LUCA") + "      112,00      225,00      337,00",
                                left24("A3  D'ALBERTI PIA") + "      117,00      234,00      351,00",
                                left24("B1  BIANCHI ANNA") + "      100,00      200,00      300,00",
                                "",
                                left24("TOTALE") + "      433,00      867,00     1300,00"}));
    // À is the single byte C0 of code page 1252; UTF-8 would take two.
    EXPECT_TRUE(bytes("ROSSI  2026 RATE PREVENTIVO.TXT").startsWith("CONDOMINIO DELL'UNIT\xC0 "));
    EXPECT_FALSE(exists("ROSSI  2026 RATE PREVENTIVO ACCORPATE.TXT"));

    ASSERT_FALSE(run(rossi(false, true)).refusal);
    EXPECT_EQ(lines("ROSSI  2026 RATE PREVENTIVO ACCORPATE.TXT"),
              (planHeading() + planTitles()
                  + QStringList{left24("BIANCHI ANNA") + "      204,00      408,00      612,00",
                                left24("D'ALBERTI PIA") + "      117,00      234,00      351,00",
                                left24("NERI LUCA") + "      112,00      225,00      337,00",
                                "",
                                left24("TOTALE") + "      433,00      867,00     1300,00"}));
    // Two runs have passed and the owner still has one row: the second run did not add to the
    // first.
    EXPECT_EQ(rows("SELECT TTA_CODPER, TTA_IMP00, TTA_IMP01 FROM TMPARATE WHERE TTA_DENOM = ? ORDER BY TTA_IMP00",
                   {QStringLiteral("D'ALBERTI PIA").leftJustified(24)}),
              QStringList{"00003|117|234"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPARATE"), 4);
    // The requests follow the same plan.
    EXPECT_EQ(value("SELECT SUM(ARI_IMPORTO) FROM ANRICH WHERE ARI_CODINT = '0003'").toDouble(), 351.0);
}

TEST_F(PrintFileTest, AnAmountWiderThanTenCharactersWidensItsColumn)
{
    const Allocation::Choice choice = rossi();
    const Allocation::WorkingSet set = load(choice);
    std::vector<InstalmentPlan::Cause> causes{{"000001", "UNICA RATA", 1, QDate(2026, 3, 31)}};
    std::vector<InstalmentPlan::Row> plan;
    const double amounts[] = {12345678.9, -5, 0, 1};
    for (int u = 0; u < 4; ++u) {
        InstalmentPlan::Row r;
        r.unit = u;
        r.sequence = u + 1;
        r.amount = amounts[u];
        plan.push_back(r);
    }
    const QStringList l = PlanFile::build(db(), choice, "2026", set, causes, plan).lines();
    // 12345678,90 has 11 characters, so both columns grow from 10 to 11, 13 with the two blanks
    // before them. The cause's title keeps to the left of its column, Totale to the right.
    EXPECT_EQ(l[6], left24("CONDOMINI") + "  UNICA RATA        Totale");
    EXPECT_EQ(l[10], left24("A1  BIANCHI ANNA") + "  12345678,90  12345678,90");
    EXPECT_EQ(l[11], left24("A2  NERI LUCA") + "        -5,00        -5,00");
    EXPECT_EQ(l.last(), left24("TOTALE") + "  12345674,90  12345674,90");
}
