/*
 * Checks what the user chose, then writes a year's fiscal statement into TMPSTCONS inside one
 * database transaction. fill() drives it: checked() stops it at the first bad input before the
 * database is touched, periodOf() turns the tax year into the expense dates and their texts, and
 * the lines go in from the accounts down to the expenses, carried balance, payments and
 * difference. Two date ranges run side by side: expenses and carried balance use the statement
 * period, payments the two typed dates. A returned Refusal means that no statement was written,
 * std::nullopt that it was.
 */
#include "fiscalstatement.h"

#include "yearfields.h"

#include "closing_budget/yearheading.h"
#include "closing_final/causal.h"
#include "closing_final/rebuild.h"
#include "closing_final/statement.h"
#include "condominiums/condominiums.h"
#include "condominiums/supercondominiums.h"
#include "forms/fieldwidgets.h"
#include "shell/funzioni.h"
#include "shell/money.h"
#include "years/years.h"

using platform::Database;

namespace FiscalStatement {

namespace {

QString textOf(const QVariant &v) { return v.isNull() ? QStringLiteral("") : v.toString(); }

// Stricter than deductionYearFitsMask(): only the characters 0 to 9 count, and QDate has no year
// 0, so "0000" is refused here.
bool fourDigitYear(const QString &text)
{
    if (text.size() != 4)
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return QDate(text.toInt(), 1, 1).isValid();
}

// Returns the first failure only, so the order of the tests decides which message appears. Blank
// dates are tested before malformed ones, which gives a forgotten date its own message.
std::optional<Refusal> checked(const Choice &c)
{
    // The year dates every sum: only a four-digit year names one.
    if (!fourDigitYear(c.taxYear))
        return yearFieldRefusal(QStringLiteral("Selezionare anno!"), DeductionYearField::TaxYear);
    if (!c.yearChosen || c.yearCode.isEmpty())
        return Refusal{QStringLiteral("Selezionare gestione!")};
    if (noDateTyped(c.paymentsFrom))
        return yearFieldRefusal(QStringLiteral("Inserire data iniziale!"), DeductionYearField::PaymentsFrom);
    if (noDateTyped(c.paymentsTo))
        return yearFieldRefusal(QStringLiteral("Inserire data finale!"), DeductionYearField::PaymentsTo);
    if (badDateTyped(c.paymentsFrom) || badDateTyped(c.paymentsTo))
        return Refusal{kBadDate, platform::Icon::None};
    return std::nullopt;
}

}  // namespace

OwnerLists deductionYearLists()
{
    OwnerLists lists = Years::ownerLists();
    // Only the source of the year list is replaced; the rest stays as Years::ownerLists() gives
    // it.
    lists.years = DeductionRun::deductionYears;
    return lists;
}

Period periodOf(const QString &taxYear, DeductionRun::Period2012 period)
{
    const auto [from, to] = DeductionRun::paidRange(taxYear, period);
    const QString dal = from.toString(QStringLiteral("dd/MM/yyyy"));
    const QString al = to.toString(QStringLiteral("dd/MM/yyyy"));
    return {from, to, QStringLiteral(" DAL ") + dal + QStringLiteral(" AL ") + al,
            QStringLiteral("Totale spese dal ") + dal + QStringLiteral(" al ") + al};
}

std::optional<Refusal> fill(Database &db, const Choice &c, bool euro)
{
    if (auto refusal = checked(c))
        return refusal;
    const Period period = periodOf(c.taxYear, c.period);
    const QDate paymentsFrom = typedDate(c.paymentsFrom);
    const QDate paymentsTo = typedDate(c.paymentsTo);
    // The sums leave the supplier invoices out, but for the tax year 2012; the detail always does.
    FinalStatement::Basis basis;
    basis.paid = PaidInPeriod::Period{period.from, period.to, c.taxYear == QLatin1String("2012")};
    basis.supplierInvoiceLines = false;

    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    // Rebuilt first: the statement is judged and printed on totals that agree with the movements.
    RicalcolaTotaliConsuntivo(db, c.yearCode);
    const auto rows = FinalStatement::printableRows(db, c.yearCode);
    if (rows.empty()) {
        // This commit is what keeps the rebuilt totals. The DELETE further down is not reached on
        // this path.
        t.commit();
        return Refusal{QStringLiteral("Consuntivo inesistente!")};
    }

    QStringList heading = YearHeading::ownerLines(db, c.supercondominium, c.ownerCode);
    heading << QStringLiteral("RENDICONTO FISCALE ") + c.yearDescr + period.titleSuffix;
    const QString taxCode = textOf(
        c.supercondominium
            ? db.scalar(QStringLiteral("SELECT ASU_CODFISC FROM ANSUPER WHERE ASU_CODSUP = ?"), {c.ownerCode})
            : db.scalar(QStringLiteral("SELECT ACO_CODFISC FROM ANCONDO WHERE ACO_CODCON = ?"), {c.ownerCode}));

    db.exec(QStringLiteral("DELETE FROM TMPSTCONS"));
    FinalStatement::Lines lines(db, heading, taxCode);
    const double expenses = FinalStatement::writeAccounts(db, c.yearCode, rows, basis, euro, lines);
    lines.closing(period.expensesLabel, expenses);

    const FinalStatement::Link link = FinalStatement::linkOf(db, c.yearCode);
    const bool linked = !link.code.isEmpty();
    const QString causal =
        linked ? AdjustmentCausal::codeOfYear(db, c.supercondominium, c.ownerCode, link.code) : QString();
    double carried = 0;
    // A linked year without a causal still gets its line, with an amount of 0.
    if (linked) {
        if (!causal.isEmpty())
            carried = db.scalar(QStringLiteral("SELECT TOTAL(ARI_IMPORTO) FROM ANRICH WHERE ARI_CODCAU = ? "
                                               "AND ARI_CODGES = ? AND ARI_DTSCAD BETWEEN ? AND ?"),
                                {causal, link.code, period.from, period.to}, 0)
                          .toDouble();
        // Brought to its printed amount before it enters the difference, so that the printed
        // figures add up.
        carried = money::printed(carried, euro);
        lines.closing(QStringLiteral("Riporto saldi ") + link.descr, carried);
    }

    // Payments on account are what came in less what was given back.
    const bool paymentsAccount =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANCONS WHERE ACN_CODGES = ? AND ACN_CONTO = 'ZZ' "
                                 "AND IFNULL(ACN_SOTTO, '') = ''"),
                  {c.yearCode}, 0)
            .toLongLong()
        > 0;
    double payments = 0;
    // Without a ZZ account that has no sub-account the movements are not summed and this part
    // stays 0. Otherwise 'A' adds and 'D' subtracts: 500 received and 120 given back make 380.
    // IFNULL keeps the movements whose type is NULL, which a bare comparison with '003' would
    // drop.
    if (paymentsAccount)
        payments = db.scalar(QStringLiteral("SELECT TOTAL(CASE WHEN AMO_DAAV = 'A' THEN AMO_IMPORTO "
                                            "WHEN AMO_DAAV = 'D' THEN -AMO_IMPORTO ELSE 0 END) FROM ANMOVIME "
                                            "WHERE AMO_CODGES = ? AND AMO_CONTO = 'ZZ' AND AMO_DTMOV BETWEEN ? AND ? "
                                            "AND IFNULL(AMO_TIPMOV, '') <> '003'"),
                             {c.yearCode, paymentsFrom, paymentsTo}, 0)
                       .toDouble();
    payments = Arrotonda(payments, 2);
    // The linked year's payments count only while link.received is false, and are matched by the
    // same causal as the carried balance.
    if (linked && !link.received && !causal.isEmpty())
        payments += db.scalar(QStringLiteral("SELECT TOTAL(APA_IMPORTO) FROM ANPAGAM WHERE APA_CODGES = ? "
                                             "AND APA_CODCAU = ? AND APA_DTPAGA BETWEEN ? AND ?"),
                              {link.code, causal, paymentsFrom, paymentsTo}, 0)
                        .toDouble();
    payments = money::printed(payments, euro);
    lines.closing(QStringLiteral("Tot. acconti dal ") + c.paymentsFrom + QStringLiteral(" al ") + c.paymentsTo,
                  payments);

    // Expenses of 1200, a carried 50 and payments of 900 give 350. The rounding clears the binary
    // residue of the sums.
    lines.closing(QStringLiteral("Differenza"), Arrotonda(expenses + (linked ? carried : 0) - payments, 2));
    t.commit();
    FinalStatement::setQuery(db, kQuery);
    return std::nullopt;
}

// Needs the same euro flag as fill(), because the amounts in TMPSTCONS are already in that
// currency.
QString templateName(bool euro)
{
    return euro ? QStringLiteral("stConsuntivo36E") : QStringLiteral("stConsuntivo36L");
}

}  // namespace FiscalStatement
