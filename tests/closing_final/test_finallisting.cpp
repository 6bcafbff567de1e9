/*
 * Runs the final allocation window against a seeded database and a temporary program folder, then
 * compares the text listings it writes byte for byte with the expected lines. The fixture tests go
 * through the controls: choose a year, set the options, click the run button, then read the files,
 * the message boxes, the captured prints and the TMPCONS rows. The layout and name tests need no
 * window: they pass a hand-made run or a bare choice straight to FinalListing. Printing depends on
 * a file written earlier under a name made from the same choices, so the order of option changes
 * and clicks matters within a test.
 */
#include "support/apptest.h"

#include "closing_final/finallisting.h"
#include "closing_final/frmRIPCONS.h"
#include "closing_final/reopening.h"
#include "closing_final/unallocated.h"

#include "platform/printer.h"
#include "platform/report.h"
#include "shell/globals.h"
#include "shell/stampafiletesto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace {

// ROSSI's year 2026 ("0001") closes 1000,00 of GENERALI over its four units by PROPRIETA (250 each);
// the unit 0002 paid 300,00 of the ordinary causal, the adjustment causal "000005" is due 31/01/2027.
class FinalListingTest : public AppTest {
protected:
    // The order counts: the base class prepares the database, the program folder moves to the
    // temporary one before anything can be written, and the window comes last, when the data and
    // CondominioCorrente are in place.
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        setProgramFolder(folder.path());
        estate().standard();
        estate()
            .finalRow("0001", "01", "", "GENERALI", "D", "0001", 1000)
            .finalRow("0001", "02", "", "ACQUA", "D", "", 0)
            .cause("000001", "0001", "001", 1, "2026-03-31")
            .causeRow("000005", "0001", "998", 0, "2027-01-31", "C")
            .row("ANPAGAM", {{"APA_CODGES", "0001"}, {"APA_CODCAU", "000001"}, {"APA_CODINT", "0002"}, {"APA_IMPORTO", 300}});
        // The accented letter tests the one-byte encoding and the doubled quote is stored as a
        // single apostrophe. With ACO_CAP null the fourth heading line keeps the blank before the
        // town, hence " TORINO" in the expected heading.
        db().exec("UPDATE ANCONDO SET ACO_INTRIP1 = 'Amministrazione Città', ACO_INTRIP2 = 'Via dell''Orto 1', "
                  "ACO_CAP = NULL WHERE ACO_CODCON = '001'");
        // Five characters, so that the unit shows whole over a wide column and cut to "mill" over
        // one of four, as in the shares-only listing.
        db().exec("UPDATE ANTBMILL SET ATB_MIS = 'mill.' WHERE ATB_CODTBM = '0001'");
        // The second name has exactly 24 characters. A line per unit leaves it 20 after "INT ", so
        // it ends at "FIGLI"; a line per owner has room for all of it.
        const char *names[][2] = {{"00001", "BIANCHI ANNA"}, {"00002", "D'AMICO LUCA E FIGLI SRL"},
                                  {"00003", "ALBERTI PIA"}, {"00004", "CONTI UGO"}};
        for (const auto &n : names)
            db().exec("UPDATE ANPERS SET APE_NOMRIP = ? WHERE APE_CODPER = ?", {n[1], n[0]});
        // Set before the window is built, so the window never exists without a current
        // condominium.
        CondominioCorrente = "ROSSI";
        window = std::make_unique<frmRIPCONS>(db());
    }

    void TearDown() override
    {
        // The window was built on db(), so it goes before the base class tears the database down.
        // The program folder is reset too, because the temporary one is deleted with the fixture.
        window.reset();
        setProgramFolder({});
        AppTest::TearDown();
    }

    QString consuntivi(const QString &name) const { return folder.path() + "/CONSUNTIVI/" + name; }

    // A file that cannot be opened gives a marker instead of an empty array, so a missing listing
    // cannot pass for an empty one and the failure message tells which it was.
    QByteArray bytes(const QString &name) const
    {
        QFile f(consuntivi(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // The expected lines as the file holds them: Windows-1252, CR LF after each.
    static QByteArray crlf(const QStringList &lines)
    {
        // Latin-1 and Windows-1252 differ only in the bytes 0x80 to 0x9F, which none of the
        // expected texts use, so toLatin1 gives the right bytes here.
        QByteArray out;
        for (const QString &l : lines)
            out += l.toLatin1() + "\r\n";
        return out;
    }

    // The argument is a position in the year list, not a year code. Options must be set before the
    // call, since the click starts the allocation at once.
    void run(int year = 0)
    {
        choose(window.get(), "Combokey(3)", year);
        click(window.get(), "Cmd_rip");
    }

    // Lines 1 to 6 of every listing: the apostrophe as stored, no postal code.
    const QStringList heading = {
        "Amministrazione Città                             RIPARTO SPESE",
        "Via dell'Orto 1                                   2026",
        "                                                  ",
        " TORINO",
        "",
        "",
    };
    // Declared before the window: members are destroyed in reverse order, so the folder outlives
    // the window even when a test ends early.
    QTemporaryDir folder;
    std::unique_ptr<frmRIPCONS> window;
};

}  // namespace

TEST_F(FinalListingTest, PerUnitListingsInEuroAndLire)
{
    // The run itself has to create the subfolder; nothing in the setup does.
    EXPECT_FALSE(QDir(folder.path() + "/CONSUNTIVI").exists());
    run();
    ASSERT_EQ(boxes.texts(), QStringList({"Fine riparto."}));
    // No staircase chosen: two blanks between the condominium's and the year's texts.
    EXPECT_EQ(QDir(folder.path() + "/CONSUNTIVI").entryList(QDir::Files),
              QStringList({"ROSSI  2026 RIP CONSUNTIVO LIRE.TXT", "ROSSI  2026 RIP CONSUNTIVO.TXT"}));
    // Each unit owes 1000 × 250 / 1000 = 250,00. The payment of 300,00 turns the second balance
    // into 250 - 300 = -50,00, and the total into 1000 - 300 = 700,00. ACQUA, with an amount of
    // zero, gets no column.
    EXPECT_EQ(bytes("ROSSI  2026 RIP CONSUNTIVO.TXT"), crlf(heading + QStringList{
        "CONDOMINI                 GENERALI      TOTALE   ACCONT  SALDI ",
        "                          ************  *******  ******  ******",
        "                          mill.   Euro     Euro    Euro    Euro",
        "",
        "INT BIANCHI ANNA           250  250,00   250,00    0,00  250,00  INT",
        "INT D'AMICO LUCA E FIGLI   250  250,00   250,00  300,00  -50,00  INT",
        "INT ALBERTI PIA            250  250,00   250,00    0,00  250,00  INT",
        "INT CONTI UGO              250  250,00   250,00    0,00  250,00  INT",
        "                          ==== =======  =======  ======  ======",
        "TOTALI                    1000 1000,00  1000,00  300,00  700,00",
    }));
    // A share is 250 × 1936,27 = 484067,5, rounded to 484068, while the total is converted on its
    // own: 1936270, not 4 × 484068 = 1936272. The balances are differences of rounded lire, 484068
    // - 580881 = -96813, and their total adds them up: 3 × 484068 - 96813 = 1355391.
    EXPECT_EQ(bytes("ROSSI  2026 RIP CONSUNTIVO LIRE.TXT"), crlf(heading + QStringList{
        "CONDOMINI                 GENERALI      TOTALE   ACCONT  SALDI  ",
        "                          ************  *******  ******  *******",
        "                          mill.   Lire     Lire    Lire     Lire",
        "",
        "INT BIANCHI ANNA           250  484068   484068       0   484068  INT",
        "INT D'AMICO LUCA E FIGLI   250  484068   484068  580881   -96813  INT",
        "INT ALBERTI PIA            250  484068   484068       0   484068  INT",
        "INT CONTI UGO              250  484068   484068       0   484068  INT",
        "                          ==== =======  =======  ======  =======",
        "TOTALI                    1000 1936270  1936270  580881  1355391",
    }));

    // Again with "senza millesimi": two more files beside the first two, which stay as they were.
    const QByteArray euro = bytes("ROSSI  2026 RIP CONSUNTIVO.TXT");
    // The amount is doubled before the second run, so that the old files would show it if they
    // were written again. Equal bytes afterwards prove that the run left them alone.
    db().exec("UPDATE ANCONS SET ACN_SALDO = 2000 WHERE ACN_CONTO = '01'");
    window->check(0)->setChecked(true);
    // Clicked directly, not through run(): the year chosen before is still selected.
    click(window.get(), "Cmd_rip");
    EXPECT_EQ(QDir(folder.path() + "/CONSUNTIVI").entryList(QDir::Files).size(), 4);
    EXPECT_EQ(bytes("ROSSI  2026 RIP CONSUNTIVO.TXT"), euro);
    // With the values left out, the amount starts right after the 26 characters of the name
    // column.
    EXPECT_TRUE(bytes("ROSSI  2026 RIP CONSUNTIVO SENZA MILLESIMI.TXT").contains("TOTALI                    2000,00"));

    // A staircase: its text names the file and heads the name column.
    window->check(0)->setChecked(false);
    // Position 1 is staircase B, which holds only CONTI's unit. The sum is still divided over all
    // 1000 parts, so he owes 2000 × 250 / 1000 = 500,00, and TOTALI adds up the staircase, not the
    // condominium.
    choose(window.get(), "Combokey(2)", 1);
    click(window.get(), "Cmd_rip");
    const QStringList lines = QString::fromLatin1(bytes("ROSSI B 2026 RIP CONSUNTIVO.TXT")).split("\r\n");
    // The first six lines are the common heading. The payment and balance columns are absent for a
    // staircase, and the last empty string is what split leaves after the final CR LF.
    EXPECT_EQ(lines.mid(6), QStringList({
        "B                         GENERALI    TOTALE",
        "                          **********  ******",
        "                          mill. Euro    Euro",
        "",
        "INT CONTI UGO             250 500,00  500,00  INT",
        "                          === ======  ======",
        "TOTALI                    250 500,00  500,00",
        "",
    }));
}

TEST_F(FinalListingTest, MergedWithoutValues)
{
    // BIANCHI owns 0001 and 0003: one line, summed; owners by name.
    db().exec("UPDATE ANPROP SET APR_CODPER = '00001' WHERE APR_CODINT = '0003'");
    // Two options together: the first drops the values, the second merges the units of an owner.
    // Both words then appear in the file name, the merge first.
    window->check(0)->setChecked(true);
    window->check(1)->setChecked(true);
    run();
    ASSERT_EQ(boxes.texts(), QStringList({"Fine riparto."}));
    // Without values the column is only as wide as "1000,00", seven characters, so the label is
    // cut to "GENERAL". Merged lines also lose the unit text at both ends. ALBERTI is missing
    // because her unit now belongs to BIANCHI, whose line is 250 + 250 = 500,00.
    EXPECT_EQ(bytes("ROSSI  2026 RIP CONSUNTIVO ACCORPATO SENZA MILLESIMI.TXT"), crlf(heading + QStringList{
        "CONDOMINI                 GENERAL  TOTALE   ACCONT  SALDI ",
        "                          *******  *******  ******  ******",
        "                             Euro     Euro    Euro    Euro",
        "",
        "BIANCHI ANNA               500,00   500,00    0,00  500,00",
        "CONTI UGO                  250,00   250,00    0,00  250,00",
        "D'AMICO LUCA E FIGLI SRL   250,00   250,00  300,00  -50,00",
        "                          =======  =======  ======  ======",
        "TOTALI                    1000,00  1000,00  300,00  700,00",
    }));
    // BIANCHI's lire are 500 × 1936,27 = 968135, not twice the rounded 484068, which would be
    // 968136. D'AMICO's balance is -50 × 1936,27 = -96813,5, rounded away from zero to -96814. The
    // total remains the 1355391 of the listing by unit, though the three merged balances add up to
    // 1355389.
    EXPECT_EQ(bytes("ROSSI  2026 RIP CONSUNTIVO ACCORPATO SENZA MILLESIMI LIRE.TXT"), crlf(heading + QStringList{
        "CONDOMINI                 GENERAL  TOTALE   ACCONT  SALDI  ",
        "                          *******  *******  ******  *******",
        "                             Lire     Lire    Lire     Lire",
        "",
        "BIANCHI ANNA               968135   968135       0   968135",
        "CONTI UGO                  484068   484068       0   484068",
        "D'AMICO LUCA E FIGLI SRL   484068   484068  580881   -96814",
        "                          =======  =======  ======  =======",
        "TOTALI                    1936270  1936270  580881  1355391",
    }));
    // The hand-over keeps each unit's own balance.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPCONS"), 4);
}

namespace {

// Two units of one owner and one of another; one row whose owner's sum is wider than the units' texts.
FinalRun::Run handMadeRun()
{
    // The run is filled by hand, without a database, so that the texts and their widths are
    // exactly those a layout case needs. Units 1 and 2 share the owner code "00001", which is what
    // a merge can join them on.
    FinalRun::Run run;
    run.label = QString("CONDOMINI").leftJustified(20);
    for (const char *code : {"1", "2", "3"}) {
        FinalScope::Unit u;
        u.codint = code;
        u.descb = QString("I") + code;
        u.codper = code[0] == '3' ? "00002" : "00001";
        u.name = QString(code[0] == '3' ? "ZETA" : "ALFA").leftJustified(24);
        run.units.push_back(u);
    }
    // The three shares add up to the amount: -700 - 534,56 + 1334,56 = 100. Their lire do too:
    // -1355389 - 1035052 + 2584068 = 193627.
    FinalAllocation::Row row;
    row.descr = "SALDI";
    row.amount = 100;
    row.amountText = " 100,00";
    row.amountLire = 193627;
    row.amountLireText = "193627";
    row.shares = {-700, -534.56, 1334.56};
    // All seven characters wide, like the amount's text, whereas the sum of the first two,
    // -1234,56, needs eight.
    row.shareTexts = {"-700,00", "-534,56", "1334,56"};
    row.sharesLire = {-1355389, -1035052, 2584068};
    row.shareLireTexts = {"-1355389", "-1035052", " 2584068"};
    run.table.rows.push_back(row);
    // Lire of nothing: a column one character wide.
    FinalAllocation::Row zero;
    zero.descr = "RIPORTO";
    // Four characters, yet the listing gives the column five, which is why "RIPORTO" appears there
    // as "RIPOR".
    zero.amountText = "0,00";
    zero.amountLireText = "0";
    zero.shares = {0, 0, 0};
    zero.shareTexts = {"0,00", "0,00", "0,00"};
    zero.sharesLire = {0, 0, 0};
    zero.shareLireTexts = {"0", "0", "0"};
    run.table.rows.push_back(zero);
    return run;
}

}  // namespace

TEST(FinalListingLayout, AnOwnersSumWiderThanItsColumnWidensIt)
{
    const FinalRun::Run run = handMadeRun();
    FinalScope::Choice merged;
    merged.merged = true;
    const QStringList euro = FinalListing::build(run, merged, "2026", false).lines().mid(6);
    // ALFA gets -700 - 534,56 = -1234,56. The column therefore grows from seven characters to
    // eight, and both rules, ZETA's line and the total must follow, or the next column would be
    // out of line.
    EXPECT_EQ(euro, QStringList({
        "CONDOMINI                 SALDI     RIPOR",
        "                          ********  *****",
        "                              Euro   Euro",
        "",
        "ALFA                      -1234,56   0,00",
        "ZETA                       1334,56   0,00",
        "                          ========  =====",
        "TOTALI                      100,00   0,00",
    }));
    // The lire of an owner come from his summed euro, -1234,56 × 1936,27, not from his units' lire; the
    // column of lire "0" is as wide as its label.
    const QStringList lire = FinalListing::build(run, merged, "2026", true).lines().mid(6);
    // Here the lire texts of the units are already eight characters wide, and "-2390441" fits into
    // the same width.
    EXPECT_EQ(lire, QStringList({
        "CONDOMINI                 SALDI     RIPOR",
        "                          ********  *****",
        "                              Lire   Lire",
        "",
        "ALFA                      -2390441      0",
        "ZETA                       2584068      0",
        "                          ========  =====",
        "TOTALI                      193627      0",
    }));
}

TEST(FinalListingLayout, TheStarRuleCoversAWideBlockWhole)
{
    // The print takes its columns from the star rule: a block of 43 characters gets 43 stars, so that the
    // column after it starts where its cells do.
    FinalRun::Run run = handMadeRun();
    // The second row becomes a block of two parts, values and shares: 35 characters, a blank and 7
    // more make the 43 the star rule has to cover.
    FinalAllocation::Row &wide = run.table.rows[1];
    wide.kind = QLatin1Char('S');
    wide.divisorText = QString(35, QLatin1Char('9'));
    wide.valueTexts = {QString(35, QLatin1Char('1')), QString(35, QLatin1Char('2')), QString(35, QLatin1Char('3'))};
    wide.shareTexts = {"   0,00", "   0,00", "   0,00"};
    wide.amountText = "   0,00";
    // A default choice neither merges the units nor drops the values, so the wide value texts
    // really are laid out.
    const QStringList lines = FinalListing::build(run, FinalScope::Choice(), "2026", false).lines();
    EXPECT_EQ(lines[7], QString(26, ' ') + QString(7, '*') + "  " + QString(43, '*'));
    EXPECT_EQ(lines.last(), "TOTALI" + QString(20, ' ') + " 100,00  " + QString(35, '9') + "    0,00");
    // The rule above the totals is broken at the blank between values and shares. Read as columns
    // it would split the block in two, while the star rule runs on over that blank.
    EXPECT_EQ(lines[lines.size() - 2], QString(26, ' ') + QString(7, '=') + "  " + QString(35, '=') + " " + QString(7, '='));
    const auto columns = widelisting::rulerColumns(lines[7]);
    ASSERT_EQ(columns.size(), 2u);
    // Counted from zero: 26 for the names, 7 for the first column and 2 blanks between columns
    // make 35.
    EXPECT_EQ(columns[1].start, 35);
    EXPECT_EQ(columns[1].width, 43);
}

TEST(FinalListingNames, CurrentAndOlderNamesStayInTheFolder)
{
    // These are plain tests without the fixture, so the program folder is set here and must be
    // reset at the end by hand.
    QTemporaryDir dir;
    setProgramFolder(dir.path());
    const QString folder = dir.path() + "/CONSUNTIVI/";
    FinalScope::Choice c;
    c.condominium = true;
    c.codcon = "001";
    c.codges = "0001";
    // The slash of the year's text is dropped, as it would otherwise separate folders. The empty
    // staircase text leaves its two blanks side by side.
    EXPECT_EQ(FinalListing::filePath(c, {"", "ROSSI", "", "2025/2026"}, FinalListing::suffix(false, false, false)),
              folder + "ROSSI  20252026 RIP CONSUNTIVO.TXT");
    // A text of nothing but dots and slashes shrinks to nothing, so the path cannot climb out of
    // the folder and the name begins with the two blanks.
    EXPECT_EQ(FinalListing::filePath(c, {"", "../..", "", "2026"}, FinalListing::suffix(true, true, true)),
              folder + "  2026 RIP CONSUNTIVO ACCORPATO SENZA MILLESIMI LIRE.TXT");
    EXPECT_EQ(FinalListing::filePath(c, {"", "ROSSI", "", "2026"}, FinalListing::valuesOnlySuffix(true)),
              folder + "ROSSI  2026 RIP CONSUNTIVO ACCORPATO SOLO MILLESIMI.TXT");

    // One row for each combination of options, with the file name made of codes that it must give.
    struct Case {
        bool super, condominium, staircase, without, merged, lire;
        QString expected;
    };
    // RCO stands for a condominium and RCS for a supercondominium choice. Next comes N or U for
    // the plain listing, 1 without values, 3 merged, 4 for both. Then three digits: the staircase,
    // the condominium within a supercondominium, or 000. The year code follows, then E for euro or
    // L for lire. So a staircase "002" without values in lire gives RCO1, 002, 0001, L.
    const Case cases[] = {
        {false, true, false, false, false, false, "RCON0000001E.TXT"},
        {false, true, true, true, false, true, "RCO10020001L.TXT"},
        {false, true, true, false, true, false, "RCO30020001E.TXT"},
        {true, false, false, true, true, false, "RCS40000001E.TXT"},
        {true, true, false, false, false, true, "RCSU0010001L.TXT"},
    };
    for (const Case &k : cases) {
        FinalScope::Choice o = c;
        o.supercondominium = k.super;
        o.condominium = k.condominium;
        o.staircase = k.staircase;
        // Filled in for every case, also where no staircase is chosen: the code may enter the name
        // only when the flag is set.
        o.codsca = "002";
        o.withoutValues = k.without;
        o.merged = k.merged;
        EXPECT_EQ(FinalListing::olderFilePath(o, k.lire), folder + k.expected) << k.expected.toStdString();
    }
    setProgramFolder({});
}

TEST_F(FinalListingTest, PrintButtonsFindTheCurrentThenTheOlderName)
{
    // The buttons are enabled before any listing exists; a missing year or file is reported on the
    // click.
    EXPECT_TRUE(window->findChild<QPushButton *>("Cmd_sta")->isEnabled());
    EXPECT_TRUE(window->findChild<QPushButton *>("Cmd_sta1")->isEnabled());
    platform::PrinterCapture capture;
    // No year is chosen yet, so this click gives the first of the five messages. Each later click
    // up to the comparison adds one more.
    click(window.get(), "Cmd_sta");
    choose(window.get(), "Combokey(3)", 0);
    click(window.get(), "Cmd_sta");
    click(window.get(), "Cmd_sta1");
    // Shares only has no lire listing, so the lire button refuses the selection before looking for
    // a file.
    window->check(3)->setChecked(true);
    click(window.get(), "Cmd_sta1");
    // Without values and values only exclude each other, so now the euro button refuses as well.
    window->check(0)->setChecked(true);
    click(window.get(), "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList({"Selezionare gestione!", "File di stampa inesistente, effettuare riparto!",
                                          "File di stampa inesistente, effettuare riparto!", "Selezione errata",
                                          "Selezione errata"}));
    for (const auto &shown : boxes.shown())
        EXPECT_EQ(shown.icon, platform::Icon::Critical);
    EXPECT_TRUE(capture.recordings().empty());
    // Both options are cleared, as the run below must write the plain listing under the name the
    // print buttons then look for.
    window->check(0)->setChecked(false);
    window->check(3)->setChecked(false);

    // The current name is printed on the printer.
    boxes.clear();
    click(window.get(), "Cmd_rip");
    click(window.get(), "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList({"Fine riparto."}));
    ASSERT_EQ(capture.recordings().size(), 1u);
    EXPECT_EQ(capture.last()->textOf(1).first().trimmed(), heading.first());

    // Without a file of the current naming, the older one made of codes.
    QDir dir(folder.path() + "/CONSUNTIVI");
    // Renaming takes the current name away and leaves the same content under the older one, so a
    // second recording can only come from the fallback.
    ASSERT_TRUE(dir.rename("ROSSI  2026 RIP CONSUNTIVO LIRE.TXT", "RCON0000001L.TXT"));
    click(window.get(), "Cmd_sta1");
    EXPECT_EQ(capture.recordings().size(), 2u);
    // The name now carries staircase code 001. With no staircase chosen the button looks for 000
    // and finds nothing; once staircase A is chosen the same file matches and is printed.
    ASSERT_TRUE(dir.rename("RCON0000001L.TXT", "RCON0010001L.TXT"));
    boxes.clear();
    click(window.get(), "Cmd_sta1");
    EXPECT_EQ(boxes.texts(), QStringList({"File di stampa inesistente, effettuare riparto!"}));
    choose(window.get(), "Combokey(2)", 0);  // staircase A, code 001
    click(window.get(), "Cmd_sta1");
    EXPECT_EQ(capture.recordings().size(), 3u);
}

TEST_F(FinalListingTest, SharesOnlyListings)
{
    estate().finalRow("0001", "03", "", "ASCENSORE SCALA A", "D", "0002", 90);
    // The table stores a total of 3 and shows three decimals. Three units get 1 each, which would
    // agree; the update to 1.25 below makes the sum 3.25 and calls up the warning.
    estate().table("0002", "001", {}, "ASCENSORE", 3, "quote", {{"ATB_DECIM", 3}});
    for (const char *unit : {"0001", "0002", "0003"})
        estate().value("0002", unit, 1);
    db().exec("UPDATE ANMILL SET AMI_VALORE = 1.25 WHERE AMI_CODTBM = '0002' AND AMI_CODINT = '0002'");
    window->check(3)->setChecked(true);
    run();
    // The difference is only a warning: the run goes on to its closing message and writes the
    // file.
    ASSERT_EQ(boxes.texts(), QStringList({"Il totale memorizzato e quello calcolato per tabella millesimale ASCENSORE "
                                          "differisce!", "Fine riparto."}));
    EXPECT_EQ(QDir(folder.path() + "/CONSUNTIVI").entryList(QDir::Files),
              QStringList({"ROSSI  2026 RIP CONSUNTIVO SOLO MILLESIMI.TXT"}));
    // Only one file, since there is no money to convert. The fourth unit has no value in the
    // second table and shows 0,000. The total printed is the calculated 3,250, not the stored 3.
    EXPECT_EQ(bytes("ROSSI  2026 RIP CONSUNTIVO SOLO MILLESIMI.TXT"), crlf(heading + QStringList{
        "CONDOMINI                 GENE  ASCEN",
        "                          ****  *****",
        "                          mill  quote",
        "",
        "INT BIANCHI ANNA           250  1,000  INT",
        "INT D'AMICO LUCA E FIGLI   250  1,250  INT",
        "INT ALBERTI PIA            250  1,000  INT",
        "INT CONTI UGO              250  0,000  INT",
        "                          ====  =====",
        "TOTALI                    1000  3,250",
    }));

    db().exec("UPDATE ANPROP SET APR_CODPER = '00001' WHERE APR_CODINT = '0003'");
    window->check(1)->setChecked(true);
    boxes.clear();
    run();
    EXPECT_EQ(bytes("ROSSI  2026 RIP CONSUNTIVO ACCORPATO SOLO MILLESIMI.TXT"), crlf(heading + QStringList{
        "CONDOMINI                 GENE  ASCEN",
        "                          ****  *****",
        "                          mill  quote",
        "",
        "BIANCHI ANNA               500  2,000",
        "CONTI UGO                  250  0,000",
        "D'AMICO LUCA E FIGLI SRL   250  1,250",
        "                          ====  =====",
        "TOTALI                    1000  3,250",
    }));
    // A run for shares only hands nothing over to TMPCONS, unlike the runs with amounts, which
    // leave a row per unit.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPCONS"), 0);

    // A unit without principal owner stops before the file: the older listing stays.
    const QByteArray before = bytes("ROSSI  2026 RIP CONSUNTIVO ACCORPATO SOLO MILLESIMI.TXT");
    db().exec("DELETE FROM ANPROP WHERE APR_CODINT = '0004'");
    boxes.clear();
    click(window.get(), "Cmd_rip");
    EXPECT_EQ(boxes.texts().last(), "Nessun proprietario principale definito per l'interno INT 0001!");
    EXPECT_EQ(bytes("ROSSI  2026 RIP CONSUNTIVO ACCORPATO SOLO MILLESIMI.TXT"), before);

    // The euro button prints it; the lire button has none.
    platform::PrinterCapture capture;
    boxes.clear();
    // Merged and shares only are still set, so the button looks for the file that the stopped run
    // left in place, and prints it.
    click(window.get(), "Cmd_sta");
    click(window.get(), "Cmd_sta1");
    EXPECT_EQ(capture.recordings().size(), 1u);
    EXPECT_EQ(boxes.texts(), QStringList({"Selezione errata"}));
}

TEST_F(FinalListingTest, UnallocatedMovementsAreShownAndAskedFirst)
{
    estate().row("ANTIPMOV", {{"ATI_TIPMOV", "100"}, {"ATI_DESCR", "CASSA"}, {"ATI_BCA", "C"}});
    estate().movement("0001", "01", "",
                      {{"AMO_CODCON", "001"}, {"AMO_TIPMOV", "100"}, {"AMO_DTMOV", "2026-03-01"},
                       {"AMO_IMPORTO", 100.0}, {"AMO_DAAV", "D"}, {"AMO_RIP", "S"}});
    platform::ReportCapture capture;
    // The answer is queued before the click, because the question comes up while the click is
    // still being handled.
    boxes.answer(platform::Answer::No);
    run();
    EXPECT_EQ(capture.shown().size(), 1u);
    EXPECT_EQ(boxes.texts(), QStringList({Unallocated::kQuestion}));
    // No stops the run before it has written anything: neither hand-over rows nor the folder for
    // the listings.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPCONS"), 0);
    EXPECT_FALSE(QDir(folder.path() + "/CONSUNTIVI").exists());

    boxes.clear();
    boxes.answer(platform::Answer::Yes);
    click(window.get(), "Cmd_rip");
    EXPECT_EQ(boxes.texts(), QStringList({Unallocated::kQuestion, "Fine riparto."}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPCONS"), 4);
}

TEST_F(FinalListingTest, YesToTheGeneratedYearUndoesTheGenerationAndCloses)
{
    // The account ZZ with sub-account 000 is what marks the year as generated from a previous one,
    // and so brings up the question.
    estate().finalRow("0001", "ZZ", "000", "SALDI RIPORTATI", "D");
    // Shown explicitly, otherwise the window would count as invisible from the start and the last
    // check would prove nothing.
    window->show();
    boxes.answer(platform::Answer::No);
    run();
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCONS WHERE ACN_CONTO = 'ZZ' AND ACN_SOTTO = '000'"), 1);
    EXPECT_TRUE(window->isVisible());

    boxes.clear();
    boxes.answer(platform::Answer::Yes);
    click(window.get(), "Cmd_rip");
    // An ASSERT, because the lines below index the second message and would read past the end if
    // it were missing.
    ASSERT_EQ(boxes.texts().size(), 2);
    EXPECT_EQ(boxes.texts()[1], Reopening::kCheckPreviousYear);
    EXPECT_EQ(boxes.shown()[1].icon, platform::Icon::Information);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ANCONS WHERE ACN_CONTO = 'ZZ' AND ACN_SOTTO = '000'"), 0);
    // After the undo the window closes without allocating, so no hand-over rows may exist.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TMPCONS"), 0);
    EXPECT_FALSE(window->isVisible());
}
