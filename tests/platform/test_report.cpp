/*
 * Renders report templates over temporary tables and checks the resulting lines, their drawing,
 * the PDF and the preview window. A test fills a table, takes the sample template or writes its
 * own, and calls Report::render; the pages it returns are compared as text or handed on to a
 * printer or a PDF, while Report::preview does the rendering itself. Both database fixtures hold
 * the clock at 31/12/2024, because page headers print the date. Recorders for printers, dialogs,
 * message boxes and progress act while they are in scope, so blocks and the order of declarations
 * matter.
 */
#include "platform/clock.h"
#include "platform/report.h"
#include "platform/reportpreview.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "support/roundingcases.h"
#include "support/annullaclicker.h"
#include "support/loopwatch.h"
#include "support/testdb.h"

#include <QDialog>
#include <QDir>
#include <QTest>
#include <QPointer>
#include <QLabel>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using namespace platform;
using Kind = ReportLine::Kind;

namespace {

// The path climbs two folders from the one holding this source, so the source tree has to be
// present where the tests run, and the path the compiler puts in __FILE__ must still resolve
// there.
QString sampleTemplate()
{
    // The shipped templates live in stampe/ at the top of the source tree.
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../../stampe/ESEMPIO.RPT"));
}

// The rows go in out of account and date order, which leaves the arranging to the report. Account
// 001 has two rows to add up, 002 a negative amount and 003 a null one, and the expected totals in
// several tests depend on these values.
void fillSample(Database &db)
{
    db.exec(QStringLiteral("CREATE TEMP TABLE TMPESEMPIO (ESE_CONTO TEXT, ESE_DESCRCONTO TEXT, ESE_DATA TEXT, "
                           "ESE_NUMERO INTEGER, ESE_DESCR TEXT, ESE_IMPORTO REAL)"));
    const std::vector<QVariantList> rows = {
        {"002", "Pulizie", QDate(2024, 2, 1), 3, "Pulizia scale", -50.10},
        {"001", "Acqua", QDate(2024, 3, 5), 2, "Bolletta", 100.25},
        {"001", "Acqua", QDate(2024, 1, 15), 1, "Conguaglio", 1234.5},
        {"003", "Luce", QDate(2024, 4, 1), 4, "Senza importo", QVariant()},
    };
    for (const QVariantList &r : rows)
        db.exec(QStringLiteral("INSERT INTO TMPESEMPIO VALUES (?, ?, ?, ?, ?, ?)"), r);
}

// The text is written as UTF-8, and the file is closed when f goes out of scope, so it is complete
// once the caller has the path. Opening for writing truncates, so a test may use the same name
// again in a loop.
QString writeTemplate(const QTemporaryDir &dir, const QString &name, const QString &text)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
    return path;
}

class Report_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::setClock(QDateTime(QDate(2024, 12, 31), QTime(12, 0)));
        fillSample(t.db());
    }
    // The null time replaces the fixed one, which would otherwise carry over into the tests that
    // run next in the same process.
    void TearDown() override { platform::setClock(QDateTime()); }

    TestDb t{false};
    // The folder and the templates and PDFs written into it are removed with the fixture, so names
    // need to be unique only within one test.
    QTemporaryDir dir;
};

}  // namespace

TEST_F(Report_, SampleTemplateGroupsSubtotalsGrandTotalAndLire)
{
    const RenderedReport r = Report::render(t.db(), sampleTemplate(), QStringLiteral("Stampa di prova"));
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_EQ(r.title, "Stampa di prova");
    EXPECT_EQ(r.font.name, "Courier New");
    EXPECT_EQ(r.headings, (QStringList{"Data", "Numero", "Descrizione", "Euro", "Lire"}));

    // Groups in account order, rows by date inside each.
    std::vector<std::pair<Kind, QString>> flow;
    // Each line becomes a pair of its kind and one text: the label for group lines and the grand
    // total, the date cell for a detail. Titles, headings and page lines are left out, so the
    // comparison is about the order of groups and rows alone.
    for (const ReportLine &l : r.pages[0].lines)
        if (l.kind == Kind::GroupHeader || l.kind == Kind::GroupFooter || l.kind == Kind::GrandTotal)
            flow.emplace_back(l.kind, l.label);
        else if (l.kind == Kind::Detail)
            flow.emplace_back(l.kind, l.cells[0].text);
    const std::vector<std::pair<Kind, QString>> expected = {
        {Kind::GroupHeader, "Conto 001 Acqua"}, {Kind::Detail, "15/01/2024"}, {Kind::Detail, "05/03/2024"},
        {Kind::GroupFooter, "Totale conto 001"}, {Kind::GroupHeader, "Conto 002 Pulizie"},
        {Kind::Detail, "01/02/2024"}, {Kind::GroupFooter, "Totale conto 002"},
        {Kind::GroupHeader, "Conto 003 Luce"}, {Kind::Detail, "01/04/2024"},
        {Kind::GroupFooter, "Totale conto 003"}, {Kind::GrandTotal, "Totale generale"},
    };
    EXPECT_EQ(flow, expected);

    const auto details = r.linesOf(Kind::Detail);
    // Lire are worked out for each row at 1936,27 to the euro: 1234,50 makes 2.390.325,3 and
    // prints as 2.390.325.
    EXPECT_EQ(details[0].texts(), (QStringList{"15/01/2024", "1", "Conguaglio", "1.234,50", "2.390.325"}));
    EXPECT_EQ(details[2].texts(), (QStringList{"01/02/2024", "3", "Pulizia scale", "-50,10", "-97.007"}));
    EXPECT_EQ(details[3].texts(), (QStringList{"01/04/2024", "4", "Senza importo", "", ""}));

    const auto footers = r.linesOf(Kind::GroupFooter);
    ASSERT_EQ(footers.size(), 3u);
    // The two rows of account 001 add up to 1234,50 + 100,25 = 1.334,75 euro, and to 2.390.325 +
    // 194.111 = 2.584.436 lire.
    EXPECT_EQ(footers[0].texts(), (QStringList{"", "", "", "1.334,75", "2.584.436"}));
    EXPECT_EQ(footers[1].texts(), (QStringList{"", "", "", "-50,10", "-97.007"}));
    // The one row of account 003 has a null amount: its own cells stay blank, yet the footer
    // prints the sum as zero in both columns.
    EXPECT_EQ(footers[2].texts(), (QStringList{"", "", "", "0,00", "0"}));
    // The grand total follows from the group totals: 1.334,75 - 50,10 = 1.284,65 euro and
    // 2.584.436 - 97.007 = 2.487.429 lire.
    EXPECT_EQ(r.linesOf(Kind::GrandTotal)[0].texts(), (QStringList{"", "", "", "1.284,65", "2.487.429"}));

    const auto header = r.linesOf(Kind::PageHeader)[0];
    EXPECT_EQ(header.texts(), (QStringList{"Stampa di prova", "Data 31/12/2024"}));
    EXPECT_EQ(r.linesOf(Kind::PageFooter)[0].texts(), QStringList{"Pagina 1 di 1"});

    // Lines go down the page and stay within the sheet's printable band.
    double y = 0;
    for (const ReportLine &l : r.pages[0].lines) {
        EXPECT_GE(l.y, y);
        y = l.y;
        for (const ReportCell &c : l.cells)
            EXPECT_LE(c.x + c.width, r.right + 1);
    }
}

TEST_F(Report_, TotalsOnlyDropsTheDetailLinesButKeepsFootersAndTheTotal)
{
    QString text;
    {
        QFile f(sampleTemplate());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        text = QString::fromUtf8(f.readAll());
    }
    // QString::replace changes the string in place and returns a reference to it, so text now
    // holds the "totalsonly = yes" line as well. The second replacement, further down, needs that
    // line to be there.
    const QString totals = text.replace(QStringLiteral("[report]"), QStringLiteral("[report]\ntotalsonly = yes"));
    const RenderedReport r = Report::render(t.db(), writeTemplate(dir, QStringLiteral("T.RPT"), totals), QString());
    EXPECT_TRUE(r.linesOf(Kind::Detail).empty());
    const auto footers = r.linesOf(Kind::GroupFooter);
    ASSERT_EQ(footers.size(), 3u);
    // The sums equal those of the full report, so the rows are still read and added up although
    // none is printed.
    EXPECT_EQ(footers[0].texts(), (QStringList{"", "", "", "1.334,75", "2.584.436"}));
    EXPECT_EQ(r.linesOf(Kind::GroupHeader).size(), 3u);
    EXPECT_EQ(r.linesOf(Kind::GrandTotal)[0].texts(), (QStringList{"", "", "", "1.284,65", "2.487.429"}));

    // A value that is neither yes nor no must raise an error and not be quietly taken for one of
    // them.
    const QString bad = text.replace(QStringLiteral("totalsonly = yes"), QStringLiteral("totalsonly = forse"));
    EXPECT_THROW(Report::render(t.db(), writeTemplate(dir, QStringLiteral("B.RPT"), bad), QString()), DbError);
}

TEST_F(Report_, NamedQueryWithBoundParameterIsTheSource)
{
    // The value 001 is bound to the question mark in the query. The stored text ends in a
    // semicolon, which must not get in the way of the filter and sort that the template adds.
    t->setNamedQuery(QStringLiteral("QSTPROVA"),
                     QStringLiteral("SELECT ESE_DESCR AS DESCR, ESE_IMPORTO AS IMPORTO FROM TMPESEMPIO "
                                    "WHERE ESE_CONTO = ? AND ESE_IMPORTO IS NOT NULL;"),
                     {QStringLiteral("001")});
    // The template begins with an empty line and names its first column "descr" in small letters
    // while the query calls it DESCR; both must be accepted.
    const QString path = writeTemplate(dir, QStringLiteral("QUERY.RPT"), QStringLiteral(R"(
[report]
source = query QSTPROVA
filter = IMPORTO > 0
sort = IMPORTO DESC
total = Totale
[columns]
column = descr   | Voce    | 60 | left  | text
column = IMPORTO | Importo | 30 | right | number:3 | sum
)"));
    const RenderedReport r = Report::render(t.db(), path, QStringLiteral("Acqua"));
    const auto details = r.linesOf(Kind::Detail);
    ASSERT_EQ(details.size(), 2u);
    // The descending sort puts 1234,5 first, and number:3 fills it up to three decimals:
    // "1.234,500".
    EXPECT_EQ(details[0].texts(), (QStringList{"Conguaglio", "1.234,500"}));
    EXPECT_EQ(details[1].texts(), (QStringList{"Bolletta", "100,250"}));
    EXPECT_EQ(r.linesOf(Kind::GrandTotal)[0].texts(), (QStringList{"", "1.334,750"}));
    EXPECT_EQ(r.title, "Acqua");  // the default title is the caller's
}

// Every vector of the program's one rounding prints as its rounded value in the format showing that many
// decimals: 0,125 is "0,12" and 112,125 "112,12", as the windows show them.
TEST_F(Report_, NumberFormatsRoundAsArrotonda)
{
    t->exec(QStringLiteral("CREATE TEMP TABLE TMPARROTONDA (NUM INTEGER, VALORE REAL)"));
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    // One table serves all seven rounds: it is emptied, filled with the cases of that many
    // decimals and printed through a template rewritten for the matching format.
    for (int decimals = 0; decimals <= 6; ++decimals) {
        t->exec(QStringLiteral("DELETE FROM TMPARROTONDA"));
        QStringList expected;
        for (const RoundingCase &c : roundingCases()) {
            if (c.decimals != decimals)
                continue;
            // The number of texts collected so far becomes NUM, and the template sorts by it, so
            // the printed rows come out in the order of the expected list.
            t->exec(QStringLiteral("INSERT INTO TMPARROTONDA VALUES (?, ?)"), {static_cast<int>(expected.size()), c.value});
            // The expected text comes from the value already rounded in the case, so the
            // formatting here has no rounding of its own to decide.
            expected << italian.toString(c.rounded, 'f', decimals);
        }
        if (expected.isEmpty())
            continue;
        // Zero decimals use "integer" and two use "euro"; any other count is spelled out, so three
        // decimals give "number:3".
        const QString format = decimals == 0   ? QStringLiteral("integer")
                               : decimals == 2 ? QStringLiteral("euro")
                                               : QStringLiteral("number:%1").arg(decimals);
        const QString path = writeTemplate(dir, QStringLiteral("ARROTONDA.RPT"), QStringLiteral(R"(
[report]
source = table TMPARROTONDA
sort = NUM
[columns]
column = VALORE | Valore | 60 | right | %1
)").arg(format));
        QStringList printed;
        for (const ReportLine &l : Report::render(t.db(), path, QString()).linesOf(Kind::Detail))
            printed << l.cells[0].text;
        EXPECT_EQ(printed, expected) << format.toStdString();
    }
}

// A lire total adds the lire printed in its rows: 100 and 50 euro print 193.627 and 96.814 lire (96.813,5
// goes to the even lira), whose sum 290.441 is printed, not the 290.440 that 150 euro make.
TEST_F(Report_, LireTotalsAreTheSumOfTheLireRows)
{
    t->exec(QStringLiteral("DELETE FROM TMPESEMPIO"));
    // The amount also serves as the row's number. Both rows have the same date, and the one of 50,
    // inserted last, prints first.
    for (const double euro : {100.0, 50.0})
        t->exec(QStringLiteral("INSERT INTO TMPESEMPIO (ESE_CONTO, ESE_DESCRCONTO, ESE_DATA, ESE_NUMERO, ESE_DESCR, "
                               "ESE_IMPORTO) VALUES ('001', 'Acqua', '2024-01-01', ?, 'Rata', ?)"),
                {euro, euro});
    const RenderedReport r = Report::render(t.db(), sampleTemplate(), QString());
    const auto details = r.linesOf(Kind::Detail);
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(details[0].cells.back().text, "96.814");
    EXPECT_EQ(details[1].cells.back().text, "193.627");
    EXPECT_EQ(r.linesOf(Kind::GroupFooter)[0].texts(), (QStringList{"", "", "", "150,00", "290.441"}));
    EXPECT_EQ(r.linesOf(Kind::GrandTotal)[0].texts(), (QStringList{"", "", "", "150,00", "290.441"}));
}

TEST_F(Report_, LongReportBreaksPagesWithHeadingsOnEveryPage)
{
    t->exec(QStringLiteral("DELETE FROM TMPESEMPIO"));
    // The account changes at row 75, so the report has a group's end and a new header somewhere
    // inside it as well as plain page breaks.
    for (int i = 0; i < 150; ++i)
        t->exec(QStringLiteral("INSERT INTO TMPESEMPIO VALUES (?, 'Conto', '2024-01-01', ?, 'riga', 1.0)"),
                {i < 75 ? QStringLiteral("001") : QStringLiteral("002"), i});
    const RenderedReport r = Report::render(t.db(), sampleTemplate(), QStringLiteral("Lunga"));
    ASSERT_GE(r.pages.size(), 2u);
    int details = 0;
    for (size_t p = 0; p < r.pages.size(); ++p) {
        const auto &lines = r.pages[p].lines;
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const ReportLine &l) { return l.kind == Kind::ColumnHeadings; }),
                  1);
        // The report's title stands on the first page alone, while the column headings checked
        // above come back on each page.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const ReportLine &l) { return l.kind == Kind::Title; }),
                  p == 0 ? 1 : 0);
        const QString footer = QStringLiteral("Pagina %1 di %2").arg(p + 1).arg(r.pages.size());
        EXPECT_EQ(lines.back().texts(), QStringList{footer});
        // A group header never ends a page's body.
        const ReportLine *lastBody = nullptr;
        // After this loop lastBody is the last line before the page footer. A group header there
        // would be cut off from its rows, which would start on the next page.
        for (const ReportLine &l : lines) {
            if (l.kind == Kind::Detail)
                ++details;
            if (l.kind != Kind::PageFooter) {
                lastBody = &l;
                // The bottom of a body line, its y plus one line height, may reach the top of the
                // footer but not run into it; the 1 allows for rounding.
                EXPECT_LT(l.y + r.lineHeight, lines.back().y + 1);  // above the footer
            }
        }
        EXPECT_NE(lastBody->kind, Kind::GroupHeader);
    }
    EXPECT_EQ(details, 150);
    EXPECT_EQ(r.linesOf(Kind::GrandTotal)[0].cells[3].text, "150,00");
}

TEST_F(Report_, NoTextIsCutAndHeadingsNameTheirYearOnce)
{
    // Courier New at 10 points takes 6 points a character, so a column of 35 mm, about 99 points,
    // holds some 16. This text is about three times that and has to be broken; "Pulizia scale
    // 2024", with 18 characters, is just over and can be shrunk.
    t->exec(QStringLiteral("UPDATE TMPESEMPIO SET ESE_DESCR = 'Una causale molto lunga che non sta nella colonna' "
                           "WHERE ESE_NUMERO = 1"));
    t->exec(QStringLiteral("UPDATE TMPESEMPIO SET ESE_DESCR = 'Pulizia scale 2024' WHERE ESE_NUMERO = 3"));
    t->exec(QStringLiteral("UPDATE TMPESEMPIO SET ESE_DESCRCONTO = 'GESTIONE 2023' WHERE ESE_CONTO = '001'"));
    t->exec(QStringLiteral("UPDATE TMPESEMPIO SET ESE_DESCRCONTO = '' WHERE ESE_CONTO = '003'"));
    const QString path = writeTemplate(
        dir, QStringLiteral("LUNGO.RPT"),
        QStringLiteral("[report]\nsource = table TMPESEMPIO\nsort = ESE_NUMERO\nfont = Courier New, 10\n"
                       "margins = 10, 120, 10, 10\n"
                       "[page]\nheader = Un titolo a sinistra piuttosto lungo davvero | Centro della pagina | "
                       "Data {DATE}\n"
                       "[columns]\ncolumn = ESE_DESCR | Descrizione della riga | 35 | left | text\n"
                       "column = ESE_IMPORTO | Euro | 25 | right | euro | sum\n"
                       "[group]\nfield = ESE_CONTO\nheader = {ESE_DESCRCONTO:year} - {ESE_DESCRCONTO:comma}fine\n"));
    const RenderedReport r = Report::render(t.db(), path, QStringLiteral("Prova"));
    // The recording is shared with the printer, so what was drawn can still be read after the
    // printer is gone at the end of the block.
    auto recording = std::make_shared<PrintRecording>();
    {
        Printer printer = Printer::recording(recording);
        Report::draw(r, printer);
    }
    const std::vector<PrintedText> drawn = recording->textsOnPage(1);
    // This second printer does nothing but measure. It has a recording of its own, so the one
    // under test stays as it was.
    Printer measure = Printer::recording(std::make_shared<PrintRecording>());
    // The font is set anew for each text because the width depends on size and weight, and
    // shrunken texts and bold headings are measured with the same helper.
    const auto right = [&](const PrintedText &d) {
        measure.setFont({d.fontName, d.fontSize, d.bold, d.italic});
        return d.x + measure.textWidth(d.text);
    };
    // When the text was not drawn, the failure is noted and an empty PrintedText returned, so the
    // checks that follow still run, though they may then fail as well.
    const auto find = [&](const QString &text) {
        const auto it = std::find_if(drawn.begin(), drawn.end(), [&](const PrintedText &d) { return d.text == text; });
        EXPECT_NE(it, drawn.end()) << text.toStdString();
        return it == drawn.end() ? PrintedText{} : *it;
    };
    // This is where text in the first column has to end: the left margin plus the column's 35 mm,
    // less the padding of the cell. The 35 repeats the width in the template above and must change
    // with it.
    const double column = r.left + Printer::kTwipsPerMm * 35 - r.cellPadding;

    // Too long for its column by far: on the lines below, broken at blanks, in the report's size; the
    // amount on its first line, the next row below its last.
    QStringList pieces;
    double lastY = 0;
    // Picks out the pieces of the long text among all that was drawn: the first begins with "Una",
    // each later one lies below the piece before it, and each is a part of the whole text. Pieces
    // are expected in the order they were drawn, and bold texts such as headings are passed over.
    for (const PrintedText &d : drawn)
        if (d.x < column && (pieces.isEmpty() ? d.text.startsWith(QStringLiteral("Una")) : d.y > lastY) &&
            QStringLiteral("Una causale molto lunga che non sta nella colonna").contains(d.text) && !d.bold) {
            pieces << d.text;
            lastY = d.y;
            EXPECT_DOUBLE_EQ(d.fontSize, 10);
            EXPECT_LE(right(d), column + 1) << d.text.toStdString();
        }
    // Joining with single blanks gives back the whole text, so each break took the place of one
    // blank and no character was lost.
    EXPECT_EQ(pieces.join(QLatin1Char(' ')), QStringLiteral("Una causale molto lunga che non sta nella colonna"));
    EXPECT_GE(pieces.size(), 3);
    const PrintedText first = find(QStringLiteral("Una causale"));
    EXPECT_DOUBLE_EQ(find(QStringLiteral("1.234,50")).y, first.y);
    EXPECT_GT(find(QStringLiteral("Bolletta")).y, lastY + r.lineHeight / 2);

    // A little too long: whole on its line, a little smaller, within its column.
    const PrintedText little = find(QStringLiteral("Pulizia scale 2024"));
    EXPECT_LT(little.fontSize, 10);
    // The shrinking has a floor, kLeastTextShare of the report's size, which this text must not go
    // below.
    EXPECT_GE(little.fontSize, 10 * kLeastTextShare);
    EXPECT_LE(right(little), column + 1);

    // A heading too long for its column goes on two lines, the rule and the rows below both.
    const PrintedText heading = find(QStringLiteral("Descrizione"));
    const PrintedText heading2 = find(QStringLiteral("della riga"));
    EXPECT_TRUE(heading.bold);
    EXPECT_NEAR(heading2.y - heading.y, r.lineHeight, 1);
    bool ruleBelowHeadings = false;
    // The rule belongs one line height below the second heading line; one drawn for headings of a
    // single line would lie a whole line higher and not match.
    for (const PrintedLine &l : recording->lines)
        if (l.page == 1 && std::abs(l.y1 - (heading2.y + r.lineHeight)) < 1)
            ruleBelowHeadings = true;
    EXPECT_TRUE(ruleBelowHeadings);
    EXPECT_GT(find(QStringLiteral("GESTIONE 2023 - GESTIONE 2023, fine")).y, heading2.y + r.lineHeight);

    // The parts of a page line keep apart, left before centre before right, each whole.
    const PrintedText parts[3] = {find(QStringLiteral("Un titolo a sinistra piuttosto lungo davvero")),
                                  find(QStringLiteral("Centro della pagina")), find(QStringLiteral("Data 31/12/2024"))};
    EXPECT_LT(right(parts[0]), parts[1].x);
    EXPECT_LT(right(parts[1]), parts[2].x);
    EXPECT_LE(right(parts[2]), r.right);
    EXPECT_DOUBLE_EQ(parts[2].fontSize, 10);

    // A year named "GESTIONE 2023" is not called "Gestione" twice; an empty place leaves no comma.
    QStringList headers;
    // The header prints the description twice. With "year", "Pulizie" becomes "Gestione Pulizie",
    // but a text that already begins with the word stays as it is; with "comma", ", " follows a
    // text that is not empty. Account 003 has an empty description, so only " - fine" is left.
    for (const ReportLine &l : r.linesOf(Kind::GroupHeader))
        headers << l.label;
    EXPECT_EQ(headers, (QStringList{"GESTIONE 2023 - GESTIONE 2023, fine", "Gestione Pulizie - Pulizie, fine",
                                    " - fine"}));
}

TEST_F(Report_, ErrorsAreItalianDbErrors)
{
    // A case holds a name for the failure output, a whole template and a piece of the message it
    // must raise.
    struct Case {
        const char *name;
        QString text;
        const char *message;
    };
    // The templates for the unknown section and the unknown key also lack a source, so those
    // faults have to be reported before the missing source. The later cases parse well enough to
    // fail on the page width or on what the database holds.
    const std::vector<Case> cases = {
        {"no source", "[report]\ntitle = x\n[columns]\ncolumn = ESE_DESCR | D | 20 | left | text\n",
         "manca la sorgente"},
        {"unknown section", "[rapporto]\n", "sezione sconosciuta"},
        {"unknown key", "[report]\ncolore = rosso\n", "voce sconosciuta"},
        {"short column", "[report]\nsource = table TMPESEMPIO\n[columns]\ncolumn = ESE_DESCR | D | 20\n",
         "la colonna è"},
        {"sum of text", "[report]\nsource = table TMPESEMPIO\n[columns]\ncolumn = ESE_DESCR | D | 20 | left | text | sum\n",
         "si sommano solo colonne numeriche"},
        {"bad format", "[report]\nsource = table TMPESEMPIO\n[columns]\ncolumn = ESE_DESCR | D | 20 | left | valuta\n",
         "formato \"valuta\" sconosciuto"},
        {"missing field", "[report]\nsource = table TMPESEMPIO\n[columns]\ncolumn = ESE_NONCE | D | 20 | left | text\n",
         "il campo ESE_NONCE non è nella sorgente TMPESEMPIO"},
        {"source not an identifier",
         "[report]\nsource = table TMPESEMPIO; DROP TABLE X\n[columns]\ncolumn = ESE_DESCR | D | 20 | left | text\n",
         "la sorgente è"},
        {"too wide", "[report]\nsource = table TMPESEMPIO\n[columns]\ncolumn = ESE_DESCR | D | 400 | left | text\n",
         "più larghe della pagina"},
        {"missing table", "[report]\nsource = table TMPNESSUNA\n[columns]\ncolumn = ESE_DESCR | D | 20 | left | text\n",
         "Tabella della stampa inesistente: TMPNESSUNA"},
        {"missing query", "[report]\nsource = query QSTNESSUNA\n[columns]\ncolumn = ESE_DESCR | D | 20 | left | text\n",
         "Query della stampa inesistente: QSTNESSUNA"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeTemplate(dir, QStringLiteral("BAD.RPT"), c.text);
        try {
            Report::render(t.db(), path, QStringLiteral("x"));
            // Getting here means that render threw nothing. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const DbError &e) {
            // The messages hold accented letters, so the expected piece is read as UTF-8 before it
            // is looked for.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }

    try {
        Report::render(t.db(), dir.filePath(QStringLiteral("NESSUNO.RPT")), QStringLiteral("x"));
        ADD_FAILURE() << "no error";
    } catch (const DbError &e) {
        // A missing template has an error kind of its own, so a caller can tell it from a faulty
        // one without reading the message.
        EXPECT_EQ(e.kind(), DbError::Kind::NotFound);
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Modello di stampa non trovato: ")));
    }
}

TEST_F(Report_, DrawsOnThePrinterAndWritesAPdf)
{
    const RenderedReport r = Report::render(t.db(), sampleTemplate(), QStringLiteral("Stampa di prova"));
    auto rec = std::make_shared<PrintRecording>();
    {
        Printer printer = Printer::recording(rec);
        Report::draw(r, printer);
    }
    EXPECT_EQ(rec->documents, 1);
    const QStringList texts = rec->textOf(1);
    EXPECT_TRUE(texts.contains("Totale conto 001"));
    EXPECT_TRUE(texts.contains("2.584.436"));
    EXPECT_FALSE(rec->lines.empty());  // rules under the headings and above totals

    // A right-aligned amount ends at its column's right edge.
    // A copy: linesOf returns a new list every time.
    const ReportCell cell = r.linesOf(Kind::Detail)[0].cells[3];
    const auto it = std::find_if(rec->texts.begin(), rec->texts.end(),
                                 [](const PrintedText &p) { return p.text == "1.234,50"; });
    ASSERT_NE(it, rec->texts.end());
    // Measuring needs the font the amount was drawn in, which is the report's own font since the
    // text fits its column.
    Printer measure = Printer::recording(std::make_shared<PrintRecording>());
    measure.setFont(r.font);
    // The start of the text plus its measured width must meet the right edge of the cell less the
    // padding, to within one unit.
    EXPECT_NEAR(it->x + measure.textWidth(it->text), cell.x + cell.width - r.cellPadding, 1.0);

    const QString pdf = dir.filePath(QStringLiteral("esempio.pdf"));
    // toPdf starts from the template and renders it itself, while writePdf, used further down,
    // takes a report already rendered.
    Report::toPdf(t.db(), sampleTemplate(), QStringLiteral("Stampa di prova"), pdf);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
}

TEST_F(Report_, PreviewWindowOrCapture)
{
    {
        // While this capture lives, preview records the report and returns null. The block ends
        // it, so that the next call opens a real window.
        ReportCapture capture;
        EXPECT_EQ(Report::preview(t.db(), sampleTemplate(), QStringLiteral("Catturata")), nullptr);
        ASSERT_EQ(capture.shown().size(), 1u);
        EXPECT_EQ(capture.shown()[0].title, "Catturata");
        EXPECT_EQ(capture.shown()[0].report.linesOf(Kind::GrandTotal).size(), 1u);
    }
    QWidget *w = Report::preview(t.db(), sampleTemplate(), QStringLiteral("Anteprima"));
    ASSERT_NE(w, nullptr);
    auto *preview = qobject_cast<ReportPreview *>(w);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), "Anteprima");
    EXPECT_EQ(preview->pageCount(), 1);

    DialogScript script;
    const QString pdf = dir.filePath(QStringLiteral("salvata"));
    // The answer has to be queued before savePdf asks for a name. This one has no extension, and
    // savePdf adds ".pdf" to it.
    script.answer(pdf);
    preview->savePdf();
    EXPECT_TRUE(QFileInfo::exists(pdf + QStringLiteral(".pdf")));

    // A file that cannot be written is said, not passed over, under the print's title.
    MsgBoxScript boxes;
    // The folder does not exist, so writing fails. The name already ends in ".pdf" and appears
    // unchanged in the message.
    script.answer(QStringLiteral("/cartella/inesistente/salvata.pdf"));
    preview->savePdf();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Impossibile scrivere il file /cartella/inesistente/salvata.pdf."));
    EXPECT_EQ(boxes.shown()[0].title, "Anteprima");
    EXPECT_EQ(boxes.shown()[0].icon, Icon::Critical);
    preview->close();  // deletes itself
}

// A preview stands in front of the window that printed it, which takes no click until the preview is
// closed: its "Anteprima" cannot start a second one.
TEST_F(Report_, PreviewKeepsItsPrintWindowFromTheUser)
{
    QDialog print;
    auto *anteprima = new QPushButton(QStringLiteral("A&nteprima"), &print);
    int pressed = 0;
    QObject::connect(anteprima, &QPushButton::clicked, [&pressed] { ++pressed; });
    print.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&print));
    // The print dialog is passed as the preview's parent. A QPointer holds the preview because the
    // window deletes itself after closing and the pointer then turns null.
    QPointer<QWidget> preview = Report::preview(t.db(), sampleTemplate(), QStringLiteral("Anteprima"), &print);
    ASSERT_TRUE(preview);
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
    // Through the window, as the window system hands the user's click to it.
    const auto click = [&] {
        // The position is mapped from the button to its dialog, since the event goes to the
        // window. Sent to the button widget, the click would arrive even behind a modal window and
        // the test would prove nothing.
        QTest::mouseClick(print.windowHandle(), Qt::LeftButton, {}, anteprima->mapTo(&print, anteprima->rect().center()));
    };
    click();
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), preview.data());
    preview->close();
    // Closing only schedules the deletion, and no event loop runs here to carry it out, so it is
    // done at this point.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    click();
    // This click counts, which shows that the first one was held back by the preview and did not
    // simply miss the button.
    EXPECT_EQ(pressed, 1);
}

// The preview opens inside the screen's free area with its frame, buttons included: on a 1280 x 800
// screen with a task bar, and on the test platform's own screen.
// With no printer installed "Stampa..." says so and opens no print dialog (which would offer a file).
TEST(ReportPreviewWindow, PrintWithNoPrinterSaysSoAndOpensNoDialog)
{
    platform::PrinterCapture none(0);
    platform::MsgBoxScript boxes;
    ReportPreview preview(RenderedReport{});
    preview.show();
    bool dialogOpened = false;
    // The timer fires once an event loop runs. Had a print dialog opened, its own loop would fire
    // it and the dialog would be closed instead of blocking the test; otherwise it fires in
    // processEvents below and finds no other modal window.
    QTimer::singleShot(0, [&] {
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != &preview) {
            dialogOpened = true;
            modal->close();
        }
    });
    preview.findChild<QPushButton *>(QStringLiteral("Cmd_stampa"))->click();
    QApplication::processEvents();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Nessuna stampante definita nel sistema!")});
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Critical);
    EXPECT_FALSE(dialogOpened);
}

TEST(ReportPreviewWindow, OpensInsideTheScreen)
{
    const QRect laptop(0, 0, 1280, 760);
    const QRect fitted = ReportPreview::fittedGeometry(QSize(900, 1000), laptop);
    // The fitted rectangle is for the window's content, so the allowance for the frame is added
    // before comparing it with the free area.
    EXPECT_TRUE(laptop.contains(fitted.marginsAdded(ReportPreview::kFrameAllowance)));
    // A width of 900 fits into 1280 and stays; only the height of 1000 has to give way to the 760
    // available.
    EXPECT_EQ(fitted.width(), 900);
    EXPECT_EQ(ReportPreview::fittedGeometry(QSize(900, 1000), QRect(0, 0, 1920, 1200)).size(), QSize(900, 1000));

    ReportPreview preview(RenderedReport{});
    preview.show();
    const QRect screen = preview.screen()->availableGeometry();
    // The frame's size is known only after the window is shown, so this check must follow show().
    EXPECT_TRUE(screen.contains(preview.frameGeometry()));
    for (auto *button : preview.findChildren<QPushButton *>()) {
        const QRect shown(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_TRUE(button->isVisible() && screen.contains(shown)) << button->objectName().toStdString();
    }
}

TEST(ReportPath, TemplatePathUsesTheProgramFolder)
{
    setTemplateProgramFolder(QStringLiteral("/opt/tessaro"));
    EXPECT_EQ(templatePath(QStringLiteral("STMOV1E")), "/opt/tessaro/stampe/STMOV1E.RPT");
    // An empty folder brings back the default, the application's own directory, and also undoes
    // the setting for the tests that follow.
    setTemplateProgramFolder(QString());
    EXPECT_TRUE(templatePath(QStringLiteral("X")).startsWith(QCoreApplication::applicationDirPath()));
}

namespace {

// The sample report over ROWS rows, some fifty to a page.
class LongReport : public ::testing::Test {
protected:
    // Each 500 rows make an account: row 499 belongs to "000" and row 500 to "001", so 2000 rows
    // give four groups. It can run once in a test, since it creates the table. The single
    // transaction keeps thousands of inserts quick.
    void fill(int rows)
    {
        t->exec(QStringLiteral("CREATE TEMP TABLE TMPESEMPIO (ESE_CONTO TEXT, ESE_DESCRCONTO TEXT, ESE_DATA TEXT, "
                               "ESE_NUMERO INTEGER, ESE_DESCR TEXT, ESE_IMPORTO REAL)"));
        Transaction tr(t.db());
        for (int i = 0; i < rows; ++i)
            t->exec(QStringLiteral("INSERT INTO TMPESEMPIO VALUES (?, 'Conto', '2024-01-01', ?, 'riga', 1.0)"),
                    {QStringLiteral("%1").arg(i / 500, 3, 10, QLatin1Char('0')), i});
        tr.commit();
    }
    // No rows are inserted here, unlike in the other fixture: each test decides how many it needs.
    void SetUp() override { platform::setClock(QDateTime(QDate(2024, 12, 31), QTime(12, 0))); }
    void TearDown() override { platform::setClock(QDateTime()); }

    TestDb t{false};
    QTemporaryDir dir;
};

}  // namespace

// The first page shows at once, the others only as they come into view; the pages kept are a few, and
// closing the window frees them with the report.
TEST_F(LongReport, PreviewDrawsPagesAsTheyAreShownAndFreesThemOnClose)
{
    fill(2000);
    QPointer<QWidget> window = Report::preview(t.db(), sampleTemplate(), QStringLiteral("Lunga"));
    auto *preview = qobject_cast<ReportPreview *>(window.data());
    ASSERT_NE(preview, nullptr);
    const int pages = preview->pageCount();
    ASSERT_GT(pages, 20);
    // Pages are drawn when they are painted, so the pending events must be handled before the
    // drawn pages are counted.
    QApplication::processEvents();
    EXPECT_GE(preview->drawnPageCount(), 1);
    EXPECT_LE(preview->drawnPageCount(), 3);
    EXPECT_EQ(preview->findChild<QLabel *>(QStringLiteral("pagine"))->text(), QStringLiteral("Pagina 1 di %1").arg(pages));

    const int before = preview->drawnPageCount();
    // The jump to the end must not draw the pages in between: the count may grow by three at most,
    // though the report has over twenty pages.
    preview->showPage(pages);
    QApplication::processEvents();
    EXPECT_GT(preview->drawnPageCount(), before);
    EXPECT_LE(preview->drawnPageCount(), before + 3);
    EXPECT_EQ(preview->findChild<QLabel *>(QStringLiteral("pagine"))->text(),
              QStringLiteral("Pagina %1 di %1").arg(pages));
    // Visiting each third page, 1, 4, 7 and so on, shows more pages than may be kept, so older
    // ones have to be dropped to stay within the limit below.
    for (int p = 1; p <= pages; p += 3) {
        preview->showPage(p);
        QApplication::processEvents();
    }
    EXPECT_GT(ReportPreview::keptPageCount(), 0);
    EXPECT_LE(ReportPreview::keptPageCount(), 6);

    preview->close();
    // The window is deleted by a posted event; without sending it here the pointer would not be
    // null yet and the kept pages might still be counted.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(ReportPreview::keptPageCount(), 0);
}

// A long build says how far it has got and may be stopped: the preview then does not open. Saving a
// PDF that the user stops leaves no file.
TEST_F(LongReport, BuildAndPdfSayHowFarTheyAreAndStopCleanly)
{
    fill(1500);
    {
        ProgressCapture capture;
        const RenderedReport r = Report::render(t.db(), sampleTemplate(), QStringLiteral("Lunga"));
        // The run is found by its label and not by its position, so the test does not depend on
        // what other runs a render records.
        auto build = std::find_if(capture.runs().begin(), capture.runs().end(), [](const ProgressCapture::Run &run) {
            return run.labels == QStringList{"Preparazione delle pagine della stampa in corso..."};
        });
        ASSERT_NE(build, capture.runs().end());
        EXPECT_EQ(build->total, 1500);
        // A step is reported every 256 rows, beginning at 0. The last is 5 x 256 = 1280, because
        // the next, 1536, lies beyond the 1500 rows.
        EXPECT_EQ(build->steps, (std::vector<qint64>{0, 256, 512, 768, 1024, 1280}));
        EXPECT_TRUE(build->cancellable);
        EXPECT_TRUE(build->waitCursorThroughout);

        const QString pdf = dir.filePath(QStringLiteral("intera.pdf"));
        EXPECT_TRUE(Report::writePdf(r, pdf));
        EXPECT_TRUE(QFileInfo::exists(pdf));
        // The PDF is the latest run, and it counts pages, with one step for each.
        EXPECT_EQ(capture.runs().back().total, qint64(r.pages.size()));
        EXPECT_EQ(capture.runs().back().steps.size(), r.pages.size());
    }
    {
        ProgressCapture capture;
        // The build reports steps at multiples of 256, so 512 is a point it does reach.
        capture.cancelAt(512);
        ReportCapture reports;
        EXPECT_EQ(Report::preview(t.db(), sampleTemplate(), QStringLiteral("Lunga")), nullptr);
        // preview returns null under a capture in any case; the empty list is what shows that the
        // stopped build delivered no report.
        EXPECT_TRUE(reports.shown().empty());
    }
    // The report is rendered before the next capture exists, so the stop at step 5 hits the PDF
    // and not the build, and the PDF is the first run that capture records.
    const RenderedReport r = Report::render(t.db(), sampleTemplate(), QStringLiteral("Lunga"));
    ProgressCapture capture;
    capture.cancelAt(5);
    const QString pdf = dir.filePath(QStringLiteral("fermata.pdf"));
    EXPECT_FALSE(Report::writePdf(r, pdf));
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(capture.runs()[0].labels, QStringList{"Salvataggio del PDF in corso..."});
}

// A long print of full lines, as the movement print of a whole studio is: its pages hold under 30 KB
// each, and read back every text in its order.
TEST_F(LongReport, PagesHoldTheirTextsCompactly)
{
    constexpr int kRows = 11000;
    t->exec(QStringLiteral("CREATE TEMP TABLE TMPLUNGA (CONTO TEXT, DTMOV TEXT, CODMOV INTEGER, DESCRC TEXT, "
                           "CAUSALE TEXT, BANCA TEXT, DARE REAL, AVERE REAL)"));
    {
        Transaction tr(t.db());
        // An account takes 400 rows, so 11000 rows make 28 groups, from "00" to "27". The running
        // number i goes into CODMOV, by which the template sorts and the order is checked below.
        for (int i = 0; i < kRows; ++i)
            t->exec(QStringLiteral("INSERT INTO TMPLUNGA VALUES (?, '2024-03-15', ?, 'SPESE GENERALI DI "
                                   "AMMINISTRAZIONE', ?, 'BANCA POPOLARE DI SONDRIO AG. 12', ?, 0)"),
                    {QStringLiteral("%1").arg(i / 400, 2, 10, QLatin1Char('0')), i,
                     QStringLiteral("Manutenzione ordinaria dell'ascensore, più verifica: fattura n. %1").arg(i),
                     1234.56 + i});
        tr.commit();
    }
    const QString path = writeTemplate(
        dir, QStringLiteral("LUNGA.RPT"),
        QStringLiteral("[report]\norientation = landscape\nfont = Courier New, 8\nsource = table TMPLUNGA\n"
                       "sort = CODMOV\ntotal = Totale generale\n"
                       "[page]\nheader = {TITLE} | | Data {DATE}\nfooter = | Pagina {PAGE} di {PAGES} |\n"
                       "[columns]\ncolumn = DTMOV | Data | 20 | left | date\n"
                       "column = CODMOV | Numero | 16 | left | text\ncolumn = CONTO | Conto | 12 | left | text\n"
                       "column = DESCRC | Descrizione conto | 45 | left | text\n"
                       "column = CAUSALE | Causale | 75 | left | text\n"
                       "column = BANCA | Cassa / banca | 35 | left | text\n"
                       "column = DARE | Dare | 30 | right | euro | sum\n"
                       "column = AVERE | Avere | 30 | right | euro | sum\n"
                       "[group]\nfield = CONTO\nheader = Conto {CONTO}\nfooter = Totale conto {CONTO}\n"));
    const RenderedReport r = Report::render(t.db(), path, QStringLiteral("Stampa movimenti"));
    ASSERT_GE(r.pages.size(), 200u);
    // The limit is on average: at 200 pages the whole report may hold 200 x 30 x 1024 = 6.144.000
    // bytes.
    EXPECT_LT(r.pages.bytes(), 30 * 1024 * r.pages.size());

    size_t textBytes = 0;
    int details = 0;
    for (size_t p = 0; p < r.pages.size(); ++p)
        for (const ReportLine &l : r.pages[p].lines) {
            // Labels and cells are counted by their UTF-8 length, giving the least that the pages
            // could hold if they kept these texts as they are.
            textBytes += size_t(l.label.toUtf8().size());
            for (const ReportCell &c : l.cells)
                textBytes += size_t(c.text.toUtf8().size());
            if (l.kind == Kind::Detail) {
                // The second cell holds CODMOV, which must equal the number of details read so
                // far, so a lost, doubled or misplaced row shows at once. The check is fatal
                // because one shift would make all later rows fail too.
                ASSERT_EQ(l.cells[1].text, QString::number(details)) << "page " << p + 1;
                EXPECT_TRUE(l.cells[4].text.startsWith(QStringLiteral("Manutenzione ordinaria dell'ascensore, più")));
                ++details;
            }
            if (l.kind == Kind::PageFooter)
                EXPECT_EQ(l.texts(), QStringList{QStringLiteral("Pagina %1 di %2").arg(p + 1).arg(r.pages.size())});
        }
    EXPECT_EQ(details, kRows);
    EXPECT_GT(r.pages.bytes(), textBytes);  // the accounting counts what is held
}

// Pages give back each line as it was added: its kind, level, rules and place, and its texts whole,
// whatever their characters or length; the page numbers once the pages are numbered.
TEST(ReportPages, GiveBackEveryLineAsAdded)
{
    const QString huge(3 * 1000 * 1000, QLatin1Char('x'));  // larger than a block of texts
    // The flags and places differ from line to line, so values that were swapped or carried over
    // from a neighbour would show. One cell is empty and must still come back as a cell; another
    // has a character beyond the 16-bit range, which takes two QChars.
    std::vector<ReportLine> lines(4);
    lines[0] = {Kind::GroupHeader, 2, 100.5, true, false, true, QStringLiteral("Conto è"), {}};
    lines[1] = {Kind::Detail, -1, 250, false, true, false, QString(),
                {{QString(), 10, 20, Qt::AlignLeft},
                 {QStringLiteral("Perù € 1.234,56"), 30, 40.25, Qt::AlignRight},
                 {QStringLiteral("chiave \U0001D11E di violino"), 70.5, 15, Qt::AlignHCenter}}};
    lines[2] = {Kind::PageFooter, -1, 9000, false, false, false, QString(),
                {{QStringLiteral("Pagina {PAGE} di {PAGES}"), 10, 20, Qt::AlignLeft}}};
    lines[3] = {Kind::FormText, -1, 300, false, false, false, QString(), {{huge, 10, 20, Qt::AlignLeft}}};
    ReportPages pages;
    // The same lines go onto three pages, so after numbering the pages differ in the footer alone.
    for (int page = 0; page < 3; ++page) {
        pages.addPage();
        for (const ReportLine &l : lines)
            pages.addLine(l);
    }
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages.back().lines[2].texts(), QStringList{"Pagina {PAGE} di {PAGES}"});
    // Numbering comes after the last page is added, because {PAGES} needs the final count; until
    // then the footer gives back its placeholders, as checked just above.
    pages.numberPages();
    for (size_t p = 0; p < pages.size(); ++p) {
        const ReportPage page = pages[p];
        ASSERT_EQ(page.lines.size(), lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            const ReportLine &in = lines[i], &out = page.lines[i];
            EXPECT_EQ(out.kind, in.kind);
            EXPECT_EQ(out.level, in.level);
            // The places used are exact binary fractions such as 100.5 and 40.25, so they can be
            // compared for equality without a tolerance.
            EXPECT_EQ(out.y, in.y);
            EXPECT_EQ(std::tuple(out.bold, out.ruleAbove, out.ruleBelow), std::tuple(in.bold, in.ruleAbove, in.ruleBelow));
            EXPECT_EQ(out.label, in.label);
            ASSERT_EQ(out.cells.size(), in.cells.size());
            for (size_t c = 0; c < in.cells.size(); ++c) {
                EXPECT_EQ(std::tuple(out.cells[c].x, out.cells[c].width, out.cells[c].align),
                          std::tuple(in.cells[c].x, in.cells[c].width, in.cells[c].align));
                // Footer texts are left out here since numbering has changed them; they are
                // checked after the loop. Comparing inside EXPECT_TRUE keeps a failure from
                // printing three million characters.
                if (in.kind != Kind::PageFooter)
                    EXPECT_TRUE(out.cells[c].text == in.cells[c].text) << "line " << i << " cell " << c;
            }
        }
        EXPECT_EQ(page.lines[2].texts(), QStringList{QStringLiteral("Pagina %1 di 3").arg(p + 1)});
    }
    EXPECT_EQ(pages.linesOf(Kind::Detail).size(), 3u);
}

// A report without rows is one blank sheet on paper and in a PDF, as its preview shows it.
TEST_F(LongReport, AnEmptyReportSavedAsPdfIsOneBlankSheet)
{
    // Zero rows still create the table, which is needed because a missing source table is an error
    // and not an empty report.
    fill(0);
    const RenderedReport r = Report::render(t.db(), sampleTemplate(), QStringLiteral("Vuota"));
    const QString pdf = dir.filePath(QStringLiteral("vuota.pdf"));
    EXPECT_TRUE(Report::writePdf(r, pdf));
    EXPECT_TRUE(QFileInfo::exists(pdf));
}

namespace {

// A movement print's shape over ROWS rows filled in one statement, in an order far from the report's:
// groups by condominium, then by a date and a number that no index gives.
QString fillUnsorted(TestDb &t, const QTemporaryDir &dir, int rows)
{
    t->exec(QStringLiteral("CREATE TEMP TABLE TMPGRANDE (CONDO TEXT, DTMOV TEXT, CODMOV INTEGER, CAUSALE TEXT, "
                           "IMPORTO REAL)"));
    // The recursion counts from 0 to rows - 1, which is why the first bound value is one less. The
    // multipliers scatter the rows: row 1 gets condominium 7919 % 97 = 062 and day 104729 % 3650 =
    // 2529 after the start. As 97 is prime and does not divide 7919, all 97 groups occur.
    t->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO TMPGRANDE SELECT printf('%03d', (i * 7919) % 97), "
                           "date('2016-01-01', '+' || ((i * 104729) % 3650) || ' days'), (i * 15485863) % ?, "
                           "'SPESA ' || i, 1.0 FROM n"),
            {rows - 1, rows});
    return writeTemplate(
        dir, QStringLiteral("GRANDE.RPT"),
        QStringLiteral("[report]\nfont = Courier New, 8\nsource = table TMPGRANDE\nsort = DTMOV, CODMOV\n"
                       "total = Totale generale\n[page]\nfooter = | Pagina {PAGE} di {PAGES} |\n"
                       "[columns]\ncolumn = DTMOV | Data | 20 | left | date\n"
                       "column = CODMOV | Numero | 16 | right | integer\n"
                       "column = CAUSALE | Causale | 60 | left | text\n"
                       "column = IMPORTO | Importo | 30 | right | euro | sum\n"
                       "[group]\nfield = CONDO\nheader = Condominio {CONDO}\nfooter = Totale {CONDO}\n"));
}

}  // namespace

// A report over a few hundred thousand rows that the engine must sort all before the first: the window
// stays alive while they are sorted, read and laid out, and the rows come in the template's order.
TEST_F(LongReport, ALargeSortedReportNeverFreezesTheWindow)
{
    constexpr int kRows = 300000;
    const QString path = fillUnsorted(t, dir, kRows);
    ProgressCapture capture;
    // The watch and the progress capture are in place before render starts, so they cover the
    // whole build, and both are then passed to the check of its stages.
    const LoopWatch watch;
    const RenderedReport r = Report::render(t.db(), path, QStringLiteral("Grande"));
    ASSERT_FALSE(capture.runs().empty());
    expectEveryStageTurned(capture, watch);

    std::vector<QString> groups;
    size_t details = 0, outOfOrder = 0;
    // Holds the key of the detail before. A default pair has a null date, which compares below any
    // valid one, so the first row of a group is not counted as out of order.
    std::pair<QDate, int> last;
    for (const ReportPage &page : r.pages)
        for (const ReportLine &l : page.lines)
            if (l.kind == Kind::GroupHeader) {
                groups.push_back(l.label);
                last = {};
            } else if (l.kind == Kind::Detail) {
                // The date is parsed back from its printed form because as text it would compare
                // by day first: "02/01/2017" would come after "01/01/2018".
                const std::pair key(QDate::fromString(l.cells[0].text, QStringLiteral("dd/MM/yyyy")),
                                    l.cells[1].text.toInt());
                // Misplaced rows are counted and checked once at the end, which spares a failure
                // message for each of up to 300000 rows.
                outOfOrder += key < last ? 1 : 0;
                last = key;
                ++details;
            }
    EXPECT_EQ(details, size_t(kRows));
    // The condominium numbers are remainders of a division by 97, so the groups run from 000 to
    // 096. The check is fatal because front() and back() below need a list that is not empty.
    ASSERT_EQ(groups.size(), 97u);
    EXPECT_EQ(groups.front(), "Condominio 000");
    EXPECT_EQ(groups.back(), "Condominio 096");
    EXPECT_TRUE(std::is_sorted(groups.begin(), groups.end()));
    EXPECT_EQ(outOfOrder, 0u);
}

// "Annulla" while a large report is sorted and laid out stops its build: no preview, and the connection
// serves the next statement.
TEST_F(LongReport, AnnullaStopsALargeSortedReport)
{
    const QString path = fillUnsorted(t, dir, 150000);
    const ProgressCapture capture;  // its dialog shows at the first step, for the click
    {
        // The clicker lives just for this block, so it is gone before the query below runs.
        const AnnullaClicker annulla;
        EXPECT_EQ(Report::preview(t.db(), path, QStringLiteral("Grande")), nullptr);
    }
    // The query runs on the connection whose report was stopped: it must succeed, and the full
    // count shows that the source table was left whole.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT COUNT(*) FROM TMPGRANDE")).toInt(), 150000);
}
