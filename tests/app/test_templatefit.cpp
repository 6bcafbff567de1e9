// Every report template rendered with the longest values its fields can hold: no two printed items
// overlap, and nothing runs past its column or off the sheet. A text field is as long as its column is
// declared in the structure; a date is dd/mm/yyyy; a number, which a column must show whole, is as long
// as its format's kind allows in a condominium's books: an amount (euro, two decimals, whole euro)
// -999.999,99, lire -999.999.999, a whole number (a count, a register number, days) five digits, a
// quantity with three or more decimals (millesimal values, cubic metres) five whole digits.
#include "support/testdb.h"

#include "platform/printer.h"
#include "platform/report.h"
#include "schema/structure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

const QString kStampe = QStringLiteral(TESSARO_SOURCE_DIR "/stampe");
constexpr double kLongestAmount = -999999.99;
constexpr double kLongestLireAmount = -999999999 / 1936.27;  // in euro: the work tables hold euro
constexpr double kLongestCount = 99999;
constexpr double kLongestQuantity = -99999.999999;
// A field the structure does not declare (a computed one): as long as a description.
constexpr int kUndeclaredWidth = 40;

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

// The column of that name in the structure, the source's own table first; none for a computed field.
const schema::Column *declared(const QString &field, const QString &sourceTable)
{
    if (const schema::Table *own = schema::table(sourceTable))
        if (const schema::Column *c = own->column(field))
            return c;
    for (const schema::Table &t : schema::tables())
        if (const schema::Column *c = t.column(field))
            return c;
    return nullptr;
}

// Characters a text field holds: its declared width, a memo's 255, a computed field's kUndeclaredWidth;
// 0 for a number or a date shown as text.
int declaredWidth(const QString &field, const QString &sourceTable)
{
    const schema::Column *c = declared(field, sourceTable);
    if (!c)
        return kUndeclaredWidth;
    if (c->type == schema::ColType::Text)
        return c->width > 0 ? c->width : 255;
    if (c->type == schema::ColType::Memo)
        return 255;
    return 0;
}

// A text field this short (a code, a unit, a province) prints whole: cut, it would name another.
constexpr int kWholeTextWidth = 10;

struct Probe {
    QString copy;                  // the template reading the probe row
    QHash<QString, Kind> fields;   // upper-case name
    QStringList columns;           // the fields of [columns], in order
    QString sourceTable;
};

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
            out << QStringLiteral("source = query FITPROBE");
            continue;
        }
        const QStringList parts = value.split(QLatin1Char('|'));
        if (section == QLatin1String("[columns]") && key == QLatin1String("column")) {
            use(parts.value(0), parts.value(4));
            p.columns << parts.value(0).trimmed().toUpper();
        }
        else if (section == QLatin1String("[form]") && key == QLatin1String("field"))
            use(parts.value(0), parts.value(5));
        else if (section.startsWith(QLatin1String("[group")) && key == QLatin1String("field"))
            use(parts.value(0), {});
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

// The longest value of a field shown as text, as an SQL literal and as printed.
QString textLiteral(const Probe &p, const QString &field)
{
    const int width = declaredWidth(field, p.sourceTable);
    if (width > 0)
        return QLatin1Char('\'') + QString(width, QLatin1Char('W')) + QLatin1Char('\'');
    switch (declared(field, p.sourceTable)->type) {
    case schema::ColType::Date: return QStringLiteral("'2099-12-28'");
    case schema::ColType::Double: return QString::number(kLongestAmount, 'f', 2);
    default: return QString::number(kLongestCount, 'f', 0);
    }
}

QString textValue(const Probe &p, const QString &field)
{
    const int width = declaredWidth(field, p.sourceTable);
    if (width > 0)
        return QString(width, QLatin1Char('W'));
    const schema::ColType type = declared(field, p.sourceTable)->type;
    if (type == schema::ColType::Date)
        return QStringLiteral("2099-12-28");
    // As the engine shows a number in a text column.
    return type == schema::ColType::Double ? QStringLiteral("-999.999,99") : QString::number(kLongestCount, 'f', 0);
}

QString probeQuery(const Probe &p)
{
    QStringList columns;
    for (auto it = p.fields.cbegin(); it != p.fields.cend(); ++it) {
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

// Where each item of a line is drawn, as Report::draw places it.
std::vector<Extent> extentsOf(const RenderedReport &r, const ReportLine &line, const Printer &measure)
{
    std::vector<Extent> out;
    const double top = line.y, bottom = line.y + r.lineHeight;
    if (!line.label.isEmpty()) {
        const double x = r.left + r.cellPadding;
        out.push_back({x, x + measure.textWidth(line.label), top, bottom, line.label});
    }
    for (const ReportCell &c : line.cells) {
        if (c.text.isEmpty())
            continue;
        const double w = measure.textWidth(c.text);
        const double x = r.textX(c, w);
        out.push_back({x, x + w, top, bottom, c.text});
    }
    return out;
}

QString shortText(const QString &text) { return text.size() > 24 ? text.left(24) + QStringLiteral("…") : text; }

// "text" at x1-x2 mm, y mm: where to look in the template.
QString placed(const Extent &e)
{
    const auto mm = [](double twips) { return QString::number(twips / Printer::kTwipsPerMm, 'f', 0); };
    return QStringLiteral("\"%1\" (%2-%3 mm, %4 mm)").arg(shortText(e.text), mm(e.left), mm(e.right), mm(e.top));
}

QStringList overlapsIn(const RenderedReport &r, const Probe &probe)
{
    Printer regular = Printer::recording(std::make_shared<PrintRecording>());
    Printer bold = Printer::recording(std::make_shared<PrintRecording>());
    PrinterFont font = r.font;
    regular.setFont(font);
    font.bold = true;
    bold.setFont(font);
    const double sheetWidth = paperSizeTwips(r.paper, r.orientation).width();

    QStringList faults;
    for (const ReportPage &page : r.pages) {
        std::vector<Extent> items;
        for (const ReportLine &line : page.lines) {
            const Printer &measure = line.bold ? bold : regular;
            const std::vector<Extent> extents = extentsOf(r, line, measure);
            // A column's text within its column.
            const bool columns = line.kind != ReportLine::Kind::PageHeader && line.kind != ReportLine::Kind::PageFooter &&
                                 line.kind != ReportLine::Kind::Title && line.kind != ReportLine::Kind::FormField &&
                                 line.kind != ReportLine::Kind::FormText;
            if (columns)
                for (const ReportCell &c : line.cells)
                    if (!c.text.isEmpty() && measure.textWidth(c.text) > c.width - 2 * r.cellPadding + 1)
                        faults << QStringLiteral("\"%1\" is wider than its column").arg(shortText(c.text));
            if (line.kind == ReportLine::Kind::Detail)
                for (qsizetype i = 0; i < probe.columns.size() && i < qsizetype(line.cells.size()); ++i) {
                    const QString &field = probe.columns[i];
                    if (probe.fields.value(field) != Kind::Text || declaredWidth(field, probe.sourceTable) > kWholeTextWidth)
                        continue;
                    if (line.cells[size_t(i)].text != textValue(probe, field))
                        faults << QStringLiteral("%1 is cut in its column: it prints whole").arg(field);
                }
            for (const Extent &e : extents)
                if (e.right > sheetWidth + 1 || e.left < -1)
                    faults << placed(e) + QStringLiteral(" runs off the sheet");
            items.insert(items.end(), extents.begin(), extents.end());
        }
        // Two fields at one place are alternatives (a condominium's city or its supercondominium's): one
        // of them is always empty.
        for (size_t i = 0; i < items.size(); ++i)
            for (size_t j = i + 1; j < items.size(); ++j)
                if (items[i].overlaps(items[j]) &&
                    !(std::abs(items[i].left - items[j].left) < 1 && std::abs(items[i].top - items[j].top) < 1))
                    faults << placed(items[i]) + QStringLiteral(" overlaps ") + placed(items[j]);
        if (!faults.isEmpty())
            break;  // the first page tells
    }
    faults.removeDuplicates();
    return faults;
}

TEST(TemplateFit, EveryTemplateHoldsTheLongestValuesWithoutOverlaps)
{
    TestDb t(false);
    QTemporaryDir folder;
    int templates = 0;
    QStringList failing;
    for (const QFileInfo &file : QDir(kStampe).entryInfoList({QStringLiteral("*.RPT")}, QDir::Files, QDir::Name)) {
        ++templates;
        const QString name = file.completeBaseName();
        const Probe probe = probeOf(file.filePath(), folder.path());
        t->setNamedQuery(QStringLiteral("FITPROBE"), probeQuery(probe));
        QStringList faults;
        try {
            faults = overlapsIn(Report::render(t.db(), probe.copy, QStringLiteral("Stampa di prova")), probe);
        } catch (const DbError &e) {
            faults << e.message();
        }
        if (kExempt.contains(name)) {
            EXPECT_FALSE(faults.isEmpty()) << name.toStdString() << " passes now: take it off the exempt list";
            continue;
        }
        if (!faults.isEmpty())
            failing << name + QStringLiteral(": ") + faults.mid(0, 12).join(QStringLiteral("; "));
    }
    EXPECT_GT(templates, 200);
    EXPECT_TRUE(failing.isEmpty()) << failing.size() << " templates:\n" << failing.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
