/*
 * Shares the accounts of a year's chart among the units of a run. The entry point takes one chart
 * row per account and passes it to the millesimal path when it names a table, else to the
 * personal-expense path. Both fill the same kind of row and report apart whether the row is kept
 * and whether the run must stop. Per-unit vectors follow the order of the units, so one index
 * means the same unit in every row. Lire figures are worked out beside the euro ones with their
 * own rounding, not converted from the rounded euro shares.
 */
#include "finalallocation.h"

#include "charts/chartflag.h"
#include "shell/funzioni.h"

#include <QHash>

#include <algorithm>

using platform::Database;
using platform::Query;
using FinalScope::Scope;

namespace FinalAllocation {

namespace {

Refusal error(const QString &message) { return Refusal{message, platform::Icon::Critical}; }

QString textOf(const QVariant &v) { return v.isNull() ? QStringLiteral("") : v.toString(); }

// "a " and "A" are the same side, so blanks or case in a stored flag do not turn an expense's
// sign.
bool sameSide(const QString &a, const QString &b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Dropped leaves one account out and the run goes on; a refusal stops the run.
enum class Outcome { Row, Dropped };

struct Account {
    QString code;
    QString side;
    QString tableCode;
    double balance = 0.0;
};

// The caller sets the row's description and both amounts beforehand. A share is amount / divisor *
// value: 1200.00 over 1000 gives a unit of value 50 a share of 60.00. Each share is rounded on its
// own and no remainder is spread, so 100.00 over three equal values gives 33.33 three times.
std::optional<Refusal> tableRow(Database &db, const FinalScope::Choice &c, const std::vector<FinalScope::Unit> &units,
                                const Account &account, Row &row, Outcome &outcome,
                                const std::function<void(const QString &)> &inform)
{
    // Set first, so that each early return leaves the account out unless the end is reached.
    outcome = Outcome::Dropped;
    Query t = db.query(QStringLiteral("SELECT ATB_DESCR, ATB_TOT, ATB_DECIM, ATB_MIS FROM ANTBMILL WHERE ATB_CODTBM = ?"),
                       {account.tableCode});
    if (!t.next())
        return error(QStringLiteral("Tabelle millesimale inesistente!"));
    const QString tableDescr = t.text(0);
    const double stored = t.real(1);
    const QString zeroTotal =
        QStringLiteral("Totale millesimi per la tabella millesimale ") + tableDescr + QStringLiteral(" uguale a 0!");
    if (stored == 0.0)
        return error(zeroTotal);
    row.kind = QLatin1Char('S');
    row.divisor = stored;
    // A NULL ATB_DECIM formats with no decimals.
    const int decimals = t.value(2).isNull() ? 0 : static_cast<int>(Arrotonda(t.real(2), 0));
    row.decimals = textOf(t.value(2));
    row.measure = textOf(t.value(3));

    const Scope scope = FinalScope::scopeOf(c);
    const QVariant sum = FinalScope::tableSum(db, c, account.tableCode);
    // Over the whole owner the values should add up to the stored total. Rounding to 5 or 6 places
    // keeps floating-point residue from counting as a difference. With 1000 stored and a sum of
    // 998, the units share the full amount over 998; a null sum keeps the stored total.
    if (scope == Scope::Condominium || scope == Scope::Supercondominium) {
        const int places = scope == Scope::Condominium ? 5 : 6;
        if (!sum.isNull() && Arrotonda(sum.toDouble(), places) != Arrotonda(stored, places)) {
            inform(QStringLiteral("Il totale memorizzato e quello calcolato per tabella millesimale ") + tableDescr
                   + QStringLiteral(" differisce!"));
            row.divisor = sum.toDouble();
        }
        // A sum of 0 would divide by nothing: the run stops as for a stored total of 0.
        if (row.divisor == 0.0)
            return error(zeroTotal);
    } else {
        // A staircase or a single condominium bears only its part of the account. With 1200.00, a
        // stored total of 1000 and a part of 250, the row's amount becomes 300.00, shared over
        // 250. A part of 0 drops the account without a message.
        const double part = sum.isNull() ? 0.0 : sum.toDouble();
        row.divisor = part;
        if (part == 0.0)
            return std::nullopt;
        // Divided by the stored total first, then multiplied by the part.
        row.amount = Arrotonda(row.amount / stored * part, 2);
        row.amountLire = Arrotonda(row.amountLire / stored * part, 0);
    }
    // The texts must wait until amount and divisor are final, because their lengths set the widths
    // of the units' texts below.
    row.amountText = FinalScope::pattern(row.amount, 2);
    row.amountLireText = FinalScope::pattern(row.amountLire, 0);
    row.divisorText = FinalScope::pattern(row.divisor, decimals);

    const QHash<QString, double> values = FinalScope::unitValues(db, c, account.tableCode);
    const int valueWidth = static_cast<int>(row.divisorText.size());
    const int euroWidth = static_cast<int>(row.amountText.size());
    const int lireWidth = static_cast<int>(row.amountLireText.size());
    for (const FinalScope::Unit &u : units) {
        // A unit without a value in the table counts as 0 but still gets its entries, which keeps
        // the vectors in step with the units.
        const double v = values.value(FinalScope::unitKey(u.codcon, u.codsca, u.codint), 0.0);
        const double share = Arrotonda(row.amount / row.divisor * v, 2);
        const double shareLire = Arrotonda(row.amountLire / row.divisor * v, 0);
        row.values.push_back(v);
        row.valueTexts.push_back(AllineaDestra(FinalScope::pattern(v, decimals), valueWidth));
        row.shares.push_back(share);
        row.sharesLire.push_back(shareLire);
        row.shareTexts.push_back(AllineaDestra(FinalScope::pattern(share, 2), euroWidth));
        row.shareLireTexts.push_back(AllineaDestra(FinalScope::pattern(shareLire, 0), lireWidth));
    }
    outcome = Outcome::Row;
    return std::nullopt;
}

// Signed amounts: positive on the account's own side, negative on the other.
struct Expense {
    double euro;
    double lire;
};

// The account's personal expenses of the units, by unit, each with its lire converted row by row.
QHash<QString, std::vector<Expense>> expensesByUnit(Database &db, const FinalScope::Choice &c, const Basis &basis,
                                                    const Account &account)
{
    QString sql = QStringLiteral("SELECT S.ASS_CODINT, S.ASS_IMPORTO, S.ASS_DAAV FROM ANSPERS S ");
    platform::Params params;
    if (basis.paid) {
        sql += QStringLiteral("INNER JOIN ANMOVIME M ON M.AMO_CODMOV = S.ASS_CODMOV WHERE ")
               + PaidInPeriod::movementCondition() + QStringLiteral(" AND ");
        // These come before the year and the account because the movement condition stands first
        // in the SQL.
        params << PaidInPeriod::movementParams(*basis.paid);
    } else {
        sql += QStringLiteral("WHERE ");
    }
    params << c.codges << account.code;
    QHash<QString, std::vector<Expense>> byUnit;
    Query q = db.query(sql + QStringLiteral("S.ASS_CODGES = ? AND S.ASS_CONTO = ? ORDER BY S.rowid"), params);
    while (q.next()) {
        // On an account of side "A", an expense of 50.00 marked "D" counts as -50.00.
        const double sign = sameSide(q.text(2), account.side) ? 1.0 : -1.0;
        const double euro = q.real(1);
        // The query is not limited to the run's scope; expenses of units outside it are simply
        // never looked up.
        byUnit[q.text(0)].push_back({sign * euro, sign * Arrotonda(euro * kLireEuro, 0)});
    }
    return byUnit;
}

// Personal expenses are charged straight to their units, so there is no divisor and the row's
// values stay empty. Readers of the values must check their size.
void expenseRow(Database &db, const FinalScope::Choice &c, const std::vector<FinalScope::Unit> &units,
                const Basis &basis, const Account &account, Row &row, Outcome &outcome)
{
    outcome = Outcome::Dropped;
    row.kind = QLatin1Char('N');
    // The balance set by the caller is discarded: the row's amount is the sum of what the run's
    // units are charged.
    row.amount = 0.0;
    row.amountLire = 0.0;
    row.divisor = 0.0;
    row.decimals = QStringLiteral("0");
    row.measure.clear();

    const QHash<QString, std::vector<Expense>> byUnit = expensesByUnit(db, c, basis, account);

    // First pass: the row's amounts, the widths following the longest running amount.
    qsizetype euroWidth = 0;
    qsizetype lireWidth = 0;
    // Tells an account without expenses in this scope, which is dropped, from one whose expenses
    // cancel out to 0.00, which is kept.
    bool any = false;
    for (const FinalScope::Unit &u : units) {
        for (const Expense &e : byUnit.value(u.codint)) {
            any = true;
            row.amount = Arrotonda(row.amount + e.euro, 2);
            row.amountLire = Arrotonda(row.amountLire + e.lire, 0);
            euroWidth = std::max(euroWidth, FinalScope::pattern(row.amount, 2).size());
            lireWidth = std::max(lireWidth, FinalScope::pattern(row.amountLire, 0).size());
        }
    }
    if (!any)
        return;
    // A short column gets three more characters: a width of 4 becomes 7.
    if (euroWidth <= 4)
        euroWidth += 3;

    // Second pass: each unit's shares. A share is never cut: one longer than every running amount
    // (a refund larger than the unit's charges, say) widens the column rather than lose its minus.
    for (const FinalScope::Unit &u : units) {
        double share = 0.0;
        double shareLire = 0.0;
        for (const Expense &e : byUnit.value(u.codint)) {
            share = Arrotonda(share + e.euro, 2);
            shareLire = Arrotonda(shareLire + e.lire, 0);
        }
        euroWidth = std::max(euroWidth, FinalScope::pattern(share, 2).size());
        lireWidth = std::max(lireWidth, FinalScope::pattern(shareLire, 0).size());
        row.shares.push_back(share);
        row.sharesLire.push_back(shareLire);
    }
    // The widths are final only after both passes, so all padding is done from here on and the
    // amount lines up with the shares.
    const int we = static_cast<int>(euroWidth);
    const int wl = static_cast<int>(lireWidth);
    row.amountText = AllineaDestra(FinalScope::pattern(row.amount, 2), we);
    row.amountLireText = AllineaDestra(FinalScope::pattern(row.amountLire, 0), wl);
    for (size_t i = 0; i < units.size(); ++i) {
        row.shareTexts.push_back(AllineaDestra(FinalScope::pattern(row.shares[i], 2), we));
        row.shareLireTexts.push_back(AllineaDestra(FinalScope::pattern(row.sharesLire[i], 0), wl));
    }
    outcome = Outcome::Row;
}

}  // namespace

// The table is emptied first. After a refusal it may hold the rows made so far, with accountRows
// still 0.
std::optional<Refusal> allocate(Database &db, const FinalScope::Choice &c, const std::vector<FinalScope::Unit> &units,
                                const Basis &basis, Table &table, const std::function<void(const QString &)> &inform)
{
    table = Table();
    // The order keeps an account's rows together with the lowest ACN_SOTTO in front, which the
    // test for repeated accounts relies on.
    const auto rows = db.rows(QStringLiteral("SELECT ACN_CONTO, ACN_DESCR, ACN_DAAV, ACN_CODTBM, ACN_SALDO FROM ANCONS "
                                             "WHERE ACN_CODGES = ? AND ACN_CONTO NOT IN ('ZZ', 'ZY', '$') AND ")
                                  + ChartFlag::takesPartSql() + QStringLiteral(" ORDER BY ACN_CONTO, ACN_SOTTO"),
                              {c.codges});
    QString previous;
    // Needed for an account with an empty code, which would otherwise equal the initial value of
    // previous and be skipped.
    bool first = true;
    for (const QVariantList &r : rows) {
        Account account;
        account.code = textOf(r.value(0));
        // Only the first row of an account counts (its own row, holding its sub-accounts' totals).
        if (!first && account.code == previous)
            continue;
        first = false;
        previous = account.code;
        account.side = textOf(r.value(2));
        account.tableCode = textOf(r.value(3));
        account.balance = r.value(4).toDouble();
        if (basis.paid) {
            // No result leaves the account out before its personal expenses are looked at.
            const std::optional<double> paid = PaidInPeriod::net(db, c.codges, *basis.paid, account.code);
            if (!paid)
                continue;
            account.balance = *paid;
        }

        Row row;
        row.descr = textOf(r.value(1));
        row.amount = account.balance;
        row.amountLire = Arrotonda(account.balance * kLireEuro, 0);
        Outcome outcome = Outcome::Dropped;
        if (!account.tableCode.isEmpty()) {
            // A zero balance drops only an account shared by a table; the personal-expense path
            // finds its own amount and may still give a row.
            if (row.amount == 0.0)
                continue;
            if (auto refusal = tableRow(db, c, units, account, row, outcome, inform))
                return refusal;
        } else {
            expenseRow(db, c, units, basis, account, row, outcome);
        }
        if (outcome == Outcome::Row)
            table.rows.push_back(std::move(row));
    }
    // Counted here because the summary rows are appended to the same vector later.
    table.accountRows = static_cast<int>(table.rows.size());
    return std::nullopt;
}

}  // namespace FinalAllocation
