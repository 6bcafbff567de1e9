/*
 * Takes the deduction run through to its results on disk and in the database: a euro and a lire
 * file in the folder CONSUNTIVI, deduction data in ANDETRAZ and balances in TMPKONS. The run
 * helper calls setUp, compute and then HandOver::store, stopping at the first refusal, and the
 * tests read back files and rows. File names depend on the choice and the list texts, so a path
 * has to be asked for after these are set. The tests also pin down what a failed or repeated run
 * leaves behind.
 */
#include "support/apptest.h"

#include "tax_deductions/deductionfiles.h"
#include "tax_deductions/handover.h"

#include "closing_budget/ripprints.h"

#include "platform/cp1252.h"
#include "shell/globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using DeductionRun::Period2012;

namespace {

// A file that cannot be opened reads as empty, the same as an empty file, so a caller has to check
// the content before it takes two equal results as proof.
QByteArray deductionFileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The golden files are looked up beside this source file through __FILE__, so the source tree must
// be within reach when the tests run.
QString deductionGoldenPath(const QString &name)
{
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("golden/") + name);
}

// Condominium "003" BIANCHI (heading "CONDOMINIO L'ARCO", no third line): unit A1 on staircase X, B'2 and
// C3 on staircase Y; ROSSI owns A1 and C3, VERDI owns B'2. Deduction year "0009" LAVORI carries the
// balances of "0008" (adjustment causal C00001, 40,00 requested of A1) and hands its own over under
// C00003, due 31/01/2013. In 2012: FACCIATA 100,00 by table GENERALE (333,333 / 333,333 / 333,334 "MQ"),
// BALCONI as personal expenses of A1 (0,40 less 0,10) and B'2 (0,05); payments 30,00 of A1 and 150,00
// of B'2.
class DeductionHandOverTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The program folder is pointed at a temporary directory, under which the run creates
        // CONSUNTIVI. If that directory cannot be made, the fatal check ends the set-up and the
        // test body is not run.
        ASSERT_TRUE(folder.isValid());
        setProgramFolder(folder.path());
        estate()
            .condominium("003", "BIANCHI", {},
                         {{"ACO_INTRIP1", "CONDOMINIO L'ARCO"}, {"ACO_INTRIP2", "VIA ROMA 1"}, {"ACO_CAP", "20100"},
                          {"ACO_CITTA", "MILANO"}})
            .staircase("004", "003", "X")
            .staircase("005", "003", "Y")
            .unit("0101", "003", "004", "0001", {}, {{"AIN_DESCB", "A1"}})
            .unit("0102", "003", "005", "0001", {}, {{"AIN_DESCB", "B'2"}})
            .unit("0103", "003", "005", "0002", {}, {{"AIN_DESCB", "C3"}})
            .person("00001", "ROSSI", "ANNA", {{"APE_NOMRIP", "ROSSI ANNA"}})
            .person("00002", "VERDI", "UGO", {{"APE_NOMRIP", "VERDI UGO"}})
            .ownership("0101", "00001")
            .ownership("0102", "00002")
            .ownership("0103", "00001")
            .table("0009", "003", "", "GENERALE", 1000, "MQ", {{"ATB_DECIM", 3}})
            .value("0009", "0101", 333.333)
            .value("0009", "0102", 333.333)
            .value("0009", "0103", 333.334)
            .year("0008", "003", "", "2011", "2011-01-01", "2011-12-31")
            .year("0009", "003", "", "LAVORI", "2012-01-01", "2013-12-31", 0,
                  {{"AGE_TIPINT", "R"}, {"AGE_RCODGES", "0008"}})
            .causeRow("C00001", "0008", "01", 0, "2012-03-31", "C")
            .causeRow("C00002", "0009", "01", 0, "2012-03-31")
            .causeRow("C00003", "0009", "02", 0, "2013-01-31", "C")
            .finalRow("0009", "01", "", "FACCIATA", "D", "0009")
            .finalRow("0009", "01", "001", "INTONACO", "D")
            .finalRow("0009", "02", "", "BALCONI", "D")
            .finalRow("0009", "02", "001", "RINGHIERE", "D");
        paid("01", "2012-03-01", 100.0);
        charge("0101", "D", 0.40, "2012-02-01");
        charge("0101", "A", 0.10, "2012-02-02");
        charge("0102", "D", 0.05, "2012-06-26");
        estate().row("ANRICH", {{"ARI_CODGES", "0008"}, {"ARI_CODINT", "0101"}, {"ARI_CODCAU", "C00001"},
                                {"ARI_IMPORTO", 40.0}, {"ARI_DTSCAD", "2012-03-31"}});
        payment("0101", 30.0);
        payment("0102", 150.0);

        choice.scope.codcon = "003";
        choice.scope.condominium = true;
        choice.scope.codges = "0009";
        choice.scope.codgesLinked = "0008";
        choice.taxYear = "2012";
        choice.period = Period2012::WholeYear;
        choice.paymentsFrom = "01/01/2012";
        choice.paymentsTo = "31/12/2012";
        // The staircase text is empty when the whole condominium is run, which is why the expected
        // file names have two blanks between "BIANCHI" and "LAVORI".
        texts = {QString(), "BIANCHI", QString(), "LAVORI"};
    }

    void TearDown() override
    {
        // The program folder is a global setting, so it is cleared here and does not point the
        // next test at a directory that is about to be deleted.
        setProgramFolder({});
        AppTest::TearDown();
    }

    void paid(const QString &conto, const QString &date, double amount, const QString &daav = "D")
    {
        estate().movement("0009", conto, "001",
                          {{"AMO_DTMOV", date}, {"AMO_IMPORTO", amount}, {"AMO_DAAV", daav}, {"AMO_CODCON", "003"}});
    }

    void charge(const QString &codint, const QString &daav, double amount, const QString &date)
    {
        paid("02", date, amount, daav);
        // The code of the movement just written links the personal-expense row to it, so it must
        // be read before another movement is added.
        const QVariant codmov = db().scalar("SELECT AMO_CODMOV FROM ANMOVIME ORDER BY rowid DESC LIMIT 1");
        estate().row("ANSPERS", {{"ASS_CODMOV", codmov}, {"ASS_CODGES", "0009"}, {"ASS_CONTO", "02"}, {"ASS_SOTTO", "001"},
                                 {"ASS_CODINT", codint}, {"ASS_DAAV", daav}, {"ASS_IMPORTO", amount}});
    }

    // The date is fixed inside the payment window of 2012, so a payment written here counts in the
    // runs of these tests.
    void payment(const QString &codint, double amount)
    {
        estate().row("ANPAGAM", {{"APA_CODGES", "0009"}, {"APA_CODINT", codint}, {"APA_CODCAU", "C00002"},
                                 {"APA_IMPORTO", amount}, {"APA_DTPAGA", "2012-05-01"}});
    }

    // The run as the window makes it: its phases, then the files and rows.
    HandOver::Outcome run()
    {
        // Starts from an empty Working object, so nothing computed by an earlier run of the same
        // test can reach the files or rows. On a refusal the store step is skipped, and the
        // outcome says that no deduction data was written.
        work = DeductionRun::Working();
        std::optional<Refusal> refusal = DeductionRun::setUp(db(), choice, work);
        if (!refusal)
            refusal = DeductionRun::compute(db(), choice, work, [](const QString &) {});
        if (refusal)
            return {refusal, false};
        return HandOver::store(db(), choice.scope, texts, work);
    }

    QString path(bool lire) const { return DeductionFiles::filePath(choice.scope, texts, choice.taxYear, lire); }

    // Reads the balances back in a fixed order, as one text per row with its fields joined by "|",
    // so that a whole table state can be compared at once.
    QStringList handOver()
    {
        return rows("SELECT TTP_CODSUP, TTP_CODCON, TTP_CODSCA, TTP_CODINT, TTP_CODPER, TTP_CODCAU, TTP_IMPORTO, "
                    "TTP_DTSCAD FROM TMPKONS ORDER BY TTP_CODINT, TTP_CODCON");
    }

    QStringList folderFiles() const
    {
        return QDir(folder.path() + "/CONSUNTIVI").entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir folder;
    DeductionRun::Choice choice;
    DeductionFiles::ListTexts texts;
    DeductionRun::Working work;
};

// Leaving out the table values and merging by owner are independent switches, which makes four
// variants with a euro and a lire file for each. The comparison is byte by byte, so blanks,
// encoding and line ends count.
TEST_F(DeductionHandOverTest, FourVariantsMatchTheirGoldenFiles)
{
    struct Case {
        bool withoutValues, merged;
        const char *golden;
        const char *euroName;
    } cases[] = {
        {false, false, "plain", "2012 BIANCHI  LAVORI RIP CONSUNTIVO 36%.TXT"},
        {true, false, "without_values", "2012 BIANCHI  LAVORI RIP CONSUNTIVO 36% SENZA MILLESIMI.TXT"},
        {false, true, "merged", "2012 BIANCHI  LAVORI RIP CONSUNTIVO 36% ACCORPATO.TXT"},
        {true, true, "merged_without_values", "2012 BIANCHI  LAVORI RIP CONSUNTIVO 36% ACCORPATO SENZA MILLESIMI.TXT"},
    };
    // When this environment variable names an existing folder, the files just written are also
    // copied there under their golden names, for looking at differences or renewing the golden
    // files. The comparison still takes place.
    const QString out = qEnvironmentVariable("TESSARO_GOLDEN_OUT");
    for (const Case &c : cases) {
        choice.scope.withoutValues = c.withoutValues;
        choice.scope.merged = c.merged;
        const HandOver::Outcome outcome = run();
        ASSERT_FALSE(outcome.refusal) << messageOf(outcome.refusal).toStdString();
        EXPECT_EQ(QFileInfo(path(false)).fileName(), c.euroName);
        for (const bool lire : {false, true}) {
            const QString name = QString::fromLatin1(c.golden) + (lire ? "_lire.txt" : "_euro.txt");
            const QByteArray written = deductionFileBytes(path(lire));
            if (!out.isEmpty()) {
                QFile copy(out + "/" + name);
                if (copy.open(QIODevice::WriteOnly))
                    copy.write(written);
            }
            EXPECT_EQ(written, deductionFileBytes(deductionGoldenPath(name))) << name.toStdString();
            // This fails for an empty file, so a missing output cannot pass by being equal to a
            // missing golden file. The next check makes sure that no line feed stands without its
            // carriage return.
            EXPECT_TRUE(written.endsWith("\r\n"));
            EXPECT_EQ(written.count("\r\n"), written.count('\n'));
        }
    }
    // Each variant its own pair; nothing temporary left behind.
    EXPECT_EQ(folderFiles().size(), 8);
}

TEST_F(DeductionHandOverTest, TheCellsOfTheFile)
{
    ASSERT_FALSE(run().refusal);
    const QStringList lines = platform::fromCp1252(deductionFileBytes(path(false))).split("\r\n");
    // Heading as stored: the apostrophe is not doubled.
    EXPECT_EQ(lines[0], QString("CONDOMINIO L'ARCO").leftJustified(50) + "RIPARTO FISCALE ANNO 2012");
    EXPECT_EQ(lines[1], QString("VIA ROMA 1").leftJustified(50) + "LAVORI");
    // The estate has no third heading line, so the line between the address and the town is left
    // blank rather than closed up.
    EXPECT_EQ(lines[3], "20100 MILANO");
    // The table column: 1000,000 and 100,00 make a cell of 8 + 1 + 6; its unit of measure stands left.
    EXPECT_TRUE(lines[6].startsWith(QString("CONDOMINI").leftJustified(24) + "  FACCIATA       "));
    EXPECT_TRUE(lines[7].startsWith(QString(24, ' ') + "  " + QString(15, '*') + "  "));
    EXPECT_TRUE(lines[8].startsWith(QString(24, ' ') + "  MQ" + QString(8, ' ') + " Euro  "));
    // The unit label takes 3 characters and a blank ahead of the owner's name, so "A1" gets two
    // blanks and "B'2" one. The whole part is padded to 24.
    EXPECT_TRUE(lines[10].startsWith(QString("A1  ROSSI ANNA").leftJustified(24) + "   333,333  33,33  "));
    EXPECT_TRUE(lines[11].startsWith(QString("B'2 VERDI UGO").leftJustified(24) + "   333,333  33,33  "));
    EXPECT_TRUE(lines[11].endsWith("  B'2"));
    // The personal-expense column is 7 wide (0,35 widened); its lire column (678) is widened to its " Lire".
    EXPECT_EQ(lines[11].mid(41, 9), "     0,05");
    const QStringList lireLines = platform::fromCp1252(deductionFileBytes(path(true))).split("\r\n");
    // Here the cell is 5 wide, so 7 characters are taken with the separation. "678" alone would
    // need 3, but the heading " Lire" needs 5.
    EXPECT_EQ(lireLines[8].mid(41, 7), "   Lire");
    EXPECT_EQ(lireLines[14].left(48), QStringLiteral("TOTALI").leftJustified(24) + "  1000,000 193627    678");
    // B'2 paid in excess: its balance keeps its minus.
    EXPECT_TRUE(lines[11].contains("-116,62"));
}

// For unit 0101 the expenses are 33,33 + 0,30 = 33,63 and the payments 30,00. Its balance is 33,63
// + 40,00 - 30,00 = 43,63, so the carried 40,00 appears in the balance alone.
TEST_F(DeductionHandOverTest, DeductionDataAndBalancesAreHandedOver)
{
    const HandOver::Outcome first = run();
    ASSERT_FALSE(first.refusal);
    EXPECT_TRUE(first.deductionData);
    // Expenses paid and payments as the euro file shows them; the carried balance goes into neither.
    const QStringList deduction({"0009|0101|2012|33.63|30", "0009|0102|2012|33.38|150", "0009|0103|2012|33.33|0"});
    EXPECT_EQ(rows("SELECT AID_CODGES, AID_CODINT, AID_ANNO, AID_TOTSPESA, AID_ACCONTI FROM ANDETRAZ ORDER BY AID_CODINT"),
              deduction);
    const QStringList balances({"|003|004|0101|00001|C00003|43.63|2013-01-31", "|003|005|0102|00002|C00003|-116.62|2013-01-31",
                                "|003|005|0103|00001|C00003|33.33|2013-01-31"});
    EXPECT_EQ(handOver(), balances);

    // The same run again replaces the rows; another tax year adds its own deduction data.
    ASSERT_FALSE(run().refusal);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANDETRAZ"), 3);
    EXPECT_EQ(handOver(), balances);
    choice.taxYear = "2013";
    ASSERT_FALSE(run().refusal);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANDETRAZ"), 6);

    // The merged variant leaves the deduction data alone, the balances not.
    choice.taxYear = "2012";
    choice.scope.merged = true;
    // Both tables are set to zero first, so that the values found afterwards show which of them
    // the merged run wrote.
    db().exec("UPDATE TMPKONS SET TTP_IMPORTO = 0");
    db().exec("UPDATE ANDETRAZ SET AID_TOTSPESA = 0");
    const HandOver::Outcome merged = run();
    ASSERT_FALSE(merged.refusal);
    EXPECT_FALSE(merged.deductionData);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANDETRAZ WHERE AID_TOTSPESA <> 0"), 0);
    EXPECT_EQ(handOver(), balances);
}

// Rows are replaced by year and unit, whatever supercondominium or condominium code they carry. If
// the old row of unit 0102 stayed, its balance would be handed over twice.
TEST_F(DeductionHandOverTest, RowsOfTheRunsUnitsAreReplacedWhicheverScopeWroteThem)
{
    // Left by an earlier run of another scope (a whole supercondominium, say): the transfer would take both.
    estate().row("TMPKONS", {{"TTP_CODSUP", "09"}, {"TTP_CODCON", ""}, {"TTP_CODSCA", "005"}, {"TTP_CODGES", "0009"},
                             {"TTP_CODINT", "0102"}, {"TTP_IMPORTO", -7.0}});
    // Another year's row of the same unit stays.
    estate().row("TMPKONS", {{"TTP_CODCON", "003"}, {"TTP_CODGES", "0007"}, {"TTP_CODINT", "0102"}, {"TTP_IMPORTO", 1.0}});
    choice.scope.staircase = true;
    choice.scope.codsca = "005";
    choice.scope.staircaseText = "Y";
    texts.staircase = "Y";
    ASSERT_FALSE(run().refusal);
    // The staircase's part of 100,00 is 66,6667, rounded to 66,67 before it is divided by 666,667.
    // Unit 0103 then gets 66,67 / 666,667 x 333,334 = 33,33505, so 33,34, a cent more than in a
    // run of the whole condominium. Unit 0102 stays just under the half cent at 33,33.
    EXPECT_EQ(rows("SELECT TTP_CODGES, TTP_CODINT, TTP_IMPORTO FROM TMPKONS ORDER BY TTP_CODGES, TTP_CODINT"),
              QStringList({"0007|0102|1", "0009|0102|-116.62", "0009|0103|33.34"}));
    EXPECT_TRUE(QFileInfo::exists(folder.path() + "/CONSUNTIVI/2012 BIANCHI Y LAVORI RIP CONSUNTIVO 36%.TXT"));
}

// Files and rows must change together or not at all. Three failures are provoked, in the rows, in
// the files and in the set-up, and after each the earlier balances must still be there.
TEST_F(DeductionHandOverTest, AFailedRunLeavesTheEarlierFilesAndRows)
{
    ASSERT_FALSE(run().refusal);
    const QByteArray euro = deductionFileBytes(path(false));
    const QStringList before = handOver();
    const QStringList deduction = rows("SELECT * FROM ANDETRAZ ORDER BY AID_CODINT");
    const QStringList files = folderFiles();
    // Another 50,00 would change both the files and the balances, so finding them unchanged shows
    // that the failing run left no trace.
    paid("01", "2012-04-01", 50.0);

    // The rows fail after the files were written under their temporary names.
    db().exec("CREATE TEMP TRIGGER refuse_handover BEFORE INSERT ON TMPKONS BEGIN SELECT RAISE(ABORT, 'no'); END");
    // A database fault comes out as an exception, not as a refusal. The list of files must be the
    // same afterwards, so the temporary names have to be cleared away on this path too.
    EXPECT_THROW(run(), platform::DbError);
    EXPECT_EQ(deductionFileBytes(path(false)), euro);
    EXPECT_EQ(folderFiles(), files);
    EXPECT_EQ(handOver(), before);
    EXPECT_EQ(rows("SELECT * FROM ANDETRAZ ORDER BY AID_CODINT"), deduction);
    // Without this the later parts could fail because of the trigger and not for the reason they
    // are meant to show.
    db().exec("DROP TRIGGER refuse_handover");

    // The files cannot be written: no row is touched.
    ASSERT_TRUE(QDir(folder.path() + "/CONSUNTIVI").removeRecursively());
    // A plain file takes the name of the output folder, so the folder cannot be created and
    // writing has to fail. This comes back as a refusal with a message.
    QFile blocker(folder.path() + "/CONSUNTIVI");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const HandOver::Outcome outcome = run();
    EXPECT_TRUE(messageOf(outcome.refusal).startsWith("Impossibile"));
    EXPECT_EQ(handOver(), before);

    // A causal without due date ends the run at its set-up.
    QFile::remove(folder.path() + "/CONSUNTIVI");
    db().exec("UPDATE ANCAUS SET ACA_DTSCAD = NULL WHERE ACA_CODCAU = 'C00003'");
    EXPECT_EQ(messageOf(run().refusal), "Inserire data scadenza causale di conguaglio!");
    // The refusal comes so early that not even the output folder has been created.
    EXPECT_FALSE(QDir(folder.path() + "/CONSUNTIVI").exists());
    EXPECT_EQ(handOver(), before);
}

// C00001 belongs to the carried year and does not stand in for the missing C00003. The added 50,00
// would show in the files and balances if the refusal came too late.
TEST_F(DeductionHandOverTest, AYearWithoutItsOwnAdjustmentCausalHandsNothingOver)
{
    ASSERT_FALSE(run().refusal);
    const QStringList before = handOver();
    const QStringList files = folderFiles();
    db().exec("DELETE FROM ANCAUS WHERE ACA_CODCAU = 'C00003'");
    paid("01", "2012-04-01", 50.0);
    EXPECT_EQ(messageOf(run().refusal), "Inserire causale di conguaglio!");
    EXPECT_EQ(handOver(), before);
    EXPECT_EQ(folderFiles(), files);
}

TEST_F(DeductionHandOverTest, MergedRowsSumTheUnitsAsShown)
{
    choice.scope.merged = true;
    ASSERT_FALSE(run().refusal);
    // Units 0101 and 0103 of ROSSI fall together: 333,333 + 333,334 = 666,667 and 33,33 + 33,33 =
    // 66,66. The shares are added as rounded, since 100,00 x 666,667 / 1000 would give 66,67.
    const auto owners = FinalListing::mergeByOwner(work.run.units, work.run.table);
    ASSERT_EQ(owners.size(), 2u);
    EXPECT_EQ(owners[0].name, QString("ROSSI ANNA").leftJustified(20));
    EXPECT_DOUBLE_EQ(owners[0].values[0], 666.667);
    EXPECT_DOUBLE_EQ(owners[0].shares[0], 66.66);
    const QStringList lire = platform::fromCp1252(deductionFileBytes(path(true))).split("\r\n");
    // 66,66 x 1936,27 = 129071,76: an owner's lire come from his euro sum, not from the units' 64542 + 64542.
    EXPECT_TRUE(lire[10].startsWith(QString("ROSSI ANNA").leftJustified(24) + "   666,667 129072  "));
    // A merged row can cover several units, so it does not end with a unit label as the rows of
    // the unmerged file do.
    EXPECT_FALSE(lire[10].endsWith("A1"));
}

// The check compares a person's allocation name with the surname and first name, and returns true
// when there is a difference to list.
TEST_F(DeductionHandOverTest, NamesCheckComparesWholeTexts)
{
    struct Case {
        const char *nomrip;
        bool listed;
    } cases[] = {
        {"VERDI UGO", false},
        {"verdi ugo", false},   // letter case makes no difference
        {"VERDI UGO ", true},   // a trailing blank does
        {"VERDI U", true},      // so does a cut name
    };
    // Sets the allocation name of both persons. The loop then changes only that of person "00002",
    // so the result depends on the case being tried.
    db().exec("UPDATE ANPERS SET APE_NOMRIP = 'ROSSI ANNA'");
    for (const Case &c : cases) {
        db().exec("UPDATE ANPERS SET APE_NOMRIP = ? WHERE APE_CODPER = '00002'", {c.nomrip});
        EXPECT_EQ(RipPrints::prepareNamesCheck(db(), "003", RipPrints::NameTest::WholeTexts), c.listed) << c.nomrip;
    }
    // A link whose person is missing, or without an allocation name, is not listed.
    db().exec("UPDATE ANPERS SET APE_NOMRIP = NULL WHERE APE_CODPER = '00002'");
    // Person "00099" does not exist, so the link has no name to compare and must not be reported
    // as a difference.
    estate().ownership("0103", "00099", "S");
    EXPECT_FALSE(RipPrints::prepareNamesCheck(db(), "003", RipPrints::NameTest::WholeTexts));
}

}  // namespace
