/*
 * Works out, unit by unit, what is owed after carried balances and payments. The database form of
 * addSummaryRows reads one carried and one paid sum per unit and hands them to the other form,
 * which builds the rows with totalRow, readRow and balanceRow. Euro and lire figures run side by
 * side through all of them. The vectors are matched by index, so the units must keep the same
 * order in the account rows, the sums and the unit list. findOwners stands apart and only fills in
 * the owners.
 */
#include "unitbalances.h"

#include "shell/funzioni.h"

#include <algorithm>

using platform::Database;
using FinalAllocation::Row;
using FinalAllocation::Table;

namespace UnitBalances {

namespace {

QString textOf(const QVariant &v) { return v.isNull() ? QStringLiteral("") : v.toString(); }

// Gives both share vectors one zero per unit, so the callers can add or assign by index straight
// away.
Row summaryRow(const QString &descr, size_t units)
{
    Row row;
    row.descr = descr;
    row.kind = QLatin1Char('N');
    row.shares.assign(units, 0.0);
    row.sharesLire.assign(units, 0.0);
    return row;
}

// The texts of a summary row: every euro text as wide as the widest of the row, and the lire likewise.
void alignTexts(Row &row, int minimum)
{
    // Measures the row's amount and all its shares before padding any: with a minimum of 0 and
    // texts of 4 and 8 characters, all come out 8 wide.
    qsizetype euroWidth = std::max<qsizetype>(minimum, FinalScope::pattern(row.amount, 2).size());
    qsizetype lireWidth = std::max<qsizetype>(minimum, FinalScope::pattern(row.amountLire, 0).size());
    for (size_t u = 0; u < row.shares.size(); ++u) {
        euroWidth = std::max(euroWidth, FinalScope::pattern(row.shares[u], 2).size());
        lireWidth = std::max(lireWidth, FinalScope::pattern(row.sharesLire[u], 0).size());
    }
    const int we = static_cast<int>(euroWidth);
    const int wl = static_cast<int>(lireWidth);
    row.amountText = AllineaDestra(FinalScope::pattern(row.amount, 2), we);
    row.amountLireText = AllineaDestra(FinalScope::pattern(row.amountLire, 0), wl);
    row.shareTexts.clear();
    row.shareLireTexts.clear();
    for (size_t u = 0; u < row.shares.size(); ++u) {
        row.shareTexts.push_back(AllineaDestra(FinalScope::pattern(row.shares[u], 2), we));
        row.shareLireTexts.push_back(AllineaDestra(FinalScope::pattern(row.sharesLire[u], 0), wl));
    }
}

// SUM gives NULL when no row matches; it is passed on as no value, distinct from a sum of zero.
std::optional<double> sumOf(Database &db, const QString &sql, const platform::Params &params)
{
    const QVariant v = db.scalar(sql, params);
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

}  // namespace

Row totalRow(const Table &table, size_t units, const QString &descr, int minimum)
{
    Row row = summaryRow(descr, units);
    // Stops at accountRows, so summary rows already in the table are not added in.
    for (int j = 0; j < table.accountRows; ++j) {
        const Row &account = table.rows[j];
        // Rounding the running sum at each step keeps binary remainders from building up: 0.1 +
        // 0.2 is held as 0.30000000000000004 and goes back to 0.30 before the next account is
        // added.
        row.amount = Arrotonda(row.amount, 2) + Arrotonda(account.amount, 2);
        row.amountLire = Arrotonda(row.amountLire, 0) + Arrotonda(account.amountLire, 0);
        for (size_t u = 0; u < units; ++u) {
            row.shares[u] = Arrotonda(row.shares[u], 2) + Arrotonda(account.shares[u], 2);
            row.sharesLire[u] = Arrotonda(row.sharesLire[u], 0) + Arrotonda(account.sharesLire[u], 0);
        }
    }
    alignTexts(row, minimum);
    return row;
}

Row readRow(const QString &descr, const std::vector<std::optional<double>> &amounts, int minimum)
{
    Row row = summaryRow(descr, amounts.size());
    for (size_t u = 0; u < amounts.size(); ++u) {
        if (!amounts[u])
            continue;
        row.shares[u] = *amounts[u];
        // Each unit is converted and rounded by itself, and the row's lire amount adds those
        // results. Two units of 10.00 euro make 19363 lire each and 38726 together, where 20.00
        // converted at once would give 38725.
        row.sharesLire[u] = Arrotonda(*amounts[u] * kLireEuro, 0);
        row.amount += row.shares[u];
        row.amountLire += row.sharesLire[u];
    }
    alignTexts(row, minimum);
    return row;
}

// The number of units comes from the payments row, so total and carried must have at least as many
// shares.
Row balanceRow(const Row &total, const Row *carried, const Row &payments, int minimum)
{
    Row balance = summaryRow(QStringLiteral("SALDI"), payments.shares.size());
    for (size_t u = 0; u < balance.shares.size(); ++u) {
        double euro = Arrotonda(total.shares[u], 2) - Arrotonda(payments.shares[u], 2);
        double lire = total.sharesLire[u] - payments.sharesLire[u];
        if (carried) {
            euro = Arrotonda(total.shares[u], 2) + Arrotonda(carried->shares[u], 2) - Arrotonda(payments.shares[u], 2);
            lire = total.sharesLire[u] + carried->sharesLire[u] - payments.sharesLire[u];
        }
        // Rounded because the read rows hold unrounded amounts. A total of 100.00, 20.00 carried
        // and 150.00 paid leave -30.00, a credit.
        balance.shares[u] = Arrotonda(euro, 2);
        balance.sharesLire[u] = Arrotonda(lire, 0);
        // The row's amount adds the unit balances. It can differ from the amounts of the rows
        // above combined, since the amount of "TOTALE" comes from the accounts and not from the
        // shares.
        balance.amount += balance.shares[u];
        balance.amountLire += balance.sharesLire[u];
    }
    alignTexts(balance, minimum);
    return balance;
}

std::optional<Refusal> findOwners(Database &db, std::vector<FinalScope::Unit> &units, int nameWidth)
{
    for (FinalScope::Unit &u : units) {
        // If a unit has several principal owners, the one with the lowest rowid is taken.
        const auto owner = db.rows(QStringLiteral("SELECT APR_CODPER FROM ANPROP WHERE APR_CODINT = ? AND APR_PRISEC = 'P' "
                                                  "ORDER BY rowid LIMIT 1"),
                                   {u.codint});
        if (owner.empty())
            return Refusal{QStringLiteral("Nessun proprietario principale definito per l'interno ") + u.descb
                               + QStringLiteral("!"),
                           platform::Icon::Critical};
        // Looked up separately from the ownership, so that an owner code without a person gets its
        // own message. On either refusal the units handled before keep the owner already filled
        // in.
        const auto person = db.rows(QStringLiteral("SELECT APE_CODPER, APE_NOMRIP FROM ANPERS WHERE APE_CODPER = ?"),
                                    {owner.front().value(0)});
        if (person.empty())
            return Refusal{QStringLiteral("Non trovato proprietario per l'interno ") + u.descb + QStringLiteral("!"),
                           platform::Icon::Critical};
        u.codper = textOf(person.front().value(0));
        // An owner without an allocation name is listed under blanks.
        u.name = AllineaSinistra(textOf(person.front().value(1)), nameWidth);
    }
    return std::nullopt;
}

void addSummaryRows(bool linkedYear, const std::vector<std::optional<double>> &carried,
                    const std::vector<std::optional<double>> &paid, Table &table)
{
    const size_t units = paid.size();
    // Cuts off whatever follows the account rows, so a second call replaces the summary rows
    // instead of adding another set.
    table.rows.resize(table.accountRows);
    const Row total = totalRow(table, units, QStringLiteral("TOTALE"));
    table.rows.push_back(total);
    const Row carry = readRow(QStringLiteral("RIPORTO"), carried);
    if (linkedYear)
        table.rows.push_back(carry);
    const Row payments = readRow(QStringLiteral("ACCONTI"), paid);
    // Payments that net to nothing over the units are still each unit's payments: a balance is made
    // whenever any unit paid something.
    const bool anyPaid = std::any_of(payments.shares.begin(), payments.shares.end(), [](double a) { return a != 0.0; });
    // Without a linked year and without payments the table ends at "TOTALE". With a linked year,
    // "ACCONTI" and "SALDI" are added even if nobody paid.
    if (!linkedYear && !anyPaid)
        return;
    table.rows.push_back(payments);
    // The carried row goes in only for a linked year, in line with the "RIPORTO" row shown above.
    table.rows.push_back(balanceRow(total, linkedYear ? &carry : nullptr, payments));
}

void addSummaryRows(Database &db, const Years &years, const std::vector<FinalScope::Unit> &units, Table &table)
{
    const bool linkedYear = !years.codgesLinked.isEmpty();
    std::vector<std::optional<double>> carried(units.size());
    std::vector<std::optional<double>> paid(units.size());
    // Without a linked year the carried entries stay empty. The payments are read in one statement
    // with OR, so a payment that meets both conditions is counted once.
    for (size_t u = 0; u < units.size(); ++u) {
        if (linkedYear)
            carried[u] = sumOf(db,
                               QStringLiteral("SELECT SUM(ARI_IMPORTO) FROM ANRICH WHERE ARI_CODCAU = ? AND ARI_CODINT = ? "
                                              "AND ARI_CODGES = ?"),
                               {years.previousCausal, units[u].codint, years.codgesLinked});
        // Every payment of the year, whatever its causal, and those against the linked year's
        // adjustment causal.
        paid[u] = sumOf(db,
                        QStringLiteral("SELECT SUM(APA_IMPORTO) FROM ANPAGAM WHERE (APA_CODINT = ? AND APA_CODGES = ?) "
                                       "OR (APA_CODINT = ? AND APA_CODGES = ? AND APA_CODCAU = ?)"),
                        {units[u].codint, years.codges, units[u].codint, years.codgesLinked, years.previousCausal});
    }
    addSummaryRows(linkedYear, carried, paid, table);
}

}  // namespace UnitBalances
