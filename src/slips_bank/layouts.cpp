/*
 * Prints payment slips on the pre-printed forms of several banks, one page per owner. A table
 * built on first use maps a bank code to a Layout: how many detail rows the form takes, how their
 * text is prepared, and a list of positioned text patterns. printLayout looks up the account's
 * code, reserves slip numbers where the form bears one, turns each owner into a set of key values
 * through slipValues, and draws the items in list order with fillPattern supplying the text. Font
 * changes carry over from item to item, so the order of a list matters beyond its positions.
 */
#include "bankslips.h"

#include "forms/printstep.h"
#include "platform/database.h"
#include "platform/printer.h"
#include "shell/contatori.h"
#include "shell/funzioni.h"

#include <QHash>

#include <algorithm>
#include <map>

namespace {

// The bank forms are calibrated on 57,4 twips to the millimetre, not on the 56,69 of the inch.
constexpr double kBankTwipsPerMm = 57.4;
// A fixed-pitch font: amounts padded with blanks to a common width line up only when each
// character is equally wide.
const QString kBankFont = QStringLiteral("Courier new");

// How a row's description is prepared by descrText. Pad30 aligns it to a width of 30, so that what
// follows in the same pattern starts at a steady column; Pad30First20 does the same and then keeps
// the first 20 characters.
enum class Descr { AsStored, Pad30, Pad30First20 };
// Lets one layout hold two alternative blocks. The choice is made per owner in printLayout, from
// whether the value D3 is empty.
enum class When { Always, RowThreeFilled, RowThreeEmpty };

// One thing drawn on a form: the text is a pattern whose {KEY}s are the owner's, the account's and
// the window's values (see slipValues); `size` changes the font before it, `sizeAfter` after it.
struct Item {
    // Millimetres from the printer's origin; printLayout converts them to twips.
    int x = 0;
    int y = 0;
    QString text;
    // Zero leaves the font alone. A size set here stays in force for the following items, and for
    // the following owners' pages, until another item changes it, which is why items with a larger
    // size also give sizeAfter.
    int size = 0;
    int sizeAfter = 0;
    When when = When::Always;
};

// The table below fills this structure by position, so a field added or moved here shifts the
// values in each of its entries. At most 7 rows can be shown, because slipValues makes keys for
// rows 1 to 7 only.
struct Layout {
    int rows = 0;              // detail rows the form takes
    bool keepRows = false;     // more rows than the form takes: keep the first ones (else blank them all)
    Descr descr = Descr::AsStored;
    // Width to which each row's amount is right-aligned; the total does not follow it.
    int amountWidth = 20;
    // True right-aligns the total to 20 characters, so it ends in line with row amounts of the
    // same width printed at the same x.
    bool totalPadded = true;
    int fontSize = 8;
    // An empty code means that no number is reserved; a layout that prints {NUMBER} needs a code
    // here.
    QString counter;           // slip counter code, when the form bears a progressive number
    std::vector<Item> items;
};

// The values go to Item by position, in the order its fields are declared. The text is decoded as
// UTF-8.
Item at(int x, int y, const char *text, int size = 0, int sizeAfter = 0, When when = When::Always)
{
    return {x, y, QString::fromUtf8(text), size, sizeAfter, when};
}

// Row N's description, due date and amount at three columns, one line per row.
void rowItems(std::vector<Item> &items, const std::vector<int> &ys, int xDescr, int xDate, int xAmount)
{
    // Keys count from 1 while the vector counts from 0: ys[0] carries {D1}, {T1} and {A1}.
    for (size_t i = 0; i < ys.size(); ++i) {
        const QString n = QString::number(i + 1);
        items.push_back({xDescr, ys[i], QStringLiteral("{D%1}").arg(n)});
        // A negative xDate means that the form has no due date column. The amount is pushed last
        // for each row, which the DEU layout relies on.
        if (xDate >= 0)
            items.push_back({xDate, ys[i], QStringLiteral("{T%1}").arg(n)});
        items.push_back({xAmount, ys[i], QStringLiteral("{A%1}").arg(n)});
    }
}

// Gives count positions starting at first: evenly(77, 4, 7) yields 77, 81, 85, 89, 93, 97 and 101.
std::vector<int> evenly(int first, int step, int count)
{
    std::vector<int> ys;
    for (int i = 0; i < count; ++i)
        ys.push_back(first + step * i);
    return ys;
}

// Concatenates the parts in the order given, which becomes the drawing order and so decides which
// items a font change reaches.
std::vector<Item> join(std::initializer_list<std::vector<Item>> parts)
{
    std::vector<Item> out;
    for (const auto &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Returns the rows as a list of their own, so that they can stand as one part inside join.
std::vector<Item> rowsAt(const std::vector<int> &ys, int xDescr, int xDate, int xAmount)
{
    std::vector<Item> items;
    rowItems(items, ys, xDescr, xDate, xAmount);
    return items;
}

// The static table is built once, at the first call, and is not changed afterwards, so references
// to its entries stay valid for the whole run.
const std::map<QString, Layout> &layouts()
{
    static const std::map<QString, Layout> table = [] {
        std::map<QString, Layout> t;
        const char *town = "{CAP} {CITTA} {PROV}";
        const char *holder = "{DESCONT1} {DESCONT2} {DESCONT3}";
        const char *condo = "{COND1} {COND2}";
        const char *iban = "Codice IBAN: {IBAN}";

        // Rows in the upper block for three to seven rows, else the first two in the lower block.
        std::vector<Item> crgUpper;
        // Seven lines from 30 to 60 mm, each a single pattern: description, date and amount are
        // kept in column by their padded widths and not by separate positions.
        for (int i = 0; i < 7; ++i)
            crgUpper.push_back({1, 30 + 5 * i, QStringLiteral("{D%1} {T%1} {A%1}").arg(i + 1), 0, 0,
                                When::RowThreeFilled});
        // With two rows D3 is empty and the block at 123 and 127 mm is drawn. With eight rows the
        // form's limit blanks them all, so D3 is empty again and the lower block is drawn with
        // blank values.
        t["CRG"] = {7, false, Descr::Pad30First20, 12, false, 10, {},
                    join({crgUpper,
                          {at(100, 40, "{NAME}"), at(100, 45, "{ADDRB}"), at(100, 50, "{ADDRA}"), at(100, 55, town),
                           at(100, 60, "{NATION}"), at(1, 70, "{TLIB}"), at(1, 85, iban), at(76, 89, "{CONTO}"),
                           at(127, 89, "{CIN}"), at(176, 89, "{AGENZIA}"), at(20, 93, holder), at(150, 93, "{CAB}"),
                           at(23, 97, condo), at(155, 100, "{TOTAL}"), at(155, 112, "{ENTRO}"),
                           at(1, 123, "{D1} {T1}", 0, 0, When::RowThreeEmpty),
                           at(82, 123, "{A1}", 0, 0, When::RowThreeEmpty),
                           at(1, 127, "{D2} {T2}", 0, 0, When::RowThreeEmpty),
                           at(82, 127, "{A2}", 0, 0, When::RowThreeEmpty)}})};

        // The total is drawn at size 10 and the font goes back to 8 for the owner's name and
        // address below it. Other layouts repeat this pair around their total.
        t["NOV"] = {7, false, Descr::AsStored, 20, true, 8, QStringLiteral("NOV"),
                    join({{at(60, 18, "{NUMBER}"), at(98, 18, "{INVITO}"), at(130, 18, "{ENTRO}"), at(1, 35, "{COND1}"),
                           at(1, 40, "{COND2}"), at(70, 35, "{DESCONT1}"), at(70, 40, "{DESCONT2}"),
                           at(70, 45, "{DESCONT3}"), at(63, 58, "{CIN}"), at(70, 58, "{ABI}"), at(87, 58, "{CAB}"),
                           at(105, 58, "{CONTO}")},
                          rowsAt(evenly(77, 4, 7), 1, 80, 133),
                          {at(133, 111, "{TOTAL}", 10, 8), at(50, 150, "{NAME}"), at(50, 155, "{ADDRB}"),
                           at(50, 160, "{ADDRA}"), at(50, 165, town), at(50, 170, "{NATION}")}})};

        t["COM"] = {7, false, Descr::AsStored, 20, true, 8, {},
                    join({{at(130, 1, "{INVITO}"), at(75, 7, "{NAME}"), at(75, 11, "{ADDRB}"), at(75, 13, "{ADDRA}"),
                           at(75, 16, town), at(20, 27, "{DESCONT1}"), at(20, 30, "{DESCONT2}"),
                           at(20, 33, "{DESCONT3}"),
                           at(20, 41, "{AGENZIA}   ABI:{ABI}   CAB:{CAB}          {CONTO}")},
                          rowsAt(evenly(50, 3, 7), 5, 80, 107),
                          {at(165, 80, "X", 10, 8), at(107, 88, "{TOTAL}"), at(5, 90, "{ENTRO}")}})};

        t["PAS"] = {5, false, Descr::AsStored, 20, true, 8, QStringLiteral("PAS"),
                    join({{at(60, 42, "{NUMBER}"), at(102, 42, "{INVITO}"), at(140, 42, "{ENTRO}"),
                           at(90, 60, "{AGENZIA}"), at(50, 67, "{CONTO}"), at(73, 67, "{CIN}"), at(80, 67, "{ABI}"),
                           at(107, 67, "{CAB}"), at(50, 77, iban), at(30, 75, "{DESCONT1}"),
                           at(30, 78, "{DESCONT2}"), at(30, 81, "{DESCONT3}")},
                          rowsAt(evenly(94, 4, 5), 1, 80, 153),
                          {at(153, 119, "{TOTAL}", 10, 8), at(100, 150, "{NAME}"), at(100, 155, "{ADDRB}"),
                           at(100, 160, "{ADDRA}"), at(100, 165, town), at(100, 170, "{NATION}")}})};

        // No detail rows: the items use no row keys, and with a limit of 0 an owner with any row
        // counts as over it, which leaves the row values blank. The total is still printed.
        t["PAO"] = {0, false, Descr::AsStored, 20, false, 8, {},
                    {at(80, 19, "{NAME}"), at(80, 23, "{ADDRB}"), at(80, 27, "{ADDRA}"), at(80, 31, town),
                     at(80, 35, "{NATION}"), at(143, 31, "{TOTAL}", 10, 8), at(80, 45, "{DESCONT1}"),
                     at(80, 49, "{DESCONT2}"), at(80, 53, "{DESCONT3}"), at(140, 66, "{CONTO}"),
                     at(140, 74, "{AGENZIA}")}};

        // The one layout that keeps the first rows when there are too many: an owner with nine
        // gets rows 1 to 7 here, and the total still covers what owner.total holds.
        t["CIT"] = {7, true, Descr::AsStored, 20, true, 8, {},
                    join({{at(1, 27, "{DESCONT1}"), at(100, 27, "{NAME}"), at(1, 30, "{DESCONT2}"),
                           at(100, 30, "{ADDRB}"), at(1, 33, "{DESCONT3}"), at(100, 33, "{ADDRA}"), at(100, 36, town),
                           at(100, 39, "{NATION}"), at(1, 47, "{CIN}"), at(8, 47, "{ABI}"), at(27, 47, "{CAB}"),
                           at(50, 47, "{CONTO}"), at(1, 57, iban), at(20, 60, "{AGENZIA}"),
                           at(3, 67, "{TOTAL}", 10, 8), at(95, 67, "{COMBINED}")},
                          rowsAt(evenly(77, 4, 7), 1, 80, 133),
                          {at(1, 265, "{COND1}"), at(1, 270, "{COND2}"), at(95, 275, "X")}})};

        // The seventh amount stands 4 mm above its description, where the form has its box.
        std::vector<Item> deuRows = rowsAt(evenly(37, 10, 7), 1, -1, 33);
        // The last item is the seventh amount, since rowItems pushes the amount after the
        // description. It moves from 97 to 93 mm; adding items to the list before this line would
        // move the wrong one.
        deuRows.back().y = 93;
        t["DEU"] = {7, false, Descr::AsStored, 20, true, 8, {},
                    join({deuRows,
                          {at(33, 121, "{TOTAL}", 10, 8), at(80, 52, "{NAME}"), at(80, 57, "{ADDRA}"), at(80, 62, town),
                           at(103, 94, iban), at(103, 114, "{ABI}"), at(125, 114, "{CAB}"), at(150, 114, "{CONTO}"),
                           at(103, 121, "{AGENZIA}"), at(103, 126, "{DESCONT1}"), at(103, 131, "{DESCONT2}"),
                           at(103, 136, "{DESCONT3}")}})};

        // SIE's rows read description, amount, due date from left to right.
        std::vector<Item> sieRows;
        // Written out by hand because rowItems has the date before the amount and cannot take a
        // row apart otherwise. The six lines run from 70 to 95 mm.
        for (int i = 0; i < 6; ++i) {
            const QString n = QString::number(i + 1);
            sieRows.push_back({50, 70 + 5 * i, QStringLiteral("{D%1}").arg(n)});
            sieRows.push_back({127, 70 + 5 * i, QStringLiteral("{A%1}").arg(n)});
            sieRows.push_back({174, 70 + 5 * i, QStringLiteral("{T%1}").arg(n)});
        }
        // Six rows at most: a seventh blanks all the row values, and only the total then tells the
        // amount.
        t["SIE"] = {6, false, Descr::Pad30, 20, true, 10, {},
                    join({{at(23, 21, "X"), at(20, 29, "X"), at(100, 5, "{NAME}"), at(100, 10, "{ADDRB}"),
                           at(100, 15, "{ADDRA}"), at(100, 20, town), at(100, 25, "{NATION}"), at(125, 38, "{CONTO}"),
                           at(75, 48, iban), at(1, 46, "{AGENZIA}"), at(75, 46, holder), at(65, 55, condo)},
                          sieRows,
                          {at(127, 135, "{TOTAL}")}})};

        // Two columns: odd rows on the left, even rows on the right, two rows a line.
        std::vector<Item> chiRows;
        for (int i = 1; i <= 6; ++i) {
            const bool left = i % 2 == 1;
            // Integer division pairs the rows: 1 and 2 give 55, 3 and 4 give 63, 5 and 6 give 71.
            const int y = 55 + 8 * ((i + 1) / 2 - 1);
            const QString n = QString::number(i);
            chiRows.push_back({left ? 2 : 111, y, QStringLiteral("{D%1}").arg(n)});
            chiRows.push_back({left ? 50 : 150, y, QStringLiteral("{T%1}").arg(n)});
            chiRows.push_back({left ? 63 : 160, y, QStringLiteral("{A%1}").arg(n)});
        }
        t["CHI"] = {6, false, Descr::AsStored, 20, true, 8, {},
                    join({{at(1, 20, "{CAB} {AGENZIA}"), at(23, 29, "{TOTAL}", 10, 8),
                           at(7, 38, "{CONTO}  {CIN}  {ABI}"), at(7, 46, holder), at(105, 31, "{NAME}"),
                           at(105, 34, "{ADDRB}"), at(105, 37, "{ADDRA}"), at(105, 40, town),
                           at(105, 43, "{NATION}")},
                          chiRows})};

        t["CAR"] = {7, false, Descr::AsStored, 20, true, 8, {},
                    join({{at(130, 1, "{INVITO}"), at(60, 10, "{NAME}"), at(60, 13, "{ADDRB}"), at(60, 16, "{ADDRA}"),
                           at(60, 19, "{CAP} {CITTA} {PROV} {NATION}"), at(15, 24, "{DESCONT1}"),
                           at(15, 27, "{DESCONT2}"), at(15, 30, "{DESCONT3}"), at(128, 30, "{CONTO}"),
                           at(15, 39, "{AGENZIA}"), at(153, 39, "{CIN}"), at(162, 39, "{ABI}"),
                           at(177, 39, "{CAB}"), at(194, 39, "{CONTO}")},
                          rowsAt(evenly(50, 4, 7), 11, 90, 115),
                          {at(162, 80, "X"), at(1, 100, "{ENTRO}"), at(115, 100, "{TOTAL}", 10, 8),
                           at(11, 110, condo)}})};

        t["ROM"] = {7, false, Descr::AsStored, 20, true, 8, {},
                    join({{at(98, 17, "{NAME}"), at(98, 23, "{ADDRB} {ADDRA}"), at(98, 30, town), at(15, 38, holder),
                           at(118, 38, "{AGENZIA}"), at(157, 38, "{CONTO}"), at(15, 58, iban)},
                          rowsAt(evenly(80, 3, 7), 8, 93, 115),
                          {at(115, 105, "{TOTAL}", 10, 8), at(57, 123, "{ENTRO}")}})};

        // Three rows at 113, 121 and 129 mm; an owner with four gets none of them and just the
        // total at 137.
        t["AGR"] = {3, false, Descr::AsStored, 20, true, 8, {},
                    join({{at(30, 20, "{AGENZIA}"), at(40, 33, "{CIN} {ABI} {CAB}"), at(90, 33, "{NAME}"),
                           at(90, 38, "{ADDRB}"), at(90, 41, "{ADDRA}"), at(90, 50, town),
                           at(1, 41, "{DESCONT1} {DESCONT2}"), at(1, 50, "{DESCONT3}"), at(10, 67, condo)},
                          rowsAt(evenly(113, 8, 3), 1, 80, 95),
                          {at(95, 137, "{TOTAL}", 10, 8)}})};

        // The row positions are listed one by one because the first gap is 9 mm and the others 8,
        // which evenly cannot express.
        t["BRE"] = {7, false, Descr::AsStored, 20, true, 8, QStringLiteral("BRE"),
                    join({{at(40, 12, "{NUMBER}"), at(10, 37, condo), at(25, 53, "{CONTO}"),
                           at(12, 62, "{DESCONT1} {DESCONT2}"), at(12, 70, "{DESCONT3}"), at(28, 83, "{AGENZIA}"),
                           at(100, 60, "{NAME}"), at(100, 65, "{ADDRB}"), at(100, 70, "{ADDRA}"), at(100, 75, town),
                           at(100, 80, "{NATION}")},
                          rowsAt({116, 125, 133, 141, 149, 157, 165}, 50, 120, 140),
                          {at(140, 200, "{TOTAL}", 10, 8)}})};

        std::vector<Item> cva = {at(103, 4, "X"), at(1, 10, "{DESCONT1}"), at(1, 15, "{DESCONT2}"),
                                 at(1, 20, "{DESCONT3}"), at(1, 45, "{DESCONT1}"), at(110, 45, "{NAME}"),
                                 at(110, 50, "{ADDRB}"), at(110, 55, "{ADDRA}"), at(1, 60, "{AGENZIA}"),
                                 at(110, 60, town), at(1, 70, "{CIN}    {ABI}      {CAB}      {CONTO}"),
                                 at(1, 145, "{ENTRO}       {TOTAL}")};
        // Each row is one pattern, from 230 to 260 mm. Padding the description to 30 keeps the
        // dates and amounts of these lines in column.
        for (int i = 0; i < 7; ++i)
            cva.push_back({1, 230 + 5 * i, QStringLiteral("{D%1}  {T%1}  {A%1}").arg(i + 1)});
        t["CVA"] = {7, false, Descr::Pad30, 20, false, 10, {}, cva};
        return t;
    }();
    return table;
}

// Replaces each {KEY} of the pattern by its value, in one pass: a value is never read as a pattern.
QString fillPattern(const QString &pattern, const QHash<QString, QString> &values)
{
    QString out;
    qsizetype i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == QLatin1Char('{')) {
            // With no closing brace indexOf gives -1, the test below fails and the opening brace
            // is copied as ordinary text.
            const qsizetype end = pattern.indexOf(QLatin1Char('}'), i);
            if (end > i) {
                // A key without a value gives an empty string, so a mistyped key in a layout
                // prints nothing and raises no error.
                out += values.value(pattern.mid(i + 1, end - i - 1));
                i = end + 1;
                continue;
            }
        }
        out += pattern[i++];
    }
    return out;
}

// Applies the layout's description rule to the stored text; the stored row itself is left as it
// is.
QString descrText(const QString &stored, Descr rule)
{
    switch (rule) {
    case Descr::AsStored:
        return stored;
    case Descr::Pad30:
        return AllineaSinistra(stored, 30);
    case Descr::Pad30First20:
        return AllineaSinistra(stored, 30).left(20);
    }
    // Reached only by a value outside the enumeration, since each named rule returns above.
    return stored;
}

// Builds the values for one owner from scratch, so nothing of the previous owner's rows can remain
// on the next slip. NUMBER is missing here: printLayout adds it, as it depends on the owner's
// place in the run.
QHash<QString, QString> slipValues(const Layout &layout, const Dues::DovutoProprietario &owner,
                                   const BankSlips::SlipContext &c)
{
    const BankSlips::Account &a = c.account;
    // The keys must match those in the layouts letter for letter. NATION is left blank when it is
    // exactly ITALIA, so that only foreign addresses show a country.
    QHash<QString, QString> v{
        {QStringLiteral("NAME"), owner.name},         {QStringLiteral("ADDRA"), owner.addressA},
        {QStringLiteral("ADDRB"), owner.addressB},    {QStringLiteral("CAP"), owner.postcode},
        {QStringLiteral("CITTA"), owner.city},        {QStringLiteral("PROV"), owner.province},
        {QStringLiteral("NATION"), owner.nation == QLatin1String("ITALIA") ? QString() : owner.nation},
        {QStringLiteral("CONTO"), a.conto},           {QStringLiteral("CIN"), a.cin},
        {QStringLiteral("ABI"), a.abi},               {QStringLiteral("CAB"), a.cab},
        {QStringLiteral("AGENZIA"), a.agenzia},       {QStringLiteral("DESCONT1"), a.descont1},
        {QStringLiteral("DESCONT2"), a.descont2},     {QStringLiteral("DESCONT3"), a.descont3},
        {QStringLiteral("TLIB"), a.tlib},             {QStringLiteral("IBAN"), a.iban},
        {QStringLiteral("COND1"), c.descr1},          {QStringLiteral("COND2"), c.descr2},
        {QStringLiteral("INVITO"), c.invitation},     {QStringLiteral("ENTRO"), c.payBy},
    };
    // Taken from the owner and not summed from the rows shown, so it stays complete when the rows
    // are blanked or cut.
    const QString total = FormatoImporto(owner.total);
    v.insert(QStringLiteral("TOTAL"), layout.totalPadded ? AllineaDestra(total, 20) : total);

    // More rows than the form takes: none of them is shown, but for the forms that keep the first ones.
    const bool tooMany = int(owner.rows.size()) > layout.rows;
    // On a form of 7 rows, an owner with 5 shows 5. One with 9 shows 0, or the first 7 when the
    // layout keeps rows.
    const int shown = tooMany && !layout.keepRows ? 0 : std::min<int>(layout.rows, int(owner.rows.size()));
    QStringList descriptions;
    // All seven sets of keys are inserted, with empty texts past the rows shown, whatever the
    // layout's own limit.
    for (int i = 0; i < 7; ++i) {
        QString d, t, am;
        if (i < shown) {
            const Dues::RigaDovuto &r = owner.rows[size_t(i)];
            d = descrText(r.descr, layout.descr);
            t = DataTesto(r.due);
            am = AllineaDestra(FormatoImporto(r.amount), layout.amountWidth);
        }
        const QString n = QString::number(i + 1);
        v.insert(QStringLiteral("D") + n, d);
        v.insert(QStringLiteral("T") + n, t);
        v.insert(QStringLiteral("A") + n, am);
        descriptions << d;
    }
    // Empty descriptions keep their separator: two rows "A" and "B" give "A B" followed by five
    // blanks. The cut at 50 comes after the joining.
    v.insert(QStringLiteral("COMBINED"), descriptions.join(QLatin1Char(' ')).left(50));
    return v;
}

void setFont(platform::Printer &printer, int size)
{
    printer.setFontName(kBankFont);
    printer.setFontSize(size);
}

}  // namespace

namespace BankSlips {

// The code must match exactly, capitals included. It lets a caller find out beforehand that
// printLayout would return without drawing.
bool hasLayout(const QString &codban) { return layouts().count(codban) > 0; }

void printLayout(platform::Database &db, platform::Printer &printer, const std::vector<Dues::DovutoProprietario> &owners,
                 const SlipContext &context)
{
    const auto found = layouts().find(context.account.codban);
    if (found == layouts().end())
        return;
    const Layout &layout = found->second;
    // The numbers are reserved before anything is drawn, in the print's transaction: a run that fails
    // gives them back, and no other workstation can take them meanwhile.
    int number = 0;
    if (!layout.counter.isEmpty() && !owners.empty())
        number = PrendiContatore(db, layout.counter, int(owners.size()));

    // Set once for the run and not per page, so each layout has to end with this size in force for
    // the next owner to start with it.
    setFont(printer, layout.fontSize);
    PrintCount count(qint64(owners.size()));
    for (size_t o = 0; o < owners.size(); ++o) {
        count.step(qint64(o));
        QHash<QString, QString> values = slipValues(layout, owners[o], context);
        // The reserved numbers are consecutive: from 120, three owners get 120, 121 and 122.
        // Layouts without a counter get a value too, but none of their items prints it.
        values.insert(QStringLiteral("NUMBER"), QString::number(number + int(o)));
        // Looks at the prepared description and not at the row count, so rows blanked for being
        // too many count as empty.
        const bool rowThree = !values.value(QStringLiteral("D3")).isEmpty();
        // The page is started before each owner but the first, which avoids a blank page at the
        // end.
        if (o > 0)
            printer.newPage();
        for (const Item &item : layout.items) {
            if ((item.when == When::RowThreeFilled && !rowThree) || (item.when == When::RowThreeEmpty && rowThree))
                continue;
            if (item.size)
                setFont(printer, item.size);
            // An item at 60, 18 mm goes to 3444 and 1033.2 twips.
            printer.moveTo(item.x * kBankTwipsPerMm, item.y * kBankTwipsPerMm);
            printer.printText(fillPattern(item.text, values));
            if (item.sizeAfter)
                setFont(printer, item.sizeAfter);
        }
    }
    count.finish();
    printer.endDoc();
}

}  // namespace BankSlips
