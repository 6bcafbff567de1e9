/*
 * Turns the computed plan rows into a text listing with fixed columns and writes it to the print
 * folder. write calls build, which takes its lines from unitLines, one per unit, or from
 * ownerLines when the choice is merged. ownerLines starts from the same unit lines, stores them in
 * TMPARATE and lets the database group and sum them. Amounts are rounded to cents before they are
 * added, so sums follow the printed figures.
 */
#include "planfile.h"

#include "shell/funzioni.h"

using listingfile::Cell;
using listingfile::Listing;
using platform::Database;

namespace PlanFile {

namespace {

constexpr int kAmountWidth = 10;

QString amountText(double value) { return listingfile::number(value, 2); }

struct Line {
    QString left;
    std::vector<double> amounts;  // per cause, rounded to cents
    std::optional<QString> ending;
};

// Rows address units and causes by index, so set and causes must be those the plan was computed
// from; an index outside them makes at() throw. A pair without a row stays at zero, and a second
// row for the same pair would replace the first, not add to it.
std::vector<Line> unitLines(const Allocation::WorkingSet &set, size_t causes, const std::vector<InstalmentPlan::Row> &rows)
{
    std::vector<Line> out(set.units.size());
    for (size_t u = 0; u < set.units.size(); ++u) {
        // 3 + 1 + 20 characters match the 24 that build gives the left column; ownerLines asks for
        // a 24 character name instead.
        out[u].left = AllineaSinistra(set.units[u].descb, 3) + QLatin1Char(' ') + AllineaSinistra(set.units[u].name, 20);
        out[u].amounts.assign(causes, 0.0);
    }
    for (const InstalmentPlan::Row &r : rows)
        out.at(size_t(r.unit)).amounts.at(size_t(r.cause)) = Arrotonda(r.amount, 2);
    return out;
}

std::vector<Line> ownerLines(Database &db, const Allocation::WorkingSet &set, size_t causes,
                             const std::vector<InstalmentPlan::Row> &rows)
{
    const std::vector<Line> units = unitLines(set, causes, rows);
    // Emptied whole, because rows left from an earlier run would be summed into this plan.
    db.exec(QStringLiteral("DELETE FROM TMPARATE"));
    QString fields = QStringLiteral("TTA_CODPER, TTA_DENOM");
    QString marks = QStringLiteral("?, ?");
    QString sums = QStringLiteral("SELECT TTA_CODPER, TTA_DENOM");
    for (size_t c = 0; c < causes; ++c) {
        // The cause's index, counted from 0, names its column. The three texts grow in one loop,
        // so cause c is read back from result column 2 + c, after code and name.
        const QString n = AllineaDestra(QString::number(c), 2, QStringLiteral("0"));
        fields += QStringLiteral(", TTA_IMP") + n;
        marks += QStringLiteral(", ?");
        sums += QStringLiteral(", SUM(TTA_IMP%1)").arg(n);
    }
    const QString insert = QStringLiteral("INSERT INTO TMPARATE (%1) VALUES (%2)").arg(fields, marks);
    for (size_t u = 0; u < set.units.size(); ++u) {
        platform::Params params{set.units[u].codper, AllineaSinistra(set.units[u].name, 24)};
        for (double a : units[u].amounts)
            params << a;
        db.exec(insert, params);
    }
    std::vector<Line> out;
    // Grouping is by code and name together: two units sharing both, asked 100.10 and 50.25 under
    // a cause, become one line of 150.35, while the same code with another name gets a line of its
    // own.
    platform::Query q = db.query(sums + QStringLiteral(" FROM TMPARATE GROUP BY TTA_CODPER, TTA_DENOM "
                                                       "ORDER BY TTA_DENOM COLLATE NAMES, TTA_CODPER"));
    while (q.next()) {
        Line l;
        l.left = AllineaSinistra(q.text(1), 24);
        for (size_t c = 0; c < causes; ++c)
            l.amounts.push_back(Arrotonda(q.real(2 + static_cast<int>(c)), 2));
        out.push_back(std::move(l));
    }
    return out;
}

}  // namespace

// RipPrints::instalmentFile spells out the same two endings to find the file again, so a change
// here must be made there too.
QString suffix(const Allocation::Choice &choice)
{
    return choice.merged ? QStringLiteral(" RATE PREVENTIVO ACCORPATE.TXT") : QStringLiteral(" RATE PREVENTIVO.TXT");
}

Listing build(Database &db, const Allocation::Choice &choice, const QString &yearText,
              const Allocation::WorkingSet &set, const std::vector<InstalmentPlan::Cause> &causes,
              const std::vector<InstalmentPlan::Row> &rows)
{
    const size_t n = causes.size();
    // Amounts take ten characters, more when one needs more; the last column is the line's sum.
    Listing listing(24, std::vector<std::vector<int>>(n + 1, std::vector<int>{kAmountWidth}));
    AllocationFile::addHeading(listing, choice, set.heading, QStringLiteral(" RATEAZIONE PREVENTIVO"),
                               QStringLiteral(" ") + yearText);

    std::vector<Cell> titles, dues;
    for (const InstalmentPlan::Cause &c : causes) {
        titles.push_back(Cell::title(c.descr.left(kAmountWidth)));
        dues.push_back(Cell::title(c.due.toString(QStringLiteral("dd/MM/yyyy"))));
    }
    titles.push_back(Cell::numbers({QStringLiteral("Totale")}));
    listing.addRow(set.scopeLabel, titles);
    listing.addFree(QString());
    listing.addRow(QString(), dues);
    listing.addFree(QString());

    const std::vector<Line> lines = choice.merged ? ownerLines(db, set, n, rows) : unitLines(set, n, rows);
    std::vector<double> columnTotals(n, 0.0);
    // One row of cells serves every line: each line only puts its amounts in.
    std::vector<Cell> cells(n + 1, Cell::numbers({QString()}));
    for (const Line &l : lines) {
        double sum = 0.0;
        // The loop and the sum after it refill all n + 1 cells; one left out would show the
        // previous line's figure.
        for (size_t c = 0; c < n; ++c) {
            cells[c].parts.front() = amountText(l.amounts[c]);
            sum = Arrotonda(sum + l.amounts[c], 2);
            // Adds the rounded amounts, not the exact shares: three units at 33.333 print 33.33
            // and total 99.99, not 100.00.
            columnTotals[c] = Arrotonda(columnTotals[c] + l.amounts[c], 2);
        }
        cells[n].parts.front() = amountText(sum);
        listing.addRow(l.left, cells);
    }
    listing.addFree(QString());
    std::vector<Cell> totals;
    double grand = 0.0;
    for (double t : columnTotals) {
        totals.push_back(Cell::numbers({amountText(t)}));
        grand = Arrotonda(grand + t, 2);
    }
    totals.push_back(Cell::numbers({amountText(grand)}));
    listing.addRow(QStringLiteral("TOTALE"), totals);
    return listing;
}

std::optional<Refusal> write(Database &db, const Allocation::Choice &choice, const AllocationFile::ListTexts &texts,
                             const Allocation::WorkingSet &set, const std::vector<InstalmentPlan::Cause> &causes,
                             const std::vector<InstalmentPlan::Row> &rows)
{
    // build runs first, so a merged plan has already refilled TMPARATE even when writing the file
    // is then refused.
    return listingfile::writeListing(build(db, choice, texts.year, set, causes, rows), listingfile::Folder::Preventivi,
                                     AllocationFile::nameParts(choice, texts), suffix(choice));
}

}  // namespace PlanFile
