/*
 * Checks the printing of fixed-width text listings, from the bytes on disk to the text on a
 * recorded page. makeListing and writeListing build an input of known shape, and the tests follow
 * it through reading, finding the columns in the ruler line, grouping them into slices that fit a
 * layout, choosing that layout from TBSTARIP and composing the pages. The last two tests run
 * StampaFileTesto as a whole against a recording printer, first for a good print and then for its
 * failures. The expected texts use fixed line positions in makeListing, so a line added there
 * shifts the indexes in the tests.
 */
#include "shell/stampafiletesto.h"

#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "support/testdb.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace widelisting;
using platform::Icon;
using platform::MsgBoxScript;
using platform::Printer;
using platform::PrintRecording;

namespace {

// With the two blanks before it a generated column takes 12 characters, the step behind the widths
// and positions computed in these tests.
constexpr int kWidth = 10;

// Row 3, column 1 gives "r3c1" filled with blanks on the left to ten characters, so a cell taken
// from the wrong row or column shows in the comparison.
QString cell(int row, int column) { return QStringLiteral("r%1c%2").arg(row).arg(column).rightJustified(kWidth); }
// Two digits keep the label at three characters up to row 99. Row 100 would make the left block
// longer than 24 and push its cells out from under the ruler.
QString unitLabel(int row) { return QStringLiteral("A%1").arg(row, 2, 10, QLatin1Char('0')); }

// The text function must return exactly kWidth characters: nothing is padded here, and a shorter
// text would move every column after it.
template <typename F>
QString cells(int columns, F text)
{
    QString out;
    for (int c = 0; c < columns; ++c)
        out += QStringLiteral("  ") + text(c);
    return out;
}

// A listing with the line structure of the allocation files: 24-character left block, cells of
// kWidth characters each after two blanks, and (not merged) the unit label at the end of each row.
QStringList makeListing(int columns, int rows, bool merged)
{
    QStringList l;
    l << QStringLiteral("CONDOMINIO VIA ROMA 10").leftJustified(50) + QStringLiteral("RIPARTO PREVENTIVO");
    l << QStringLiteral("Città di prova").leftJustified(50) + QStringLiteral("2024");
    l << QStringLiteral("Terza riga").leftJustified(50);
    l << QStringLiteral("00100 ROMA") << QString() << QString();
    l << QStringLiteral("CONDOMINI").leftJustified(24) +
             cells(columns, [](int c) { return QStringLiteral("CONTO %1").arg(c).leftJustified(kWidth); });
    l << QString(24, QLatin1Char(' ')) + cells(columns, [](int) { return QString(kWidth, QLatin1Char('*')); });
    l << QString(24, QLatin1Char(' ')) + cells(columns, [](int) { return QStringLiteral("mill. €").rightJustified(kWidth); });
    l << QString();
    for (int r = 1; r <= rows; ++r) {
        // Three characters of label, a blank and 20 of name make up the 24-character left block.
        QString line = unitLabel(r) + QLatin1Char(' ') + QStringLiteral("PROPRIETARIO %1").arg(r).leftJustified(20) +
                       cells(columns, [r](int c) { return cell(r, c); });
        if (!merged)
            line += QStringLiteral("  ") + unitLabel(r);
        l << line;
    }
    l << QString(24, QLatin1Char(' ')) + cells(columns, [](int) { return QString(kWidth, QLatin1Char('=')); });
    l << QStringLiteral("TOTALI").leftJustified(24) + cells(columns, [](int c) { return QStringLiteral("tot%1").arg(c).rightJustified(kWidth); });
    return l;
}

QString writeListing(const QTemporaryDir &dir, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        // The euro sign lies outside Latin-1 and is byte 0x80 in Windows-1252, so it is written by
        // hand. The other characters used here, "à" included, have the same byte in both sets.
        for (const QChar ch : line)
            bytes += ch == QChar(0x20AC) ? char(0x80) : ch.toLatin1();
        bytes += "\r\n";
    }
    const QString path = dir.filePath(QStringLiteral("VIA ROMA 10  2024 RIP PREVENTIVO.TXT"));
    // The file is closed, and so fully written, when f goes out of scope on return. The caller can
    // read it at once.
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// margin + the 26-character label + the slice's cells, each followed by two blanks
QString expectedRow(const QString &margin, int row, const std::vector<int> &slice, bool label)
{
    // 3 + 1 + 22 characters: the left block of 24 and the two blanks that stand before the first
    // cell in the file. The blanks between cells are therefore added after each cell here.
    QString out = margin + unitLabel(row) + QLatin1Char(' ') + QStringLiteral("PROPRIETARIO %1").arg(row).leftJustified(22);
    for (int c : slice)
        out += cell(row, c) + QStringLiteral("  ");
    if (label)
        return out + unitLabel(row);
    // Without a unit label at the end, the blanks after the last cell are dropped, so the printed
    // row ends with the cell's own text.
    while (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    return out;
}

class StampaFileTesto_ : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table is created only when the database lacks it and is then emptied, so that each
        // test chooses among its own layouts alone.
        if (!t->tableExists(QStringLiteral("TBSTARIP")))
            t->exec(QStringLiteral("CREATE TABLE TBSTARIP (TBS_TIPO TEXT, TBS_PREF TEXT, TBS_NCAR INTEGER, "
                                   "TBS_RIGHE INTEGER, TBS_FONTSIZE INTEGER, TBS_ORIENTATION INTEGER, TBS_NPAG INTEGER, "
                                   "TBS_PAPERSIZE INTEGER, TBS_MARGSUP INTEGER, TBS_MARGSIN INTEGER)"));
        t->exec(QStringLiteral("DELETE FROM TBSTARIP"));
    }
    // The defaults describe a landscape layout (orientation 2) of two pages. Tests about the
    // choice of a row give only the first four values, those the choice depends on.
    void addLayout(const QString &tipo, const QString &pref, int ncar, int righe, int font = 8, int orientation = 2,
                   int npag = 2, int paper = 8, int margSup = 2, int margSin = 3)
    {
        t->exec(QStringLiteral("INSERT INTO TBSTARIP (TBS_TIPO, TBS_PREF, TBS_NCAR, TBS_RIGHE, TBS_FONTSIZE, "
                               "TBS_ORIENTATION, TBS_NPAG, TBS_PAPERSIZE, TBS_MARGSUP, TBS_MARGSIN) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {tipo, pref, ncar, righe, font, orientation, npag, paper, margSup, margSin});
    }

    TestDb t;
    QTemporaryDir dir;
};

}  // namespace

TEST(StampaFileTestoFile, ReadsWindows1252LinesAndTheRuler)
{
    QTemporaryDir dir;
    const QStringList listing = makeListing(3, 2, false);
    const auto lines = readPrintFile(writeListing(dir, listing));
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, listing);  // "€", "à", blanks kept; the final CR LF adds no line
    EXPECT_FALSE(readPrintFile(dir.filePath(QStringLiteral("nessuno.txt"))));

    const std::vector<Column> cols = rulerColumns(listing[7]);
    ASSERT_EQ(cols.size(), 3u);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(cols[size_t(c)].start, 26 + c * (kWidth + 2));
        EXPECT_EQ(cols[size_t(c)].width, kWidth);
    }
    // Columns of unequal width, counted by hand: 24 + 2 = 26 for the first, 26 + 4 + 2 = 32 for
    // the second, 32 + 6 + 2 = 40 for the third. The blanks at the end must not add a fourth.
    const auto uneven = rulerColumns(QString(24, QLatin1Char(' ')) + QStringLiteral("  ****  ******  ***  "));
    ASSERT_EQ(uneven.size(), 3u);
    EXPECT_EQ(uneven[1].start, 32);
    EXPECT_EQ(uneven[1].width, 6);
    EXPECT_EQ(uneven[2].start, 40);
    EXPECT_EQ(uneven[2].width, 3);
}

TEST(StampaFileTestoSlices, ColumnsFitBelowTheLineLessThirty)
{
    // A column costs its width and two blanks, so the running total is 12, 24, 36, and a slice
    // stays open while total + 30 is strictly below the line length. In the last check the second
    // column alone needs 42 + 30 = 72, more than 60.
    const std::vector<Column> cols = {{26, 10}, {38, 10}, {50, 10}};
    EXPECT_EQ(slices(cols, 60), (std::vector<std::vector<int>>{{0, 1}, {2}}));  // 24 + 30 < 60, 36 + 30 is not
    EXPECT_EQ(slices(cols, 54), (std::vector<std::vector<int>>{{0}, {1}, {2}}));  // 24 + 30 is not below 54
    EXPECT_EQ(slices(cols, 200), (std::vector<std::vector<int>>{{0, 1, 2}}));
    // A column that fits no slice: nothing, rather than an endless run of empty slices.
    EXPECT_TRUE(slices({{26, 10}, {38, 40}}, 60).empty());
}

TEST_F(StampaFileTesto_, LayoutRowChoice)
{
    // The rows go in out of order, 200 lines before 60 for "O", so that the order of insertion
    // cannot give the right answer by chance.
    addLayout("A4", "V", 80, 50);
    addLayout("A4", "V", 80, 100);
    addLayout("A4", "O", 120, 200);
    addLayout("A4", "O", 80, 100);
    addLayout("A4", "O", 120, 60);
    addLayout("A3", "V", 200, 500);
    struct Case {
        const char *tipo, *pref;
        int lines, width;
        int ncar, righe;  // 0, 0: none fits
    };
    // "V" ignores the width: 999 characters still get the 80-column row. "O" takes the narrowest
    // row that is wide enough and then the fewest lines: width 100 needs 120 columns, and 70 lines
    // pass over the 60-line row to the 200-line one. The last case shows that the type must match
    // as a whole.
    const Case cases[] = {
        {"A4", "V", 40, 999, 80, 50},   // lines only, fewest lines first
        {"A4", "V", 60, 10, 80, 100},
        {"A4", "V", 101, 10, 0, 0},
        {"A4", "O", 50, 70, 80, 100},   // characters first
        {"A4", "O", 50, 100, 120, 60},
        {"A4", "O", 70, 100, 120, 200},
        {"A4", "O", 50, 130, 0, 0},
        {"A3", "V", 400, 10, 200, 500},
        {"A4A3", "V", 10, 10, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.tipo, c.pref).arg(c.lines).arg(c.width).toStdString());
        const auto layout = chooseLayout(t.db(), c.tipo, c.pref, c.lines, c.width);
        if (c.ncar == 0) {
            EXPECT_FALSE(layout);
            continue;
        }
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->ncar, c.ncar);
        EXPECT_EQ(layout->righe, c.righe);
    }
}

TEST(StampaFileTestoPages, SlicesOverPagesWithHeadingsMarginsAndClosingLines)
{
    const QStringList listing = makeListing(5, 20, false);
    const std::vector<Column> cols = rulerColumns(listing[7]);
    Layout layout;
    // Four columns need 48 + 30 = 78, below 90. A fifth brings it to exactly 90, which no longer
    // fits and starts the second slice.
    layout.ncar = 90;  // four 10-character columns a slice
    layout.righe = 40;
    // The top margin is not part of the 20: six heading lines, four lines of column headings and
    // ten rows fill the first page.
    layout.npag = 2;   // 20 lines a page
    layout.margSup = 2;
    layout.margSin = 3;
    layout.orientation = 2;
    const auto sl = slices(cols, layout.ncar);
    ASSERT_EQ(sl, (std::vector<std::vector<int>>{{0, 1, 2, 3}, {4}}));
    const QString margin(3, QLatin1Char(' '));

    const std::vector<QStringList> p = pages(listing, cols, sl, layout, false);
    ASSERT_EQ(p.size(), 4u);  // two pages for each slice

    // First page of the first slice: top margin, the file's heading, the column headings, 10 rows.
    EXPECT_EQ(p[0].mid(0, 2), (QStringList{"", ""}));
    EXPECT_EQ(p[0][2], margin + listing[0]);
    EXPECT_EQ(p[0][5], margin + listing[3]);
    // First page of a later slice: six empty lines instead of the heading.
    EXPECT_EQ(p[2].mid(2, 6), QStringList(6, QString()));

    for (size_t i = 0; i < p.size(); ++i) {
        SCOPED_TRACE(i);
        // Pages come slice by slice, two for each: 0 and 1 show the first four columns, 2 and 3
        // the fifth.
        const std::vector<int> &slice = sl[i / 2];
        const int headingAt = 2 + (i % 2 == 0 ? 6 : 0);
        QString titles = margin + QStringLiteral("CONDOMINI").leftJustified(26);
        for (int c : slice)
            titles += QStringLiteral("CONTO %1").arg(c).leftJustified(kWidth) + QStringLiteral("  ");
        // trimmed() takes off the left margin together with the trailing blanks, so the margin is
        // put back afterwards.
        EXPECT_EQ(p[i][headingAt], titles.trimmed().prepend(margin));
        EXPECT_TRUE(p[i][headingAt + 1].endsWith(QString(kWidth, QLatin1Char('*'))));
        EXPECT_TRUE(p[i][headingAt + 2].endsWith(QStringLiteral("mill. €")));
        EXPECT_EQ(p[i][headingAt + 3], QString());
        // Ten rows a page; each ends with the unit label on landscape pages of a file not merged.
        const int firstRow = i % 2 == 0 ? 1 : 11;
        for (int r = 0; r < 10; ++r)
            EXPECT_EQ(p[i][headingAt + 4 + r], expectedRow(margin, firstRow + r, slice, true));
        const bool last = i % 2 == 1;
        // A slice's first page has 8 + 4 + 10 = 22 lines. Its second has no heading but carries
        // the closing rule and totals: 2 + 4 + 10 + 2 = 18.
        EXPECT_EQ(p[i].size(), headingAt + 4 + 10 + (last ? 2 : 0));
        if (last) {
            EXPECT_TRUE(p[i].last().startsWith(margin + QStringLiteral("TOTALI")));
        }
    }
    EXPECT_TRUE(p[3].last().endsWith(QStringLiteral("tot4")));

    // No unit label when merged, nor on portrait pages.
    const QStringList merged = makeListing(5, 20, true);
    EXPECT_EQ(pages(merged, cols, sl, layout, true)[0][12], expectedRow(margin, 1, sl[0], false));
    layout.orientation = 1;
    EXPECT_EQ(pages(listing, cols, sl, layout, false)[0][12], expectedRow(margin, 1, sl[0], false));
}

TEST_F(StampaFileTesto_, PrintsInCourierWithTheLayoutsSettings)
{
    addLayout("A3", "O", 90, 40, 8, 2, 2, 8, 2, 3);
    const QStringList listing = makeListing(5, 20, false);
    const QString path = writeListing(dir, listing);
    MsgBoxScript script;
    auto rec = std::make_shared<PrintRecording>();
    Printer printer = Printer::recording(rec);
    EXPECT_EQ(StampaFileTesto(t.db(), path, QStringLiteral("A3"), QStringLiteral("O"), false, printer), std::nullopt);

    EXPECT_TRUE(script.shown().empty());
    EXPECT_EQ(rec->documents, 1);
    EXPECT_EQ(rec->pages, 4);
    EXPECT_EQ(rec->paper, platform::PaperSize::A3);
    EXPECT_EQ(rec->orientation, platform::Orientation::Landscape);
    const auto first = rec->textsOnPage(1);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0].fontName, "Courier New");
    EXPECT_DOUBLE_EQ(first[0].fontSize, 8);
    // The first recorded text is the heading and not an empty margin line: empty lines move the
    // position down without leaving a text.
    EXPECT_EQ(first[0].text, QStringLiteral("   ") + listing[0]);
    EXPECT_DOUBLE_EQ(first[0].x, 0);
    EXPECT_NEAR(first[0].y, 2 * printer.textHeight(), 1e-6);  // below the two top-margin lines
    const auto third = rec->textOf(3);
    // Page 3 opens the second slice, so row 1 shows only the fifth column, followed by the label
    // that landscape pages carry.
    EXPECT_TRUE(std::any_of(third.begin(), third.end(), [](const QString &s) { return s.endsWith("r1c4  A01"); }));
}

TEST_F(StampaFileTesto_, FailuresReturnTheirMessageAndPrintNothing)
{
    // One column needs 12 + 30 = 42 characters and the layout has 40. The row is found, but no
    // slice can be made, which gives the same message as no row at all.
    addLayout("A4", "V", 40, 100, 8, 1, 1, 9);   // too narrow for a 10-character column
    addLayout("A3", "O", 120, 100, 8, 2, 1, 8);  // A3, which the printer below refuses
    addLayout("A5", "O", 120, 100, 8, 1, 1, 77); // a paper code no printer knows
    const QString path = writeListing(dir, makeListing(3, 5, false));
    struct Case {
        const char *name;
        QString file, tipo, pref;
        QString message;
    };
    // The missing file is asked for on the refused A3 paper and still reports the file, so reading
    // comes before the test of the paper.
    const Case cases[] = {
        {"no layout row", path, "A4", "O", kNoLayout},
        {"column wider than the layout", path, "A4", "V", kNoLayout},
        {"paper refused", path, "A3", "O", kPrinterRefuses},
        {"unknown paper", path, "A5", "O", kPrinterRefuses},
        {"missing file", dir.filePath("nessuno.txt"), "A3", "O", kMissingFile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto rec = std::make_shared<PrintRecording>();
        rec->refusedPapers.insert(platform::PaperSize::A3);
        Printer printer = Printer::recording(rec);
        const std::optional<Refusal> refusal = StampaFileTesto(t.db(), c.file, c.tipo, c.pref, false, printer);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->message, c.message);
        EXPECT_EQ(refusal->icon, Icon::Critical);
        EXPECT_TRUE(rec->texts.empty());
        EXPECT_EQ(rec->documents, 0);
    }
}
