/*
 * Covers the prints offered by the allocation window: which file of the PREVENTIVI folder belongs
 * to a set of choices, how that file reaches the printer, and the report of owners whose
 * allocation name differs from their own. The lookup is tested on RipPrints directly, with Choice
 * objects built from the Scope constants; the prints go through the window's buttons. Files are
 * made up by put and writeLines, and the tag in the first line tells which one was printed.
 * PrinterCapture and ReportCapture must exist before the click, since they record what it
 * produces.
 */
#include "support/apptest.h"

#include "closing_budget/frmRIPPRE.h"
#include "closing_budget/ripprints.h"

#include "platform/cp1252.h"
#include "platform/printer.h"
#include "platform/report.h"
#include "shell/globals.h"
#include "shell/listingfile.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

using RipPrints::ListTexts;

namespace {

// ROSSI (staircases A and B, year 2026 coded 0001) and VERDI inside GRANDE (year 2026 GRANDE coded 0004).
class RipPrintsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        estate().standard().year("0004", "", "01", "2026 GRANDE", "2026-01-01", "2026-12-31");
        setProgramFolder(folder.path());
        // writeLines opens files in this folder but does not create it, so the folder has to come
        // first.
        QDir(folder.path()).mkdir(QStringLiteral("PREVENTIVI"));
    }

    void TearDown() override
    {
        window.reset();
        setProgramFolder(QString());
        AppTest::TearDown();
    }

    QString preventivi(const QString &name) const { return folder.filePath(QStringLiteral("PREVENTIVI/") + name); }

    // A file in PREVENTIVI with the allocation file's line structure; `tag` heads it, so a print tells
    // which file it came from.
    QString put(const QString &name, const QString &tag)
    {
        // Six heading lines, four title lines, three owners, the rule and the totals.
        QStringList lines{tag, QString(), QString(), QStringLiteral("00100 ROMA"), QString(), QString()};
        lines << QStringLiteral("CONDOMINI").leftJustified(24) + QStringLiteral("  SPESE     ");
        lines << QString(24, QLatin1Char(' ')) + QStringLiteral("  **********");
        lines << QString(24, QLatin1Char(' ')) + QStringLiteral("      mill.€");
        lines << QString();
        // The owners' amounts are 100, 200 and 300, which add up to the 600,00 of the totals line.
        for (int r = 1; r <= 3; ++r)
            lines << QStringLiteral("A%1 PROPRIETARIO %1").arg(r).leftJustified(24) + QStringLiteral("  %1,00").arg(r * 100, 8)
                  + QStringLiteral("  A%1").arg(r);
        lines << QString(24, QLatin1Char(' ')) + QStringLiteral("  ==========");
        lines << QStringLiteral("TOTALI").leftJustified(24) + QStringLiteral("      600,00");
        writeLines(name, lines);
        // The path is returned so that a test can compare it with the one the lookup finds.
        return preventivi(name);
    }

    void writeLines(const QString &name, const QStringList &lines)
    {
        // Opening for writing only empties an existing file, so a second put under the same name
        // replaces the first. A failed ASSERT leaves this helper, not the test that called it.
        QFile f(preventivi(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The euro sign and the accented letters of these tests exist in code page 1252, so the
        // conversion has a result to dereference. The file is not opened in text mode, which keeps
        // the written line end as it is on every platform.
        for (const QString &line : lines)
            f.write(*platform::toCp1252(line) + "\r\n");
    }

    // The window on ROSSI with its year 2026 chosen.
    void openOnRossi()
    {
        CondominioCorrente = "ROSSI";
        window = std::make_unique<frmRIPPRE>(db());
        // Years are listed newest first, so index 0 is 2026.
        choose(window.get(), "Combokey(3)", 0);
    }

    static QStringList printedTexts(const platform::PrintRecording &r)
    {
        QStringList out;
        for (const auto &t : r.texts)
            out << t.text;
        return out;
    }

    QTemporaryDir folder;
    std::unique_ptr<frmRIPPRE> window;
};

struct Scope {
    bool supercondominium, condominium, staircase;
    const char *codsca, *codcon, *codges;
    ListTexts texts;
};
// The texts are, in order, supercondominium, condominium, staircase and year, as the lists show
// them. File names are made from these, the older names from the codes.
const Scope kCondominium{false, true, false, "", "001", "0001", {"", "ROSSI", "", "2026"}};
const Scope kStaircase{false, true, true, "001", "001", "0001", {"", "ROSSI", "A", "2026"}};
const Scope kSuper{true, false, false, "", "", "0004", {"GRANDE", "", "", "2026 GRANDE"}};
const Scope kSuperCondominium{true, true, false, "", "001", "0004", {"GRANDE", "ROSSI", "", "2026 GRANDE"}};

Allocation::Choice choiceOf(const Scope &s, bool valuesOnly, bool merged, bool withoutValues)
{
    Allocation::Choice c;
    c.supercondominium = s.supercondominium;
    c.condominium = s.condominium;
    c.staircase = s.staircase;
    c.codsca = QString::fromLatin1(s.codsca);
    c.codcon = QString::fromLatin1(s.codcon);
    // The supercondominium's code is not part of Scope: GRANDE is the only one here, so the flag
    // decides it.
    c.codsup = s.supercondominium ? QStringLiteral("01") : QString();
    c.codges = QString::fromLatin1(s.codges);
    c.valuesOnly = valuesOnly;
    c.merged = merged;
    c.withoutValues = withoutValues;
    return c;
}

}  // namespace

TEST_F(RipPrintsTest, FilesOfEveryOptionAndScopeAndTheirOlderNames)
{
    struct Case {
        const Scope *scope;
        bool instalments, valuesOnly, merged, withoutValues;
        const char *name;
        const char *older;  // "" for none
    };
    // A name has three parts before its ending: the owner, the part that narrows it and the year.
    // An empty middle part still leaves its blank, hence the two in "ROSSI  2026". An older name
    // has a prefix for scope and options, three digits and the year's code. The digits are the
    // staircase, or the condominium inside a supercondominium, and 000 when there is neither: RPRE
    // + 001 + 0001 is staircase A, RPS1 + 001 + 0004 is ROSSI in GRANDE.
    const Case cases[] = {
        {&kCondominium, false, false, false, false, "ROSSI  2026 RIP PREVENTIVO.TXT", "RPRE0000001.TXT"},
        {&kCondominium, false, false, false, true, "ROSSI  2026 RIP PREVENTIVO SENZA MILLESIMI.TXT", "RPR10000001.TXT"},
        {&kCondominium, false, false, true, false, "ROSSI  2026 RIP PREVENTIVO ACCORPATO.TXT", "RPR30000001.TXT"},
        {&kCondominium, false, false, true, true, "ROSSI  2026 RIP PREVENTIVO ACCORPATO SENZA MILLESIMI.TXT",
         "RPR40000001.TXT"},
        {&kCondominium, false, true, false, false, "ROSSI  2026 RIP PREVENTIVO SOLO MILLESIMI.TXT", ""},
        {&kCondominium, false, true, true, false, "ROSSI  2026 RIP PREVENTIVO ACCORPATO SOLO MILLESIMI.TXT", ""},
        {&kStaircase, false, false, false, false, "ROSSI A 2026 RIP PREVENTIVO.TXT", "RPRE0010001.TXT"},
        {&kSuper, false, false, false, false, "GRANDE  2026 GRANDE RIP PREVENTIVO.TXT", "RPSU0000004.TXT"},
        {&kSuperCondominium, false, false, false, true, "GRANDE ROSSI 2026 GRANDE RIP PREVENTIVO SENZA MILLESIMI.TXT",
         "RPS10010004.TXT"},
        {&kSuperCondominium, false, false, true, false, "GRANDE ROSSI 2026 GRANDE RIP PREVENTIVO ACCORPATO.TXT",
         "RPS30010004.TXT"},
        {&kSuper, false, false, true, true, "GRANDE  2026 GRANDE RIP PREVENTIVO ACCORPATO SENZA MILLESIMI.TXT",
         "RPS40000004.TXT"},
        // The instalment file ignores both millesimal options.
        {&kCondominium, true, true, false, true, "ROSSI  2026 RATE PREVENTIVO.TXT", "RTEA0000001.TXT"},
        {&kStaircase, true, false, true, false, "ROSSI A 2026 RATE PREVENTIVO ACCORPATE.TXT", "RTEB0010001.TXT"},
        {&kSuperCondominium, true, false, false, false, "GRANDE ROSSI 2026 GRANDE RATE PREVENTIVO.TXT",
         "RTSU0010004.TXT"},
        {&kSuper, true, false, true, false, "GRANDE  2026 GRANDE RATE PREVENTIVO ACCORPATE.TXT", "RTSB0000004.TXT"},
    };
    // Every older name is present from the start: the file of the choices comes first.
    for (const Case &c : cases)
        if (*c.older)
            put(QString::fromLatin1(c.older), QStringLiteral("OLD"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Allocation::Choice choice = choiceOf(*c.scope, c.valuesOnly, c.merged, c.withoutValues);
        // Called twice on the same choice, before and after the file is removed, so the lookup has
        // to go to the disk again.
        auto find = [&] {
            return c.instalments ? RipPrints::instalmentFile(choice, c.scope->texts)
                                 : RipPrints::allocationFile(choice, c.scope->texts);
        };
        const QString path = put(QString::fromLatin1(c.name), QStringLiteral("NEW"));
        EXPECT_EQ(find().path, path);
        QFile::remove(path);
        const RipPrints::Found older = find();
        if (*c.older) {
            EXPECT_EQ(older.path, preventivi(QString::fromLatin1(c.older)));
        } else {
            // RPRE0000001.TXT lies in the folder at this point, and it must not stand in for the
            // listing of the values alone.
            ASSERT_TRUE(older.refusal);
            EXPECT_EQ(older.refusal->message, RipPrints::kMissingFile);
        }
    }
}

TEST_F(RipPrintsTest, RefusalsComeInTheirOrder)
{
    // Values only and without values contradict each other. Both files exist, so the refusal
    // cannot come from a missing one.
    Allocation::Choice c = choiceOf(kCondominium, true, false, true);
    put("ROSSI  2026 RIP PREVENTIVO SOLO MILLESIMI.TXT", "X");
    put("ROSSI  2026 RATE PREVENTIVO.TXT", "X");
    EXPECT_EQ(messageOf(RipPrints::allocationFile(c, kCondominium.texts).refusal), RipPrints::kWrongSelection);
    // An empty message means no refusal: the instalment file does not look at the two options.
    EXPECT_EQ(messageOf(RipPrints::instalmentFile(c, kCondominium.texts).refusal), QString());
    // The contradiction is still there, but the missing year is reported first. The order is year,
    // options, file.
    c.codges.clear();
    EXPECT_EQ(messageOf(RipPrints::allocationFile(c, kCondominium.texts).refusal), RipPrints::kChooseYear);
    EXPECT_EQ(messageOf(RipPrints::instalmentFile(c, kCondominium.texts).refusal), RipPrints::kChooseYear);
    // No older name for the values listing, whatever lies in the folder.
    c = choiceOf(kCondominium, true, false, false);
    QFile::remove(preventivi("ROSSI  2026 RIP PREVENTIVO SOLO MILLESIMI.TXT"));
    put("RPRE0000001.TXT", "X");
    EXPECT_EQ(messageOf(RipPrints::allocationFile(c, kCondominium.texts).refusal), RipPrints::kMissingFile);
}

TEST_F(RipPrintsTest, RipartoPrintsTheStaircaseFileUnderItsOlderName)
{
    openOnRossi();
    choose(window.get(), "Combokey(2)", 0);  // A
    platform::PrinterCapture capture;
    click(window.get(), "Cmd_sta");
    // With no file under either name the print stops at a box and does not open a document.
    EXPECT_EQ(boxes.texts(), QStringList{RipPrints::kMissingFile});
    EXPECT_TRUE(capture.recordings().empty());

    boxes.clear();
    put("RPRE0010001.TXT", "STAMPA VECCHIA");
    // The whole condominium's file has the current form of name and is still passed over: the
    // staircase's older file is the right one.
    put("ROSSI  2026 RIP PREVENTIVO.TXT", "SENZA SCALA");  // another selection's file
    click(window.get(), "Cmd_sta");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    ASSERT_EQ(capture.recordings().size(), 1u);
    const QStringList texts = printedTexts(*capture.last());
    EXPECT_TRUE(texts.join('\n').contains("STAMPA VECCHIA"));
    EXPECT_FALSE(texts.join('\n').contains("SENZA SCALA"));
    EXPECT_EQ(capture.last()->documents, 1);

    // The window's checks come before any file is looked for.
    window->check(3)->setChecked(true);
    // Check 3 asks for the values only and check 0 leaves them out. The file printed above is
    // still in place, so this refusal comes from the options alone.
    window->check(0)->setChecked(true);
    click(window.get(), "Cmd_sta");
    EXPECT_EQ(boxes.texts(), QStringList{RipPrints::kWrongSelection});
    EXPECT_EQ(boxes.shown().back().icon, platform::Icon::Critical);
}

TEST_F(RipPrintsTest, RateazionePrintsTheMergedFileLineByLineOnLandscapePages)
{
    openOnRossi();
    window->check(0)->setChecked(true);  // plays no part
    window->check(1)->setChecked(true);
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << (i == 10 ? QString() : QStringLiteral("RIGA %1 città €").arg(i, 3, 10, QLatin1Char('0')));
    writeLines("ROSSI  2026 RATE PREVENTIVO ACCORPATE.TXT", lines);
    // Present so that the test fails if the merged option is lost on the way to the file name.
    put("ROSSI  2026 RATE PREVENTIVO.TXT", "NON ACCORPATE");

    platform::PrinterCapture capture;
    click(window.get(), "Cmd_sta1");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    ASSERT_EQ(capture.recordings().size(), 1u);
    const platform::PrintRecording &r = *capture.last();
    EXPECT_EQ(r.orientation, platform::Orientation::Landscape);
    EXPECT_EQ(r.documents, 1);
    QStringList expected = lines;
    // A blank line moves the position down but prints no text, so it does not appear in the
    // recording.
    expected.removeAll(QString());
    EXPECT_EQ(printedTexts(r), expected);
    ASSERT_GT(r.pages, 1);
    for (const auto &t : r.texts) {
        EXPECT_EQ(t.fontName, "Courier New");
        EXPECT_EQ(t.fontSize, 8);
    }
    // Every page but the last is full, and a new page starts at the top; blank lines take their place.
    const auto first = r.textsOnPage(1);
    const auto second = r.textsOnPage(2);
    // Stops here when the second page has no text, because the next lines read its first entry.
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.front().y, first.front().y);
    const double step = first[1].y - first[0].y;
    // Counted from the positions, as the number of texts would miss the blank line. Adding 0.5
    // rounds to the nearest step, and n lines have n - 1 steps between them: with the last text 59
    // steps below the first, the page holds 60 lines and page two starts with lines[60], RIGA 061.
    const int firstPageLines = int((first.back().y - first.front().y) / step + 0.5) + 1;
    EXPECT_EQ(second.front().text, lines[firstPageLines]);
    EXPECT_NEAR(first[9].y - first[8].y, 2 * step, 0.01);  // line 10 is blank

    // A printer without the landscape page prints nothing and says so.
    platform::PrinterCapture refusing;
    refusing.refuseLandscape();
    click(window.get(), "Cmd_sta1");
    EXPECT_EQ(boxes.texts(), QStringList{"Parametri selezionati non validi per la stampante!"});
    // The job leaves a recording even though it was refused; what counts is that no text was drawn
    // on it.
    ASSERT_EQ(refusing.recordings().size(), 1u);
    EXPECT_TRUE(refusing.last()->texts.empty());

    boxes.clear();
    choose(window.get(), "Combokey(0)", 1);  // VERDI: the year is cleared
    click(window.get(), "Cmd_sta1");
    EXPECT_EQ(boxes.texts(), QStringList{RipPrints::kChooseYear});
}

TEST_F(RipPrintsTest, NominativiListsTheOwnersWhoseAllocationNameDiffers)
{
    estate()
        .person("00006", "D'ANGELO", "PIA", {{"APE_NOMRIP", "DANGELO PIA"}})
        .person("00007", "  FERRI ", " LIA", {{"APE_NOMRIP", "FERRI LIA"}})  // trimmed, they match
        .person("00008", "MARCHETTI SANTINELLI", "GIOVANNA", {{"APE_NOMRIP", "MARCHETTI SANTINELLIXX"}})
        .person("00009", "GALLI", "ADA", {{"APE_NOMRIP", "GALLI ADA MARIA"}})
        .ownership("0004", "00006", "S")
        .ownership("0001", "00007", "S")
        .ownership("0003", "00008", "S")
        .ownership("0002", "00009", "P", "", "2020-01-01", "2024-06-30")  // a former principal owner
        .ownership("0005", "00006", "S");  // VERDI's unit
    // Gives an allocation name to people of the standard estate. The statement takes the name
    // first and the code second, the reverse of the lambda's own order.
    const auto nomrip = [&](const char *codper, const char *name) {
        db().exec("UPDATE ANPERS SET APE_NOMRIP = ? WHERE APE_CODPER = ?",
                  {QString::fromLatin1(name), QString::fromLatin1(codper)});
    };
    nomrip("00001", "BIANCHI ANNA");
    nomrip("00002", "NERI L.");
    nomrip("00003", "Alberti Pia");  // letter case is no difference
    // 00004 has no allocation name: not compared.
    openOnRossi();

    platform::ReportCapture capture;
    click(window.get(), "Cmd_stanom");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    ASSERT_EQ(capture.shown().size(), 1u);
    EXPECT_EQ(capture.shown()[0].title, "Stampa di controllo nominativi");
    EXPECT_TRUE(capture.shown()[0].templatePath.endsWith("/stampe/stDnr.RPT"));
    QStringList details;
    // Extra blanks inside the fields are reduced to one; empty fields stay visible as neighbouring
    // bars, as in the two missing dates of P||.
    for (const auto &line : capture.shown()[0].report.linesOf(platform::ReportLine::Kind::Detail))
        details << line.texts().join('|').simplified();
    // Secondary owners (S) and former ones count too, the latter with their dates. D'ANGELO
    // appears once, since her other unit is VERDI's. MARCHETTI SANTINELLI is left out: the two
    // names agree for 20 characters, and the XX after them makes no difference.
    EXPECT_EQ(details, QStringList({
                           "001|0002|INT 0002|APPARTAMENTO 0002|NERI LUCA|NERI L.|P||",
                           "001|0002|INT 0002|APPARTAMENTO 0002|GALLI ADA|GALLI ADA MARIA|P|01/01/2020|30/06/2024",
                           "002|0001|INT 0001|APPARTAMENTO 0004|D'ANGELO PIA|DANGELO PIA|S||",
                       }))
        << details.join('\n').toStdString();
}

TEST_F(RipPrintsTest, NominativiNeedsACondominiumAndSaysWhenEveryNameMatches)
{
    // A query stored under the name the print uses; the check below shows that printing leaves it
    // as it was.
    db().setNamedQuery(RipPrints::kNamesQuery, "SELECT 1 AS PRIMA");
    openOnRossi();
    platform::ReportCapture capture;
    click(window.get(), "Cmd_stanom");  // no allocation names at all
    EXPECT_EQ(boxes.texts(), QStringList{RipPrints::kNamesCorrect});
    // Good news, not an error.
    EXPECT_EQ(boxes.shown().back().icon, platform::Icon::Information);
    EXPECT_EQ(db().namedQuery(RipPrints::kNamesQuery).sql, "SELECT 1 AS PRIMA");

    // The code reaches the statement as a value.
    boxes.clear();
    // Put into the statement as text, this code would select every condominium; as a value it
    // matches none, and the list is empty.
    window->txtKeyC = "0' OR '1'='1";
    // Now every person has a differing name, so an empty list can only come from the code.
    db().exec("UPDATE ANPERS SET APE_NOMRIP = 'ALTRO'");
    click(window.get(), "Cmd_stanom");
    EXPECT_EQ(boxes.texts(), QStringList{RipPrints::kNamesCorrect});

    // A supercondominium alone is not enough.
    boxes.clear();
    // Choosing the supercondominium clears the condominium's key, so the print asks for one
    // instead of listing GRANDE as a whole.
    choose(window.get(), "Combokey(1)", 0);
    click(window.get(), "Cmd_stanom");
    EXPECT_EQ(boxes.texts(), QStringList{RipPrints::kChooseCondominium});
    // Covers the three clicks together: a box took the place of the report each time.
    EXPECT_TRUE(capture.shown().empty());
}
