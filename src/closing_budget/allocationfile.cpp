/*
 * Turns a computed allocation into a text listing and saves it under a name made from the choice.
 * The control path is write, then build, which lays out heading, titles, rows and totals and hands
 * the finished listing back for writing. Rows come straight from the units or, for a merged
 * choice, from mergeByOwner, which lets SQL do the summing in TMPACONS. The position of a column
 * in the working set ties everything together: widths, cells, values, shares and the numbered
 * table fields all use the same index.
 */
#include "allocationfile.h"

#include "shell/funzioni.h"

#include <cmath>

using listingfile::Cell;
using listingfile::Listing;
using platform::Database;

namespace AllocationFile {

namespace {

QString headingText(const QVariantMap &heading, const Allocation::Choice &choice, const char *field)
{
    // The same field exists under two prefixes: "CAP" is looked up as ASU_CAP for a
    // supercondominium and as ACO_CAP for a condominium. Map keys are case sensitive, hence the
    // upper case.
    const QString key = (choice.supercondominium ? QStringLiteral("ASU_") : QStringLiteral("ACO_")) + QLatin1String(field);
    const QVariant v = heading.value(key.toUpper());
    return v.isNull() ? QString() : v.toString();
}

// Two digits cover the indexes 0 to 99, which is why a merge stops at kMaxMergedColumns; column 3
// becomes "03", as in TTA_MIL03.
QString columnNumber(size_t c) { return AllineaDestra(QString::number(c), 2, QStringLiteral("0")); }

// Allocation::maskText, by the listing's quicker writing of the usual numbers.
QString numberText(double value, int decimals)
{
    // Negative decimals and values that are not finite go to maskText; the quicker writer gets
    // only the plain cases.
    return decimals >= 0 && std::isfinite(value) ? listingfile::number(value, decimals)
                                                 : Allocation::maskText(value, decimals);
}

// A column shows the millesimal values beside the shares unless the choice leaves them out.
bool showsValues(const Allocation::Choice &choice, const Allocation::Column &column)
{
    return !choice.withoutValues && column.allocated;
}

}  // namespace

QStringList nameParts(const Allocation::Choice &choice, const ListTexts &texts)
{
    // The middle part stays in the list as an empty string when nothing narrows the choice, so the
    // year is the third part in each case. A staircase plays no role under a supercondominium.
    if (choice.supercondominium)
        return {texts.supercondominium, choice.condominium ? texts.condominium : QString(), texts.year};
    return {texts.condominium, choice.staircase ? texts.staircase : QString(), texts.year};
}

// With both flags set the result is " RIP PREVENTIVO ACCORPATO SENZA MILLESIMI.TXT"; the order of
// the two words is fixed.
QString suffix(const Allocation::Choice &choice)
{
    QString s = QStringLiteral(" RIP PREVENTIVO");
    if (choice.merged)
        s += QStringLiteral(" ACCORPATO");
    if (choice.withoutValues)
        s += QStringLiteral(" SENZA MILLESIMI");
    return s + QStringLiteral(".TXT");
}

void addHeading(Listing &listing, const Allocation::Choice &choice, const QVariantMap &heading,
                const QString &firstTail, const QString &secondTail)
{
    listing.addFree(AllineaSinistra(headingText(heading, choice, "INTRIP1"), 50) + firstTail);
    listing.addFree(AllineaSinistra(headingText(heading, choice, "INTRIP2"), 50) + secondTail);
    listing.addFree(AllineaSinistra(headingText(heading, choice, "INTRIP3"), 50));
    listing.addFree(headingText(heading, choice, "CAP") + QLatin1Char(' ') + headingText(heading, choice, "CITTA"));
    listing.addFree(QString());
    listing.addFree(QString());
}

std::vector<Owner> mergeByOwner(Database &db, const Allocation::WorkingSet &set, bool withShares)
{
    // Rows left by an earlier merge would otherwise be added into these sums.
    db.exec(QStringLiteral("DELETE FROM TMPACONS"));
    const size_t columns = set.columns.size();
    QString fields = QStringLiteral("TTA_CODPER, TTA_DENOM");
    QString marks = QStringLiteral("?, ?");
    QString sums = QStringLiteral("SELECT TTA_CODPER, TTA_DENOM");
    // The three strings grow in step, value before share, and the parameters and the reading below
    // rely on that order. Two columns give TTA_MIL00, TTA_IMP00, TTA_MIL01, TTA_IMP01.
    for (size_t c = 0; c < columns; ++c) {
        const QString n = columnNumber(c);
        fields += QStringLiteral(", TTA_MIL%1, TTA_IMP%1").arg(n);
        marks += QStringLiteral(", ?, ?");
        sums += QStringLiteral(", SUM(TTA_MIL%1), SUM(TTA_IMP%1)").arg(n);
    }
    const QString insert = QStringLiteral("INSERT INTO TMPACONS (%1) VALUES (%2)").arg(fields, marks);
    for (size_t u = 0; u < set.units.size(); ++u) {
        const Allocation::Unit &unit = set.units[u];
        platform::Params params{unit.codper, AllineaSinistra(unit.name, 24)};
        // Rounding each unit before the sum makes the owner's figure agree with the unit rows: two
        // units of 10.004 at two decimals are stored as 10.00 and merge to 20.00, while rounding
        // their sum of 20.008 would give 20.01. Shares go in as they stand and are rounded only
        // after summing.
        for (const Allocation::Column &col : set.columns) {
            // The value as the file shows it, rounded to the table's decimals.
            params << (col.allocated ? Arrotonda(col.values[u], col.decimals) : 0.0);
            params << (withShares ? QVariant(col.shares[u]) : QVariant());
        }
        db.exec(insert, params);
    }
    std::vector<Owner> out;
    platform::Query q = db.query(sums + QStringLiteral(" FROM TMPACONS GROUP BY TTA_CODPER, TTA_DENOM "
                                                       "ORDER BY TTA_DENOM COLLATE NAMES, TTA_CODPER"));
    while (q.next()) {
        Owner o;
        o.codper = q.text(0);
        o.name = AllineaSinistra(q.text(1), 24);
        for (size_t c = 0; c < columns; ++c) {
            // Code and name take positions 0 and 1, then each column takes two: column 3 has its
            // value at 8 and its share at 9.
            const int at = 2 + 2 * static_cast<int>(c);
            o.values.push_back(Arrotonda(q.real(at), set.columns[c].decimals));
            o.shares.push_back(Arrotonda(q.real(at + 1), 2));
        }
        out.push_back(std::move(o));
    }
    return out;
}

// Sets out only at the very end, so a refusal leaves it as the caller passed it.
std::optional<Refusal> build(Database &db, const Allocation::Choice &choice, const QString &yearText,
                             const Allocation::WorkingSet &set, std::optional<Listing> &out)
{
    const size_t columns = set.columns.size();
    // Only a merge passes through the numbered table fields, so the limit does not bind a listing
    // per unit: 100 merged columns pass, 101 are refused.
    if (choice.merged && static_cast<int>(columns) > kMaxMergedColumns)
        return Refusal{QStringLiteral("Colonne oltre il massimo del riparto accorpato (%1)!").arg(kMaxMergedColumns)};

    // Each column's parts start from the widths of its totals; a wider number widens them.
    std::vector<std::vector<int>> widths;
    for (const Allocation::Column &col : set.columns) {
        const int share = static_cast<int>(Allocation::maskText(col.amount, 2).size());
        if (showsValues(choice, col))
            widths.push_back({static_cast<int>(Allocation::maskText(col.divisor, col.decimals).size()), share});
        else
            widths.push_back({share});
    }
    Listing listing(24, widths);
    addHeading(listing, choice, set.heading, QStringLiteral("RIPARTO PREVENTIVO"), yearText);

    std::vector<Cell> titles, rulers, measures, closing, totals;
    for (const Allocation::Column &col : set.columns) {
        const bool values = showsValues(choice, col);
        titles.push_back(Cell::title(col.descr));
        rulers.push_back(Cell::ruler(QLatin1Char('*')));
        measures.push_back(Cell::title(values ? col.measure : QString(), QStringLiteral(" Euro")));
        closing.push_back(Cell::partRulers(QLatin1Char('=')));
        const QString amount = Allocation::maskText(col.amount, 2);
        // The number of parts has to match the widths given to the listing: two where the values
        // show, one where only the share does.
        totals.push_back(values ? Cell::numbers({Allocation::maskText(col.divisor, col.decimals), amount})
                                : Cell::numbers({amount}));
    }
    listing.addRow(set.scopeLabel, titles);
    listing.addRow(QString(), rulers);
    listing.addRow(QString(), measures);
    listing.addFree(QString());

    // One row of cells serves every line: each line only puts its numbers in.
    std::vector<Cell> cells;
    cells.reserve(columns);
    for (const Allocation::Column &col : set.columns)
        cells.push_back(Cell::numbers(showsValues(choice, col) ? QStringList{QString(), QString()} : QStringList{QString()}));
    // Each call overwrites the shared cells, so the returned reference describes one line at a
    // time. The number of parts, fixed when the cells were made, tells whether a value is written.
    auto fill = [&](auto valueOf, auto shareOf) -> const std::vector<Cell> & {
        for (size_t c = 0; c < columns; ++c) {
            QStringList &parts = cells[c].parts;
            if (parts.size() == 2)  // the value beside the share
                parts[0] = numberText(valueOf(c), set.columns[c].decimals);
            // The last part is the share in both layouts: index 1 beside a value, index 0 alone.
            parts.back() = numberText(shareOf(c), 2);
        }
        return cells;
    };
    if (choice.merged) {
        for (const Owner &o : mergeByOwner(db, set, true))
            listing.addRow(o.name, fill([&](size_t c) { return o.values[c]; }, [&](size_t c) { return o.shares[c]; }));
    } else {
        for (size_t u = 0; u < set.units.size(); ++u) {
            const Allocation::Unit &unit = set.units[u];
            const QString label = AllineaSinistra(unit.descb, 3);
            // Three characters, a space and twenty of the name make 24, the same width as an
            // owner's name in the merged rows.
            listing.addRow(label + QLatin1Char(' ') + AllineaSinistra(unit.name, 20),
                           fill([&](size_t c) { return set.columns[c].values[u]; },
                                [&](size_t c) { return set.columns[c].shares[u]; }),
                           label);
        }
    }
    listing.addRow(QString(), closing);
    // These are the columns' own divisor and amount, prepared above, not a sum of the rows
    // printed.
    listing.addRow(QStringLiteral("TOTALI"), totals);
    out = std::move(listing);
    return std::nullopt;
}

// Returns the refusal of either step; nothing is written when build refuses.
std::optional<Refusal> write(Database &db, const Allocation::Choice &choice, const ListTexts &texts,
                             const Allocation::WorkingSet &set)
{
    std::optional<Listing> listing;
    if (auto refusal = build(db, choice, texts.year, set, listing))
        return refusal;
    return listingfile::writeListing(*listing, listingfile::Folder::Preventivi, nameParts(choice, texts), suffix(choice));
}

}  // namespace AllocationFile
