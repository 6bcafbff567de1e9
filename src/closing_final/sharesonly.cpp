/*
 * Builds a listing in which the columns are accounts and the lines are units or owners, filled
 * with millesimal values. The build function reads the accounts of the year and asks the column
 * function for the divisor and the unit values of each one that qualifies, collecting them as rows
 * of the run's table. That table is then turned round, its rows becoming the columns of the
 * listing. The write function passes the result to the file writer once the build has gone through
 * without a refusal.
 */
#include "sharesonly.h"

#include "finalrun.h"
#include "unitbalances.h"

#include "charts/chartflag.h"
#include "shell/funzioni.h"

#include <set>

using FinalScope::Scope;
using listingfile::Cell;
using listingfile::Listing;
using platform::Database;
using platform::Query;

namespace SharesOnly {

namespace {

Refusal error(const QString &message) { return Refusal{message, platform::Icon::Critical}; }

QString textOf(const QVariant &v) { return v.isNull() ? QStringLiteral("") : v.toString(); }

// A column: an account allocated by a table with a total in the scope. Returns whether the account
// takes a column; a refusal stops the listing.
std::optional<Refusal> column(Database &db, const FinalScope::Choice &c, const std::vector<FinalScope::Unit> &units,
                              const QString &table, FinalAllocation::Row &row, bool &taken,
                              const std::function<void(const QString &)> &inform)
{
    // Cleared first, so that each early return leaves the account without a column unless the end
    // of the function is reached.
    taken = false;
    Query t = db.query(QStringLiteral("SELECT ATB_DESCR, ATB_TOT, ATB_DECIM, ATB_MIS FROM ANTBMILL WHERE ATB_CODTBM = ?"),
                       {table});
    if (!t.next())
        return error(QStringLiteral("Tabelle millesimale inesistente!"));
    const QString tableDescr = textOf(t.value(0));
    const double stored = t.value(1).isNull() ? 0.0 : t.real(1);
    // A stored total of zero is refused in every scope, even in the narrower ones that take their
    // divisor from the sum of the values.
    if (stored == 0.0)
        return error(QStringLiteral("Totale millesimi per la tabella millesimale ") + tableDescr
                     + QStringLiteral(" uguale a 0!"));
    // A missing number of decimals counts as 0, and a negative one is raised to 0.
    const int decimals = t.value(2).isNull() ? 0 : std::max(0, static_cast<int>(Arrotonda(t.real(2), 0)));
    row.kind = QLatin1Char('S');
    row.decimals = QString::number(decimals);
    row.measure = textOf(t.value(3));

    const Scope scope = FinalScope::scopeOf(c);
    const QVariant sum = FinalScope::tableSum(db, c, table);
    // The stored total describes the whole table, so it is compared only when the scope is a whole
    // condominium or supercondominium. In a narrower scope the sum may rightly be smaller.
    if (scope == Scope::Condominium || scope == Scope::Supercondominium) {
        // The comparison is made at 5 or 6 decimals. With 1000 stored and a sum of 1000.000002,
        // the two agree at 5 places but differ at 6.
        const int places = scope == Scope::Condominium ? 5 : 6;
        row.divisor = stored;
        if (!sum.isNull() && Arrotonda(sum.toDouble(), places) != Arrotonda(stored, places)) {
            inform(QStringLiteral("Il totale memorizzato e quello calcolato per tabella millesimale ") + tableDescr
                   + QStringLiteral(" differisce!"));
            // After the notice the calculated sum takes the place of the stored total, and so
            // becomes the figure on the TOTALI line. When the table has no values at all the sum
            // is null and the stored total stays.
            row.divisor = sum.toDouble();
        }
    } else {
        row.divisor = sum.isNull() ? 0.0 : sum.toDouble();
        // A table without values in the chosen part is no error: the account just gets no column.
        if (row.divisor == 0.0)
            return std::nullopt;
    }
    row.divisorText = FinalScope::pattern(row.divisor, decimals);
    // The divisor's text sets the width to which the unit values are aligned, and later the width
    // of the listing's column.
    const int width = static_cast<int>(row.divisorText.size());

    QString sql = QStringLiteral("SELECT AMI_VALORE FROM ANMILL WHERE AMI_CODCON = ? AND AMI_CODTBM = ? AND AMI_CODSCA = ? "
                                 "AND AMI_CODINT = ?");
    if (c.supercondominium)
        sql += QStringLiteral(" AND AMI_CODSUP = ?");
    // One value is stored per unit, in the order of the units, even where none is found. The unit
    // lines of the listing pick their text by the unit's index, so skipping a unit here would
    // shift the values after it.
    for (const FinalScope::Unit &u : units) {
        platform::Params params{u.codcon, table, u.codsca, u.codint};
        if (c.supercondominium)
            params << c.codsup;
        Query v = db.query(sql + QStringLiteral(" ORDER BY rowid LIMIT 1"), params);
        // If several rows match a unit, the one with the lowest rowid counts. A missing or null
        // value becomes 0.
        const double value = v.next() && !v.value(0).isNull() ? v.real(0) : 0.0;
        row.values.push_back(value);
        row.valueTexts.push_back(AllineaDestra(FinalScope::pattern(value, decimals), width));
    }
    taken = true;
    return std::nullopt;
}

}  // namespace

std::optional<Refusal> build(Database &db, const FinalScope::Choice &c, const QString &yearText,
                             const std::function<void(const QString &)> &inform, std::optional<Listing> &out)
{
    FinalRun::Run run;
    if (auto refusal = FinalRun::prepareScope(db, c, run))
        return refusal;

    const QString none = QStringLiteral("Nessun conto da ripartire!");
    // The query also returns sub-account rows. Its order puts an empty or null sub-account first,
    // so the account's own row, where there is one, is the one that speaks for the account.
    Query q = db.query(QStringLiteral("SELECT ACN_CONTO, ACN_DESCR, ACN_CODTBM, ACN_SALDO FROM ANCONS WHERE ACN_CODGES = ? "
                                      "AND ACN_CONTO NOT IN ('ZZ', 'ZY', '$') AND ")
                           + ChartFlag::takesPartSql() + QStringLiteral(" ORDER BY ACN_CONTO, IFNULL(ACN_SOTTO, '')"),
                       {c.codges});
    std::set<QString> seen;
    bool anyRow = false;
    bool anyAccount = false;
    FinalAllocation::Table &table = run.table;
    while (q.next()) {
        anyAccount = true;
        // The first row of an account speaks for it; its sub-accounts are passed over.
        if (!seen.insert(q.text(0)).second)
            continue;
        const QString tableCode = textOf(q.value(2)).trimmed();
        if (tableCode.isEmpty()) {
            // Marking it keeps a year that has just such accounts from being refused as having
            // nothing to allocate.
            anyRow = true;  // a row of its own, but no column
            continue;
        }
        // The account is already in the set of seen ones here, so a zero balance drops it for good
        // and its sub-accounts cannot bring it back.
        if ((q.value(3).isNull() ? 0.0 : q.real(3)) == 0.0)
            continue;
        FinalAllocation::Row row;
        row.descr = textOf(q.value(1));
        bool taken = false;
        if (auto refusal = column(db, c, run.units, tableCode, row, taken, inform))
            return refusal;
        if (taken) {
            anyRow = true;
            table.rows.push_back(std::move(row));
        }
    }
    if (!anyAccount || !anyRow)
        return error(none);
    table.accountRows = static_cast<int>(table.rows.size());
    if (auto refusal = UnitBalances::findOwners(db, run.units, run.nameWidth))
        return refusal;

    std::vector<std::vector<int>> widths;
    std::vector<Cell> titles, stars, measures, equals, totals;
    for (const FinalAllocation::Row &row : table.rows) {
        // Each account has one figure per line, hence a single width per column.
        widths.push_back({static_cast<int>(row.divisorText.size())});
        titles.push_back(Cell::title(row.descr));
        stars.push_back(Cell::ruler(QLatin1Char('*')));
        measures.push_back(Cell::title(row.measure));
        equals.push_back(Cell::ruler(QLatin1Char('=')));
        totals.push_back(Cell::numbers({row.divisorText}));
    }
    // The label takes 24 characters, which a unit line fills with 3 for its short description, a
    // space and 20 for the name.
    Listing listing(24, widths);
    FinalListing::addHeading(listing, c, run.heading, yearText);
    listing.addRow(run.label, titles);
    listing.addRow(QString(), stars);
    listing.addRow(QString(), measures);
    listing.addFree(QString());
    if (c.merged) {
        for (const FinalListing::Owner &o : FinalListing::mergeByOwner(run.units, table)) {
            std::vector<Cell> cells;
            // Ready texts exist per unit only, so an owner's values are formatted here with the
            // decimals of the column they fall in.
            for (size_t r = 0; r < table.rows.size(); ++r)
                cells.push_back(Cell::numbers({FinalScope::pattern(o.values[r], table.rows[r].decimals.toInt())}));
            listing.addRow(AllineaSinistra(o.name, 24), cells);
        }
    } else {
        for (size_t u = 0; u < run.units.size(); ++u) {
            std::vector<Cell> cells;
            for (const FinalAllocation::Row &row : table.rows)
                cells.push_back(Cell::numbers({row.valueTexts[u]}));
            const QString label = AllineaSinistra(run.units[u].descb, 3);
            listing.addRow(label + QLatin1Char(' ') + AllineaSinistra(run.units[u].name, 20), cells, label);
        }
    }
    listing.addRow(QString(), equals);
    listing.addRow(QStringLiteral("TOTALI"), totals);
    // The result is handed over only at the end, so a refusal leaves the caller's listing as it
    // was.
    out = std::move(listing);
    return std::nullopt;
}

std::optional<Refusal> write(Database &db, const FinalScope::Choice &c, const FinalListing::ListTexts &texts,
                             const std::function<void(const QString &)> &inform)
{
    std::optional<Listing> listing;
    if (auto refusal = build(db, c, texts.year, inform, listing))
        return refusal;
    return listingfile::writeListing(*listing, listingfile::Folder::Consuntivi,
                                     FinalListing::nameParts(c, texts),
                                     FinalListing::valuesOnlySuffix(c.merged));
}

}  // namespace SharesOnly
