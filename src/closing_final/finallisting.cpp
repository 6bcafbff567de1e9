/*
 * Turns an allocation table into text listings, its rows becoming columns and the units or owners
 * becoming lines. The writer fixes the name parts once, then builds and writes one listing per
 * currency. A merged listing first groups the units by owner; a plain one reads the run's vectors
 * directly. Widths, headings, cells and totals are each made by walking the table's rows in the
 * same order, so a position means the same column throughout.
 */
#include "finallisting.h"

#include "platform/names.h"
#include "shell/funzioni.h"

#include <QHash>

#include <algorithm>

using FinalAllocation::Row;
using listingfile::Cell;
using listingfile::Listing;

namespace FinalListing {

namespace {

// Empty or unreadable text converts to 0, and a negative number is raised to 0.
int decimalsOf(const Row &row) { return std::max(0, static_cast<int>(Arrotonda(row.decimals.toDouble(), 0))); }

// Decides whether a column has two numbers or one. Widths, cells and totals all ask here; a
// separate test in one of them could give a column more parts than widths.
bool showsValues(const Row &row, const FinalScope::Choice &choice)
{
    return row.kind == QLatin1Char('S') && !choice.withoutValues;
}

// Hands over only the flags that tell the scope, for the naming and heading code shared with the
// budget.
Allocation::Choice budgetChoice(const FinalScope::Choice &c)
{
    Allocation::Choice out;
    out.supercondominium = c.supercondominium;
    out.condominium = c.condominium;
    out.staircase = c.staircase;
    return out;
}

// Used for merged owners: their lire come from the summed euro share, so they can differ slightly
// from the sum of the units' own lire shares.
QString lireOf(double euro) { return FinalScope::pattern(Arrotonda(euro * kLireEuro, 0), 0); }

}  // namespace

// Merged, without values and in lire, the default kind gives " RIP CONSUNTIVO ACCORPATO SENZA
// MILLESIMI LIRE.TXT". The order of the words is part of the file name, so changing it would lose
// sight of files already written.
QString suffix(bool withoutValues, bool merged, bool lire, const Kind &kind)
{
    QString s = kind.ending;
    if (merged)
        s += QStringLiteral(" ACCORPATO");
    if (withoutValues)
        s += QStringLiteral(" SENZA MILLESIMI");
    if (lire)
        s += QStringLiteral(" LIRE");
    return s + QStringLiteral(".TXT");
}

QString valuesOnlySuffix(bool merged)
{
    return merged ? QStringLiteral(" RIP CONSUNTIVO ACCORPATO SOLO MILLESIMI.TXT")
                  : QStringLiteral(" RIP CONSUNTIVO SOLO MILLESIMI.TXT");
}

QStringList nameParts(const FinalScope::Choice &choice, const ListTexts &texts, const Kind &kind)
{
    QStringList parts = AllocationFile::nameParts(budgetChoice(choice), texts);
    // An empty leading part is not added, so the list never starts with a blank part on its
    // account.
    if (!kind.leading.isEmpty())
        parts.prepend(kind.leading);
    return parts;
}

QString filePath(const FinalScope::Choice &choice, const ListTexts &texts, const QString &suffix, const Kind &kind)
{
    return listingfile::filePath(listingfile::Folder::Consuntivi, nameParts(choice, texts, kind), suffix);
}

QString olderFilePath(const FinalScope::Choice &c, bool lire)
{
    static const char *const kCondominium[4] = {"RCON", "RCO1", "RCO3", "RCO4"};
    static const char *const kSupercondominium[4] = {"RCSU", "RCS1", "RCS3", "RCS4"};
    // Index into the prefixes: 1 for without values, 2 for merged, 3 for both, which gives "RCO4"
    // or "RCS4".
    const int variant = (c.withoutValues ? 1 : 0) + (c.merged ? 2 : 0);
    QString name;
    if (c.supercondominium)
        name = QLatin1String(kSupercondominium[variant]) + (c.condominium ? c.codcon : QStringLiteral("000"));
    else
        name = QLatin1String(kCondominium[variant]) + (c.staircase ? c.codsca : QStringLiteral("000"));
    return listingfile::filePath(listingfile::Folder::Consuntivi, {name + c.codges},
                                 lire ? QStringLiteral("L.TXT") : QStringLiteral("E.TXT"));
}

void addHeading(Listing &listing, const FinalScope::Choice &choice, const QVariantMap &heading, const QString &yearText,
                const Kind &kind)
{
    AllocationFile::addHeading(listing, budgetChoice(choice), heading, kind.title, yearText);
}

// Vectors are sized to the table, so an owner has an entry for every row, 0 where nothing applies.
// The same person code under two different names makes two owners.
std::vector<Owner> mergeByOwner(const std::vector<FinalScope::Unit> &units, const FinalAllocation::Table &table)
{
    const size_t rows = table.rows.size();
    std::vector<Owner> owners;  // one per person code and name, in the order first met
    QHash<QString, size_t> index;
    for (size_t u = 0; u < units.size(); ++u) {
        // The separator keeps code "1" with name "2X" apart from code "12" with name "X".
        const QString key = units[u].codper + QChar(0x1f) + units[u].name;
        auto found = index.constFind(key);
        if (found == index.constEnd()) {
            // The index holds positions, not pointers, because owners may move in memory as it
            // grows.
            found = index.insert(key, owners.size());
            owners.push_back({units[u].codper, units[u].name, std::vector<double>(rows, 0.0),
                              std::vector<double>(rows, 0.0)});
        }
        Owner &o = owners[*found];
        for (size_t r = 0; r < rows; ++r) {
            const Row &row = table.rows[r];
            // Each value is rounded before it is added, so an owner's figure matches the printed
            // units: 10.004 twice at two decimals gives 20.00, not 20.01. Rows by personal
            // expenses have no values and stay at 0.
            if (row.kind == QLatin1Char('S') && u < row.values.size())
                o.values[r] += Arrotonda(row.values[u], decimalsOf(row));
            if (u < row.shares.size())
                o.shares[r] += Arrotonda(row.shares[u], 2);
        }
    }
    // Adding rounded doubles still leaves binary residue, as 0.1 + 0.2 does; this second rounding
    // removes it.
    for (Owner &o : owners) {
        for (size_t r = 0; r < rows; ++r) {
            o.values[r] = Arrotonda(o.values[r], decimalsOf(table.rows[r]));
            o.shares[r] = Arrotonda(o.shares[r], 2);
        }
    }
    // The order of persons' names; two owners of one name by their codes.
    std::stable_sort(owners.begin(), owners.end(), [](const Owner &a, const Owner &b) {
        if (const int byName = platform::compareNames(a.name, b.name))
            return byName < 0;
        return a.codper < b.codper;
    });
    return owners;
}

// Needs a computed run: every row must hold one share per unit in both currencies. The columns are
// measured first, since the listing takes its widths when it is constructed.
Listing build(const FinalRun::Run &run, const FinalScope::Choice &choice, const QString &yearText, bool lire,
              const Kind &kind)
{
    const auto &rows = run.table.rows;
    // The totals of a merged lire listing are written plain, without the padding of the units' texts.
    auto amountTotal = [&](const Row &row) {
        if (!lire)
            return row.amountText;
        return choice.merged ? FinalScope::plainNumber(row.amountLire) : row.amountLireText;
    };
    auto valuesTotal = [&](const Row &row) {
        return choice.merged ? FinalScope::pattern(row.divisor, decimalsOf(row)) : row.divisorText;
    };
    // The value comes before the amount, the same order as in the widths and the totals.
    auto cell = [&](const Row &row, double value, const QString &amount) {
        return showsValues(row, choice) ? Cell::numbers({FinalScope::pattern(value, decimalsOf(row)), amount})
                                        : Cell::numbers({amount});
    };

    // A column is as wide as its totals' texts; a wider owner's sum widens it rather than lose digits.
    std::vector<std::vector<int>> widths;
    for (const Row &row : rows) {
        const int amount = static_cast<int>(amountTotal(row).size());
        if (showsValues(row, choice))
            widths.push_back({static_cast<int>(valuesTotal(row).size()), amount});
        else
            widths.push_back({amount});
    }
    // The label column is 24 wide: a merged owner's name fills it, while a unit uses 3 for its
    // descb, 1 blank and 20 for the name.
    Listing listing(24, widths);
    addHeading(listing, choice, run.heading, yearText, kind);

    const QString currency = lire ? QStringLiteral(" Lire") : QStringLiteral(" Euro");
    std::vector<Cell> titles, stars, measures, equals, totals;
    for (const Row &row : rows) {
        const bool values = showsValues(row, choice);
        titles.push_back(Cell::title(row.descr));
        stars.push_back(Cell::ruler(QLatin1Char('*')));
        measures.push_back(Cell::title(values ? row.measure : QString(), currency));
        equals.push_back(Cell::partRulers(QLatin1Char('=')));
        totals.push_back(values ? Cell::numbers({valuesTotal(row), amountTotal(row)}) : Cell::numbers({amountTotal(row)}));
    }
    listing.addRow(run.label, titles);
    listing.addRow(QString(), stars);
    listing.addRow(QString(), measures);
    listing.addFree(QString());

    if (choice.merged) {
        // The owners carry no lire of their own, so a merged lire cell is converted from the euro
        // share.
        for (const Owner &o : mergeByOwner(run.units, run.table)) {
            std::vector<Cell> cells;
            for (size_t r = 0; r < rows.size(); ++r)
                cells.push_back(cell(rows[r], o.values[r], lire ? lireOf(o.shares[r]) : FinalScope::pattern(o.shares[r], 2)));
            listing.addRow(AllineaSinistra(o.name, 24), cells);
        }
    } else {
        for (size_t u = 0; u < run.units.size(); ++u) {
            std::vector<Cell> cells;
            for (const Row &row : rows) {
                // Checked access: a row with fewer shares than units throws instead of reading
                // past the end.
                const QString amount = lire ? FinalScope::pattern(row.sharesLire.at(u), 0)
                                            : FinalScope::pattern(row.shares.at(u), 2);
                // Values may be missing, unlike shares, so their size is tested and 0 stands in.
                cells.push_back(cell(row, u < row.values.size() ? row.values[u] : 0.0, amount));
            }
            const FinalScope::Unit &unit = run.units[u];
            const QString label = AllineaSinistra(unit.descb, 3);
            listing.addRow(label + QLatin1Char(' ') + AllineaSinistra(unit.name, 20), cells, label);
        }
    }
    listing.addRow(QString(), equals);
    listing.addRow(QStringLiteral("TOTALI"), totals);
    return listing;
}

// A refusal on the euro file stops before the lire one. A refusal on the lire file comes when the
// euro file has already been written.
std::optional<Refusal> write(const FinalRun::Run &run, const FinalScope::Choice &choice, const ListTexts &texts,
                             const Kind &kind)
{
    const QStringList parts = nameParts(choice, texts, kind);
    for (const bool lire : {false, true}) {
        if (auto refusal = listingfile::writeListing(build(run, choice, texts.year, lire, kind),
                                                     listingfile::Folder::Consuntivi, parts,
                                                     suffix(choice.withoutValues, choice.merged, lire, kind)))
            return refusal;
    }
    return std::nullopt;
}

}  // namespace FinalListing
