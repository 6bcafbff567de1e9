/*
 * Runs the deduction allocation in two steps over one working set. setUp checks the choice,
 * derives the two date ranges, loads the units and finds the causal for the hand-over; compute
 * allocates the expenses paid, finds the owners and adds the summary rows. compute reads the
 * ranges and units that setUp left, so it may be called only after setUp returned no refusal.
 */
#include "deductionrun.h"

#include "yearfields.h"

#include "closing_final/adjustment.h"
#include "closing_final/finalallocation.h"
#include "closing_final/unitbalances.h"
#include "forms/yearchoice.h"
#include "shell/funzioni.h"

using platform::Database;

namespace DeductionRun {

namespace {

Refusal runError(const QString &message) { return Refusal{message, platform::Icon::Critical}; }

QString textOrEmpty(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

// Accepts the plain digits 0 to 9 alone, so paidRange can convert the year without a check of its
// own.
bool fourDigits(const QString &text)
{
    if (text.size() != 4)
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The untouched mask counts as empty, which lets setUp ask for the date instead of calling it
// wrong.
bool emptyDate(const QString &text) { return text.isEmpty() || text == QStringLiteral("__/__/____"); }

QString periodLabel(const Working &work)
{
    return QStringLiteral("TOTALE SPESE PAGATE DAL ") + work.paidFrom.toString(QStringLiteral("dd/MM/yyyy"))
           + QStringLiteral(" AL ") + work.paidTo.toString(QStringLiteral("dd/MM/yyyy"));
}

// Each unit's sum by SQL, whose first parameter is the unit and the others REST; a Null sum is none.
std::vector<std::optional<double>> unitSums(Database &db, const std::vector<FinalScope::Unit> &units, const QString &sql,
                                            const platform::Params &rest)
{
    std::vector<std::optional<double>> out;
    for (const FinalScope::Unit &u : units) {
        // One query per unit, in the order of the units, so that result i belongs to unit i. The
        // values in rest must follow the order of the placeholders after the first.
        const QVariant v = db.scalar(sql, platform::Params{u.codint} + rest);
        out.push_back(v.isNull() ? std::nullopt : std::optional<double>(v.toDouble()));
    }
    return out;
}

// The summary rows of the deduction, each with its least width: the total paid, what the linked year's
// adjustment causal requested in the range ("RIPORTO"), the payments on account and the balances.
void addSummaryRows(Database &db, const Choice &choice, Working &work)
{
    // Dates are compared as text, which works because yyyy-MM-dd sorts as the calendar does.
    // Cutting the stored value to 10 characters keeps the last day in: "2012-06-25T00:00:00" uncut
    // would sort after "2012-06-25".
    const QString iso = QStringLiteral("yyyy-MM-dd");
    const QString paidFrom = work.paidFrom.toString(iso);
    const QString paidTo = work.paidTo.toString(iso);
    const QString linked = choice.scope.codgesLinked;
    const QString causal = work.run.previousCausal;
    const std::vector<FinalScope::Unit> &units = work.run.units;
    FinalAllocation::Table &table = work.run.table;

    using FinalAllocation::Row;
    // Built before any other summary row joins the table it reads. It is kept as a copy because
    // the balance needs it after further rows have been pushed, which may move those in the table.
    const Row total = UnitBalances::totalRow(table, units.size(), periodLabel(work), 6);
    // The size before the push is the index the row will have; the other summary rows record
    // theirs the same way.
    work.totalRow = static_cast<int>(table.rows.size());
    table.rows.push_back(total);

    std::optional<Row> carried;
    // Without a linked year there is no such row, and the balance below gets a null pointer in its
    // place.
    if (!linked.isEmpty()) {
        carried = UnitBalances::readRow(
            QStringLiteral("RIPORTO"),
            unitSums(db, units,
                     QStringLiteral("SELECT SUM(ARI_IMPORTO) FROM ANRICH WHERE ARI_CODINT = ? AND ARI_CODCAU = ? AND "
                                    "ARI_CODGES = ? AND substr(ARI_DTSCAD, 1, 10) BETWEEN ? AND ?"),
                     {causal, linked, paidFrom, paidTo}));
        work.carriedRow = static_cast<int>(table.rows.size());
        table.rows.push_back(*carried);
    }

    // Two kinds of payment count: those of the chosen year within the payments range, and those of
    // the linked year under its adjustment causal within the expenses range. With 100 of the first
    // and 30 of the second a unit shows 130. Both conditions stand in one query, so a payment that
    // met both would be added once.
    const std::vector<std::optional<double>> paid =
        unitSums(db, units,
                 QStringLiteral("SELECT SUM(APA_IMPORTO) FROM ANPAGAM WHERE APA_CODINT = ? AND ("
                                "(APA_CODGES = ? AND substr(APA_DTPAGA, 1, 10) BETWEEN ? AND ?) OR "
                                "(APA_CODGES = ? AND APA_CODCAU = ? AND substr(APA_DTPAGA, 1, 10) BETWEEN ? AND ?))"),
                 {choice.scope.codges, work.paymentsFrom.toString(iso), work.paymentsTo.toString(iso), linked, causal,
                  paidFrom, paidTo});
    const Row payments = UnitBalances::readRow(
        QStringLiteral("ACCONTI ACCONTI VERSATI DAL ") + choice.paymentsFrom + QStringLiteral(" AL ") + choice.paymentsTo,
        paid, 7);
    work.paymentsRow = static_cast<int>(table.rows.size());
    table.rows.push_back(payments);

    work.balanceRow = static_cast<int>(table.rows.size());
    table.rows.push_back(UnitBalances::balanceRow(total, carried ? &*carried : nullptr, payments, 5));
}

}  // namespace

Choices deductionYears(Database &db, bool condo, const QString &code)
{
    // Both forms of the condition must hold exactly one placeholder, for the single code passed
    // below. The test on AGE_TIPINT drops Null as well as empty text, as a comparison with Null is
    // not true.
    const QString sql = QStringLiteral("SELECT AGE_DESCR, AGE_CODGES FROM ANGEST WHERE ")
                        + (condo ? QStringLiteral("AGE_CODCON = ?") : supercondominiumYears())
                        + QStringLiteral(" AND AGE_TIPINT <> '' ORDER BY AGE_DTINI DESC");
    Choices out;
    for (const QVariantList &r : db.rows(sql, {code}))
        out.push_back({textOrEmpty(r.value(0)), textOrEmpty(r.value(1))});
    return out;
}

// The period matters for 2012 alone: FirstHalf gives 1 January to 25 June 2012, but with tax year
// 2013 the same period gives the whole of 2013. Both ends belong to the range.
std::pair<QDate, QDate> paidRange(const QString &taxYear, Period2012 period)
{
    const int year = taxYear.toInt();
    if (taxYear == QStringLiteral("2012")) {
        switch (period) {
        case Period2012::FirstHalf:
            return {QDate(2012, 1, 1), QDate(2012, 6, 25)};
        case Period2012::SecondHalf:
            return {QDate(2012, 6, 26), QDate(2012, 12, 31)};
        case Period2012::WholeYear:
            break;
        }
    }
    return {QDate(year, 1, 1), QDate(year, 12, 31)};
}

// Stops at the first refusal and leaves the working set partly filled, so the caller may use it
// only when nothing is returned. The reset at the start keeps a second run free of the first one's
// rows and indexes.
std::optional<Refusal> setUp(Database &db, const Choice &choice, Working &work)
{
    work = Working();
    const FinalScope::Choice &c = choice.scope;
    // The year names the print files and dates the queries: only four digits will do.
    if (!fourDigits(choice.taxYear.trimmed()))
        return yearFieldRefusal(QStringLiteral("Selezionare anno!"), DeductionYearField::TaxYear);
    work.taxYear = choice.taxYear.trimmed();
    if (c.codges.isEmpty())
        return runError(QStringLiteral("Selezionare gestione!"));
    if (emptyDate(choice.paymentsFrom))
        return yearFieldRefusal(QStringLiteral("Inserire data iniziale!"), DeductionYearField::PaymentsFrom);
    if (emptyDate(choice.paymentsTo))
        return yearFieldRefusal(QStringLiteral("Inserire data finale!"), DeductionYearField::PaymentsTo);
    if (badDateTyped(choice.paymentsFrom) || badDateTyped(choice.paymentsTo))
        return Refusal{kBadDate, platform::Icon::None};
    work.paymentsFrom = typedDate(choice.paymentsFrom);
    work.paymentsTo = typedDate(choice.paymentsTo);
    // Catches text that passed the check above but still gives no valid date.
    if (!work.paymentsFrom.isValid())
        return yearFieldRefusal(QStringLiteral("Inserire data iniziale!"), DeductionYearField::PaymentsFrom);
    if (!work.paymentsTo.isValid())
        return yearFieldRefusal(QStringLiteral("Inserire data finale!"), DeductionYearField::PaymentsTo);
    if (FinalRun::yearState(db, c.codges) == FinalRun::YearState::Missing)
        return runError(QStringLiteral("Consuntivo inesistente!"));
    const auto range = paidRange(work.taxYear, choice.period);
    work.paidFrom = range.first;
    work.paidTo = range.second;

    if (auto refusal = FinalRun::prepare(db, c, work.run))
        return refusal;
    // The files name each owner in the 20 characters of the unit rows, merged or not.
    work.run.nameWidth = 20;

    // The balances are handed over under the year's own adjustment causal and its due date: without
    // either the run ends here, before any file or row is written.
    const Adjustment::Found found = Adjustment::findCausal(db, c);
    if (found.refusal)
        return found.refusal;
    // A search can end without a refusal and without a causal; refusing that too means handOver is
    // filled whenever setUp succeeds.
    if (!found.causal)
        return runError(QStringLiteral("Inserire causale di conguaglio!"));
    work.handOver = *found.causal;
    return std::nullopt;
}

// The order is fixed: allocate fills the table that the summary rows total, and those rows come
// last so that they stand below the accounts. Messages for inform do not end the run; only a
// refusal does.
std::optional<Refusal> compute(Database &db, const Choice &choice, Working &work,
                               const std::function<void(const QString &)> &inform)
{
    FinalAllocation::Basis basis;
    basis.paid = PaidInPeriod::Period{work.paidFrom, work.paidTo};
    if (auto refusal = FinalAllocation::allocate(db, choice.scope, work.run.units, basis, work.run.table, inform))
        return refusal;
    if (auto refusal = UnitBalances::findOwners(db, work.run.units, work.run.nameWidth))
        return refusal;
    addSummaryRows(db, choice, work);
    return std::nullopt;
}

}  // namespace DeductionRun
