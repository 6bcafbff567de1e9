/*
 * Computes what one unit's landlord or tenant owes for a year and writes it to TMPSQS as printable
 * lines. run first finds the single party and the shared data, then turns each account of the
 * chart into an Entry, and finally writes one line per entry followed by total, payments and
 * balance. An account with a table is split by the unit's table value, one without by the unit's
 * personal expenses.
 */
#include "tenancysplit.h"

#include "shares.h"

#include "shell/funzioni.h"

using platform::Database;

namespace {

// One account line before the unit's amount is worked out. For kind "N" the amount is partyAmount
// * value / tableTotal. For kind "P" it is personal, and the table fields keep their defaults.
struct Entry {
    QString kind;
    QString conto;
    QString descr;
    double accountAmount = 0;
    double partyAmount = 0;  // the party's part of the whole account
    double tableTotal = 0;
    int decimals = 0;
    QString mis;
    double value = 0;  // the chosen unit's, in the account's SplitCommon::table
    double personal = 0;  // "P": the chosen unit's expenses as they fall to the party
};

}  // namespace

namespace TenancySplit {

QString templateName(bool tenant)
{
    return tenant ? QStringLiteral("stSudSpeseConduttore") : QStringLiteral("stSudSpeseLocatore");
}

// Gives a Refusal when the statement cannot be made and nullopt once TMPSQS is filled. All
// refusals come before the first write, so a refused run leaves the table's earlier content alone.
std::optional<Refusal> run(Database &db, const SplitCommon::Choice &c, bool tenant, const SplitCommon::Warn &warn)
{
    if (auto refusal = SplitCommon::checkChoice(db, c))
        return refusal;
    const QString word = tenant ? QStringLiteral("conduttore") : QStringLiteral("locatore");
    // Only the role counts: the dates of the ownership row do not.
    const auto party = SplitCommon::parties(db, c,
                                            QStringLiteral("ANPERS.APE_COGNOME, ANPERS.APE_NOME, ANPERS.APE_CODPER"),
                                            QStringLiteral("ANPROP.APR_CODSCA = ? AND ANPROP.APR_LOCACOND = ?"),
                                            {c.codsca, tenant ? QStringLiteral("C") : QStringLiteral("L")});
    // The statement is for exactly one person, so both no party and several parties are refused.
    if (party.empty())
        return Refusal{QStringLiteral("Non è stato definito il ") + word + QStringLiteral(" per la U.I. selezionata!")};
    if (party.size() > 1)
        return Refusal{QStringLiteral("Non è stato definito un solo ") + word
                       + QStringLiteral(" per per la U.I. selezionata!")};
    SplitCommon::Ground ground;
    if (auto refusal = SplitCommon::ground(db, c, ground))
        return refusal;
    // The names bind to the members of Ground by position, so reordering that struct would
    // silently change what they mean.
    const auto &[unitList, chosen, adjustment, chart] = ground;

    std::vector<Entry> entries;
    // Each account is a group of rows. The front row describes the account itself, so a group must
    // not be empty.
    for (const auto &account : chart) {
        const SplitCommon::ChartRow &own = account.front();
        Entry e;
        e.conto = own.conto;
        e.descr = own.descr;
        e.accountAmount = own.saldo;
        if (!own.codtbm.isEmpty()) {
            // A table account with a zero balance gets no line. Skipping it before the lookup also
            // means that a problem with its table cannot refuse the run.
            if (own.saldo == 0)
                continue;
            SplitCommon::Table t;
            if (auto refusal = SplitCommon::table(db, own.codtbm, t))
                return refusal;
            e.kind = QStringLiteral("N");
            e.decimals = t.decimals;
            e.mis = t.mis;
            e.tableTotal = SplitCommon::checkedTotal(db, t, own.codtbm, c.supercondominiumChosen, c.codsup, c.codcon, warn);
            // Without a chosen unit value stays 0, and the line then comes to 0.
            if (chosen)
                e.value = SplitCommon::unitValue(db, own.codtbm, *chosen, c.supercondominiumChosen, c.codsup);
            // Rows with an empty sotto are passed over, or the account's own balance would be
            // counted on top of its sub-accounts. With balances of 1000 at a tenant's 30 percent
            // and 500 at 100 percent, the tenant's part is 300 + 500 = 800 and the landlord's is
            // 700 + 0 = 700.
            for (const SplitCommon::ChartRow &sub : account)
                if (!sub.sotto.isEmpty())
                    e.partyAmount += Shares::debitLessCredit(sub.saldo, sub.daav)
                        * Shares::partyPercent(sub.pcondut, tenant) / 100.0;
        } else {
            e.kind = QStringLiteral("P");
            // The account's balance is dropped here and replaced by the sum of the personal
            // expenses, rounded to two decimals at each addition.
            e.accountAmount = 0;
            const SplitCommon::AccountExpenses expenses = SplitCommon::accountExpenses(db, c.codges, own, unitList);
            if (!expenses.any)
                continue;
            for (const double amount : expenses.amounts)
                e.accountAmount = Arrotonda(e.accountAmount + amount, 2);
            e.partyAmount = e.accountAmount;
            // Each expense at its own sub-account's percentage, the slot rounded at every term.
            auto q = db.query(QStringLiteral("SELECT S.ASS_IMPORTO, S.ASS_DAAV, C.ACN_PCONDUT FROM ANSPERS S "
                                             "LEFT JOIN ANCONS C ON C.ACN_CODGES = S.ASS_CODGES "
                                             "AND C.ACN_CONTO = S.ASS_CONTO AND C.ACN_SOTTO = S.ASS_SOTTO "
                                             "WHERE S.ASS_CODGES = ? AND S.ASS_CONTO = ? AND S.ASS_CODINT = ? "
                                             "ORDER BY S.rowid"),
                              {c.codges, own.conto, c.codint});
            // The left join also returns expenses whose sub-account has no ANCONS row; their
            // percentage then reaches partyPercent as a null value. An expense whose side differs
            // from the account's is subtracted: 200 on the same side and 40 on the other, both at
            // 25 percent, give 50 - 10 = 40.
            while (q.next()) {
                double term = q.value(0).toDouble() * Shares::partyPercent(q.value(2), tenant) / 100.0;
                if (SplitCommon::textOf(q.value(1)) != own.daav)
                    term = -term;
                e.personal = Arrotonda(e.personal + term, 2);
            }
        }
        entries.push_back(e);
    }
    if (entries.empty())
        return Refusal{QStringLiteral("Nessun conto da ripartire!")};
    if (auto refusal = SplitCommon::principalOwners(db, unitList))
        return refusal;

    const QVariantList &p = party.front();
    const double paid =
        db.scalar(QStringLiteral("SELECT SUM(APA_IMPORTO) FROM ANPAGAM WHERE APA_CODINT = ? AND APA_CODPER = ? "
                                 "AND (APA_CODGES = ? OR (APA_CODGES = ? AND APA_CODCAU = ?))"),
                  {c.codint, p.value(11), c.codges, c.linkedYear, adjustment})
            .toDouble();

    db.exec(QStringLiteral("DELETE FROM TMPSQS"));
    qint64 ord = 0;
    // Writes one row, with ord++ keeping the rows in print order. The values are bound by
    // position, so their order must match the 21 columns of the INSERT. The party's and unit's
    // details are repeated in every row.
    auto write = [&](const QString &descr, double impconto, const QString &mis, double mill, double tot, double importo,
                     int decimals) {
        platform::Params values{ord++};
        for (int h = 0; h < 7; ++h)
            values << SplitCommon::textOf(p.value(h));
        // mis is null for a personal account, which has no table, and is stored as an empty
        // string.
        values << c.yearStart << c.yearEnd << SplitCommon::textOf(p.value(7)) << SplitCommon::textOf(p.value(8)) << SplitCommon::textOf(p.value(9))
               << SplitCommon::textOf(p.value(10)) << descr << impconto << (mis.isNull() ? QStringLiteral("") : mis) << mill << tot << importo << decimals;
        db.exec(QStringLiteral("INSERT INTO TMPSQS (ORD, ACO_DESCRB, ACO_DESCR1, ACO_DESCR2, ACO_DESCR3, ACO_CAP, "
                               "ACO_CITTA, AGE_DESCR, AGE_DTINI, AGE_DTFIN, ASC_DESCR, AIN_DESCR, APE_COGNOME, APE_NOME, "
                               "ACN_DESCR, IMPCONTO, ATB_MIS, MILL, ATB_TOT, IMPORTO, ATB_DECIM) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                values);
    };
    double total = 0;
    for (const Entry &e : entries) {
        double amount = e.personal;
        // A zero table total gives 0 instead of a division by zero. Otherwise a party amount of
        // 800 with a unit value of 25 out of 1000 gives 20.
        if (e.kind == QLatin1String("N"))
            amount = e.tableTotal == 0 ? 0.0 : e.partyAmount * e.value / e.tableTotal;
        // Rounding comes before adding, so the total equals the sum of the printed lines: two
        // amounts of 3.333 give 3.33 + 3.33 = 6.66, not 6.67.
        amount = Arrotonda(amount, 2);
        total += amount;
        write(e.descr, e.partyAmount, e.mis, e.value, e.tableTotal, amount, e.decimals);
    }
    // The closing rows use only the description and the amount. The balance is positive when the
    // party still owes: a total of 500 with 450 paid leaves 50, and an overpayment turns it
    // negative.
    write(QStringLiteral("TOTALE"), 0, QStringLiteral(""), 0, 0, total, 0);
    write(QStringLiteral("ACCONTI"), 0, QStringLiteral(""), 0, 0, paid, 0);
    write(QStringLiteral("SALDI"), 0, QStringLiteral(""), 0, 0, total - paid, 0);
    return std::nullopt;
}

}  // namespace TenancySplit
