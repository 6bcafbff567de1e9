/*
 * Finds the withholdings that condominiums or supercondominiums have to pay for a period ending on
 * a given date. A PayerTables record supplies the table and column names, so one SQL text serves
 * both kinds of payer, and dueLinesFrom builds the conditions that checkAccounts and lines share.
 * Call checkAccounts before lines: lines joins the principal account, so a payer without one drops
 * out and a payer with two can have its withholdings listed twice. aboveMinimum then filters the
 * result in memory.
 */
#include "withholdings.h"

#include "platform/clock.h"
#include "platform/database.h"
#include "shell/money.h"
#include "shell/typednumbers.h"

#include <map>

namespace tax_forms {

namespace {

// Table and column names cannot be bound as parameters, so they are written into the SQL text from
// these constants, while dates and codes go through placeholders.
struct PayerTables {
    const char *codeColumn;  // of the movement
    const char *table;
    const char *code;
    const char *descrb;
    const char *links;
    const char *linkPayer;
    const char *linkAccount;
    const char *linkPrincipal;
    const char *codfisc;
    const char *descr1;
    const char *descr2;
    const char *citta;
    const char *prov;
    const char *kindName;
};

// The condominium prints its fiscal domicile; the supercondominium has none and prints its address.
const PayerTables kCondominiumTables{"AMO_CODCON", "ANCONDO",     "ACO_CODCON",  "ACO_DESCRB",   "ANTIPCON",
                                     "ATC_CODCON", "ATC_TIPMOV",  "ATC_PRINCIP", "ACO_CODFISC",  "ACO_DESCR1",
                                     "ACO_DESCRDF", "ACO_CITTADF", "ACO_PROVDF", "Il condominio"};
const PayerTables kSupercondominiumTables{"AMO_CODSUP", "ANSUPER",    "ASU_CODSUP",  "ASU_DESCRB",  "ANTIPSUP",
                                          "ATS_CODSUP", "ATS_TIPMOV", "ATS_PRINCIP", "ASU_CODFISC", "ASU_DESCR1",
                                          "ASU_DESCR2", "ASU_CITTA",  "ASU_PROV",    "Il supercondominio"};

const PayerTables &tablesOf(PayerKind kind)
{
    return kind == PayerKind::Condominium ? kCondominiumTables : kSupercondominiumTables;
}

// The payment lines of W's invoice paid from a bank or cash account.
QString paymentLinesFrom()
{
    // W belongs to the enclosing query, so this text works only inside a subquery of it. The test
    // for an empty AMO_PUNT keeps a withholding that points at no invoice from matching payments
    // that point at none either.
    return QStringLiteral(" FROM ANMOVIME P JOIN ANTIPMOV PT ON PT.ATI_TIPMOV = P.AMO_TIPMOV"
                          " WHERE P.AMO_PUNT = W.AMO_PUNT AND W.AMO_PUNT <> '' AND substr(P.AMO_CAUSALE, 1, 3) = 'PAG'"
                          " AND PT.ATI_BCA IN ('B', 'C')");
}

// The withholding lines due, without the principal account: the payer's code column is X.CODE.
// An invoice with more than one payment line still gives its withholding once.
QString dueLinesFrom(const PayerTables &t)
{
    // The four placeholders are the first day, the last day and the payer code twice, in that
    // order; an empty code switches the payer condition off. The joins are inner ones, so a
    // withholding whose supplier or cause is not found is left out.
    return (QStringLiteral(
               " FROM ANMOVIME W"
               " JOIN ANFORN F ON F.AFO_CODFOR = W.AMO_CODFOR"
               " JOIN TBCAUSALI K ON K.TBC_CODICE = F.AFO_CODICE"
               " JOIN %1 X ON X.%2 = W.%3"
               " WHERE W.AMO_TIPMOV = '002' AND W.AMO_DTMOV >= ? AND W.AMO_DTMOV <= ?"
               " AND (COALESCE(?, '') = '' OR W.%3 = ?)"
               " AND EXISTS (SELECT 1")
        + paymentLinesFrom() + QStringLiteral(")"))
        .arg(QLatin1String(t.table), QLatin1String(t.code), QLatin1String(t.codeColumn));
}

}  // namespace

QDate periodStart(const QDate &until)
{
    if (!until.isValid())
        return {};
    // 16 January of the same year could fall after the end: for 10 January 2024 the period would
    // start six days too late. It starts on 16 February 2023 instead. From February on, 16 January
    // always comes before the end.
    if (until.month() == 1)
        return QDate(until.year() - 1, 2, 16);
    return QDate(until.year(), 1, 16);
}

QDate proposedDate()
{
    // Today is read once, so that month and year belong to the same day even around midnight.
    const QDate today = platform::today();
    return QDate(today.year(), today.month(), 16);
}

std::optional<double> parseMinimum(const QString &typed)
{
    // Blank text is settled here, so an empty result from this function means a text that could
    // not be read, never a missing minimum.
    if (typed.trimmed().isEmpty())
        return 0.0;
    return parseDecimal(typed, false);
}

WithholdingSelection::WithholdingSelection(platform::Database &db, WithholdingFilter filter)
    : db_(db), filter_(std::move(filter))
{
}

std::optional<Refusal> WithholdingSelection::checkAccounts() const
{
    const PayerTables &t = tablesOf(filter_.kind);
    // Principal accounts are counted in a subquery because a join would lose the payers that have
    // none, the very ones to report. Grouping gives one row for a payer however many withholdings
    // it has.
    const QString sql = QStringLiteral("SELECT X.%1, X.%2, (SELECT COUNT(*) FROM %3 L WHERE L.%4 = X.%1 AND L.%5 <> 0)")
                            .arg(QLatin1String(t.code), QLatin1String(t.descrb), QLatin1String(t.links),
                                 QLatin1String(t.linkPayer), QLatin1String(t.linkPrincipal))
        + dueLinesFrom(t) + QStringLiteral(" GROUP BY X.%1 ORDER BY X.%1").arg(QLatin1String(t.code));
    auto q = db_.query(sql, {periodStart(filter_.until), filter_.until, filter_.code, filter_.code});
    while (q.next()) {
        const qint64 principal = q.integer(2);
        if (principal == 1)
            continue;
        const QString name = q.text(1).trimmed();
        // The first payer in code order with a count other than 1 ends the search, so one refusal
        // is given at a time.
        return Refusal{QStringLiteral("%1 %2 %3!").arg(QLatin1String(t.kindName), name,
                                                      principal == 0 ? QStringLiteral("non ha un conto principale")
                                                                     : QStringLiteral("ha più di un conto principale"))};
    }
    return std::nullopt;
}

std::vector<DueWithholding> WithholdingSelection::lines() const
{
    const PayerTables &t = tablesOf(filter_.kind);
    // The account joins are slipped in before the WHERE of dueLinesFrom by replacing its opening
    // words. If that wording changes, the replacement does nothing and the query fails on the
    // unknown name A. The bank is a left join, so an account without a matching bank still gives
    // its lines.
    const QString sql =
        (QStringLiteral("SELECT W.AMO_CODMOV, X.%1, X.%2, W.AMO_CODGES, W.AMO_CODFOR, W.AMO_CAUSALE, W.AMO_DTMOV,"
                       " W.AMO_RITE, W.AMO_INTERESSI, W.AMO_IMPORTO, W.AMO_IMPONIB, W.AMO_NETTO, K.TBC_CODNUM,"
                       " F.AFO_COGNOME, F.AFO_NOME, A.ATI_TIPMOV, A.ATI_AGENZIA, B.TBA_DESCR, A.ATI_CONTO,"
                       " A.ATI_ABI, A.ATI_CAB, X.%3, X.%4, X.%5, X.%6, X.%7, (SELECT MIN(P.AMO_DTMOV)")
         + paymentLinesFrom() + QStringLiteral(")"))
            .arg(QLatin1String(t.code), QLatin1String(t.descrb), QLatin1String(t.codfisc), QLatin1String(t.descr1),
                 QLatin1String(t.descr2), QLatin1String(t.citta), QLatin1String(t.prov))
        + dueLinesFrom(t).replace(
              QStringLiteral(" WHERE W.AMO_TIPMOV"),
              QStringLiteral(" JOIN %1 L ON L.%2 = X.%3 AND L.%4 <> 0 JOIN ANTIPMOV A ON A.ATI_TIPMOV = L.%5"
                             " LEFT JOIN TBBANCHE B ON B.TBA_CODBAN = A.ATI_CODBAN WHERE W.AMO_TIPMOV")
                  .arg(QLatin1String(t.links), QLatin1String(t.linkPayer), QLatin1String(t.code),
                       QLatin1String(t.linkPrincipal), QLatin1String(t.linkAccount)))
        + QStringLiteral(" ORDER BY X.%1, W.AMO_CODMOV").arg(QLatin1String(t.code));
    std::vector<DueWithholding> out;
    auto q = db_.query(sql, {periodStart(filter_.until), filter_.until, filter_.code, filter_.code});
    while (q.next()) {
        DueWithholding d;
        // Columns are read by position, 0 to 26, so a column added to the SELECT anywhere but at
        // the end shifts the reads after it.
        d.codmov = q.text(0);
        d.payer = q.text(1);
        d.payerName = q.text(2);
        d.codges = q.text(3);
        d.codfor = q.text(4);
        d.causale = q.text(5);
        d.date = q.value(6).toDate();
        d.rite = q.real(7);
        d.interessi = q.real(8);
        d.importo = q.real(9);
        d.imponib = q.real(10);
        d.netto = q.real(11);
        d.taxCode = q.text(12);
        d.supplierSurname = q.text(13);
        d.supplierName = q.text(14);
        d.account = q.text(15);
        d.agenzia = q.text(16);
        d.bank = q.text(17);
        d.conto = q.text(18);
        d.abi = q.text(19);
        d.cab = q.text(20);
        d.codfisc = q.text(21);
        d.descr1 = q.text(22);
        d.descr2 = q.text(23);
        d.citta = q.text(24);
        d.prov = q.text(25);
        d.paidOn = q.value(26).toDate();
        out.push_back(std::move(d));
    }
    return out;
}

std::vector<DueWithholding> WithholdingSelection::aboveMinimum(const std::vector<DueWithholding> &lines,
                                                               double minimum)
{
    // Totals must be complete before any line is judged, hence two passes over the lines. They are
    // summed in whole cents so that binary fractions cannot tip a payer over the limit.
    std::map<QString, qint64> totals;
    for (const DueWithholding &d : lines)
        totals[d.payer] += money::cents(d.rite);
    const qint64 floor = money::cents(minimum);
    std::vector<DueWithholding> out;
    // A payer is kept or dropped with all its lines. With a minimum of 100, lines of 60 and 40
    // make 10000 cents, which is not above 10000, so both go; one more cent keeps both.
    for (const DueWithholding &d : lines)
        if (totals[d.payer] > floor)
            out.push_back(d);
    return out;
}

}  // namespace tax_forms
