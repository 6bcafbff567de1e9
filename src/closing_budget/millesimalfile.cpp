/*
 * Lays out the millesimal values as a text listing with one column per allocated account. The
 * working set must already be loaded: its columns supply titles, measures, values and totals, and
 * its units the rows, unless the choice merges them by owner. The listing is built completely in
 * memory first, and the file is written only if no refusal came up.
 */
#include "millesimalfile.h"

#include "shell/funzioni.h"

using listingfile::Cell;
using listingfile::Listing;
using platform::Database;

namespace MillesimalFile {

QString suffix(const Allocation::Choice &choice)
{
    return choice.merged ? QStringLiteral(" RIP PREVENTIVO ACCORPATO SOLO MILLESIMI.TXT")
                         : QStringLiteral(" RIP PREVENTIVO SOLO MILLESIMI.TXT");
}

std::optional<Refusal> build(Database &db, const Allocation::Choice &choice, const QString &yearText,
                             const Allocation::WorkingSet &set, std::optional<Listing> &out)
{
    // The listed accounts; the closing total of the allocation is no table.
    std::vector<size_t> listed;
    // Positions are kept, not copies, because they also index the value lists that cellsOf reads.
    for (size_t c = 0; c < set.columns.size(); ++c)
        if (set.columns[c].allocated)
            listed.push_back(c);
    // Counts all columns of the set, listed or not, because mergeByOwner is handed the whole set.
    if (choice.merged && static_cast<int>(set.columns.size()) > AllocationFile::kMaxMergedColumns)
        return Refusal{QStringLiteral("Colonne oltre il massimo del riparto accorpato (%1)!")
                           .arg(AllocationFile::kMaxMergedColumns)};

    std::vector<std::vector<int>> widths;
    for (size_t c : listed) {
        const Allocation::Column &col = set.columns[c];
        // The column's total sets its width, as the divisor is the figure printed on the TOTALI
        // row.
        widths.push_back({static_cast<int>(Allocation::maskText(col.divisor, col.decimals).size())});
    }
    // 24 is the width of a unit's row label: 3 for its short description, a space and 20 for the
    // name.
    Listing listing(24, widths);
    AllocationFile::addHeading(listing, choice, set.heading, QStringLiteral("RIPARTO PREVENTIVO"), yearText);

    std::vector<Cell> titles, rulers, measures, closing, totals;
    for (size_t c : listed) {
        const Allocation::Column &col = set.columns[c];
        titles.push_back(Cell::title(col.descr));
        rulers.push_back(Cell::ruler(QLatin1Char('*')));
        measures.push_back(Cell::title(col.measure));
        closing.push_back(Cell::ruler(QLatin1Char('=')));
        totals.push_back(Cell::numbers({Allocation::maskText(col.divisor, col.decimals)}));
    }
    listing.addRow(set.scopeLabel, titles);
    listing.addRow(QString(), rulers);
    listing.addRow(QString(), measures);
    listing.addFree(QString());

    // Expects one value per column of the set, unlisted ones included: if the second of three
    // columns is not allocated, listed is {0, 2} and the cells come from values[0] and values[2].
    auto cellsOf = [&](const std::vector<double> &values) {
        std::vector<Cell> cells;
        for (size_t c : listed)
            cells.push_back(Cell::numbers({Allocation::maskText(values[c], set.columns[c].decimals)}));
        return cells;
    };
    if (choice.merged) {
        for (const AllocationFile::Owner &o : AllocationFile::mergeByOwner(db, set, false))
            listing.addRow(o.name, cellsOf(o.values));
    } else {
        for (size_t u = 0; u < set.units.size(); ++u) {
            std::vector<double> values;
            for (const Allocation::Column &col : set.columns)
                values.push_back(col.values[u]);
            const Allocation::Unit &unit = set.units[u];
            const QString label = AllineaSinistra(unit.descb, 3);
            listing.addRow(label + QLatin1Char(' ') + AllineaSinistra(unit.name, 20), cellsOf(values), label);
        }
    }
    listing.addRow(QString(), closing);
    listing.addRow(QStringLiteral("TOTALI"), totals);
    // Set only on success; after a refusal the caller's listing is as it was passed in.
    out = std::move(listing);
    return std::nullopt;
}

std::optional<Refusal> write(Database &db, const Allocation::Choice &choice, const AllocationFile::ListTexts &texts,
                             const Allocation::WorkingSet &set)
{
    std::optional<Listing> listing;
    if (auto refusal = build(db, choice, texts.year, set, listing))
        return refusal;
    return listingfile::writeListing(*listing, listingfile::Folder::Preventivi,
                                     AllocationFile::nameParts(choice, texts), suffix(choice));
}

}  // namespace MillesimalFile
