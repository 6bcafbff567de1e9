// Every report template rendered with the longest values its fields can hold: no two printed items
// overlap, nothing runs past its column, past the rules of its table or off the sheet, and a text goes on
// the next line only at a blank. A text field is as long as its column is declared in the structure, in
// words of kLongestWord letters (a code of a few more letters is one word); a date is dd/mm/yyyy; a
// number, which a column must show whole, is as long as its format's kind allows in a condominium's books:
// an amount (euro, two decimals, whole euro) -999.999,99, lire -999.999.999, a whole number (a count, a
// register number, days) five digits, a quantity with three or more decimals (millesimal values, cubic
// metres) five whole digits. Then every list rendered with values of the length users store, and with the
// names the program writes itself (instalments, balances): a row takes one line wherever its line has room
// for it.
#include "support/testdb.h"

#include "platform/printer.h"
#include "platform/report.h"
#include "schema/structure.h"
#include "years/years.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace platform;

namespace {

const QString kStampe = QStringLiteral(TESSARO_SOURCE_DIR "/stampe");
constexpr double kLongestAmount = -999999.99;
constexpr double kLongestLireAmount = -999999999 / 1936.27;  // in euro: the work tables hold euro
constexpr double kLongestCount = 99999;
constexpr double kLongestQuantity = -99999.999999;
// A field the structure does not declare (a computed one): as long as a description.
constexpr int kUndeclaredWidth = 40;
// The longest word of a description.
constexpr int kLongestWord = 15;

// Templates whose layout cannot hold the longest values, with the reason. Empty when every template
// passes.
const QHash<QString, QString> kExempt = {
    {QStringLiteral("stAcqpp"),
     QStringLiteral("seventeen number columns of one unit's water readings and charges across the sheet: they hold a "
                    "unit's values (to 99.999,99), not an account's")},
};

enum class Kind { Text, Date, Amount, Lire, Count, Quantity };

Kind kindOf(const QString &format)
{
    const QString f = format.trimmed().toLower();
    if (f.isEmpty() || f == QLatin1String("text") || f == QLatin1String("year") || f == QLatin1String("comma"))
        return Kind::Text;
    if (f == QLatin1String("date"))
        return Kind::Date;
    if (f == QLatin1String("lire"))
        return Kind::Lire;
    if (f == QLatin1String("integer"))
        return Kind::Count;
    if (f.startsWith(QLatin1String("number:")) && f.mid(7).toInt() >= 3)
        return Kind::Quantity;
    return Kind::Amount;
}

// Stored queries that show a table's columns under shorter names (ACO_DESCR1 as DESCR1), and their
// computed fields' longest texts: where a query's fields find their widths.
struct QuerySource {
    QString table;
    QString prefix;
    QHash<QString, int> computed;  // upper-case name -> characters
};
const QHash<QString, QuerySource> kQuerySources = {
    {QStringLiteral("QSTCF24"),
     {QStringLiteral("TMPCF24"), QString(),
      {{QStringLiteral("ANNORIF1"), 4}, {QStringLiteral("ANNORIF2"), 4}, {QStringLiteral("ANNORIF3"), 4},
       {QStringLiteral("ANNORIF4"), 4}, {QStringLiteral("ANNORIF5"), 4}, {QStringLiteral("ANNORIF6"), 4}}}},
    {QStringLiteral("QST770SX"), {QStringLiteral("ANCONDO"), QStringLiteral("ACO_"), {}}},
    // A table's description and the first 8 characters of its measure.
    {QStringLiteral("QSTMILL"), {QStringLiteral("ANINTER"), QString(), {{QStringLiteral("DESCTAB"), 20}, {QStringLiteral("MISTAB"), 8}}}},
    {QStringLiteral("QSTMILL1"), {QStringLiteral("ANINTER"), QString(), {{QStringLiteral("DESCTAB"), 20}, {QStringLiteral("MISTAB"), 8}}}},
    // The agent's town code and the date of the print.
    {QStringLiteral("QST770SC"),
     {QStringLiteral("ANCONDO"), QStringLiteral("ACO_"), {{QStringLiteral("COMUNE"), 5}, {QStringLiteral("DATA"), 10}}}},
};

struct Probe {
    QString copy;                  // the template reading the probe row
    QHash<QString, Kind> fields;   // upper-case name
    QStringList columns;           // the fields of [columns], in order
    std::vector<Kind> columnKinds; // as their formats show them
    QStringList formItems;         // the items of [form] in order: a field's name, or empty for a fixed text
    std::vector<Kind> formKinds;
    std::vector<bool> columnSums;  // the columns summed in footers and the grand total
    QStringList groups;            // the group fields, outermost first
    QString sourceTable;
    QuerySource query;             // of a stored query known to kQuerySources
};

// The column of that name in the structure, the source's own table first; none for a computed field.
const schema::Column *declared(const Probe &p, const QString &field)
{
    if (const schema::Table *own = schema::table(p.sourceTable)) {
        if (const schema::Column *c = own->column(field))
            return c;
        if (const schema::Column *c = own->column(p.query.prefix + field))
            return c;
    }
    for (const schema::Table &t : schema::tables())
        if (const schema::Column *c = t.column(field))
            return c;
    return nullptr;
}

// Characters a text field holds: its declared width, a memo's 255, a computed field's kUndeclaredWidth;
// 0 for a number or a date shown as text.
int declaredWidth(const Probe &p, const QString &field)
{
    if (p.query.computed.contains(field))
        return p.query.computed.value(field);
    const schema::Column *c = declared(p, field);
    if (!c)
        return kUndeclaredWidth;
    if (c->type == schema::ColType::Text)
        return c->width > 0 ? c->width : 255;
    if (c->type == schema::ColType::Memo)
        return 255;
    return 0;
}

// A copy of the template that reads one row of the longest values instead of its source.
Probe probeOf(const QString &path, const QString &folder)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    Probe p;
    QString section;
    QStringList out;
    const auto use = [&](const QString &field, const QString &format) {
        const QString name = field.trimmed().toUpper();
        if (name.isEmpty() || name == QLatin1String("TITLE") || name == QLatin1String("DATE") ||
            name == QLatin1String("PAGE") || name == QLatin1String("PAGES"))
            return;
        const Kind kind = kindOf(format);
        if (!p.fields.contains(name) || kind != Kind::Text)
            p.fields[name] = kind;
    };
    static const QRegularExpression placeholder(QStringLiteral("\\{([A-Za-z_][A-Za-z0-9_]*)(?::([a-z0-9:]+))?\\}"));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            section = line.toLower();
            out << raw;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = eq > 0 ? line.left(eq).trimmed().toLower() : QString();
        const QString value = eq > 0 ? line.mid(eq + 1).trimmed() : QString();
        if (line.startsWith(QLatin1Char('#')) || eq < 0) {
            out << raw;
            continue;
        }
        if (section == QLatin1String("[report]") && (key == QLatin1String("filter") || key == QLatin1String("sort")))
            continue;
        if (section == QLatin1String("[report]") && key == QLatin1String("source")) {
            const QStringList words = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.value(0).toLower() == QLatin1String("table"))
                p.sourceTable = words.value(1);
            p.query = kQuerySources.value(words.value(1));
            if (!p.query.table.isEmpty())
                p.sourceTable = p.query.table;
            out << QStringLiteral("source = query FITPROBE");
            continue;
        }
        const QStringList parts = value.split(QLatin1Char('|'));
        if (section == QLatin1String("[columns]") && key == QLatin1String("column")) {
            use(parts.value(0), parts.value(4));
            p.columns << parts.value(0).trimmed().toUpper();
            p.columnKinds.push_back(kindOf(parts.value(4)));
            p.columnSums.push_back(parts.value(5).trimmed().toLower() == QLatin1String("sum"));
        } else if (section == QLatin1String("[form]") && key == QLatin1String("field")) {
            use(parts.value(0), parts.value(5));
            p.formItems << parts.value(0).trimmed().toUpper();
            p.formKinds.push_back(kindOf(parts.value(5)));
        } else if (section == QLatin1String("[form]") && key == QLatin1String("text")) {
            p.formItems << QString();
            p.formKinds.push_back(Kind::Text);
        }
        else if (section.startsWith(QLatin1String("[group")) && key == QLatin1String("field")) {
            use(parts.value(0), {});
            p.groups << parts.value(0).trimmed().toUpper();
        }
        for (auto it = placeholder.globalMatch(value); it.hasNext();) {
            const auto m = it.next();
            use(m.captured(1), m.captured(2));
        }
        out << raw;
    }
    p.copy = QDir(folder).filePath(QFileInfo(path).fileName());
    QFile copy(p.copy);
    copy.open(QIODevice::WriteOnly);
    copy.write(out.join(QLatin1Char('\n')).toUtf8());
    return p;
}

// The longest text of WIDTH characters, of the widest letter: a code or a tax code of up to kLongestWord + 1
// characters is one word, a longer text words of kLongestWord ("AMMINISTRAZIONE") between single blanks.
QString longestText(int width)
{
    if (width <= kLongestWord + 1)
        return QString(width, QLatin1Char('W'));
    QString text;
    while (text.size() < width)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + QString(kLongestWord, QLatin1Char('W'));
    text.truncate(width);
    return text.endsWith(QLatin1Char(' ')) ? text.chopped(1) + QLatin1Char('W') : text;
}

// The longest value of a field shown as text, as an SQL literal and as printed.
QString textLiteral(const Probe &p, const QString &field)
{
    const int width = declaredWidth(p, field);
    if (width > 0)
        return QLatin1Char('\'') + longestText(width) + QLatin1Char('\'');
    switch (declared(p, field)->type) {
    case schema::ColType::Date: return QStringLiteral("'2099-12-28'");
    case schema::ColType::Double: return QString::number(kLongestAmount, 'f', 2);
    default: return QString::number(kLongestCount, 'f', 0);
    }
}

QString textValue(const Probe &p, const QString &field)
{
    const int width = declaredWidth(p, field);
    if (width > 0)
        return longestText(width);
    const schema::ColType type = declared(p, field)->type;
    if (type == schema::ColType::Date)
        return QStringLiteral("2099-12-28");
    // As the engine shows a number in a text column.
    return type == schema::ColType::Double ? QStringLiteral("-999.999,99") : QString::number(kLongestCount, 'f', 0);
}

// One row of the longest values; `literals` gives some fields other values (SQL literals).
QString probeQuery(const Probe &p, const QHash<QString, QString> &literals = {})
{
    QStringList columns;
    for (auto it = p.fields.cbegin(); it != p.fields.cend(); ++it) {
        if (literals.contains(it.key())) {
            columns << literals.value(it.key()) + QStringLiteral(" AS ") + it.key();
            continue;
        }
        QString literal;
        switch (it.value()) {
        case Kind::Date: literal = QStringLiteral("'2099-12-28'"); break;
        case Kind::Amount: literal = QString::number(kLongestAmount, 'f', 2); break;
        case Kind::Lire: literal = QString::number(kLongestLireAmount, 'f', 6); break;
        case Kind::Count: literal = QString::number(kLongestCount, 'f', 0); break;
        case Kind::Quantity: literal = QString::number(kLongestQuantity, 'f', 6); break;
        case Kind::Text:
            literal = textLiteral(p, it.key());
            break;
        }
        columns << literal + QStringLiteral(" AS ") + it.key();
    }
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "));
}

// Two items on one line keep at least this much apart, or they read as one ("Data di nascita05").
constexpr double kGap = Printer::kTwipsPerMm;

struct Extent {
    double left, right, top, bottom;
    QString text;
    bool overlaps(const Extent &o) const
    {
        return left < o.right + kGap && o.left < right + kGap && top < o.bottom - 1 && o.top < bottom - 1;
    }
};

QString shortText(const QString &text) { return text.size() > 24 ? text.left(24) + QStringLiteral("…") : text; }

// "text" at x1-x2 mm, y mm: where to look in the template.
QString placed(const Extent &e)
{
    const auto mm = [](double twips) { return QString::number(twips / Printer::kTwipsPerMm, 'f', 0); };
    return QStringLiteral("\"%1\" (%2-%3 mm, %4 mm)").arg(shortText(e.text), mm(e.left), mm(e.right), mm(e.top));
}

// What a drawn item shows: the kind of value and, for a field, the value it holds whole.
struct Shown {
    Kind kind = Kind::Text;
    QString whole;  // empty: not a field's own text
    QString field;  // a form's field
    // A form's fixed text that joins fields ("{APE_COGNOME} {APE_NOME}"): at their widest together they
    // outgrow any place on a label or a letter, and are drawn as small as they must be.
    bool joined = false;
};

Shown shownBy(const Probe &probe, const ReportLine &line, size_t cell, size_t lineOnPage)
{
    using LK = ReportLine::Kind;
    if (line.kind == LK::Detail && qsizetype(cell) < probe.columns.size()) {
        const QString &field = probe.columns[qsizetype(cell)];
        const Kind kind = probe.columnKinds[cell];
        return {kind, kind == Kind::Text ? textValue(probe, field) : QString(), {}, false};
    }
    if ((line.kind == LK::GroupFooter || line.kind == LK::GrandTotal) && cell < probe.columnKinds.size())
        return {probe.columnKinds[cell], {}, {}, false};
    if (line.kind == LK::FormText)
        return {Kind::Text, {}, {}, true};
    if (line.kind == LK::FormField && !probe.formItems.isEmpty()) {
        const size_t item = lineOnPage % size_t(probe.formItems.size());
        const Kind kind = probe.formKinds[item];
        const QString &field = probe.formItems[qsizetype(item)];
        return {kind, kind == Kind::Text && !field.isEmpty() ? textValue(probe, field) : QString(), field, false};
    }
    return {};
}

// One text of a laid-out line and the pieces it was drawn in, each with its place.
struct DrawnText {
    size_t lineOnPage = 0;
    ReportLine line;
    int cell = -1;  // -1: the line's label
    QString text;
    Shown what;
    std::vector<PrintedText> pieces;
    std::vector<Extent> extents;
};

// Every text of a page as drawn, in the order laid out. A text too long for its room may go on the lines
// below: the pieces drawn make it up.
std::vector<DrawnText> drawnTexts(const RenderedReport &r, const Probe &probe, const PrintRecording &recording,
                                  size_t p)
{
    Printer measure = Printer::recording(std::make_shared<PrintRecording>());
    const std::vector<PrintedText> drawn = recording.textsOnPage(int(p) + 1);
    size_t next = 0;
    std::vector<DrawnText> out;
    const ReportPage page = r.pages[p];
    for (size_t n = 0; n < page.lines.size(); ++n) {
        const ReportLine &line = page.lines[n];
        if (!line.label.isEmpty())
            out.push_back({n, line, -1, line.label, {}, {}, {}});
        for (size_t c = 0; c < line.cells.size(); ++c)
            if (!line.cells[c].text.isEmpty())
                out.push_back({n, line, int(c), line.cells[c].text, shownBy(probe, line, c, n), {}, {}});
    }
    for (DrawnText &t : out) {
        QString pieces;
        const QString blankless = QString(t.text).remove(QLatin1Char(' '));
        while (pieces.size() < blankless.size() && next < drawn.size()) {
            const PrintedText &d = drawn[next++];
            pieces += QString(d.text).remove(QLatin1Char(' '));
            measure.setFont({d.fontName, d.fontSize, d.bold, d.italic});
            t.pieces.push_back(d);
            t.extents.push_back({d.x, d.x + measure.textWidth(d.text), d.y, d.y + measure.textHeight(), d.text});
        }
    }
    return out;
}

// Whether the pieces make up the text, each of whole words: a text goes on the next line at a blank only,
// so neither a word nor an abbreviation with its point ("Pr.") is ever split.
enum class Pieces { Whole, SplitWord, Other };
Pieces piecesOf(const QString &text, const std::vector<PrintedText> &pieces)
{
    qsizetype at = 0;
    for (size_t k = 0; k < pieces.size(); ++k) {
        while (k > 0 && at < text.size() && text[at] == QLatin1Char(' '))
            ++at;
        if (!QStringView(text).mid(at).startsWith(pieces[k].text))
            return Pieces::Other;
        at += pieces[k].text.size();
        if (k + 1 < pieces.size() && at < text.size() && text[at] != QLatin1Char(' ') && !pieces[k].text.endsWith(QLatin1Char(' ')))
            return Pieces::SplitWord;
    }
    return at == text.size() ? Pieces::Whole : Pieces::Other;
}

// The report as drawn: every item at its drawn size and place. A text is never cut, a number or a
// date is never drawn smaller, a field's text that cannot go on more lines (a form's field) is drawn no
// smaller than kLeastTextShare of the report's size, a text goes on the next line only at a blank, a list's
// text stays between the rules that frame its table, and no two items overlap.
QStringList faultsIn(const RenderedReport &r, const Probe &probe)
{
    auto recording = std::make_shared<PrintRecording>();
    {
        Printer printer = Printer::recording(recording);
        Report::draw(r, printer);
    }
    const double sheetWidth = paperSizeTwips(r.paper, r.orientation).width();
    const bool list = !probe.columns.isEmpty();

    QStringList faults;
    for (size_t p = 0; p < r.pages.size() && faults.isEmpty(); ++p) {  // the first page tells
        std::vector<Extent> items;
        for (const DrawnText &t : drawnTexts(r, probe, *recording, p)) {
            for (size_t k = 0; k < t.pieces.size(); ++k) {
                const PrintedText &d = t.pieces[k];
                const Extent &e = t.extents[k];
                if (t.what.kind != Kind::Text && d.fontSize < r.font.size)
                    faults << placed(e) + QStringLiteral(" is drawn smaller: its place must hold it");
                else if (!t.what.joined && d.fontSize < r.font.size * kLeastTextShare - 1e-9)
                    faults << t.what.field + QLatin1Char(' ') + placed(e) + QStringLiteral(" is drawn at %1 points").arg(d.fontSize);
                if (e.right > sheetWidth + 1 || e.left < -1)
                    faults << placed(e) + QStringLiteral(" runs off the sheet");
                else if (list && (e.right > r.right + 1 || e.left < r.left - 1))
                    faults << placed(e) + QStringLiteral(" runs past the rule of its table");
                items.push_back(e);
            }
            switch (piecesOf(t.text, t.pieces)) {
            case Pieces::Whole: break;
            case Pieces::SplitWord:
                faults << QStringLiteral("\"%1\" is split within a word").arg(shortText(t.text));
                break;
            case Pieces::Other:
                faults << QStringLiteral("\"%1\" is not drawn as laid out").arg(shortText(t.text));
                break;
            }
            if (!t.what.whole.isEmpty() && t.text != t.what.whole)
                faults << QStringLiteral("\"%1\" is cut: it prints whole").arg(shortText(t.text));
        }
        // Two fields at one place are alternatives (a condominium's city or its supercondominium's): one
        // of them is always empty.
        for (size_t i = 0; i < items.size(); ++i)
            for (size_t j = i + 1; j < items.size(); ++j)
                if (items[i].overlaps(items[j]) &&
                    !(std::abs(items[i].left - items[j].left) < 1 && std::abs(items[i].top - items[j].top) < 1))
                    faults << placed(items[i]) + QStringLiteral(" overlaps ") + placed(items[j]);
    }
    faults.removeDuplicates();
    return faults;
}

// Every report template, in name order.
QFileInfoList templateFiles() { return QDir(kStampe).entryInfoList({QStringLiteral("*.RPT")}, QDir::Files, QDir::Name); }

TEST(TemplateFit, EveryTemplateHoldsTheLongestValuesWithoutOverlaps)
{
    TestDb t(false);
    QTemporaryDir folder;
    int templates = 0;
    QStringList failing;
    for (const QFileInfo &file : templateFiles()) {
        ++templates;
        const QString name = file.completeBaseName();
        const Probe probe = probeOf(file.filePath(), folder.path());
        t->setNamedQuery(QStringLiteral("FITPROBE"), probeQuery(probe));
        QStringList faults;
        try {
            faults = faultsIn(Report::render(t.db(), probe.copy, QStringLiteral("Stampa di prova")), probe);
        } catch (const DbError &e) {
            faults << e.message();
        }
        if (kExempt.contains(name)) {
            EXPECT_FALSE(faults.isEmpty()) << name.toStdString() << " passes now: take it off the exempt list";
            continue;
        }
        if (!faults.isEmpty())
            failing << name + QStringLiteral(": ") + faults.mid(0, 40).join(QStringLiteral("; "));
    }
    EXPECT_GT(templates, 200);
    EXPECT_TRUE(failing.isEmpty()) << failing.size() << " templates:\n" << failing.join(QLatin1Char('\n')).toStdString();
}

// Values of the length users store, a shorter and a longer one of each kind, as the program stores them: cut
// to their field's width, or to the width of the field a work table copies them from (a year's description
// holds 20 characters). A field shown as text in a list's column with room for more than kCodeWidth
// characters must have its values here.
const struct {
    const char *fields;  // a pattern of upper-case field names
    const char *shorter;
    const char *longer;
    int from = 0;        // the width of the field the value comes from; 0: the field's own
} kOrdinary[] = {
    {"AGE_DESCR|DESCRG", "ORDINARIA 2016", "RISCALDAMENTO 2016/2017", 20},
    {"DESCRB|ACO_DESCRB", "VIA DEI MILLE", "CONDOMINIO VIA PO 15", 20},
    {"ACO_DESCR1|ACO_DESCR", "CONDOMINIO VIA DEI MILLE", "CONDOMINIO VIA GIUSEPPE GARIBALDI 15"},
    {"DENOM|APE_NOMSTA\\d|APE_NOMRIP|NOM", "ROSSI MARIO", "BIANCHI MARIA GRAZIA"},
    {"APE_COGNOME", "ROSSI", "DE ANGELIS"},
    {"APE_NOME|AFO_NOME|AFO_NFISC", "MARIO", "MARIA GRAZIA"},
    {"RSOCF|AFO_COGNOME|AFO_CFISC|AFO_NOMSTA\\d", "ENEL ENERGIA SPA", "IDRAULICA BIANCHI SNC"},
    {"AIN_DESCR", "APPARTAMENTO 12", "NEGOZIO PIANO TERRA"},
    {"AIN_DESCB|INTR", "INT 12", "INT 12/A"},
    {"ASC_DESCR", "SCALA A", "SCALA B"},
    {"ACA_DESCR|CAUS", "1^ RATA", "2^ RATA RISCALDAMENTO"},
    {"ATI_DESCR", "CASSA", "BANCA POPOLARE DI NOVARA", 20},
    {"DESCRC|DESCRCC|ACN_DESCR|APV_DESCR|DESCRIZ", "PULIZIA SCALE", "MANUTENZIONE ASCENSORE"},
    {"CAUSALE|AMO_CAUSALE|ESE_DESCR", "FATTURA N. 12", "FATTURA N. 123 DEL 15/03/2016"},
    {"(APE|AFO)_INDIRIZ[AB]2?", "VIA ROMA 15", "VIALE DELLA REPUBBLICA 145"},
    {"(APE|AFO)_CITTA2?|AFO_NATOA", "MILANO", "REGGIO NELL'EMILIA"},
    {"(APE|AFO)_TEL\\d+", "02 1234567", "333 1234567"},
    {"(APE|AFO)_DT\\d+", "CASA", "UFFICIO"},
    {"(APE|AFO)_NOTE", "", "CHIAVI IN PORTINERIA"},
    {"(APE|AFO|ACO)_CODFISC|CODFISC", "RSSMRA70A01F205X", "RSSMRA70A01F205X"},
    {"AFO_PIVA", "01234567890", "01234567890"},
    {"TBC_CODNUM", "1040", "1040"},
    {"DESCTAB", "PROPRIETA", "RISCALDAMENTO"},
    // The financial summary's years, banks and accounts; the staircases and condominiums of a table's summary.
    {"DESCR1", "ORDINARIA 2016", "BANCA POPOLARE DI NOVARA"},
    {"DESCR2", "SCALA A", "CONDOMINIO VIA PO 15"},
    {"IMPORTO_\\dC", "123,456", "12.345,67"},
};
// Codes, provinces, postal codes, flags, dates written as text: as long as their field.
constexpr int kCodeWidth = 10;

// What the program writes into a field itself, composed as it composes it, for a year whose description fills
// its field: the instalments' causes and sub-accounts (up to 99 of a year), the balance causal and sub-account
// of a closed year and of the final accounts, the causal of a closed year's balances.
// A list shows each of them wherever it shows the field, beside the ordinary values of its other fields.
QStringList writtenNames(const QString &field)
{
    const QString year = QStringLiteral("RISCALDAMENTO 2016/2017").left(20);
    static const QRegularExpression subAccounts(QStringLiteral("^(DESCRC|ACN_DESCR|ACA_DESCR|CAUS)$"));
    static const QRegularExpression causals(QStringLiteral("^(CAUSALE|AMO_CAUSALE)$"));
    if (subAccounts.match(field).hasMatch())
        return {Years::instalmentDescription(99, year), QStringLiteral("Saldo ") + year.toLower(),
                QStringLiteral("Saldi ") + year};
    if (causals.match(field).hasMatch())
        return {QStringLiteral("Saldi gestione chiusa")};
    return {};
}

// The ordinary value of a field shown as text, as an SQL literal; none for a field without one.
std::optional<QString> ordinaryText(const Probe &p, const QString &field, bool longer)
{
    const int width = declaredWidth(p, field);
    for (const auto &o : kOrdinary)
        if (QRegularExpression(QStringLiteral("^(%1)$").arg(QLatin1String(o.fields))).match(field).hasMatch()) {
            QString value = QString::fromUtf8(longer ? o.longer : o.shorter);
            if (width > 0)
                value.truncate(o.from > 0 ? std::min(o.from, width) : width);
            return QLatin1Char('\'') + value.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        }
    if (width <= kCodeWidth)
        return textLiteral(p, field);
    return std::nullopt;
}

// One row of ordinary values: an amount of thousands, a count of tens, a quantity of hundreds, a date of the
// year, and the texts of kOrdinary (the longest of a field missing there, which lands in MISSING when a
// column shows it); WRITTEN gives some fields a name the program writes instead.
QString ordinaryQuery(const Probe &p, bool longer, QStringList &missing, const QHash<QString, QString> &written = {})
{
    QStringList columns;
    for (auto it = p.fields.cbegin(); it != p.fields.cend(); ++it) {
        QString literal;
        if (written.contains(it.key())) {
            QString value = written.value(it.key());
            columns << QLatin1Char('\'') + value.replace(QLatin1Char('\''), QStringLiteral("''")) + QStringLiteral("' AS ") + it.key();
            continue;
        }
        switch (it.value()) {
        case Kind::Date: literal = QStringLiteral("'2016-03-31'"); break;
        case Kind::Amount:
        case Kind::Lire: literal = QStringLiteral("1234.56"); break;
        case Kind::Count: literal = QStringLiteral("12"); break;
        case Kind::Quantity: literal = QStringLiteral("123.456"); break;
        case Kind::Text:
            if (const auto text = ordinaryText(p, it.key(), longer)) {
                literal = *text;
            } else {
                literal = textLiteral(p, it.key());
                if (p.columns.contains(it.key()))
                    missing << it.key();
            }
            break;
        }
        columns << literal + QStringLiteral(" AS ") + it.key();
    }
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "));
}

// A row of ordinary values takes one line, each of its texts whole at the report's size, wherever its line
// has room for it: where its texts, each on one line, and its numbers and dates at their longest, side by
// side, fit between the margins. LONGEST is a detail line of the longest values.
QStringList crowdedRows(const RenderedReport &r, const Probe &probe, const ReportLine &longest)
{
    auto recording = std::make_shared<PrintRecording>();
    {
        Printer printer = Printer::recording(recording);
        Report::draw(r, printer);
    }
    Printer measure = Printer::recording(std::make_shared<PrintRecording>());
    measure.setFont(r.font);
    const auto mm = [](double twips) { return QString::number(twips / Printer::kTwipsPerMm, 'f', 1); };
    QStringList faults;
    for (size_t p = 0; p < r.pages.size(); ++p) {
        const std::vector<DrawnText> texts = drawnTexts(r, probe, *recording, p);
        for (auto first = texts.begin(); first != texts.end();) {
            const auto last = std::find_if(first, texts.end(), [&](const DrawnText &t) { return t.lineOnPage != first->lineOnPage; });
            const ReportLine &line = first->line;
            std::vector<const DrawnText *> crowded;
            for (auto t = first; t != last; ++t)
                if (t->pieces.size() > 1 || std::any_of(t->pieces.begin(), t->pieces.end(), [&](const PrintedText &d) {
                        return d.fontSize < r.font.size;
                    }))
                    crowded.push_back(&*t);
            first = last;
            if (line.kind != ReportLine::Kind::Detail || crowded.empty())
                continue;
            double need = 0;
            for (size_t c = 0; c < line.cells.size(); ++c) {
                double width = measure.textWidth(line.cells[c].text);
                if (probe.columnKinds[c] != Kind::Text && c < longest.cells.size())
                    width = std::max(width, measure.textWidth(longest.cells[c].text));
                need += width + 2 * r.cellPadding;
            }
            if (need > r.right - r.left)
                continue;
            QStringList where;
            for (const DrawnText *t : crowded) {
                const ReportCell &cell = line.cells[size_t(t->cell)];
                where << QStringLiteral("%1 \"%2\" needs %3 mm, has %4")
                             .arg(probe.columns.value(t->cell), shortText(t->text),
                                  mm(measure.textWidth(t->text) + 2 * r.cellPadding), mm(cell.width));
            }
            faults << QStringLiteral("a row takes more than one line where it has room (its values need %1 of %2 mm): %3")
                          .arg(mm(need), mm(r.right - r.left), where.join(QStringLiteral(", ")));
        }
    }
    faults.removeDuplicates();
    return faults;
}

// Printed with values of the length users store, every list prints a row on one line where the line has
// room for it: wrapping is for the truly long value.
TEST(TemplateFit, EveryListPrintsAnOrdinaryRowOnOneLineWhereItHasRoom)
{
    TestDb t(false);
    QTemporaryDir folder;
    int lists = 0;
    QStringList failing;
    QStringList missing;
    for (const QFileInfo &file : templateFiles()) {
        const QString name = file.completeBaseName();
        const Probe probe = probeOf(file.filePath(), folder.path());
        if (probe.columns.isEmpty())
            continue;
        try {
            t->setNamedQuery(QStringLiteral("FITPROBE"), probeQuery(probe));
            const std::vector<ReportLine> longest =
                Report::render(t.db(), probe.copy, QStringLiteral("Stampa di prova")).linesOf(ReportLine::Kind::Detail);
            if (longest.empty())
                continue;  // totals only
            ++lists;
            QStringList without;
            QStringList rows{ordinaryQuery(probe, false, without), ordinaryQuery(probe, true, without)};
            // Each of the program's own names in a row of ordinary values.
            for (auto it = probe.fields.cbegin(); it != probe.fields.cend(); ++it)
                for (const QString &name : writtenNames(it.key()))
                    rows << ordinaryQuery(probe, false, without, {{it.key(), name}})
                         << ordinaryQuery(probe, true, without, {{it.key(), name}});
            t->setNamedQuery(QStringLiteral("FITPROBE"), rows.join(QStringLiteral(" UNION ALL ")));
            without.removeDuplicates();
            for (const QString &field : without)
                missing << name + QLatin1Char(' ') + field;
            const QStringList faults =
                crowdedRows(Report::render(t.db(), probe.copy, QStringLiteral("Stampa di prova")), probe, longest.front());
            if (!faults.isEmpty())
                failing << name + QStringLiteral(": ") + faults.mid(0, 4).join(QStringLiteral("; "));
        } catch (const DbError &e) {
            failing << name + QStringLiteral(": ") + e.message();
        }
    }
    EXPECT_GT(lists, 150);
    EXPECT_TRUE(missing.isEmpty()) << "fields without an ordinary value:\n" << missing.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(failing.isEmpty()) << failing.size() << " templates:\n" << failing.join(QLatin1Char('\n')).toStdString();
}

double italianNumber(const QString &text)
{
    static const QLocale italian(QLocale::Italian, QLocale::Italy);
    return italian.toDouble(text);
}

// Every lire total is the sum of the lire printed above it: each row of 0,13 euro prints 252 lire, two rows
// to a group 504 (not the 503 of 0,26 euro), four in all 1 008. A totals-only print shows the groups' 504.
TEST(TemplateFit, EveryLireTotalIsTheSumOfItsPrintedRows)
{
    TestDb t(false);
    QTemporaryDir folder;
    int checked = 0;
    QStringList failing;
    for (const QFileInfo &file : templateFiles()) {
        const Probe probe = probeOf(file.filePath(), folder.path());
        std::vector<size_t> lire;
        for (size_t i = 0; i < probe.columnKinds.size(); ++i)
            if (probe.columnKinds[i] == Kind::Lire && probe.columnSums[i])
                lire.push_back(i);
        if (lire.empty())
            continue;
        ++checked;
        QHash<QString, QString> literals;
        for (auto it = probe.fields.cbegin(); it != probe.fields.cend(); ++it)
            if (it.value() == Kind::Lire)
                literals[it.key()] = QStringLiteral("0.13");
        QStringList rows;
        for (const char *group : {"A", "A", "B", "B"}) {
            for (const QString &g : probe.groups)
                literals[g] = QStringLiteral("'%1'").arg(QLatin1String(group));
            rows << probeQuery(probe, literals);
        }
        t->setNamedQuery(QStringLiteral("FITPROBE"), rows.join(QStringLiteral(" UNION ALL ")));
        const QString name = file.completeBaseName();
        try {
            const RenderedReport r = Report::render(t.db(), probe.copy, QStringLiteral("Stampa di prova"));
            const auto expect = [&](ReportLine::Kind kind, double lireEach) {
                for (const ReportLine &line : r.linesOf(kind))
                    for (size_t i : lire)
                        if (i < line.cells.size() && italianNumber(line.cells[i].text) != lireEach)
                            failing << QStringLiteral("%1: %2 where the lire printed above it add to %3")
                                           .arg(name, line.cells[i].text)
                                           .arg(lireEach);
            };
            expect(ReportLine::Kind::Detail, 252);
            expect(ReportLine::Kind::GroupFooter, 504);
            expect(ReportLine::Kind::GrandTotal, 1008);
        } catch (const DbError &e) {
            failing << name + QStringLiteral(": ") + e.message();
        }
    }
    EXPECT_GT(checked, 50);
    EXPECT_TRUE(failing.isEmpty()) << failing.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
