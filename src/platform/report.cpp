/*
 * Turns a text template and a database source into laid-out pages, then draws them on a printer,
 * into a PDF or in a preview window. The template is parsed and checked first; column reports then
 * stream their rows through grouping, totals and page breaking, while form templates read all
 * records and place each at fixed positions. Finished lines are packed into a compact page store
 * and unpacked when a page is read. Layout and drawing fit texts with the same functions, so the
 * heights reserved match the lines drawn. Stopping a long build throws BuildStopped, which the
 * entry points turn into a quiet return.
 */
#include "report.h"

#include "platform/clock.h"
#include "platform/database.h"
#include "platform/progress.h"
#include "platform/reportpreview.h"
#include "platform/rounding.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {

// Empty until set; templatePath() then uses the folder of the executable.
QString g_programFolder;
// Not owned. While it is set, preview() hands its report to this object and opens no window.
ReportCapture *g_reportCapture = nullptr;

// The user stopped a build from its progress dialog, in a step or in its reading statement; the caller
// shows nothing.
using BuildStopped = WorkStopped;

// How many rows a long build reads or lays out between two looks at its progress dialog.
constexpr size_t kRowsPerStep = 256;
const QString kBuildLabel = QStringLiteral("Preparazione delle pagine della stampa in corso...");

const QString kSource = QStringLiteral("Stampa");
// The least size a text too long for its room is drawn in, in points: a size the printer still makes.
constexpr double kSmallestPoints = 1;

// Several template words share Number and differ only in decimals: "euro", "integer", "truncated"
// and "number". Lire takes an amount in euro and converts it when it is written.
enum class Format { Text, Date, Number, Lire };
// The decimals of the "truncated" number format: whole units, the fraction dropped toward zero.
constexpr int kTruncated = -1;

// The decimals count only for Format::Number. The parser lets sum be set only for Number and Lire.
struct Column {
    QString field;
    QString heading;
    double widthMm = 0;
    Qt::Alignment align = Qt::AlignLeft;
    Format format = Format::Text;
    int decimals = 0;
    bool sum = false;
};

// Groups are kept in the template's order, the outermost first. An empty header or footer prints
// no line, but the group still sorts the rows and keeps its sums.
struct Group {
    QString field;
    QString header;
    QString footer;
};

// A form template: each record's fields at positions in millimetres, one record per sheet or several
// across and down (labels).
struct FormItem {
    QString field;    // empty for a fixed text
    QString text;     // the fixed text
    double xMm = 0, yMm = 0, widthMm = 0;
    Qt::Alignment align = Qt::AlignLeft;
    Format format = Format::Text;
    int decimals = 0;
};

struct FormSheet {
    bool present = false;
    double widthMm = 0, heightMm = 0;  // one record's room; 0: the sheet within the margins
    int across = 1, down = 1;
    int copies = 1;  // rooms each record fills, one after the other
    bool preprinted = false;  // the user's printer offsets move every item
    std::vector<FormItem> items;
};

struct Template {
    QString path;
    // Left as it is, this takes the title the caller passes to the report, since expand() fills
    // the token.
    QString title = QStringLiteral("{TITLE}");
    Orientation orientation = Orientation::Portrait;
    PaperSize paper = PaperSize::A4;
    double marginTop = 15, marginRight = 10, marginBottom = 15, marginLeft = 10;  // mm
    PrinterFont font{QStringLiteral("Courier New"), 9, false, false};
    bool sourceIsQuery = false;
    QString source;
    QString filter;
    QString sort;
    bool grandTotal = false;
    QString grandTotalLabel;
    // Detail lines are left out, yet every row still enters the sums and opens and closes groups.
    bool totalsOnly = false;
    QStringList header;
    QStringList footer;
    std::vector<Column> columns;
    std::vector<Group> groups;
    FormSheet form;
};

const QLocale &italian()
{
    static const QLocale locale(QLocale::Italian, QLocale::Italy);
    return locale;
}

// A name that passes holds no quote character, so quoted() can put it in an SQL statement without
// escaping. Template sources, columns, groups and form fields are checked here before they are
// used.
bool isIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

QString quoted(const QString &identifier) { return QLatin1Char('"') + identifier + QLatin1Char('"'); }

// A line number of 0 marks a fault of the whole template and is left out of the message. Since it
// does not return, callers go on after a failed check as if it had passed, as where the paper size
// is dereferenced.
[[noreturn]] void badTemplate(const Template &t, int lineNo, const QString &reason)
{
    QString where = QFileInfo(t.path).fileName();
    if (lineNo > 0)
        where += QStringLiteral(", riga %1").arg(lineNo);
    throw DbError(DbError::Kind::General, QStringLiteral("Modello di stampa non valido (%1): %2").arg(where, reason),
                  kSource);
}

bool readYesNo(const Template &t, int lineNo, const QString &key, const QString &value)
{
    if (value.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        return true;
    // Anything but yes or no is an error, so a mistyped value is not taken for "no".
    if (value.compare(QLatin1String("no"), Qt::CaseInsensitive) != 0)
        badTemplate(t, lineNo, QStringLiteral("\"%1\" vale yes o no").arg(key));
    return false;
}

// A text in its room. No text is cut: one a little too long is drawn a little smaller, down to
// kLeastTextShare of its size; a longer one, where its line may grow, goes on as many lines as it needs,
// broken at blanks only; where its line may not grow (a form's field, a page line, the title) it is drawn as
// much smaller as it must be. A word is never split: one too long for its room is drawn as much smaller as
// it must be, and the text with it.
struct FittedText {
    // One size serves all the lines of a text.
    double points = 0;
    QStringList lines;
};

bool lineMayGrow(ReportLine::Kind kind)
{
    using K = ReportLine::Kind;
    return kind == K::ColumnHeadings || kind == K::GroupHeader || kind == K::Detail || kind == K::GroupFooter ||
           kind == K::GrandTotal;
}

// The advance of every character of the printer's font when it is a fixed-pitch one (Courier), else 0.
double pitchOf(const Printer &measure)
{
    // A wide letter, a narrow one and a full stop stand for the whole font. With equal widths, a
    // text's width is its character count times this value.
    const double w = measure.textWidth(QStringLiteral("W"));
    return measure.textWidth(QStringLiteral("i")) == w && measure.textWidth(QStringLiteral(".")) == w ? w : 0;
}

// The size, in tenths of a point and no less than kSmallestPoints, at which TEXT fits ROOM; the measuring
// printer is left at its size.
double pointsToFit(Printer &measure, const QString &text, double room)
{
    const double size = measure.font().size;
    const double width = measure.textWidth(text);
    if (width <= room)
        return size;
    // The first guess scales the size by room over width and drops to a tenth: 9 points, a width
    // of 1000 and a room of 850 give 7.65, so 7.6. A drawn width need not shrink in exact
    // proportion, so the loop measures again and goes down by 0.1 until the text fits.
    double points = std::floor(size * std::max(room, 0.0) / width * 10) / 10;
    for (;; points -= 0.1) {
        // The floor also ends the loop: a room of zero or less, which no text can fit, gives
        // kSmallestPoints.
        points = std::max(points, kSmallestPoints);
        measure.setFontSize(points);
        if (measure.textWidth(text) <= room || points <= kSmallestPoints)
            break;
    }
    // Callers go on measuring other texts with this printer at the report's size.
    measure.setFontSize(size);
    return points;
}

// Where the word at or after FROM ends (past the blanks before it).
qsizetype wordEnd(const QString &text, qsizetype from)
{
    // In "ab cd", starting at 0 gives 2 and starting at 2 gives 5. Starting at the end of the text
    // gives the same position back, which wrapAtBlanks takes as "no more words".
    while (from < text.size() && text[from] == QLatin1Char(' '))
        ++from;
    while (from < text.size() && text[from] != QLatin1Char(' '))
        ++from;
    return from;
}

// TEXT on as many lines of ROOM as it needs in the measuring printer's font, each holding as many whole
// words as it can (at least one).
QStringList wrapAtBlanks(const Printer &measure, const QString &text, double room)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        // The first word is taken without measuring, so each pass moves forward even when that
        // word is wider than the room; fitText has already chosen a size for the longest one.
        qsizetype end = wordEnd(text, start);
        for (qsizetype next = wordEnd(text, end); next > end; next = wordEnd(text, end)) {
            // Measured from the start of the line, so the blanks between words count toward the
            // width.
            if (measure.textWidth(text.mid(start, next - start)) > room)
                break;
            end = next;
        }
        lines << text.mid(start, end - start);
        start = end;
        // The blanks at a break are dropped, so the next line begins with a word.
        while (start < text.size() && text[start] == QLatin1Char(' '))
            ++start;
    }
    return lines;
}

// The measuring printer carries the line's font, of that pitch (pitchOf); its size is left as it was.
FittedText fitText(Printer &measure, double pitch, const QString &text, double room, bool grow)
{
    const double size = measure.font().size;
    // With a fixed pitch the width is a multiplication: 20 characters at 100 need 2000. This runs
    // for the texts of each line, both in layout and in drawing, so skipping the measurement
    // matters.
    if (pitch > 0 && double(text.size()) * pitch <= room)  // most texts: they fit, unmeasured
        return {size, {text}};
    const double width = measure.textWidth(text);
    if (width <= room)
        return {size, {text}};
    // Shrinking on one line is enough when the line may not grow, or when the text at
    // kLeastTextShare of its size would fit. Only a longer text in a growing line goes on to be
    // wrapped.
    if (!grow || width * kLeastTextShare <= room)
        return {pointsToFit(measure, text, room), {text}};
    // On the lines below, at the size its longest word needs.
    QString longest;
    double longestWidth = 0;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The widest word decides, not the one with most characters, which may differ in a
        // proportional font.
        const double w = pitch > 0 ? double(word.size()) * pitch : measure.textWidth(word);
        if (w > longestWidth) {
            longest = word;
            longestWidth = w;
        }
    }
    FittedText out{pointsToFit(measure, longest, room), {}};
    // The breaks must be found at the size the text will be drawn in, or lines would be broken too
    // early. The printer's own size is put back afterwards.
    measure.setFontSize(out.points);
    out.lines = wrapAtBlanks(measure, text, room);
    measure.setFontSize(size);
    return out;
}

// The room of a cell's text; none (0) for a form's item without a width.
double roomOf(const RenderedReport &r, const ReportCell &cell) { return cell.width - 2 * r.cellPadding; }

// Every text of a line as it is drawn: its label first, then each cell that shows something.
std::vector<FittedText> fitLine(const RenderedReport &r, const ReportLine &line, Printer &measure, double pitch)
{
    // The result leaves out empty texts and puts the label first. drawPage builds its list of
    // places by the same rule and pairs the two by index, so both must change together.
    const bool grow = lineMayGrow(line.kind);
    const double size = measure.font().size;
    std::vector<FittedText> out;
    if (!line.label.isEmpty())
        out.push_back(fitText(measure, pitch, line.label, r.labelRoom(line), grow));
    for (const ReportCell &cell : line.cells)
        if (!cell.text.isEmpty())
            out.push_back(cell.width > 0 ? fitText(measure, pitch, cell.text, roomOf(r, cell), grow)
                                         : FittedText{size, {cell.text}});
    return out;
}

int rowsOf(const std::vector<FittedText> &texts)
{
    // Starts at one, so a line without any text still takes a printed line.
    qsizetype rows = 1;
    for (const FittedText &f : texts)
        rows = std::max(rows, f.lines.size());
    return int(rows);
}

// Measures texts in the report's font, regular and bold.
class TextRoom {
public:
    // Each weight has a printer and a pitch of its own, measured once here, since bold text may be
    // wider than regular text and every body line is measured.
    explicit TextRoom(const PrinterFont &font)
        : regular_(measure(font, false)), bold_(measure(font, true)), regularPitch_(pitchOf(regular_)),
          boldPitch_(pitchOf(bold_))
    {
    }

    double width(const QString &text) const { return regular_.textWidth(text); }
    // The printed lines a laid-out line takes.
    int rows(const RenderedReport &r, const ReportLine &line)
    {
        // These kinds are shrunk onto one line by fitText, so their height is known without
        // measuring.
        if (!lineMayGrow(line.kind))
            return 1;
        return rowsOf(line.bold ? fitLine(r, line, bold_, boldPitch_) : fitLine(r, line, regular_, regularPitch_));
    }

private:
    static Printer measure(PrinterFont font, bool bold)
    {
        // A recording printer gives text measurements without a real device or an output file.
        Printer printer = Printer::recording(std::make_shared<PrintRecording>());
        font.bold = bold;
        printer.setFont(font);
        return printer;
    }

    // The pitches are computed from the printers in the constructor, and members are initialised
    // in the order declared, so the printers must come before them.
    Printer regular_;
    Printer bold_;
    double regularPitch_;
    double boldPitch_;
};

// Reads a format word without regard to case. On false the outputs may already have been changed,
// so callers must not use them; those here report a bad template. For text, date and lire the
// decimals are left alone.
bool parseFormat(const QString &text, Format &format, int &decimals)
{
    const QString f = text.trimmed().toLower();
    if (f == QLatin1String("text")) {
        format = Format::Text;
    } else if (f == QLatin1String("date")) {
        format = Format::Date;
    } else if (f == QLatin1String("euro")) {
        format = Format::Number;
        decimals = 2;
    } else if (f == QLatin1String("lire")) {
        format = Format::Lire;
    } else if (f == QLatin1String("integer")) {
        format = Format::Number;
        decimals = 0;
    } else if (f == QLatin1String("truncated")) {
        format = Format::Number;
        decimals = kTruncated;
    } else if (f == QLatin1String("number")) {
        format = Format::Number;
        decimals = 2;
    } else if (f.startsWith(QLatin1String("number:"))) {
        bool ok = false;
        // What follows the colon must be a whole number from 0 to 6: "number:3" gives 3 decimals
        // and "number:7" is refused. A negative count therefore cannot come from the template and
        // is free to mark "truncated".
        decimals = f.mid(7).toInt(&ok);
        if (!ok || decimals < 0 || decimals > 6)
            return false;
        format = Format::Number;
    } else {
        return false;
    }
    return true;
}

// Numbers are rounded by the program's one rounding before they are written, so a report prints what the
// windows show: 0,125 is "0,12", 12,135 is "12,14".
QString formatNumber(double value, int decimals)
{
    if (decimals == kTruncated) {
        // The cents first: a sum a hair under a whole euro is that euro, not the one below.
        const auto whole = static_cast<qint64>(std::trunc(roundHalfEven(value, 2)));
        return italian().toString(whole);
    }
    double rounded = roundHalfEven(value, decimals);
    // Negative zero compares equal to zero, so the test catches it and the assignment drops its
    // sign.
    if (rounded == 0)
        rounded = 0;  // no "-0,00"
    return italian().toString(rounded, 'f', decimals);
}

// Takes euro. Sums of a lire column are already in lire and go straight to formatNumber, or they
// would be converted twice.
QString formatLire(double euro) { return formatNumber(euroInLire(euro), 0); }

QString formatValue(const QVariant &value, Format format, int decimals)
{
    // A null prints as nothing, which sets it apart from a zero amount.
    if (value.isNull())
        return {};
    switch (format) {
    case Format::Text:
        break;
    case Format::Date: {
        // A date may come as a date value or as ISO text with a time after it; the first ten
        // characters are enough, so "2001-02-03 10:00" prints "03/02/2001". Text that is no date
        // is printed as it is stored.
        const QDate d = value.typeId() == QMetaType::QDate
                            ? value.toDate()
                            : QDate::fromString(value.toString().left(10), Qt::ISODate);
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : value.toString();
    }
    case Format::Number:
        return formatNumber(value.toDouble(), decimals);
    case Format::Lire:
        return formatLire(value.toDouble());
    }
    // Reached for Format::Text only, since the other cases return. A floating value in a text
    // column is written like an amount, with two decimals and the Italian separators.
    if (value.typeId() == QMetaType::Double)
        return formatNumber(value.toDouble(), 2);
    return value.toString();
}

// Declared here because parseTemplate passes it the lines of the [form] section; its body stands
// with the other form functions below.
void parseFormLine(Template &t, int lineNo, const QString &key, const QString &value);

// Reads the template line by line, refusing the first line that is wrong, then checks what can be
// judged only on the whole file. Section names and keys are read without regard to case. A
// repeated single-valued key replaces the earlier one, while page headers, page footers, columns
// and form items add up.
Template parseTemplate(const QString &path)
{
    Template t;
    t.path = path;
    QFile file(path);
    // Tested before opening, so a missing template has its own error kind and message, apart from
    // one that cannot be read.
    if (!QFileInfo(path).isFile())
        throw DbError(DbError::Kind::NotFound,
                      QStringLiteral("Modello di stampa non trovato: %1").arg(QDir::toNativeSeparators(path)), kSource);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw DbError(DbError::Kind::General,
                      QStringLiteral("Impossibile leggere il modello di stampa: %1").arg(QDir::toNativeSeparators(path)),
                      kSource);
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));

    static const QStringList sections{QStringLiteral("report"), QStringLiteral("page"), QStringLiteral("columns"),
                                      QStringLiteral("group"), QStringLiteral("form")};
    QString section;
    bool haveSource = false;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            if (!sections.contains(section))
                badTemplate(t, lineNo, QStringLiteral("sezione sconosciuta %1").arg(line));
            // Each [group] heading starts a new group, so the order of the sections is the nesting
            // order. It also guarantees that groups.back() exists for the keys that follow.
            if (section == QLatin1String("group"))
                t.groups.push_back({});
            if (section == QLatin1String("form"))
                t.form.present = true;
            continue;
        }
        // The first equals sign splits the line, so a value may hold others: "filter = A = 1"
        // gives the key "filter" and the value "A = 1".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            badTemplate(t, lineNo, QStringLiteral("manca il segno \"=\""));
        if (section.isEmpty())
            badTemplate(t, lineNo, QStringLiteral("riga fuori da ogni sezione"));
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        auto unknownKey = [&] { badTemplate(t, lineNo, QStringLiteral("voce sconosciuta \"%1\"").arg(key)); };

        if (section == QLatin1String("report")) {
            if (key == QLatin1String("title")) {
                t.title = value;
            } else if (key == QLatin1String("orientation")) {
                if (value.compare(QLatin1String("portrait"), Qt::CaseInsensitive) == 0)
                    t.orientation = Orientation::Portrait;
                else if (value.compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0)
                    t.orientation = Orientation::Landscape;
                else
                    badTemplate(t, lineNo, QStringLiteral("orientamento \"%1\" sconosciuto").arg(value));
            } else if (key == QLatin1String("paper")) {
                const auto paper = paperSizeFromName(value);
                if (!paper)
                    badTemplate(t, lineNo, QStringLiteral("formato carta \"%1\" sconosciuto").arg(value));
                t.paper = *paper;
            } else if (key == QLatin1String("margins")) {
                const QStringList parts = value.split(QLatin1Char(','));
                double m[4] = {};
                bool ok = parts.size() == 4;
                // The loop stops at the first bad or negative part, so ok still tells of the
                // failure after it.
                for (int k = 0; ok && k < 4; ++k) {
                    m[k] = parts[k].trimmed().toDouble(&ok);
                    ok = ok && m[k] >= 0;
                }
                if (!ok)
                    badTemplate(t, lineNo, QStringLiteral("i margini sono quattro numeri (mm): alto, destro, basso, sinistro"));
                t.marginTop = m[0];
                t.marginRight = m[1];
                t.marginBottom = m[2];
                t.marginLeft = m[3];
            } else if (key == QLatin1String("font")) {
                // The last comma splits name from size, so a font name may hold commas itself.
                // "Courier New, 9" gives the name and 9 points; a comma in first place, with no
                // name before it, is refused.
                const qsizetype comma = value.lastIndexOf(QLatin1Char(','));
                bool ok = comma > 0;
                const double size = ok ? value.mid(comma + 1).trimmed().toDouble(&ok) : 0;
                if (!ok || size <= 0)
                    badTemplate(t, lineNo, QStringLiteral("il carattere è \"nome, dimensione\""));
                t.font.name = value.left(comma).trimmed();
                t.font.size = size;
            } else if (key == QLatin1String("source")) {
                const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                // Exactly two words are accepted, and the name must be an identifier because it is
                // later quoted into the statement.
                const bool ok = parts.size() == 2 && isIdentifier(parts[1]) &&
                                (parts[0].compare(QLatin1String("table"), Qt::CaseInsensitive) == 0 ||
                                 parts[0].compare(QLatin1String("query"), Qt::CaseInsensitive) == 0);
                if (!ok)
                    badTemplate(t, lineNo, QStringLiteral("la sorgente è \"table NOME\" o \"query NOME\""));
                t.sourceIsQuery = parts[0].compare(QLatin1String("query"), Qt::CaseInsensitive) == 0;
                t.source = parts[1];
                haveSource = true;
            } else if (key == QLatin1String("filter")) {
                // Kept as SQL and put after WHERE without change; the sort below goes into ORDER
                // BY the same way.
                t.filter = value;
            } else if (key == QLatin1String("sort")) {
                t.sort = value;
            } else if (key == QLatin1String("total")) {
                // The key's presence asks for the grand total; its value may be empty, which
                // leaves the line without a label.
                t.grandTotal = true;
                t.grandTotalLabel = value;
            } else if (key == QLatin1String("totalsonly")) {
                t.totalsOnly = readYesNo(t, lineNo, key, value);
            } else {
                unknownKey();
            }
        } else if (section == QLatin1String("page")) {
            if (key == QLatin1String("header"))
                t.header << value;
            else if (key == QLatin1String("footer"))
                t.footer << value;
            else
                unknownKey();
        } else if (section == QLatin1String("columns")) {
            if (key != QLatin1String("column"))
                unknownKey();
            const QStringList parts = value.split(QLatin1Char('|'));
            // "IMPORTO | Importo | 20 | right | euro | sum" has six parts; the sixth may be left
            // out but can only be "sum". The bar is the separator, so a heading cannot contain
            // one.
            if (parts.size() < 5 || parts.size() > 6)
                badTemplate(t, lineNo, QStringLiteral("la colonna è \"campo | intestazione | larghezza | allineamento | formato [| sum]\""));
            Column c;
            c.field = parts[0].trimmed();
            c.heading = parts[1].trimmed();
            if (!isIdentifier(c.field))
                badTemplate(t, lineNo, QStringLiteral("nome di campo \"%1\" non valido").arg(c.field));
            bool ok = false;
            c.widthMm = parts[2].trimmed().toDouble(&ok);
            if (!ok || c.widthMm <= 0)
                badTemplate(t, lineNo, QStringLiteral("larghezza \"%1\" non valida").arg(parts[2].trimmed()));
            const QString align = parts[3].trimmed().toLower();
            if (align == QLatin1String("left"))
                c.align = Qt::AlignLeft;
            else if (align == QLatin1String("right"))
                c.align = Qt::AlignRight;
            else if (align == QLatin1String("center"))
                c.align = Qt::AlignHCenter;
            else
                badTemplate(t, lineNo, QStringLiteral("allineamento \"%1\" sconosciuto").arg(align));
            if (!parseFormat(parts[4], c.format, c.decimals))
                badTemplate(t, lineNo, QStringLiteral("formato \"%1\" sconosciuto").arg(parts[4].trimmed()));
            if (parts.size() == 6) {
                if (parts[5].trimmed().compare(QLatin1String("sum"), Qt::CaseInsensitive) != 0)
                    badTemplate(t, lineNo, QStringLiteral("l'ultima voce della colonna può essere solo \"sum\""));
                // render() adds the values up as numbers, which would have no meaning for texts
                // and dates.
                if (c.format != Format::Number && c.format != Format::Lire)
                    badTemplate(t, lineNo, QStringLiteral("si sommano solo colonne numeriche"));
                c.sum = true;
            }
            t.columns.push_back(c);
        } else if (section == QLatin1String("form")) {
            parseFormLine(t, lineNo, key, value);
        } else {  // group
            Group &g = t.groups.back();
            if (key == QLatin1String("field")) {
                if (!isIdentifier(value))
                    badTemplate(t, lineNo, QStringLiteral("nome di campo \"%1\" non valido").arg(value));
                g.field = value;
            } else if (key == QLatin1String("header")) {
                g.header = value;
            } else if (key == QLatin1String("footer")) {
                g.footer = value;
            } else {
                unknownKey();
            }
        }
    }
    // A missing source, an empty column list or a group without a field shows only after the last
    // line, so these errors carry no line number.
    if (!haveSource)
        badTemplate(t, 0, QStringLiteral("manca la sorgente dei dati (source)"));
    // A form places its own items and goes through renderForm, which has neither column layout nor
    // groups.
    if (t.form.present && (!t.columns.empty() || !t.groups.empty()))
        badTemplate(t, 0, QStringLiteral("un modulo non ha colonne né gruppi"));
    if (t.columns.empty() && !t.form.present)
        badTemplate(t, 0, QStringLiteral("nessuna colonna"));
    for (const Group &g : t.groups)
        if (g.field.isEmpty())
            badTemplate(t, 0, QStringLiteral("un gruppo senza campo (field)"));
    return t;
}

// The fields of a template's source and, read all at once, its rows.
struct SourceRows {
    QHash<QString, int> index;  // upper-case field name -> position
    std::vector<QVariantList> rows;
};

// The template's source through the caller's connection: its fields, checked against the template, and
// its rows in the report's order, one at a time, so that a long report never holds them all.
class Source {
public:
    // The query is opened during construction, so a missing table or named query is reported
    // before any page is laid out. The names in the template are then checked against the columns
    // the query gives, without regard to case.
    Source(Database &db, const Template &t) : db_(db), t_(t), q_(db.query(select(QStringLiteral("*"), true), params()))
    {
        q_.setSortsFirst();  // by the template's order, or by the source query's own
        for (int c = 0; c < q_.columnCount(); ++c)
            fields.index.insert(q_.columnName(c).toUpper(), c);
        // render() looks columns up with a plain value(), which gives 0 for an unknown name;
        // without this check a misspelt field would print the first column.
        auto require = [&](const QString &field) {
            if (!fields.index.contains(field.toUpper()))
                badTemplate(t, 0, QStringLiteral("il campo %1 non è nella sorgente %2").arg(field, t.source));
        };
        for (const Column &c : t.columns)
            require(c.field);
        for (const Group &g : t.groups)
            require(g.field);
    }

    SourceRows fields;  // without rows

    // Runs the same source and filter as a second statement, left unordered since order does not
    // change a count. The result sets the length of the progress dialog.
    qint64 count() { return db_.scalar(select(QStringLiteral("COUNT(*)"), false), params()).toLongLong(); }
    // Must return true before row() is called, and steps forward only.
    bool next() { return q_.next(); }
    QVariantList row() const { return q_.row(); }

private:
    QString from() const
    {
        if (!t_.sourceIsQuery) {
            if (!db_.tableExists(t_.source))
                throw DbError(DbError::Kind::NotFound,
                              QStringLiteral("Tabella della stampa inesistente: %1").arg(t_.source), kSource);
            return quoted(t_.source);
        }
        if (!db_.hasNamedQuery(t_.source))
            throw DbError(DbError::Kind::NotFound, QStringLiteral("Query della stampa inesistente: %1").arg(t_.source),
                          kSource);
        // A named query becomes a sub-select in parentheses, where a closing semicolon would end
        // the statement too soon: "SELECT * FROM T;" becomes "(SELECT * FROM T)".
        QString sql = db_.namedQuery(t_.source).sql.trimmed();
        while (sql.endsWith(QLatin1Char(';')))
            sql.chop(1);
        return QLatin1Char('(') + sql + QLatin1Char(')');
    }

    Params params() const
    {
        // The arguments of a call may be evaluated in any order, so this can run before from() has
        // reported a missing query. It then gives no parameters and leaves the error to from().
        return t_.sourceIsQuery && db_.hasNamedQuery(t_.source) ? db_.namedQuery(t_.source).params : Params{};
    }

    QString select(const QString &what, bool ordered) const
    {
        QString sql = QStringLiteral("SELECT %1 FROM %2 AS src").arg(what, from());
        if (!t_.filter.isEmpty())
            sql += QStringLiteral(" WHERE ") + t_.filter;
        // Group fields come before the template's own sort, so rows of one group stand together;
        // render() compares each row only with the one before it. Groups A and B with the sort "C
        // DESC" give ORDER BY "A", "B", C DESC.
        QStringList order;
        for (const Group &g : t_.groups)
            order << quoted(g.field);
        if (!t_.sort.isEmpty())
            order << t_.sort;
        if (ordered && !order.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
        return sql;
    }

    // The initialiser of q_ calls select() and params(), which read db_ and t_, so both must be
    // declared before it. The template is held by reference and must outlive this object.
    Database &db_;
    const Template &t_;
    Query q_;
};

// Every row of the template's source, for the forms, which print each record whole.
SourceRows readSource(Database &db, const Template &t)
{
    Source src(db, t);
    SourceRows out = src.fields;
    // The total is given as 0 and the dialog is pulsed, since the rows are not counted beforehand.
    Progress progress(QStringLiteral("Lettura dei dati della stampa in corso..."), 0, Progress::Cancel::Allowed);
    while (src.next()) {
        out.rows.push_back(src.row());
        if (out.rows.size() % kRowsPerStep == 0 && !progress.pulse())
            throw BuildStopped{};
    }
    return out;
}

// Fills {TITLE}, {DATE} and {FIELD}, {FIELD:format}, {FIELD:year} or {FIELD:comma} from a row; {PAGE}
// and {PAGES} wait for the page count.
QString expand(const QString &text, const Template &t, const QString &title, const SourceRows *src,
               const QVariantList *row)
{
    // The first group is the name, the optional second the format, which may hold a colon itself:
    // "{IMPORTO:number:2}" gives "IMPORTO" and "number:2". Braces that do not match this form stay
    // in the text.
    static const QRegularExpression re(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*)(?::([a-z0-9:]+))?\\}"));
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        // Upper case, to match the keys of the source's index.
        const QString name = m.captured(1).toUpper();
        if (name == QLatin1String("TITLE")) {
            out += title;
        } else if (name == QLatin1String("DATE")) {
            out += platform::today().toString(QStringLiteral("dd/MM/yyyy"));
        } else if (name == QLatin1String("PAGE") || name == QLatin1String("PAGES")) {
            // Put back as written; ReportPages::line() fills it once the number of pages is known.
            out += m.captured(0);
        } else {
            // Titles, page bands and the grand total label are expanded without a row, so a field
            // name in one of them is a template error.
            if (!src || !row || !src->index.contains(name))
                badTemplate(t, 0, QStringLiteral("il campo %1 non è nella sorgente %2").arg(m.captured(1), t.source));
            const QString value = row->at(src->index.value(name)).toString().trimmed();
            // Headings: a year's description names itself when it starts with the word; a place is
            // followed by its comma only when there is one.
            if (m.captured(2) == QLatin1String("year")) {
                // "2001" becomes "Gestione 2001", while "Gestione 2001" and an empty value stay as
                // they are.
                out += value.startsWith(QLatin1String("gestione"), Qt::CaseInsensitive) || value.isEmpty()
                           ? value
                           : QStringLiteral("Gestione ") + value;
                continue;
            }
            if (m.captured(2) == QLatin1String("comma")) {
                out += value.isEmpty() ? QString() : value + QStringLiteral(", ");
                continue;
            }
            Format format = Format::Text;
            int decimals = 0;
            // A field without a format of its own is written as in the column that shows it, so a
            // group heading and the detail lines agree. Without such a column it is written as
            // text.
            if (m.captured(2).isEmpty()) {
                for (const Column &c : t.columns)
                    if (c.field.compare(name, Qt::CaseInsensitive) == 0) {
                        format = c.format;
                        decimals = c.decimals;
                        break;
                    }
            } else if (!parseFormat(m.captured(2), format, decimals)) {
                badTemplate(t, 0, QStringLiteral("formato \"%1\" sconosciuto").arg(m.captured(2)));
            }
            out += formatValue(row->at(src->index.value(name)), format, decimals);
        }
    }
    // The rest after the last token, or the whole text when it holds none.
    out += text.mid(last);
    return out;
}

class Layout {
public:
    // Reads the line height and the left and right edges from the report, so the caller must set
    // them first. Both the template and the report are held by reference.
    Layout(const Template &t, RenderedReport &r, const QString &title)
        : t_(t), r_(r), title_(title), room_(t.font)
    {
        const QSizeF sheet = paperSizeTwips(t.paper, t.orientation);
        top_ = t.marginTop * Printer::kTwipsPerMm;
        bottom_ = sheet.height() - t.marginBottom * Printer::kTwipsPerMm;
        // The footer's lines are reserved at the foot of the page: two lines of 200 twips put the
        // end of the body 400 twips above the bottom margin.
        footerTop_ = bottom_ - double(t.footer.size()) * r.lineHeight;
        double x = r.left;
        for (const Column &c : t.columns) {
            const double width = c.widthMm * Printer::kTwipsPerMm;
            // Columns stand side by side from the left margin, each starting where the one before
            // it ends. The empty text is filled in by cellsWith().
            columnCells_.push_back({QString(), x, width, c.align});
            x += width;
        }
        // One twip of tolerance covers the fractions left by turning millimetres into twips, so
        // columns that exactly fill the page are accepted.
        if (x > r.right + 1)
            badTemplate(t, 0, QStringLiteral("le colonne sono più larghe della pagina"));
    }

    // The texts, whole, in their columns.
    std::vector<ReportCell> cellsWith(const QStringList &texts) const
    {
        std::vector<ReportCell> cells = columnCells_;
        // A list shorter than the columns leaves the remaining cells empty, as value() gives an
        // empty string past its end.
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i].text = texts.value(qsizetype(i));
        return cells;
    }

    // Places a body line, starting a new page when it (and `keepWith` - 1 lines after it) would not fit.
    void place(ReportLine line, int keepWith = 1)
    {
        const double height = room_.rows(r_, line) * r_.lineHeight;
        // With lines of 200, a body ending at 1000 and y_ at 700, a single line ends at 900 and
        // fits; with keepWith 2 it needs 1100 and goes to a new page. The half twip absorbs
        // rounding in the sums. Without bodyOnPage_, a line taller than the page would find no
        // page to fit on; with it, such a line is placed on a fresh one.
        if (r_.pages.empty() || (y_ + height + (keepWith - 1) * r_.lineHeight > footerTop_ + 0.5 && bodyOnPage_)) {
            // Does nothing before the first page; otherwise it writes the footer of the page being
            // left. It must come before startPage(), because lines are added to the last page.
            finishPage();
            startPage();
        }
        line.y = y_;
        r_.pages.addLine(line);
        y_ += height;
        bodyOnPage_ = true;
    }

    void finish()
    {
        // A report without body lines still gets one page with its title and headings.
        if (r_.pages.empty())
            startPage();
        finishPage();
        // Comes last, because {PAGES} needs the final count.
        r_.pages.numberPages();
    }

private:
    std::vector<ReportCell> bandCells(const QString &band) const
    {
        const QStringList parts = expand(band, t_, title_, nullptr, nullptr).split(QLatin1Char('|'));
        // The right part keeps its room, the centre part what is left beside it, the left part what is
        // left before them: none runs into another. Positions count from the band's first column.
        const qsizetype n = parts.size() >= 3 ? 3 : parts.size();
        const double pad = r_.cellPadding;
        const double span = r_.right - r_.left - 2 * pad;
        const double gap = room_.width(QStringLiteral("  "));
        const QString left = parts[0].trimmed();
        const QString centre = n == 3 ? parts[1].trimmed() : QString();
        const QString right = n >= 2 ? parts[n - 1].trimmed() : QString();
        // Take a span of 10000, a gap of 200, a right text of 1000 and a centre text of 2000. The
        // right text starts at 9000; the centre may take 2 * (9000 - 200 - 5000) = 7600 and starts
        // at 4000; the left text keeps 4000 - 200 = 3800. An absent part starts at span + gap, so
        // taking off the gap leaves its neighbour the full span.
        const double rightStart = right.isEmpty() ? span + gap : span - std::min(span, room_.width(right));
        const double centreRoom = std::max(gap, 2 * std::min(span / 2, rightStart - gap - span / 2));
        const double centreStart = centre.isEmpty() ? span + gap
                                                    : span / 2 - std::min(centreRoom, room_.width(centre)) / 2;
        const double leftRoom = std::max(gap, std::min(rightStart, centreStart) - gap);
        std::vector<ReportCell> cells;
        // The padding is added to each cell's width because roomOf() takes it off again when the
        // text is fitted.
        if (!left.isEmpty())
            cells.push_back({left, r_.left, leftRoom + 2 * pad, Qt::AlignLeft});
        if (!centre.isEmpty())
            cells.push_back({centre, r_.left + span / 2 - centreRoom / 2, centreRoom + 2 * pad, Qt::AlignHCenter});
        if (!right.isEmpty())
            cells.push_back({right, r_.left, span + 2 * pad, Qt::AlignRight});
        return cells;
    }

    void startPage()
    {
        r_.pages.addPage();
        y_ = top_;
        for (const QString &h : t_.header) {
            ReportLine line;
            line.kind = ReportLine::Kind::PageHeader;
            line.y = y_;
            line.cells = bandCells(h);
            r_.pages.addLine(line);
            y_ += r_.lineHeight;
        }
        if (!t_.header.isEmpty())
            y_ += r_.lineHeight / 2;
        // The title stands on the first page only, below the page header.
        if (r_.pages.size() == 1 && !r_.title.isEmpty()) {
            ReportLine line;
            line.kind = ReportLine::Kind::Title;
            line.bold = true;
            line.y = y_;
            line.cells.push_back({r_.title, r_.left, r_.right - r_.left, Qt::AlignHCenter});
            r_.pages.addLine(line);
            y_ += r_.lineHeight * 1.5;
        }
        ReportLine headings;
        headings.kind = ReportLine::Kind::ColumnHeadings;
        headings.bold = true;
        headings.ruleBelow = true;
        headings.y = y_;
        headings.cells = cellsWith(r_.headings);
        // Headings may wrap, so the body starts below their real height, plus a quarter line to
        // clear the rule: two rows of 200 move it down by 450.
        y_ += r_.lineHeight * (room_.rows(r_, headings) + 0.25);
        r_.pages.addLine(headings);
        // Headers and headings do not count as body, so the next line placed stays on this page
        // whatever its height.
        bodyOnPage_ = false;
    }

    void finishPage()
    {
        if (r_.pages.empty())
            return;
        // The footer stands at a fixed height, however little of the page the body filled.
        double y = footerTop_;
        for (const QString &f : t_.footer) {
            ReportLine line;
            line.kind = ReportLine::Kind::PageFooter;
            line.y = y;
            line.cells = bandCells(f);
            r_.pages.addLine(line);
            y += r_.lineHeight;
        }
    }

    const Template &t_;
    RenderedReport &r_;
    QString title_;
    mutable TextRoom room_;
    std::vector<ReportCell> columnCells_;
    double top_ = 0, bottom_ = 0, footerTop_ = 0, y_ = 0;
    bool bodyOnPage_ = false;
};

// Running sums of the summed columns. A lire column adds the whole lire of each row, so its total is the
// sum of the lire printed above it, not the lire of the euro total (which may be a lira away).
struct Sums {
    // One entry for each template column, by the same index; columns that are not summed stay at
    // zero.
    std::vector<double> values;
    void reset(size_t n) { values.assign(n, 0.0); }
};

QStringList sumTexts(const Template &t, const Sums &sums)
{
    QStringList out;
    for (size_t i = 0; i < t.columns.size(); ++i) {
        const Column &c = t.columns[i];
        // An empty text rather than a zero: labelRoom() gives the line's label all the space up to
        // the first cell that shows something.
        if (!c.sum)
            out << QString();
        else if (c.format == Format::Lire)
            out << formatNumber(sums.values[i], 0);
        else
            out << formatNumber(sums.values[i], c.decimals);
    }
    return out;
}

bool sameKey(const QVariant &a, const QVariant &b)
{
    // Nulls count as equal to each other, so rows without a value for the group field form one
    // group instead of one each.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

// --- Form templates --------------------------------------------------------------------------------

bool readMm(const QString &text, double &mm)
{
    bool ok = false;
    mm = text.trimmed().toDouble(&ok);
    // Zero is accepted, as a position may lie on the edge; a caller that needs a real size must
    // test for it.
    return ok && mm >= 0;
}

bool readAlignment(const QString &text, Qt::Alignment &align)
{
    const QString a = text.trimmed().toLower();
    if (a == QLatin1String("left"))
        align = Qt::AlignLeft;
    else if (a == QLatin1String("right"))
        align = Qt::AlignRight;
    else if (a == QLatin1String("center"))
        align = Qt::AlignHCenter;
    else
        return false;
    return true;
}

void parseFormLine(Template &t, int lineNo, const QString &key, const QString &value)
{
    FormSheet &f = t.form;
    if (key == QLatin1String("size")) {
        const QStringList parts = value.split(QLatin1Char(','));
        // Zero is refused here because a stored size of 0 means the whole sheet within its
        // margins.
        if (parts.size() != 2 || !readMm(parts[0], f.widthMm) || !readMm(parts[1], f.heightMm) || f.widthMm <= 0
            || f.heightMm <= 0)
            badTemplate(t, lineNo, QStringLiteral("la misura del modulo è \"larghezza, altezza\" in mm"));
    } else if (key == QLatin1String("across") || key == QLatin1String("down") || key == QLatin1String("copies")) {
        bool ok = false;
        const int n = value.toInt(&ok);
        if (!ok || n < 1 || n > 100)
            badTemplate(t, lineNo, QStringLiteral("\"%1\" è un numero da 1 a 100").arg(key));
        (key == QLatin1String("across") ? f.across : key == QLatin1String("down") ? f.down : f.copies) = n;
    } else if (key == QLatin1String("preprinted")) {
        f.preprinted = readYesNo(t, lineNo, key, value);
    } else if (key == QLatin1String("field")) {
        const QStringList parts = value.split(QLatin1Char('|'));
        FormItem item;
        item.field = parts[0].trimmed();
        // The tests run from left to right and stop at the first failure, so parts 3 to 5 are read
        // only when there are six. The same chain fills the item, which is stored only if all of
        // it passed.
        const bool ok = (parts.size() == 3 || parts.size() == 6) && isIdentifier(item.field)
                        && readMm(parts[1], item.xMm) && readMm(parts[2], item.yMm)
                        && (parts.size() == 3
                            || (readMm(parts[3], item.widthMm) && readAlignment(parts[4], item.align)
                                && parseFormat(parts[5], item.format, item.decimals)));
        if (!ok)
            badTemplate(t, lineNo, QStringLiteral("il campo è \"campo | x | y [| larghezza | allineamento | formato]\""));
        f.items.push_back(item);
    } else if (key == QLatin1String("text")) {
        const QStringList parts = value.split(QLatin1Char('|'));
        FormItem item;
        if (parts.size() < 3 || !readMm(parts[0], item.xMm) || !readMm(parts[1], item.yMm))
            badTemplate(t, lineNo, QStringLiteral("il testo fisso è \"x | y | testo\""));
        // The bars inside a fixed text belong to it and are put back: "10 | 20 | A | B" prints "A
        // | B" at 10, 20.
        item.text = parts.mid(2).join(QLatin1Char('|')).trimmed();
        f.items.push_back(item);
    } else {
        badTemplate(t, lineNo, QStringLiteral("voce sconosciuta \"%1\"").arg(key));
    }
}

// Every record of the source on its own room of the sheet (its copies on the rooms that follow), left
// to right and down, a new sheet when the sheet is full. A text field, and a fixed text showing fields,
// keeps to its width, or without one to the room before the next item of its line and the room's edge
// (drawn smaller when it is longer); a number, a date and a fixed text of its own without a width print
// as they are.
RenderedReport renderForm(Database &db, const Template &t, const QString &title)
{
    RenderedReport r;
    r.paper = t.paper;
    r.orientation = t.orientation;
    r.font = t.font;
    {
        Printer measure = Printer::recording(std::make_shared<PrintRecording>());
        if (!measure.setFont(t.font))
            badTemplate(t, 0, QStringLiteral("carattere non valido"));
        r.lineHeight = measure.textHeight();
    }
    const QSizeF sheet = paperSizeTwips(t.paper, t.orientation);
    r.left = t.marginLeft * Printer::kTwipsPerMm;
    r.right = sheet.width() - t.marginRight * Printer::kTwipsPerMm;
    r.title = expand(t.title, t, title, nullptr, nullptr);

    // All rows are read before placing begins, so the number of rooms is known for the progress
    // dialog and each copy can find its record again by index.
    const SourceRows src = readSource(db, t);
    for (const FormItem &item : t.form.items)
        if (!item.field.isEmpty() && !src.index.contains(item.field.toUpper()))
            badTemplate(t, 0, QStringLiteral("il campo %1 non è nella sorgente %2").arg(item.field, t.source));

    const FormSheet &f = t.form;
    const double blank = TextRoom(t.font).width(QStringLiteral(" "));
    const double roomWidth = f.widthMm > 0 ? f.widthMm : (sheet.width() / Printer::kTwipsPerMm - t.marginLeft - t.marginRight);
    const double roomHeight = f.heightMm > 0 ? f.heightMm : (sheet.height() / Printer::kTwipsPerMm - t.marginTop - t.marginBottom);
    // The room of a text field without a width: up to the next item of its line, or the room's edge,
    // less a blank.
    std::vector<double> textRoom(f.items.size(), 0);
    const double lineMm = r.lineHeight / Printer::kTwipsPerMm;
    for (size_t a = 0; a < f.items.size(); ++a) {
        // In a room 100 mm wide, items at 10 and 60 on one line get 50 and 40 mm, each less a
        // blank. Two items share a line when their heights differ by less than the height of a
        // text line.
        double end = roomWidth;
        for (const FormItem &b : f.items)
            if (b.xMm > f.items[a].xMm && std::abs(b.yMm - f.items[a].yMm) < lineMm)
                end = std::min(end, b.xMm);
        // Kept at a blank or more, because a cell width of 0 means "no limit" to fitLine.
        textRoom[a] = std::max(blank, (end - f.items[a].xMm) * Printer::kTwipsPerMm - blank);
    }
    const size_t perSheet = size_t(f.across) * size_t(f.down);
    // A pre-printed form follows the user's calibration of the printer; the defaults move nothing.
    double shiftX = 0, shiftY = 0;
    if (f.preprinted) {
        shiftX = hundredthsOfMillimetreToTwips(formOffsets().left);
        shiftY = hundredthsOfMillimetreToTwips(formOffsets().top);
    }
    const size_t rooms = src.rows.size() * size_t(f.copies);
    Progress progress(kBuildLabel, qint64(rooms), Progress::Cancel::Allowed);
    for (size_t room = 0; room < rooms; ++room) {
        if (room % kRowsPerStep == 0 && !progress.step(qint64(room)))
            throw BuildStopped{};
        // With 3 records, 2 copies and 4 rooms per sheet there are 6 rooms; room 4 shows record 2
        // (counted from 0) and is the first of the second sheet.
        const size_t i = room / size_t(f.copies);
        const size_t k = room % perSheet;
        if (k == 0)
            r.pages.addPage();
        // The remainder picks the column and the quotient the row: with 2 across, room 3 of a
        // sheet is in the second column of the second row. The margins and the printer offset are
        // added once for the sheet.
        const double originX = (t.marginLeft + double(k % size_t(f.across)) * roomWidth) * Printer::kTwipsPerMm + shiftX;
        const double originY = (t.marginTop + double(k / size_t(f.across)) * roomHeight) * Printer::kTwipsPerMm + shiftY;
        for (size_t n = 0; n < f.items.size(); ++n) {
            const FormItem &item = f.items[n];
            ReportLine line;
            line.kind = item.field.isEmpty() ? ReportLine::Kind::FormText : ReportLine::Kind::FormField;
            line.y = originY + item.yMm * Printer::kTwipsPerMm;
            QString text = item.field.isEmpty()
                               ? expand(item.text, t, title, &src, &src.rows[i])
                               : formatValue(src.rows[i][src.index.value(item.field.toUpper())], item.format,
                                             item.decimals);
            // A field's text, or a fixed text that shows fields ("{APE_COGNOME} {APE_NOME}"), keeps to
            // its room; a fixed text of its own, a number or a date without a width has none.
            double width = item.widthMm * Printer::kTwipsPerMm;
            // A brace tells that a fixed text is filled in when printing, so its length is not
            // known from the template. The item's own width, where given, goes first.
            if (width <= 0 && ((!item.field.isEmpty() && item.format == Format::Text) || item.text.contains(QLatin1Char('{'))))
                width = textRoom[n];
            line.cells.push_back({text, originX + item.xMm * Printer::kTwipsPerMm, width, item.align});
            r.pages.addLine(line);
        }
    }
    if (r.pages.empty())
        r.pages.addPage();  // an empty selection still opens its preview
    return r;
}

}  // namespace

QString templatePath(const QString &baseName)
{
    // The folder set by setTemplateProgramFolder() has precedence; the template is then looked for
    // in its "stampe" subfolder with the extension ".RPT".
    const QString folder = g_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolder;
    return QDir(folder).filePath(QStringLiteral("stampe/") + baseName + QStringLiteral(".RPT"));
}

void setTemplateProgramFolder(const QString &folder) { g_programFolder = folder; }

QStringList ReportLine::texts() const
{
    // The line's label is not among these texts.
    QStringList out;
    for (const ReportCell &c : cells)
        out << c.text;
    return out;
}

namespace {

// Bits kept together in one small field of each stored line. kPageNumbers marks lines with a page
// token, so line() searches only those for replacements.
enum LineFlag : quint8 { kBold = 1, kRuleAbove = 2, kRuleBelow = 4, kPageNumbers = 8 };

// Text blocks start small, for the many short reports, and grow to this.
constexpr size_t kTextBlock = 1 << 20;

QStringEncoder &utf8()
{
    // Stateless, so no conversion carries anything over from the one before; a single encoder
    // therefore serves all texts.
    static QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    return encoder;
}

// The open form matches both {PAGE} and {PAGES}.
bool showsPageNumbers(const QString &text) { return text.contains(QLatin1String("{PAGE")); }

}  // namespace

// A page is stored as the index of its first line and ends where the next one begins, so lines can
// be added only to the last page.
void ReportPages::addPage() { firstLines_.push_back(quint32(lines_.size())); }

quint32 ReportPages::placeOf(const ReportCell &cell)
{
    // Cells of one column have the same position, width and alignment on every line, so these are
    // stored once and each cell keeps just an index. The key compares the positions exactly.
    const auto key = std::make_tuple(cell.x, cell.width, int(cell.align));
    const auto found = placeIndex_.find(key);
    if (found != placeIndex_.end())
        return found->second;
    places_.push_back({cell.x, cell.width, cell.align});
    return placeIndex_[key] = quint32(places_.size() - 1);
}

void ReportPages::addLine(const ReportLine &in)
{
    Q_ASSERT(!empty());
    qsizetype units = in.label.size();
    for (const ReportCell &c : in.cells)
        units += c.text.size();
    // An upper limit for the encoded size of the label and all cells together, so the writes below
    // need no further check.
    const size_t room = size_t(utf8().requiredSpace(units));
    // A line's text is not split between blocks; when the rest of a block is too short it stays
    // unused and a new block is begun.
    if (texts_.empty() || texts_.back().size() - textUsed_ < room) {
        // Blocks go 4096, 8192 and so on up to 1 MiB; a line that needs more than the next size
        // gets a block as large as its need.
        const size_t grown = texts_.empty() ? 4096 : std::min(kTextBlock, 2 * texts_.back().size());
        texts_.emplace_back(std::max(grown, room));
        textUsed_ = 0;
    }
    char *const start = texts_.back().data() + textUsed_;
    Line line;
    line.y = in.y;
    // Block number and offset are stored rather than a pointer, so growth of the block list does
    // not matter to stored lines.
    line.block = quint32(texts_.size() - 1);
    line.offset = quint32(textUsed_);
    line.firstCell = quint32(cells_.size());
    line.cells = quint16(in.cells.size());
    line.kind = quint8(in.kind);
    line.level = qint8(in.level);
    line.flags = (in.bold ? kBold : 0) | (in.ruleAbove ? kRuleAbove : 0) | (in.ruleBelow ? kRuleBelow : 0);
    // Label and cells are written one after the other without separators; the byte counts kept
    // with them are what lets line() take them apart.
    char *at = utf8().appendToBuffer(start, in.label);
    line.labelBytes = quint32(at - start);
    for (const ReportCell &c : in.cells) {
        char *const end = utf8().appendToBuffer(at, c.text);
        cells_.push_back({quint32(end - at), placeOf(c)});
        at = end;
        if (showsPageNumbers(c.text))
            line.flags |= kPageNumbers;
    }
    textUsed_ += size_t(at - start);
    lines_.push_back(line);
}

ReportLine ReportPages::line(size_t index, size_t page) const
{
    const Line &l = lines_[index];
    ReportLine out;
    out.kind = ReportLine::Kind(l.kind);
    out.level = l.level;
    out.y = l.y;
    out.bold = l.flags & kBold;
    out.ruleAbove = l.flags & kRuleAbove;
    out.ruleBelow = l.flags & kRuleBelow;
    // Reads back in the order addLine wrote: the label first, then each cell, moving on by the
    // stored byte count.
    const char *at = texts_[l.block].data() + l.offset;
    out.label = QString::fromUtf8(at, qsizetype(l.labelBytes));
    at += l.labelBytes;
    out.cells.reserve(l.cells);
    for (size_t i = 0; i < l.cells; ++i) {
        const Cell &c = cells_[l.firstCell + i];
        const Place &p = places_[c.place];
        QString text = QString::fromUtf8(at, qsizetype(c.bytes));
        at += c.bytes;
        // Until numberPages() has run the tokens stay as they are. The stored text is not changed,
        // as the numbers go into the copy being returned.
        if (numbered_ && (l.flags & kPageNumbers)) {
            // The closing brace keeps this from touching {PAGES}. The page index counts from 0, so
            // the first of three pages shows 1 and 3.
            text.replace(QLatin1String("{PAGE}"), QString::number(page + 1));
            text.replace(QLatin1String("{PAGES}"), QString::number(size()));
        }
        out.cells.push_back({std::move(text), p.x, p.width, p.align});
    }
    return out;
}

double RenderedReport::labelRoom(const ReportLine &line) const
{
    // The label may run over empty cells up to the first one with text: with a left edge of 500,
    // that cell at 4500 and a padding of 50, it has 3900. Without such a cell it reaches the right
    // margin.
    double end = right;
    for (const ReportCell &c : line.cells)
        if (!c.text.isEmpty()) {
            end = c.x;
            break;
        }
    return end - left - 2 * cellPadding;
}

size_t ReportPages::lineCount(size_t page) const
{
    // The last page has no successor and ends with the stored lines: pages starting at 0 and 40
    // with 55 lines in all hold 40 and 15.
    const size_t end = page + 1 < size() ? firstLines_[page + 1] : lines_.size();
    return end - firstLines_[page];
}

ReportPage ReportPages::operator[](size_t page) const
{
    // Builds the page anew at each call, so a caller that needs it more than once should keep the
    // result. The index must be below size(); at() is the variant that tests it.
    ReportPage out;
    const size_t first = firstLines_[page];
    out.lines.reserve(lineCount(page));
    for (size_t i = first; i < first + lineCount(page); ++i)
        out.lines.push_back(line(i, page));
    return out;
}

ReportPage ReportPages::at(size_t page) const
{
    if (page >= size())
        throw std::out_of_range("ReportPages::at");
    return (*this)[page];
}

std::vector<ReportLine> ReportPages::linesOf(ReportLine::Kind kind) const
{
    std::vector<ReportLine> out;
    for (size_t page = 0; page < size(); ++page) {
        const size_t first = firstLines_[page];
        // The kind is compared on the packed line, so only the lines wanted have their text
        // decoded.
        for (size_t i = first; i < first + lineCount(page); ++i)
            if (ReportLine::Kind(lines_[i].kind) == kind)
                out.push_back(line(i, page));
    }
    return out;
}

size_t ReportPages::bytes() const
{
    // A node of the place index: the key, the value and the tree's links.
    constexpr size_t kIndexNode = sizeof(std::tuple<double, double, int>) + sizeof(quint32) + 4 * sizeof(void *);
    // An estimate of the memory held: capacities rather than sizes are counted, since blocks and
    // lists reserve more than they use.
    size_t n = sizeof(*this) + firstLines_.capacity() * sizeof(quint32) + lines_.bytes() + cells_.bytes()
               + texts_.capacity() * sizeof(std::vector<char>) + places_.capacity() * sizeof(Place)
               + placeIndex_.size() * kIndexNode;
    for (const std::vector<char> &block : texts_)
        n += block.capacity();
    return n;
}

std::vector<ReportLine> RenderedReport::linesOf(ReportLine::Kind kind) const { return pages.linesOf(kind); }

double RenderedReport::textX(const ReportCell &cell, double textWidth) const
{
    // For a cell at 1000, 2000 wide, with a padding of 50 and a text of 500, the text starts at
    // 2450 when right-aligned, 1750 when centred and 1050 when left-aligned.
    if (cell.align & Qt::AlignRight)
        return cell.x + cell.width - cellPadding - textWidth;
    if (cell.align & Qt::AlignHCenter)
        return cell.x + (cell.width - textWidth) / 2;
    return cell.x + cellPadding;
}

// Forms branch off at once. For the others, each row closes the groups that ended, opens the new
// ones, adds to the sums and is placed; only the current and the previous row are held.
RenderedReport Report::render(Database &db, const QString &templatePath, const QString &title)
{
    const Template t = parseTemplate(templatePath);
    if (t.form.present)
        return renderForm(db, t, title);

    RenderedReport r;
    r.paper = t.paper;
    r.orientation = t.orientation;
    r.font = t.font;
    {
        Printer measure = Printer::recording(std::make_shared<PrintRecording>());
        if (!measure.setFont(t.font))
            badTemplate(t, 0, QStringLiteral("carattere non valido"));
        r.lineHeight = measure.textHeight();
        // Half a blank on each side of a cell keeps the texts of neighbouring columns a full blank
        // apart.
        r.cellPadding = measure.textWidth(QStringLiteral(" ")) / 2;
    }
    const QSizeF sheet = paperSizeTwips(t.paper, t.orientation);
    r.left = t.marginLeft * Printer::kTwipsPerMm;
    r.right = sheet.width() - t.marginRight * Printer::kTwipsPerMm;
    r.title = expand(t.title, t, title, nullptr, nullptr);
    for (const Column &c : t.columns)
        r.headings << c.heading;

    Source source(db, t);
    const SourceRows &src = source.fields;
    // Used for the progress dialog only; the loop below ends when the source has no more rows.
    const qint64 rows = source.count();
    Layout layout(t, r, title);

    const size_t levels = t.groups.size();
    // Every row is added to the sums of each level directly, so no total is carried from an inner
    // group to an outer one.
    std::vector<Sums> groupSums(levels);
    Sums grand;
    grand.reset(t.columns.size());
    for (Sums &s : groupSums)
        s.reset(t.columns.size());

    // Takes the last row of the group that ended, since the row now being read already belongs to
    // the next one. The sums are printed first and then cleared, also when the group has no
    // footer.
    auto closeGroup = [&](size_t level, const QVariantList &lastRow) {
        const Group &g = t.groups[level];
        if (!g.footer.isEmpty()) {
            ReportLine line;
            line.kind = ReportLine::Kind::GroupFooter;
            line.level = int(level);
            line.bold = true;
            line.ruleAbove = true;
            line.cells = layout.cellsWith(sumTexts(t, groupSums[level]));
            line.label = expand(g.footer, t, title, &src, &lastRow);
            layout.place(line);
        }
        groupSums[level].reset(t.columns.size());
    };
    auto openGroup = [&](size_t level, const QVariantList &row) {
        const Group &g = t.groups[level];
        if (g.header.isEmpty())
            return;
        ReportLine line;
        line.kind = ReportLine::Kind::GroupHeader;
        line.level = int(level);
        line.bold = true;
        line.label = expand(g.header, t, title, &src, &row);
        layout.place(line, 2);  // never alone at the foot of a page
    };

    Progress progress(kBuildLabel, rows, Progress::Cancel::Allowed);
    // Empty until the first row has been handled; that row opens every level and closes none.
    std::optional<QVariantList> previous;
    for (qint64 n = 0; source.next(); ++n) {
        if (n % qint64(kRowsPerStep) == 0 && !progress.step(n))
            throw BuildStopped{};
        const QVariantList row = source.row();
        size_t changed = 0;
        if (previous) {
            // The value levels stands for "no change". With three levels and a new value in the
            // second, changed becomes 1: levels 2 and 1 are closed, inner first, then 1 and 2 are
            // opened. An inner group is thus closed with its outer one even if its own value is
            // the same.
            changed = levels;
            for (size_t l = 0; l < levels; ++l) {
                const int idx = src.index.value(t.groups[l].field.toUpper());
                if (!sameKey(row[idx], (*previous)[idx])) {
                    changed = l;
                    break;
                }
            }
            // The decrement inside the test lets an unsigned counter run down to 0 without
            // wrapping past it.
            for (size_t l = levels; l-- > changed;)
                closeGroup(l, *previous);
        }
        for (size_t l = changed; l < levels; ++l)
            openGroup(l, row);

        QStringList texts;
        for (size_t i = 0; i < t.columns.size(); ++i) {
            const Column &c = t.columns[i];
            const QVariant value = row[src.index.value(c.field.toUpper())];
            texts << formatValue(value, c.format, c.decimals);
            if (c.sum) {
                // A null adds nothing to the sums, just as it prints nothing.
                double amount = value.isNull() ? 0.0 : value.toDouble();
                if (c.format == Format::Lire)
                    amount = euroInLire(amount);
                grand.values[i] += amount;
                for (Sums &s : groupSums)
                    s.values[i] += amount;
            }
        }
        if (!t.totalsOnly) {
            ReportLine detail;
            detail.kind = ReportLine::Kind::Detail;
            detail.cells = layout.cellsWith(texts);
            layout.place(detail);
        }
        previous = row;
    }
    // No row follows the last one to close its groups, so they are closed here, before the grand
    // total. A source without rows has none to close.
    if (previous)
        for (size_t l = levels; l-- > 0;)
            closeGroup(l, *previous);
    if (t.grandTotal) {
        ReportLine line;
        line.kind = ReportLine::Kind::GrandTotal;
        line.bold = true;
        line.ruleAbove = true;
        line.cells = layout.cellsWith(sumTexts(t, grand));
        line.label = expand(t.grandTotalLabel, t, title, nullptr, nullptr);
        layout.place(line);
    }
    layout.finish();
    return r;
}

bool Report::draw(const RenderedReport &report, Printer &printer)
{
    printer.setOrientation(report.orientation);
    printer.setPaperSize(report.paper);
    // The caller says whether this is a print or a PDF.
    Progress progress(QString(), qint64(report.pages.size()), Progress::Cancel::Allowed);
    for (size_t p = 0; p < report.pages.size(); ++p) {
        // On a stop the job is aborted and endDoc() is not reached; the false result lets
        // writePdf() remove its file.
        if (!progress.step(qint64(p))) {
            printer.abort();
            return false;
        }
        if (p > 0)
            printer.newPage();
        drawPage(report, p, printer);
    }
    printer.endDoc();
    return true;
}

void Report::drawPage(const RenderedReport &report, size_t page, Printer &printer)
{
    // The -1 means "not measured yet", because 0 is already the answer for a proportional font.
    double pitch[2] = {-1, -1};  // regular, bold: measured once a page
    const ReportPage shown = report.pages[page];
    for (const ReportLine &line : shown.lines) {
        PrinterFont font = report.font;
        font.bold = line.bold;
        printer.setFont(font);
        // The height of a full-size text, taken before any size is changed, gives the foot on
        // which smaller texts are set.
        const double foot = printer.textHeight();
        double &linePitch = pitch[line.bold ? 1 : 0];
        if (linePitch < 0)
            linePitch = pitchOf(printer);
        const std::vector<FittedText> texts = fitLine(report, line, printer, linePitch);
        // Where each text is drawn: the label at the left margin, each cell by its alignment.
        std::vector<ReportCell> places;
        // The padding is added because textX() starts the text inside it; labelRoom() has already
        // taken it off.
        if (!line.label.isEmpty())
            places.push_back({line.label, report.left, report.labelRoom(line) + 2 * report.cellPadding, Qt::AlignLeft});
        for (const ReportCell &cell : line.cells)
            if (!cell.text.isEmpty())
                places.push_back(cell);
        for (size_t i = 0; i < texts.size(); ++i) {
            printer.setFontSize(texts[i].points);
            // A smaller text stands on the line's foot.
            const double y = line.y + foot - printer.textHeight();
            for (qsizetype k = 0; k < texts[i].lines.size(); ++k) {
                const QString &text = texts[i].lines[k];
                // Wrapped lines are a full line height apart even in a smaller size, as
                // Layout::place() reserved for them.
                printer.moveTo(report.textX(places[i], printer.textWidth(text)), y + double(k) * report.lineHeight);
                printer.printText(text);
            }
        }
        printer.setFontSize(font.size);
        if (line.ruleAbove)
            printer.line(report.left, line.y, report.right, line.y);
        if (line.ruleBelow) {
            // Counts the rows from the same fitting used to draw, so the rule lies under the
            // tallest text of the line.
            const double below = line.y + rowsOf(texts) * report.lineHeight;
            printer.line(report.left, below, report.right, below);
        }
    }
}

bool Report::writePdf(const RenderedReport &report, const QString &pdfPath)
{
    Progress progress(QStringLiteral("Salvataggio del PDF in corso..."));
    bool done = false;
    {
        // The inner block ends the printer's life before the removal below, so a stopped PDF is
        // deleted only after the printer is gone.
        Printer printer = Printer::pdf(pdfPath);
        done = draw(report, printer);
    }
    if (!done)
        QFile::remove(pdfPath);
    return done;
}

// Returns nullptr when the user stopped the build or a capture took the report, so callers must
// test the result. Other errors, such as a bad template, go on to the caller.
QWidget *Report::preview(Database &db, const QString &templatePath, const QString &title, QWidget *parent,
                         const QString &jobName)
{
    RenderedReport report;
    try {
        report = render(db, templatePath, title);
    } catch (const BuildStopped &) {
        returnFreedMemory();
        return nullptr;
    }
    returnFreedMemory();  // the rows read for the build
    if (g_reportCapture) {
        // The report is moved into the capture, and a missing job name is replaced by the title.
        g_reportCapture->shown_.push_back({templatePath, title, jobName.isEmpty() ? title : jobName, std::move(report)});
        return nullptr;
    }
    // The window takes over the report, so it no longer needs the database or the template to show
    // its pages.
    auto *window = new ReportPreview(std::move(report), parent);
    window->setWindowTitle(title);
    window->setJobName(jobName);
    window->show();
    return window;
}

void Report::toPdf(Database &db, const QString &templatePath, const QString &title, const QString &pdfPath)
{
    try {
        // Rendering finishes before writePdf() is entered, so a stop while building ends before
        // any PDF is begun; one while drawing is handled inside writePdf().
        writePdf(render(db, templatePath, title), pdfPath);
    } catch (const BuildStopped &) {
    }
}

void returnFreedMemory()
{
#if defined(__GLIBC__)
    // Asks glibc to give free heap memory back to the system, which it may otherwise keep for
    // later use. With other C libraries this function does nothing.
    malloc_trim(0);
#endif
}

// Takes effect for every preview() from now on and replaces a capture set earlier.
ReportCapture::ReportCapture() { g_reportCapture = this; }

ReportCapture::~ReportCapture()
{
    // Clears the pointer only if it still refers to this object, so the end of an older capture
    // does not switch off a newer one.
    if (g_reportCapture == this)
        g_reportCapture = nullptr;
}

}  // namespace platform
