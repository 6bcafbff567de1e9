/*
 * Checks the text listing of the allocation, from its columns and file name to its place in the
 * budget run and on the printer. A working set is loaded for a choice and handed to
 * AllocationFile::write with that same choice, then the file is read back as lines. Lines are
 * compared by position: six of heading, four of column headings, the units, a double rule and the
 * totals.
 */
#include "printfiles.h"

#include "closing_budget/allocationfile.h"

#include "platform/printer.h"
#include "shell/stampafiletesto.h"

namespace {

// The two blanks after ROSSI enclose an empty part of the name, where a staircase, or a
// condominium within its supercondominium, would stand.
const QString kFile = QStringLiteral("ROSSI  2026 RIP PREVENTIVO.TXT");

}  // namespace

TEST_F(PrintFileTest, AllocationFileOfEachVariant)
{
    struct Case {
        bool withoutValues, merged;
        QString name;
        QStringList body;  // from line 7
    };
    // Widths follow the contents: with table values a column holds "1000 1200,00", 12 characters,
    // and the account name is cut to that; without them "1200,00" leaves 7, so SPESE GENERALI
    // becomes SPESE G. The first unit row is 1200 * 250 / 1000 = 300,00 and 100 * 1 / 8 = 12,50.
    // Unit labels recur at the right end, except in the merged variants.
    const Case cases[] = {
        {false, false, kFile,
         {left24("CONDOMINI") + "  SPESE GENERA  RISCALDAMENT  TOTALE ",
          k24 + "  ************  ************  *******",
          k24 + "  mill.   Euro  mc      Euro     Euro",
          "",
          left24("A1  BIANCHI ANNA") + "   250  300,00  1,000  12,50   312,50  A1 ",
          left24("A2  NERI LUCA") + "   250  300,00  3,000  37,50   337,50  A2 ",
          left24("A3  D'ALBERTI PIA") + "   250  300,00  4,000  50,00   350,00  A3 ",
          left24("B1  BIANCHI ANNA") + "   250  300,00  0,000   0,00   300,00  B1 ",
          k24 + "  ==== =======  ===== ======  =======",
          left24("TOTALI") + "  1000 1200,00  8,000 100,00  1300,00"}},
        {true, false, "ROSSI  2026 RIP PREVENTIVO SENZA MILLESIMI.TXT",
         {left24("CONDOMINI") + "  SPESE G  RISCAL  TOTALE ",
          k24 + "  *******  ******  *******",
          k24 + "     Euro    Euro     Euro",
          "",
          left24("A1  BIANCHI ANNA") + "   300,00   12,50   312,50  A1 ",
          left24("A2  NERI LUCA") + "   300,00   37,50   337,50  A2 ",
          left24("A3  D'ALBERTI PIA") + "   300,00   50,00   350,00  A3 ",
          left24("B1  BIANCHI ANNA") + "   300,00    0,00   300,00  B1 ",
          k24 + "  =======  ======  =======",
          left24("TOTALI") + "  1200,00  100,00  1300,00"}},
        // Per owner, by name: BIANCHI's two units make one line; an apostrophe stays single.
        {false, true, "ROSSI  2026 RIP PREVENTIVO ACCORPATO.TXT",
         {left24("CONDOMINI") + "  SPESE GENERA  RISCALDAMENT  TOTALE ",
          k24 + "  ************  ************  *******",
          k24 + "  mill.   Euro  mc      Euro     Euro",
          "",
          left24("BIANCHI ANNA") + "   500  600,00  1,000  12,50   612,50",
          left24("D'ALBERTI PIA") + "   250  300,00  4,000  50,00   350,00",
          left24("NERI LUCA") + "   250  300,00  3,000  37,50   337,50",
          k24 + "  ==== =======  ===== ======  =======",
          left24("TOTALI") + "  1000 1200,00  8,000 100,00  1300,00"}},
        {true, true, "ROSSI  2026 RIP PREVENTIVO ACCORPATO SENZA MILLESIMI.TXT",
         {left24("CONDOMINI") + "  SPESE G  RISCAL  TOTALE ",
          k24 + "  *******  ******  *******",
          k24 + "     Euro    Euro     Euro",
          "",
          left24("BIANCHI ANNA") + "   600,00   12,50   612,50",
          left24("D'ALBERTI PIA") + "   300,00   50,00   350,00",
          left24("NERI LUCA") + "   300,00   37,50   337,50",
          k24 + "  =======  ======  =======",
          left24("TOTALI") + "  1200,00  100,00  1300,00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const Allocation::Choice choice = rossi(c.withoutValues, c.merged);
        ASSERT_FALSE(AllocationFile::write(db(), choice, texts(), load(choice)));
        EXPECT_EQ(lines(c.name), allocationHeading() + c.body);
    }
    // The bytes themselves: Windows-1252 "À", one apostrophe, CR LF.
    const QByteArray raw = bytes(kFile);
    EXPECT_TRUE(raw.startsWith("CONDOMINIO DELL'UNIT\xC0 "));
    EXPECT_TRUE(raw.contains("RIPARTO PREVENTIVO\r\nVIA ROMA 10"));
    // The merge went through the work table, the name blank-padded to 24.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPACONS WHERE TTA_DENOM = ?", {QStringLiteral("BIANCHI ANNA").leftJustified(24)}), 2);
}

TEST_F(PrintFileTest, AShareWiderThanItsColumnWidensTheColumn)
{
    // Values of both signs: a share of 100,00 and one of -99,00 against a total of 1,00.
    estate().table("0004", "001", "", "CONGUAGLI", 1);
    // 1 * 100 / 1 = 100,00 and 1 * -99 / 1 = -99,00 both need six characters, while the account's
    // total 1,00 needs four: a width taken from the total alone would be too narrow.
    estate().value("0004", "0001", 100).value("0004", "0002", -99);
    estate().budgetRow("0001", "03", "", "CONGUAGLI", "D", 1, "0004");
    const Allocation::Choice choice = rossi(true);
    ASSERT_FALSE(AllocationFile::write(db(), choice, texts(), load(choice)));
    const QStringList l = lines("ROSSI  2026 RIP PREVENTIVO SENZA MILLESIMI.TXT");
    EXPECT_EQ(l[7], k24 + "  *******  ******  ******  *******");
    EXPECT_EQ(l[10], left24("A1  BIANCHI ANNA") + "   300,00   12,50  100,00   412,50  A1 ");
    EXPECT_EQ(l[11], left24("A2  NERI LUCA") + "   300,00   37,50  -99,00   238,50  A2 ");
    EXPECT_EQ(l.last(), left24("TOTALI") + "  1200,00  100,00    1,00  1301,00");
}

TEST_F(PrintFileTest, FileNamesFromTheListsTexts)
{
    Allocation::Choice staircase = rossi();
    staircase.staircase = true;
    Allocation::Choice grande = rossi();
    grande.supercondominium = true;
    grande.condominium = false;
    Allocation::Choice inGrande = grande;
    inGrande.condominium = true;
    // All four choices get the same texts, so the flags alone decide which are used: SCALA A/B
    // reaches the first choice too and leaves an empty place there. The apostrophe and the slash
    // drop out of the names.
    const AllocationFile::ListTexts t{"GRANDE", "CASA D'ORO", "SCALA A/B", "2026"};
    const struct {
        Allocation::Choice choice;
        QString name;
    } cases[] = {
        {rossi(), "CASA DORO  2026 RIP PREVENTIVO.TXT"},
        {staircase, "CASA DORO SCALA AB 2026 RIP PREVENTIVO.TXT"},
        {grande, "GRANDE  2026 RIP PREVENTIVO.TXT"},
        {inGrande, "GRANDE CASA DORO 2026 RIP PREVENTIVO.TXT"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(listingfile::fileName(AllocationFile::nameParts(c.choice, t), AllocationFile::suffix(c.choice)), c.name);
}

TEST_F(PrintFileTest, TheRunWritesTheAllocationBeforeTheInstalmentsAndKeepsItWhenTheyStop)
{
    // The second instalment loses its due date, which the allocation does not need but the
    // instalments do. The refusal thus comes after the allocation file is written, and no request
    // is stored, not even for the first instalment, whose date is in order.
    db().exec("UPDATE ANCAUS SET ACA_DTSCAD = NULL WHERE ACA_CODCAU = '000002'");
    const BudgetRun::Result r = run(rossi());
    ASSERT_TRUE(r.refusal);
    EXPECT_EQ(r.refusal->message, "Inserire data scadenza rata!");
    EXPECT_TRUE(exists(kFile));
    EXPECT_FALSE(exists("ROSSI  2026 RATE PREVENTIVO.TXT"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANRICH"), 0);
}

TEST_F(PrintFileTest, StampaFileTestoPrintsTheAllocationFileByItsRuler)
{
    ASSERT_FALSE(run(rossi()).refusal);
    platform::MsgBoxScript script;
    auto rec = std::make_shared<platform::PrintRecording>();
    platform::Printer printer = platform::Printer::recording(rec);
    EXPECT_EQ(StampaFileTesto(db(), path(kFile), "A4", "V", false, printer), std::nullopt);
    EXPECT_TRUE(script.shown().empty());
    ASSERT_EQ(rec->documents, 1);
    const QStringList file = lines(kFile);
    const auto printed = rec->textOf(1);
    // A text counts as shown when one printed string contains all of it; a line broken over two
    // strings would fail.
    auto shows = [&printed](const QString &text) {
        return std::any_of(printed.begin(), printed.end(), [&text](const QString &s) { return s.contains(text); });
    };
    // The heading, the column headings and the rows come out whole (a row's label aside): the cells were
    // cut where line 8 says.
    for (int i : {0, 6, 7, 8})
        EXPECT_TRUE(shows(file[i].trimmed())) << file[i].toStdString();
    // On unit rows chopped(5) drops two blanks, the label and a blank, as in "  A1 ". The double
    // rule and the totals carry no label and lose the last five characters of their total column
    // instead.
    for (int i : {10, 13, 14, 15})
        EXPECT_TRUE(shows(file[i].chopped(5))) << file[i].toStdString();
}

TEST_F(PrintFileTest, ASupercondominiumRunIsHeadedAndNamedByTheSupercondominium)
{
    db().exec("UPDATE ANSUPER SET ASU_INTRIP1 = 'SUPERCONDOMINIO GRANDE', ASU_CAP = '10121' WHERE ASU_CODSUP = '01'");
    Allocation::Choice choice = rossi();
    // The condominium code stays 001 and its flag stays true, so this is ROSSI's part of GRANDE.
    // The file name carries both names, while the heading comes from ANSUPER, where an empty
    // address line leaves 50 blanks before the year.
    choice.codsup = "01";
    choice.supercondominium = true;
    ASSERT_FALSE(AllocationFile::write(db(), choice, texts(), load(choice)));
    const QStringList l = lines("GRANDE ROSSI 2026 RIP PREVENTIVO.TXT");
    // Six heading lines, four of column headings, four units, the rule and the totals make 16: the
    // supercondominium's fifth unit is not listed.
    ASSERT_EQ(l.size(), 16);
    EXPECT_EQ(l[0], QStringLiteral("SUPERCONDOMINIO GRANDE").leftJustified(50) + "RIPARTO PREVENTIVO");
    EXPECT_EQ(l[1], QString(50, ' ') + "2026");
    EXPECT_EQ(l[3], "10121 TORINO");
    EXPECT_EQ(l[6], left24("ROSSI") + "  SPESE GENERA  RISCALDAMENT  TOTALE ");
    EXPECT_EQ(l[10], left24("A1  BIANCHI ANNA") + "   250  300,00  1,000  12,50   312,50  A1 ");
}
