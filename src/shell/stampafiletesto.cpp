/*
 * Cuts a wide fixed-width listing into slices of columns and prints them one after the other.
 * StampaFileTesto takes the steps in order: the lines of the file, the layout row that fits their
 * count and the ruler's width, the columns read off the ruler, their grouping into slices, the
 * finished pages. A missing file, layout or slicing ends in a Refusal. The printer is set up only
 * once the slices are known, and the pages are built before the first line is drawn. The positions
 * of headings, ruler and closing lines in the file are fixed, hence the literal indexes.
 */
#include "stampafiletesto.h"

#include "platform/cp1252.h"
#include "platform/database.h"
#include "platform/printer.h"

#include <QFile>
#include <QFileInfo>

namespace widelisting {

namespace {

// Characters 1-26 of the line followed by the slice's cells, each followed by two blanks.
QString sliceOf(const QString &line, const std::vector<Column> &columns, const std::vector<int> &slice)
{
    // Short lines are padded, so that cells keep their positions from row to row; mid past the end
    // of a line gives an empty string, which becomes blanks.
    QString out = line.left(kLabelWidth).leftJustified(kLabelWidth);
    for (int c : slice) {
        const Column &col = columns[size_t(c)];
        out += line.mid(col.start, col.width).leftJustified(col.width) + QStringLiteral("  ");
    }
    return out;
}

QString trimmedRight(const QString &text)
{
    // Only the right end is cut: QString::trimmed would take the left margin away too.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

}  // namespace

std::optional<QStringList> readPrintFile(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString text = platform::fromCp1252(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A file of no bytes splits into one empty string, which is dropped here too: the result is an
    // empty list, not nullopt.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the break that ends the last line
    return lines;
}

std::vector<Column> rulerColumns(const QString &ruler)
{
    std::vector<Column> out;
    // Trailing blanks go first, or an odd one left over from the pairs would count as a column one
    // blank wide.
    const QString runs = trimmedRight(ruler.mid(kLabelWidth));
    if (runs.isEmpty())
        return out;
    int start = kLabelWidth;
    // Runs of 5 and 3 characters with two blanks between them give {26, 5} and {33, 3}. With four
    // blanks between them the split yields an empty run, which makes no column but still moves
    // `start` by 2, so the second becomes {35, 3}.
    for (const QString &run : runs.split(QStringLiteral("  "))) {
        if (!run.isEmpty())
            out.push_back({start, int(run.size())});
        start += int(run.size()) + 2;
    }
    return out;
}

std::optional<Layout> chooseLayout(platform::Database &db, const QString &tipo, const QString &pref, int lineCount,
                                   int width)
{
    // The ascending order makes LIMIT 1 the tightest fit. For "V" the width is neither tested nor
    // bound, so the parameter list is one shorter.
    const bool byLines = pref == QLatin1String("V");
    const QString sql =
        byLines ? QStringLiteral("SELECT * FROM TBSTARIP WHERE TBS_TIPO = ? AND TBS_PREF = ? AND TBS_RIGHE >= ? "
                                 "ORDER BY TBS_RIGHE, rowid LIMIT 1")
                : QStringLiteral("SELECT * FROM TBSTARIP WHERE TBS_TIPO = ? AND TBS_PREF = ? AND TBS_NCAR >= ? "
                                 "AND TBS_RIGHE >= ? ORDER BY TBS_NCAR, TBS_RIGHE, rowid LIMIT 1");
    const platform::Params params =
        byLines ? platform::Params{tipo, pref, lineCount} : platform::Params{tipo, pref, width, lineCount};
    platform::Query q = db.query(sql, params);
    if (!q.next())
        return std::nullopt;
    Layout l;
    l.ncar = q.value(QStringLiteral("TBS_NCAR")).toInt();
    l.righe = q.value(QStringLiteral("TBS_RIGHE")).toInt();
    l.fontSize = q.value(QStringLiteral("TBS_FONTSIZE")).toDouble();
    l.orientation = q.value(QStringLiteral("TBS_ORIENTATION")).toInt();
    l.npag = q.value(QStringLiteral("TBS_NPAG")).toInt();
    l.paperSize = q.value(QStringLiteral("TBS_PAPERSIZE")).toInt();
    l.margSup = q.value(QStringLiteral("TBS_MARGSUP")).toInt();
    l.margSin = q.value(QStringLiteral("TBS_MARGSIN")).toInt();
    return l;
}

std::vector<std::vector<int>> slices(const std::vector<Column> &columns, int ncar)
{
    std::vector<std::vector<int>> out;
    // This is one slice without columns, unlike the empty list returned further down, which the
    // caller refuses.
    if (columns.empty())
        return {{}};  // the row labels alone
    size_t next = 0;
    while (next < columns.size()) {
        std::vector<int> slice;
        int width = 0;
        // With `ncar` 80 and columns 12 wide, the sums are 44, 58 and 72, then 86: three columns
        // go in the slice and the fourth starts the next. The comparison is strict, so a sum equal
        // to `ncar` does not fit.
        while (next < columns.size() && width + columns[next].width + 2 + 30 < ncar) {
            width += columns[next].width + 2;
            slice.push_back(int(next));
            ++next;
        }
        // A column wider than the layout would never be printed and the slicing would not end.
        if (slice.empty())
            return {};
        out.push_back(std::move(slice));
    }
    return out;
}

std::vector<QStringList> pages(const QStringList &lines, const std::vector<Column> &columns,
                               const std::vector<std::vector<int>> &sliceList, const Layout &layout, bool accorpato)
{
    std::vector<QStringList> out;
    const qsizetype n = lines.size();
    if (n < kMinimumLines)
        return out;
    const QString margin(std::max(0, layout.margSin), QLatin1Char(' '));
    // The inner max keeps a zero `npag` from dividing by zero. 130 lines over 2 pages give 65 a
    // page; the blank lines of `margSup` are not counted in them.
    const int perPage = std::max(1, layout.righe / std::max(1, layout.npag));
    const bool unitLabels = layout.orientation == 2 && !accorpato;
    // Ten lines stand before the rows and two after: a file of 40 lines has 28 rows, at indexes 10
    // to 37.
    const QStringList rows = lines.mid(10, n - 12);

    for (size_t s = 0; s < sliceList.size(); ++s) {
        const std::vector<int> &slice = sliceList[s];
        qsizetype row = 0;
        bool firstPage = true;
        bool closed = false;
        while (!closed) {
            QStringList page;
            for (int i = 0; i < layout.margSup; ++i)
                page << QString();
            int used = 0;
            // Later slices get blank lines in place of the heading, so their rows stand at the
            // same height as those of the first slice.
            if (firstPage) {
                for (int i = 0; i < kHeadingLines; ++i)
                    page << (s == 0 ? trimmedRight(margin + lines[i]) : QString());
                used += kHeadingLines;
            }
            for (int i = 6; i <= 9; ++i)
                page << trimmedRight(margin + sliceOf(lines[i], columns, slice));
            used += 4;
            int placed = 0;
            // At least one row a page, so that a layout too short for its headings still ends.
            while (row < rows.size() && (used < perPage || placed == 0)) {
                QString text = margin + sliceOf(rows[row], columns, slice);
                if (unitLabels)
                    text += rows[row].right(3);
                page << trimmedRight(text);
                ++row;
                ++used;
                ++placed;
            }
            // The closing lines need two free lines. With 65 a page, the first holds 10 lines of
            // headings and 55 rows; if those are all the rows, the closing lines go to a second
            // page under repeated column headings. A page without rows closes in any case, which
            // ends the loop.
            if (row == rows.size() && (used + 2 <= perPage || placed == 0)) {
                page << trimmedRight(margin + sliceOf(lines[n - 2], columns, slice));
                page << trimmedRight(margin + sliceOf(lines[n - 1], columns, slice));
                closed = true;
            }
            out.push_back(page);
            firstPage = false;
        }
    }
    return out;
}

}  // namespace widelisting

std::optional<Refusal> StampaFileTesto(platform::Database &db, const QString &path, const QString &tipo,
                                       const QString &pref, bool accorpato, platform::Printer &printer)
{
    using namespace widelisting;
    const std::optional<QStringList> lines = readPrintFile(path);
    if (!lines)
        return Refusal{kMissingFile};
    const int lineCount = int(lines->size());
    // The ruler's whole length, label included, is the width asked of the layout. A file too short
    // to have one gives 0 and is refused below by its line count.
    const QString ruler = lineCount >= 8 ? lines->at(7) : QString();
    const std::optional<Layout> layout = chooseLayout(db, tipo, pref, lineCount, int(ruler.size()));
    if (!layout || lineCount < kMinimumLines)
        return Refusal{kNoLayout};
    const std::vector<Column> columns = rulerColumns(ruler);
    const std::vector<std::vector<int>> sliceList = slices(columns, layout->ncar);
    if (sliceList.empty())
        return Refusal{kNoLayout};

    const auto paper = platform::paperSizeFromCode(layout->paperSize);
    // The tests stop at the first that fails: the orientation is checked before its cast, and
    // `paper` before it is dereferenced.
    const bool accepted = (layout->orientation == 1 || layout->orientation == 2) && paper &&
                          printer.setFontName(QStringLiteral("Courier New")) &&
                          printer.setFontSize(layout->fontSize) &&
                          printer.setOrientation(platform::Orientation(layout->orientation)) &&
                          printer.setPaperSize(*paper);
    if (!accepted)
        return Refusal{kPrinterRefuses};
    printer.setFontBold(false);
    printer.setFontItalic(false);

    const std::vector<QStringList> printed = pages(*lines, columns, sliceList, *layout, accorpato);
    for (size_t p = 0; p < printed.size(); ++p) {
        // A new page is asked for only between pages, so no blank sheet follows the last.
        if (p > 0)
            printer.newPage();
        printer.moveTo(0, 0);
        for (const QString &line : printed[p])
            printer.printLine(line);
    }
    printer.endDoc();
    return std::nullopt;
}
