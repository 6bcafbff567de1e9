/*
 * Turns a computed deduction run into a euro and a lire text listing and puts both on disk in two
 * stages. Pending::write builds the listings from the working set, the choice and the heading row,
 * and leaves them under temporary names; Pending::publish then renames them, so it has work to do
 * only after a successful write. A merged run first gathers its units by owner. Apart from this,
 * prepareNamesCheck stores the query of owners whose print name differs from their surname and
 * name.
 */
#include "deductionfiles.h"

#include "closing_budget/ripprints.h"
#include "shell/funzioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <map>

using DeductionRun::Column;
using DeductionRun::Working;
using listingfile::Cell;
using listingfile::Listing;

namespace DeductionFiles {

namespace {

// The decimals are held as text: text that is no number converts to 0 and a negative number is
// raised to 0, so the result can go straight to the rounding and the patterns.
int columnDecimals(const Column &col)
{
    return col.kind == QLatin1Char('S') ? std::max(0, static_cast<int>(Arrotonda(col.decimals.toDouble(), 0))) : 0;
}

// Decides whether a column prints two parts, value and amount, or the amount alone. Widths,
// measures, totals and body cells all ask here, which keeps the number of parts equal on every
// row.
bool columnShowsValues(const Column &col, const FinalScope::Choice &choice)
{
    return col.kind == QLatin1Char('S') && !choice.withoutValues;
}

// CAP is read from ASU_CAP for a supercondominium and from ACO_CAP otherwise. A missing or Null
// field gives empty text, so an absent heading row leaves blanks and does not stop the print.
QString runHeadingText(const QVariantMap &heading, const FinalScope::Choice &choice, const char *field)
{
    const QString key = (choice.supercondominium ? QStringLiteral("ASU_") : QStringLiteral("ACO_")) + QLatin1String(field);
    const QVariant v = heading.value(key);
    return v.isNull() ? QString() : v.toString();
}

// Added to the whole final path, so the temporary file lies in the same folder as its target and
// the rename stays within one file system.
const QString kPendingEnding = QStringLiteral(".~tmp");

}  // namespace

// A merged lire run with its values gives " RIP CONSUNTIVO 36% ACCORPATO LIRE.TXT". The LIRE part
// is what keeps the two files of one run from having the same name.
QString suffix(bool withoutValues, bool merged, bool lire)
{
    QString s = QStringLiteral(" RIP CONSUNTIVO 36%");
    if (merged)
        s += QStringLiteral(" ACCORPATO");
    if (withoutValues)
        s += QStringLiteral(" SENZA MILLESIMI");
    if (lire)
        s += QStringLiteral(" LIRE");
    return s + QStringLiteral(".TXT");
}

// An unchosen condominium or staircase leaves an empty text in its place, so the list has four
// parts in either case.
QStringList nameParts(const FinalScope::Choice &choice, const ListTexts &texts, const QString &taxYear)
{
    if (choice.supercondominium)
        return {taxYear, texts.supercondominium, choice.condominium ? texts.condominium : QString(), texts.year};
    return {taxYear, texts.condominium, choice.staircase ? texts.staircase : QString(), texts.year};
}

QString filePath(const FinalScope::Choice &choice, const ListTexts &texts, const QString &taxYear, bool lire)
{
    return listingfile::filePath(listingfile::Folder::Consuntivi, nameParts(choice, texts, taxYear),
                                 suffix(choice.withoutValues, choice.merged, lire));
}

// Names are put in upper case because runHeadingText looks them up that way, whatever case the
// database reports. No matching row gives an empty map.
QVariantMap headingRow(platform::Database &db, const FinalScope::Choice &c)
{
    platform::Query q = c.supercondominium
                            ? db.query(QStringLiteral("SELECT * FROM ANSUPER WHERE ASU_CODSUP = ?"), {c.codsup})
                            : db.query(QStringLiteral("SELECT * FROM ANCONDO WHERE ACO_CODCON = ?"), {c.codcon});
    QVariantMap row;
    if (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            row.insert(q.columnName(i).toUpper(), q.value(i));
    return row;
}

// Units are first added up in owners, in order of appearance, while the map holds each owner's
// position there; walking the map afterwards gives the order by name, then code. Two people with
// the same name but different codes stay on separate rows.
std::vector<Owner> mergeByOwner(const Working &work)
{
    const size_t columns = work.columns.size();
    std::map<std::pair<QString, QString>, size_t> index;  // (name, code): the names' order, one row per code
    std::vector<Owner> owners;
    for (size_t u = 0; u < work.units.size(); ++u) {
        const DeductionRun::Unit &unit = work.units[u];
        const auto key = std::make_pair(unit.name, unit.codper);
        auto at = index.find(key);
        if (at == index.end()) {
            // The size before the push is the position the new owner is about to take.
            at = index.emplace(key, owners.size()).first;
            owners.push_back({unit.codper, unit.name, std::vector<double>(columns, 0.0), std::vector<double>(columns, 0.0)});
        }
        Owner &o = owners[at->second];
        for (size_t c = 0; c < columns; ++c) {
            const Column &col = work.columns[c];
            // Summed as the units' cells show them: values to the table's decimals, shares to the cent.
            if (col.kind == QLatin1Char('S') && u < col.values.size())
                o.values[c] += Arrotonda(col.values[u], columnDecimals(col));
            // Rounding comes before adding: two shares of 10.004 count as 10.00 each and make
            // 20.00, as a reader adding the printed units would find, where the raw sum 20.008
            // would print as 20.01.
            if (u < col.shares.size())
                o.shares[c] += Arrotonda(col.shares[u], 2);
        }
    }
    std::vector<Owner> out;
    out.reserve(owners.size());
    for (const auto &entry : index) {
        Owner o = owners[entry.second];
        for (size_t c = 0; c < columns; ++c) {
            // The second rounding clears the binary residue of the additions: 0.1 + 0.2 is held as
            // slightly more than 0.3.
            o.values[c] = Arrotonda(o.values[c], columnDecimals(work.columns[c]));
            o.shares[c] = Arrotonda(o.shares[c], 2);
        }
        out.push_back(std::move(o));
    }
    return out;
}

// Every vector of cells built here holds one cell per column, in the order of work.columns; a
// change to that order or count has to be made in the titles, the body and the totals alike.
Listing build(const Working &work, const FinalScope::Choice &choice, const QVariantMap &heading,
              const QString &yearText, bool lire)
{
    const auto &columns = work.columns;
    // The totals of a merged lire file are written plain, without the widening the units' cells needed.
    auto amountTotal = [&](const Column &col) {
        if (!lire)
            return col.amountText;
        return choice.merged ? FinalScope::pattern(col.amountLire, 0) : col.amountLireText;
    };
    // The table's divisor stands in the totals row under the units' values; it is not added up
    // from them.
    auto valuesTotal = [&](const Column &col) {
        return choice.merged ? FinalScope::pattern(col.divisor, columnDecimals(col)) : col.divisorText;
    };

    // A column is as wide as its totals' texts; a longer cell widens it rather than lose its first digits.
    std::vector<std::vector<int>> widths;
    // One width per printed part: two for a column that shows values, one for the others.
    for (const Column &col : columns) {
        const int amount = static_cast<int>(amountTotal(col).size());
        if (columnShowsValues(col, choice))
            widths.push_back({static_cast<int>(valuesTotal(col).size()), amount});
        else
            widths.push_back({amount});
    }
    Listing listing(24, widths);

    listing.addFree(AllineaSinistra(runHeadingText(heading, choice, "INTRIP1"), 50) + QStringLiteral("RIPARTO FISCALE ANNO ")
                    + work.taxYear);
    listing.addFree(AllineaSinistra(runHeadingText(heading, choice, "INTRIP2"), 50) + yearText);
    listing.addFree(AllineaSinistra(runHeadingText(heading, choice, "INTRIP3"), 50));
    listing.addFree(runHeadingText(heading, choice, "CAP") + QLatin1Char(' ') + runHeadingText(heading, choice, "CITTA"));
    listing.addFree(QString());
    listing.addFree(QString());

    const QString currency = lire ? QStringLiteral(" Lire") : QStringLiteral(" Euro");
    std::vector<Cell> titles, stars, measures, equals, totals;
    for (const Column &col : columns) {
        const bool values = columnShowsValues(col, choice);
        titles.push_back(Cell::title(col.descr));
        stars.push_back(Cell::ruler(QLatin1Char('*')));
        measures.push_back(Cell::title(values ? col.measure : QString(), currency));
        equals.push_back(Cell::partRulers(QLatin1Char('=')));
        totals.push_back(values ? Cell::numbers({valuesTotal(col), amountTotal(col)}) : Cell::numbers({amountTotal(col)}));
    }
    listing.addRow(work.scopeLabel, titles);
    listing.addRow(QString(), stars);
    listing.addRow(QString(), measures);
    listing.addFree(QString());

    if (choice.merged) {
        for (const Owner &o : mergeByOwner(work)) {
            std::vector<Cell> cells;
            // The lire amounts can differ from a sum by units. At 1936.27 lire to the euro, two
            // shares of 0.40 would round to 775 lire each, 1550 together, while the owner's 0.80
            // gives 1549.
            for (size_t c = 0; c < columns.size(); ++c) {
                // An owner's lire come from his euro sum, not from the units' lire.
                const QString amount = lire ? FinalScope::pattern(Arrotonda(o.shares[c] * kLireEuro, 0), 0)
                                            : FinalScope::pattern(o.shares[c], 2);
                cells.push_back(columnShowsValues(columns[c], choice)
                                    ? Cell::numbers({FinalScope::pattern(o.values[c], columnDecimals(columns[c])), amount})
                                    : Cell::numbers({amount}));
            }
            listing.addRow(AllineaSinistra(o.name, 20), cells);
        }
    } else {
        // Here each column must hold an amount for every unit, since at() throws on a shorter
        // vector; mergeByOwner instead counts what is absent as zero.
        for (size_t u = 0; u < work.units.size(); ++u) {
            std::vector<Cell> cells;
            for (const Column &col : columns) {
                const QString amount = lire ? FinalScope::pattern(col.sharesLire.at(u), 0)
                                            : FinalScope::pattern(col.shares.at(u), 2);
                cells.push_back(columnShowsValues(col, choice)
                                    ? Cell::numbers({FinalScope::pattern(col.values.at(u), columnDecimals(col)), amount})
                                    : Cell::numbers({amount}));
            }
            const DeductionRun::Unit &unit = work.units[u];
            const QString label = AllineaSinistra(unit.descb, 3);
            // Three characters, a blank and twenty of the name come to the 24 given to the Listing
            // above.
            listing.addRow(label + QLatin1Char(' ') + AllineaSinistra(unit.name, 20), cells, label);
        }
    }
    listing.addRow(QString(), equals);
    listing.addRow(QStringLiteral("TOTALI"), totals);
    return listing;
}

// After a full publish the list of temporaries is empty, so this removes files only when a run was
// given up before its end.
Pending::~Pending() { discard(); }

void Pending::discard()
{
    for (const QString &path : temporaries_)
        QFile::remove(path);
    temporaries_.clear();
}

// Starts by dropping what an earlier call left, so one object can serve several runs. The euro
// file is built first, and a refusal on either file removes both temporaries.
std::optional<Refusal> Pending::write(platform::Database &db, const Working &work, const FinalScope::Choice &choice,
                                      const ListTexts &texts)
{
    discard();
    finals_.clear();
    const QVariantMap heading = headingRow(db, choice);
    const QString folder = QDir(listingfile::folderPath(listingfile::Folder::Consuntivi)).absolutePath();
    for (const bool lire : {false, true}) {
        const QString path = filePath(choice, texts, work.taxYear, lire);
        // The cleaning keeps every name inside the folder; refuse rather than write elsewhere should it not.
        if (QFileInfo(path).fileName().trimmed().isEmpty() || QFileInfo(path).absolutePath() != folder) {
            discard();
            return Refusal{QStringLiteral("Nome del file di stampa non valido!")};
        }
        const QString temporary = path + kPendingEnding;
        // Listed before it is written, so that discard also removes a file whose writing stopped
        // halfway.
        temporaries_ << temporary;
        if (auto refusal = build(work, choice, heading, texts.year, lire).write(temporary)) {
            discard();
            return refusal;
        }
        finals_ << path;
    }
    return std::nullopt;
}

// Entry i of temporaries_ goes to entry i of finals_, which is why write must fill both lists in
// the same order. When a move fails, the temporaries still waiting are removed, while a file
// already renamed stays in place.
std::optional<Refusal> Pending::publish()
{
    for (qsizetype i = 0; i < temporaries_.size(); ++i) {
        const QString &from = temporaries_.at(i);
        const QString &to = finals_.at(i);
        // Replaces the earlier file in one step where the system allows it, else removes it first.
        bool moved = std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
        if (!moved) {
            // QFile::rename does not overwrite, so the earlier file has to be gone before the
            // second attempt.
            QFile::remove(to);
            moved = QFile::rename(from, to);
        }
        if (!moved) {
            discard();
            return Refusal{QStringLiteral("Impossibile scrivere il file %1!").arg(QDir::toNativeSeparators(to))};
        }
    }
    temporaries_.clear();
    return std::nullopt;
}

// Tells whether there is anything to list. A difference in letter case alone does not count, but a
// person with a surname and no name is compared as the surname plus a blank, so a print name
// without that blank is listed.
bool prepareNamesCheck(platform::Database &db, const QString &codcon)
{
    // Whole texts: a trailing blank or a cut name is a difference. A missing person or allocation name
    // compares as unknown and lists nothing; a missing surname or name counts as empty text.
    const QString sql = QStringLiteral(
        "SELECT ANSCALE.ASC_CODCON, ANSCALE.ASC_CODSCA, ANINTER.AIN_CODINTORD, ANINTER.AIN_DESCB, "
        "ANINTER.AIN_DESCR, ANPERS.APE_NOMRIP, "
        "IFNULL(ANPERS.APE_COGNOME, '') || ' ' || IFNULL(ANPERS.APE_NOME, '') AS NOM, ANPROP.APR_CODPER, "
        "ANPROP.APR_PRISEC, ANPROP.APR_DTACQ, ANPROP.APR_DTVEN, ANPROP.APR_RESID, ANINTER.AIN_CODINT "
        "FROM ((ANSCALE INNER JOIN ANINTER ON ANSCALE.ASC_CODCON = ANINTER.AIN_CODCON "
        "AND ANSCALE.ASC_CODSCA = ANINTER.AIN_CODSCA) "
        "INNER JOIN ANPROP ON ANINTER.AIN_CODINT = ANPROP.APR_CODINT) "
        "LEFT JOIN ANPERS ON ANPERS.APE_CODPER = ANPROP.APR_CODPER "
        "WHERE ANSCALE.ASC_CODCON = ? "
        "AND (IFNULL(ANPERS.APE_COGNOME, '') || ' ' || IFNULL(ANPERS.APE_NOME, '')) <> ANPERS.APE_NOMRIP COLLATE NOCASE "
        "ORDER BY ANSCALE.ASC_CODCON, ANSCALE.ASC_CODSCA, ANINTER.AIN_CODINTORD");
    const QVariantList params{codcon};
    platform::Query rows = db.query(sql, params);
    if (!rows.next())
        return false;
    // The stored query is replaced only when it has rows; a false result leaves the earlier one as
    // it was.
    db.removeNamedQuery(RipPrints::kNamesQuery);
    db.setNamedQuery(RipPrints::kNamesQuery, sql, params);
    return true;
}

}  // namespace DeductionFiles
