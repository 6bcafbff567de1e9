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

#include <algorithm>
#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {

QString g_programFolder;
ReportCapture *g_reportCapture = nullptr;

// The user stopped a build from its progress dialog, in a step or in its reading statement; the caller
// shows nothing.
using BuildStopped = WorkStopped;

// How many rows a long build reads or lays out between two looks at its progress dialog.
constexpr size_t kRowsPerStep = 256;
const QString kBuildLabel = QStringLiteral("Preparazione delle pagine della stampa in corso...");

const QString kSource = QStringLiteral("Stampa");

enum class Format { Text, Date, Number, Lire };
// The decimals of the "truncated" number format: whole units, the fraction dropped toward zero.
constexpr int kTruncated = -1;

struct Column {
    QString field;
    QString heading;
    double widthMm = 0;
    Qt::Alignment align = Qt::AlignLeft;
    Format format = Format::Text;
    int decimals = 0;
    bool sum = false;
};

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

bool isIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

QString quoted(const QString &identifier) { return QLatin1Char('"') + identifier + QLatin1Char('"'); }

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
    if (value.compare(QLatin1String("no"), Qt::CaseInsensitive) != 0)
        badTemplate(t, lineNo, QStringLiteral("\"%1\" vale yes o no").arg(key));
    return false;
}

// Texts cut to the room they are printed in, measured in the report's font: a long value ends at its
// column's edge instead of running into the next one. Numbers are never cut: a column too narrow for
// them is a fault of its template.
class TextRoom {
public:
    explicit TextRoom(const PrinterFont &font) : regular_(measure(font, false)), bold_(measure(font, true)) {}

    double width(const QString &text, bool bold) const { return (bold ? bold_ : regular_).textWidth(text); }

    QString cut(const QString &text, double room, bool bold) const
    {
        if (width(text, bold) <= room)
            return text;
        qsizetype fits = 0;
        for (qsizetype lo = 0, hi = text.size(); lo <= hi;) {
            const qsizetype mid = (lo + hi) / 2;
            if (width(text.left(mid), bold) <= room) {
                fits = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        return text.left(fits).trimmed();
    }

private:
    static Printer measure(PrinterFont font, bool bold)
    {
        Printer printer = Printer::recording(std::make_shared<PrintRecording>());
        font.bold = bold;
        printer.setFont(font);
        return printer;
    }

    Printer regular_;
    Printer bold_;
};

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
    if (rounded == 0)
        rounded = 0;  // no "-0,00"
    return italian().toString(rounded, 'f', decimals);
}

QString formatLire(double euro) { return formatNumber(euroInLire(euro), 0); }

QString formatValue(const QVariant &value, Format format, int decimals)
{
    if (value.isNull())
        return {};
    switch (format) {
    case Format::Text:
        break;
    case Format::Date: {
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
    if (value.typeId() == QMetaType::Double)
        return formatNumber(value.toDouble(), 2);
    return value.toString();
}

void parseFormLine(Template &t, int lineNo, const QString &key, const QString &value);

Template parseTemplate(const QString &path)
{
    Template t;
    t.path = path;
    QFile file(path);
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
            if (section == QLatin1String("group"))
                t.groups.push_back({});
            if (section == QLatin1String("form"))
                t.form.present = true;
            continue;
        }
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
                const qsizetype comma = value.lastIndexOf(QLatin1Char(','));
                bool ok = comma > 0;
                const double size = ok ? value.mid(comma + 1).trimmed().toDouble(&ok) : 0;
                if (!ok || size <= 0)
                    badTemplate(t, lineNo, QStringLiteral("il carattere è \"nome, dimensione\""));
                t.font.name = value.left(comma).trimmed();
                t.font.size = size;
            } else if (key == QLatin1String("source")) {
                const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                const bool ok = parts.size() == 2 && isIdentifier(parts[1]) &&
                                (parts[0].compare(QLatin1String("table"), Qt::CaseInsensitive) == 0 ||
                                 parts[0].compare(QLatin1String("query"), Qt::CaseInsensitive) == 0);
                if (!ok)
                    badTemplate(t, lineNo, QStringLiteral("la sorgente è \"table NOME\" o \"query NOME\""));
                t.sourceIsQuery = parts[0].compare(QLatin1String("query"), Qt::CaseInsensitive) == 0;
                t.source = parts[1];
                haveSource = true;
            } else if (key == QLatin1String("filter")) {
                t.filter = value;
            } else if (key == QLatin1String("sort")) {
                t.sort = value;
            } else if (key == QLatin1String("total")) {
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
    if (!haveSource)
        badTemplate(t, 0, QStringLiteral("manca la sorgente dei dati (source)"));
    if (t.form.present && (!t.columns.empty() || !t.groups.empty()))
        badTemplate(t, 0, QStringLiteral("un modulo non ha colonne né gruppi"));
    if (t.columns.empty() && !t.form.present)
        badTemplate(t, 0, QStringLiteral("nessuna colonna"));
    for (const Group &g : t.groups)
        if (g.field.isEmpty())
            badTemplate(t, 0, QStringLiteral("un gruppo senza campo (field)"));
    return t;
}

// Reads the rows of the template's source through the caller's connection.
struct SourceRows {
    QHash<QString, int> index;  // upper-case field name -> position
    std::vector<QVariantList> rows;
};

SourceRows readSource(Database &db, const Template &t)
{
    QString from;
    Params params;
    if (t.sourceIsQuery) {
        if (!db.hasNamedQuery(t.source))
            throw DbError(DbError::Kind::NotFound,
                          QStringLiteral("Query della stampa inesistente: %1").arg(t.source), kSource);
        const Database::NamedQuery nq = db.namedQuery(t.source);
        QString sql = nq.sql.trimmed();
        while (sql.endsWith(QLatin1Char(';')))
            sql.chop(1);
        from = QLatin1Char('(') + sql + QLatin1Char(')');
        params = nq.params;
    } else {
        if (!db.tableExists(t.source))
            throw DbError(DbError::Kind::NotFound,
                          QStringLiteral("Tabella della stampa inesistente: %1").arg(t.source), kSource);
        from = quoted(t.source);
    }
    QString sql = QStringLiteral("SELECT * FROM %1 AS src").arg(from);
    if (!t.filter.isEmpty())
        sql += QStringLiteral(" WHERE ") + t.filter;
    QStringList order;
    for (const Group &g : t.groups)
        order << quoted(g.field);
    if (!t.sort.isEmpty())
        order << t.sort;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));

    SourceRows out;
    Query q = db.query(sql, params);
    for (int c = 0; c < q.columnCount(); ++c)
        out.index.insert(q.columnName(c).toUpper(), c);
    auto require = [&](const QString &field) {
        if (!out.index.contains(field.toUpper()))
            badTemplate(t, 0, QStringLiteral("il campo %1 non è nella sorgente %2").arg(field, t.source));
    };
    for (const Column &c : t.columns)
        require(c.field);
    for (const Group &g : t.groups)
        require(g.field);
    Progress progress(QStringLiteral("Lettura dei dati della stampa in corso..."), 0, Progress::Cancel::Allowed);
    while (q.next()) {
        out.rows.push_back(q.row());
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
    static const QRegularExpression re(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*)(?::([a-z0-9:]+))?\\}"));
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        const QString name = m.captured(1).toUpper();
        if (name == QLatin1String("TITLE")) {
            out += title;
        } else if (name == QLatin1String("DATE")) {
            out += platform::today().toString(QStringLiteral("dd/MM/yyyy"));
        } else if (name == QLatin1String("PAGE") || name == QLatin1String("PAGES")) {
            out += m.captured(0);
        } else {
            if (!src || !row || !src->index.contains(name))
                badTemplate(t, 0, QStringLiteral("il campo %1 non è nella sorgente %2").arg(m.captured(1), t.source));
            const QString value = row->at(src->index.value(name)).toString().trimmed();
            // Headings: a year's description names itself when it starts with the word; a place is
            // followed by its comma only when there is one.
            if (m.captured(2) == QLatin1String("year")) {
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
    out += text.mid(last);
    return out;
}

class Layout {
public:
    Layout(const Template &t, RenderedReport &r, const QString &title)
        : t_(t), r_(r), title_(title), room_(t.font)
    {
        const QSizeF sheet = paperSizeTwips(t.paper, t.orientation);
        top_ = t.marginTop * Printer::kTwipsPerMm;
        bottom_ = sheet.height() - t.marginBottom * Printer::kTwipsPerMm;
        footerTop_ = bottom_ - double(t.footer.size()) * r.lineHeight;
        double x = r.left;
        for (const Column &c : t.columns) {
            const double width = c.widthMm * Printer::kTwipsPerMm;
            columnCells_.push_back({QString(), x, width, c.align});
            x += width;
        }
        if (x > r.right + 1)
            badTemplate(t, 0, QStringLiteral("le colonne sono più larghe della pagina"));
    }

    // The texts in their columns, each text cut to its column (headings: every column; other lines:
    // the text columns, a number or a date is never cut).
    std::vector<ReportCell> cellsWith(const QStringList &texts, bool headings = false) const
    {
        std::vector<ReportCell> cells = columnCells_;
        for (size_t i = 0; i < cells.size(); ++i) {
            cells[i].text = texts.value(qsizetype(i));
            if (headings || t_.columns[i].format == Format::Text)
                cells[i].text = room_.cut(cells[i].text, cells[i].width - 2 * r_.cellPadding, headings);
        }
        return cells;
    }

    // A group line's label, from the left margin to the first column that shows something on its line.
    QString fitLabel(const QString &label, const std::vector<ReportCell> &cells) const
    {
        double end = r_.right;
        for (const ReportCell &c : cells)
            if (!c.text.isEmpty()) {
                end = c.x;
                break;
            }
        return room_.cut(label, end - r_.left - 2 * r_.cellPadding, true);
    }

    // Places a body line, starting a new page when it (and `keepWith` - 1 lines after it) would not fit.
    void place(ReportLine line, int keepWith = 1)
    {
        if (r_.pages.empty() || (y_ + keepWith * r_.lineHeight > footerTop_ + 0.5 && bodyOnPage_)) {
            finishPage();
            startPage();
        }
        line.y = y_;
        r_.pages.back().lines.push_back(std::move(line));
        y_ += r_.lineHeight;
        bodyOnPage_ = true;
    }

    void finish()
    {
        if (r_.pages.empty())
            startPage();
        finishPage();
        const QString pages = QString::number(r_.pages.size());
        for (size_t p = 0; p < r_.pages.size(); ++p)
            for (ReportLine &line : r_.pages[p].lines)
                for (ReportCell &cell : line.cells) {
                    cell.text.replace(QLatin1String("{PAGE}"), QString::number(p + 1));
                    cell.text.replace(QLatin1String("{PAGES}"), pages);
                }
    }

private:
    std::vector<ReportCell> bandCells(const QString &band) const
    {
        const QStringList parts = expand(band, t_, title_, nullptr, nullptr).split(QLatin1Char('|'));
        std::vector<Qt::Alignment> aligns;
        if (parts.size() == 1)
            aligns = {Qt::AlignLeft};
        else if (parts.size() == 2)
            aligns = {Qt::AlignLeft, Qt::AlignRight};
        else
            aligns = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        // The right part keeps its room, the centre part what is left beside it, the left part what is
        // left before them: none runs into another. Positions count from the band's first column.
        const qsizetype n = parts.size() >= 3 ? 3 : parts.size();
        const double span = r_.right - r_.left - 2 * r_.cellPadding;
        const double gap = room_.width(QStringLiteral("  "), false);
        QString left = parts[0].trimmed();
        QString centre = n == 3 ? parts[1].trimmed() : QString();
        QString right = n >= 2 ? parts[n - 1].trimmed() : QString();
        right = room_.cut(right, span, false);
        const double rightStart = right.isEmpty() ? span + gap : span - room_.width(right, false);
        centre = room_.cut(centre, 2 * std::max(0.0, std::min(span / 2, rightStart - gap - span / 2)), false);
        const double centreStart = centre.isEmpty() ? span + gap : span / 2 - room_.width(centre, false) / 2;
        left = room_.cut(left, std::min(rightStart, centreStart) - gap, false);
        const QString texts[3] = {left, n == 3 ? centre : right, right};
        std::vector<ReportCell> cells;
        for (size_t i = 0; i < aligns.size(); ++i) {
            const QString &text = texts[i];
            if (!text.isEmpty())
                cells.push_back({text, r_.left, r_.right - r_.left, aligns[i]});
        }
        return cells;
    }

    void startPage()
    {
        r_.pages.push_back({});
        auto &lines = r_.pages.back().lines;
        y_ = top_;
        for (const QString &h : t_.header) {
            ReportLine line;
            line.kind = ReportLine::Kind::PageHeader;
            line.y = y_;
            line.cells = bandCells(h);
            lines.push_back(line);
            y_ += r_.lineHeight;
        }
        if (!t_.header.isEmpty())
            y_ += r_.lineHeight / 2;
        if (r_.pages.size() == 1 && !r_.title.isEmpty()) {
            ReportLine line;
            line.kind = ReportLine::Kind::Title;
            line.bold = true;
            line.y = y_;
            line.cells.push_back({room_.cut(r_.title, r_.right - r_.left, true), r_.left, r_.right - r_.left,
                                  Qt::AlignHCenter});
            lines.push_back(line);
            y_ += r_.lineHeight * 1.5;
        }
        ReportLine headings;
        headings.kind = ReportLine::Kind::ColumnHeadings;
        headings.bold = true;
        headings.ruleBelow = true;
        headings.y = y_;
        headings.cells = cellsWith(r_.headings, true);
        lines.push_back(headings);
        y_ += r_.lineHeight * 1.25;
        bodyOnPage_ = false;
    }

    void finishPage()
    {
        if (r_.pages.empty())
            return;
        double y = footerTop_;
        for (const QString &f : t_.footer) {
            ReportLine line;
            line.kind = ReportLine::Kind::PageFooter;
            line.y = y;
            line.cells = bandCells(f);
            r_.pages.back().lines.push_back(line);
            y += r_.lineHeight;
        }
    }

    const Template &t_;
    RenderedReport &r_;
    QString title_;
    TextRoom room_;
    std::vector<ReportCell> columnCells_;
    double top_ = 0, bottom_ = 0, footerTop_ = 0, y_ = 0;
    bool bodyOnPage_ = false;
};

// Running sums of the summed columns. A lire column adds the whole lire of each row, so its total is the
// sum of the lire printed above it, not the lire of the euro total (which may be a lira away).
struct Sums {
    std::vector<double> values;
    void reset(size_t n) { values.assign(n, 0.0); }
};

QStringList sumTexts(const Template &t, const Sums &sums)
{
    QStringList out;
    for (size_t i = 0; i < t.columns.size(); ++i) {
        const Column &c = t.columns[i];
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
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

// --- Form templates --------------------------------------------------------------------------------

bool readMm(const QString &text, double &mm)
{
    bool ok = false;
    mm = text.trimmed().toDouble(&ok);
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
        item.text = parts.mid(2).join(QLatin1Char('|')).trimmed();
        f.items.push_back(item);
    } else {
        badTemplate(t, lineNo, QStringLiteral("voce sconosciuta \"%1\"").arg(key));
    }
}

// Every record of the source on its own room of the sheet (its copies on the rooms that follow), left
// to right and down, a new sheet when the sheet is full. A text field, and a fixed text showing fields,
// is cut to its width, or without one before the next item of its line and the room's edge (a number
// or a date never is); a fixed text of its own prints whole.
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

    const SourceRows src = readSource(db, t);
    for (const FormItem &item : t.form.items)
        if (!item.field.isEmpty() && !src.index.contains(item.field.toUpper()))
            badTemplate(t, 0, QStringLiteral("il campo %1 non è nella sorgente %2").arg(item.field, t.source));

    const TextRoom fit(t.font);
    const FormSheet &f = t.form;
    const double roomWidth = f.widthMm > 0 ? f.widthMm : (sheet.width() / Printer::kTwipsPerMm - t.marginLeft - t.marginRight);
    const double roomHeight = f.heightMm > 0 ? f.heightMm : (sheet.height() / Printer::kTwipsPerMm - t.marginTop - t.marginBottom);
    // The room of a text field without a width: up to the next item of its line, or the room's edge,
    // less a blank.
    std::vector<double> textRoom(f.items.size(), 0);
    const double lineMm = r.lineHeight / Printer::kTwipsPerMm;
    for (size_t a = 0; a < f.items.size(); ++a) {
        double end = roomWidth;
        for (const FormItem &b : f.items)
            if (b.xMm > f.items[a].xMm && std::abs(b.yMm - f.items[a].yMm) < lineMm)
                end = std::min(end, b.xMm);
        textRoom[a] = (end - f.items[a].xMm) * Printer::kTwipsPerMm - fit.width(QStringLiteral(" "), false);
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
        const size_t i = room / size_t(f.copies);
        const size_t k = room % perSheet;
        if (k == 0)
            r.pages.push_back({});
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
            // A field's text, or a fixed text that shows fields ("{APE_COGNOME} {APE_NOME}").
            if ((!item.field.isEmpty() && item.format == Format::Text) || item.text.contains(QLatin1Char('{')))
                text = fit.cut(text, item.widthMm > 0 ? item.widthMm * Printer::kTwipsPerMm : textRoom[n], false);
            line.cells.push_back({text, originX + item.xMm * Printer::kTwipsPerMm,
                                  item.widthMm * Printer::kTwipsPerMm, item.align});
            r.pages.back().lines.push_back(std::move(line));
        }
    }
    if (r.pages.empty())
        r.pages.push_back({});  // an empty selection still opens its preview
    return r;
}

}  // namespace

QString templatePath(const QString &baseName)
{
    const QString folder = g_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolder;
    return QDir(folder).filePath(QStringLiteral("stampe/") + baseName + QStringLiteral(".RPT"));
}

void setTemplateProgramFolder(const QString &folder) { g_programFolder = folder; }

QStringList ReportLine::texts() const
{
    QStringList out;
    for (const ReportCell &c : cells)
        out << c.text;
    return out;
}

std::vector<ReportLine> RenderedReport::linesOf(ReportLine::Kind kind) const
{
    std::vector<ReportLine> out;
    for (const ReportPage &page : pages)
        for (const ReportLine &line : page.lines)
            if (line.kind == kind)
                out.push_back(line);
    return out;
}

double RenderedReport::textX(const ReportCell &cell, double textWidth) const
{
    if (cell.align & Qt::AlignRight)
        return cell.x + cell.width - cellPadding - textWidth;
    if (cell.align & Qt::AlignHCenter)
        return cell.x + (cell.width - textWidth) / 2;
    return cell.x + cellPadding;
}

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
        r.cellPadding = measure.textWidth(QStringLiteral(" ")) / 2;
    }
    const QSizeF sheet = paperSizeTwips(t.paper, t.orientation);
    r.left = t.marginLeft * Printer::kTwipsPerMm;
    r.right = sheet.width() - t.marginRight * Printer::kTwipsPerMm;
    r.title = expand(t.title, t, title, nullptr, nullptr);
    for (const Column &c : t.columns)
        r.headings << c.heading;

    const SourceRows src = readSource(db, t);
    Layout layout(t, r, title);

    const size_t levels = t.groups.size();
    std::vector<Sums> groupSums(levels);
    Sums grand;
    grand.reset(t.columns.size());
    for (Sums &s : groupSums)
        s.reset(t.columns.size());

    auto closeGroup = [&](size_t level, const QVariantList &lastRow) {
        const Group &g = t.groups[level];
        if (!g.footer.isEmpty()) {
            ReportLine line;
            line.kind = ReportLine::Kind::GroupFooter;
            line.level = int(level);
            line.bold = true;
            line.ruleAbove = true;
            line.cells = layout.cellsWith(sumTexts(t, groupSums[level]));
            line.label = layout.fitLabel(expand(g.footer, t, title, &src, &lastRow), line.cells);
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
        line.label = layout.fitLabel(expand(g.header, t, title, &src, &row), {});
        layout.place(line, 2);  // never alone at the foot of a page
    };

    Progress progress(kBuildLabel, qint64(src.rows.size()), Progress::Cancel::Allowed);
    const QVariantList *previous = nullptr;
    for (const QVariantList &row : src.rows) {
        const size_t n = size_t(&row - src.rows.data());
        if (n % kRowsPerStep == 0 && !progress.step(qint64(n)))
            throw BuildStopped{};
        size_t changed = 0;
        if (previous) {
            changed = levels;
            for (size_t l = 0; l < levels; ++l) {
                const int idx = src.index.value(t.groups[l].field.toUpper());
                if (!sameKey(row[idx], (*previous)[idx])) {
                    changed = l;
                    break;
                }
            }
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
        previous = &row;
    }
    if (previous)
        for (size_t l = levels; l-- > 0;)
            closeGroup(l, *previous);
    if (t.grandTotal) {
        ReportLine line;
        line.kind = ReportLine::Kind::GrandTotal;
        line.bold = true;
        line.ruleAbove = true;
        line.cells = layout.cellsWith(sumTexts(t, grand));
        line.label = layout.fitLabel(expand(t.grandTotalLabel, t, title, nullptr, nullptr), line.cells);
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
    for (const ReportLine &line : report.pages[page].lines) {
        PrinterFont font = report.font;
        font.bold = line.bold;
        printer.setFont(font);
        if (!line.label.isEmpty()) {
            printer.moveTo(report.left + report.cellPadding, line.y);
            printer.printText(line.label);
        }
        for (const ReportCell &cell : line.cells) {
            if (cell.text.isEmpty())
                continue;
            printer.moveTo(report.textX(cell, printer.textWidth(cell.text)), line.y);
            printer.printText(cell.text);
        }
        if (line.ruleAbove)
            printer.line(report.left, line.y, report.right, line.y);
        if (line.ruleBelow)
            printer.line(report.left, line.y + report.lineHeight, report.right, line.y + report.lineHeight);
    }
}

bool Report::writePdf(const RenderedReport &report, const QString &pdfPath)
{
    Progress progress(QStringLiteral("Salvataggio del PDF in corso..."));
    bool done = false;
    {
        Printer printer = Printer::pdf(pdfPath);
        done = draw(report, printer);
    }
    if (!done)
        QFile::remove(pdfPath);
    return done;
}

QWidget *Report::preview(Database &db, const QString &templatePath, const QString &title, QWidget *parent)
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
        g_reportCapture->shown_.push_back({templatePath, title, std::move(report)});
        return nullptr;
    }
    auto *window = new ReportPreview(std::move(report), parent);
    window->setWindowTitle(title);
    window->show();
    return window;
}

void Report::toPdf(Database &db, const QString &templatePath, const QString &title, const QString &pdfPath)
{
    try {
        writePdf(render(db, templatePath, title), pdfPath);
    } catch (const BuildStopped &) {
    }
}

void returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

ReportCapture::ReportCapture() { g_reportCapture = this; }

ReportCapture::~ReportCapture()
{
    if (g_reportCapture == this)
        g_reportCapture = nullptr;
}

}  // namespace platform
