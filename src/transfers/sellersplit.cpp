/*
 * Divides one unit's final accounts among the people who bought or sold it during the year. run
 * first works out the unit's own amount for each account, adds the summary rows and stores them in
 * TMPVCONS, then splits each row over the parties and writes the result to TMPSUD. Personal
 * expenses and payments pass through TMPSPERS, written in the first half and read back by person
 * in the second. Each party's sums build up while the rows are split, so the accounts must come
 * before the total, and the balance last.
 */
#include "sellersplit.h"

#include "shares.h"

#include "shell/funzioni.h"

#include <QSet>

using platform::Database;

namespace {

// One ownership row of the unit, so a person who held it twice appears twice. The three sums at
// the end start at zero and are filled while the rows are split.
struct Party {
    QString codper;
    QStringList heading;  // ACO_DESCRB .. ACO_CITTA, AGE_DESCR, ASC_DESCR, AIN_DESCR
    QString surname;
    QString name;
    bool principal = false;
    QDate from;     // the holding clipped to the year
    QDate to;
    // Used for the split by days in place of the clipped dates, so that an account's period of
    // competence is compared with the real holding and not with the year's limits.
    QDate heldFrom;  // as recorded; open ends stretch without limit
    QDate heldTo;
    bool firstOfPerson = true;  // the person's expenses and payments go to his first row only
    bool takesCarried = false;
    double total = 0;
    double carried = 0;
    double paid = 0;
};

// One account or summary line of the chosen unit. The kind decides how it is split: P is personal
// expenses, N an account shared by a table, T the total, R the carried balance, A the payments and
// S the final balance.
struct Row {
    QString kind;
    QString conto;
    QString descr;
    double amount = 0;
};

// Reads the ownership rows with a purchase or sale in the year, both ends included, and prepares
// what the split needs. The year's dates are passed as ISO text because they are compared with the
// result of date(). The first nine columns are the heading; the six asked for here follow from
// index 9.
std::vector<Party> partiesOf(Database &db, const SplitCommon::Choice &c)
{
    const QString start = c.yearStart.toString(Qt::ISODate);
    const QString end = c.yearEnd.toString(Qt::ISODate);
    const auto rows = SplitCommon::parties(
        db, c,
        QStringLiteral("ANPERS.APE_CODPER, ANPERS.APE_COGNOME, ANPERS.APE_NOME, ANPROP.APR_DTACQ, ANPROP.APR_DTVEN, "
                       "ANPROP.APR_PRISEC"),
        QStringLiteral("(date(ANPROP.APR_DTACQ) BETWEEN ? AND ? OR date(ANPROP.APR_DTVEN) BETWEEN ? AND ?)"),
        {start, end, start, end});
    std::vector<Party> out;
    QSet<QString> seen;
    for (const QVariantList &q : rows) {
        Party p;
        for (int i = 0; i < 9; ++i)
            p.heading << SplitCommon::textOf(q.value(i));
        p.codper = SplitCommon::textOf(q.value(9));
        p.surname = SplitCommon::textOf(q.value(10));
        p.name = SplitCommon::textOf(q.value(11));
        const QDate acq = Shares::dateOf(q.value(12));
        const QDate ven = Shares::dateOf(q.value(13));
        p.principal = SplitCommon::textOf(q.value(14)) == QLatin1String("P");
        // A missing date, or one outside the year, is replaced by the year's own limit.
        p.from = !acq.isValid() || acq < c.yearStart ? c.yearStart : acq;
        p.to = !ven.isValid() || ven > c.yearEnd ? c.yearEnd : ven;
        // Extreme dates stand in for an open end, so later comparisons need no special case for a
        // missing date.
        p.heldFrom = acq.isValid() ? acq : QDate(1, 1, 1);
        p.heldTo = ven.isValid() ? ven : QDate(9999, 12, 31);
        // Amounts recorded by person cannot be told apart by holding; giving them to the first row
        // alone keeps them from counting twice.
        p.firstOfPerson = !seen.contains(p.codper);
        seen.insert(p.codper);
        out.push_back(p);
    }
    // The carried balance is the unit's, once: to the principal owner among those holding it on the
    // year's first day, else to the first of them.
    Party *carrier = nullptr;
    // The first holder found is replaced only by a principal one, and a principal is never
    // replaced: with a secondary owner followed by two principals, the first principal takes the
    // balance. If nobody held the unit on the first day, nobody takes it. The pointer is valid
    // because the vector no longer grows.
    for (Party &p : out)
        if (p.from == c.yearStart && (!carrier || (p.principal && !carrier->principal)))
            carrier = &p;
    if (carrier)
        carrier->takesCarried = true;
    return out;
}

// Sums a unit's payments for the year, plus those of the linked year recorded under the adjustment
// code. A null person means the whole unit, whereas an empty but non-null one would still filter.
// With no payments the sum is null and becomes 0.
double paymentsOf(Database &db, const SplitCommon::Choice &c, const QString &adjustment, const QString &codint,
                  const QString &person = QString())
{
    QString sql = QStringLiteral("SELECT SUM(APA_IMPORTO) FROM ANPAGAM WHERE APA_CODINT = ? "
                                 "AND (APA_CODGES = ? OR (APA_CODGES = ? AND APA_CODCAU = ?))");
    platform::Params params{codint, c.codges, c.linkedYear, adjustment};
    if (!person.isNull()) {
        sql += QStringLiteral(" AND APA_CODPER = ?");
        params << person;
    }
    return db.scalar(sql, params).toDouble();
}

}  // namespace

namespace SellerSplit {

// Returns a refusal as soon as a condition fails, otherwise nullopt. The choice is checked first
// because everything after it relies on its dates and codes, and warn is passed on for the check
// of the table totals.
std::optional<Refusal> run(Database &db, const SplitCommon::Choice &c, const SplitCommon::Warn &warn)
{
    if (auto refusal = SplitCommon::checkChoice(db, c))
        return refusal;
    std::vector<Party> parties = partiesOf(db, c);
    // A transfer leaves at least two ownership rows, the seller's and the buyer's; with fewer
    // there is nothing to divide.
    if (parties.size() < 2)
        return Refusal{QStringLiteral("Non ci sono cessioni per interno e gestione selezionati!")};
    SplitCommon::Ground ground;
    if (auto refusal = SplitCommon::ground(db, c, ground))
        return refusal;
    // The names refer to the members of ground without copying. This matters for chosen, which
    // points into unitList and is turned into an index by subtracting unitList.data(); it may be
    // null.
    const auto &[unitList, chosen, adjustment, chart] = ground;

    std::vector<Row> rows;
    for (const auto &account : chart) {
        const SplitCommon::ChartRow &own = account.front();
        // A table account with a zero balance has nothing to share. A personal one is not judged
        // by its balance but by whether any expenses are found below.
        if (!own.codtbm.isEmpty() && own.saldo == 0)
            continue;
        Row row{QString(), own.conto, own.descr, 0};
        if (own.codtbm.isEmpty()) {
            row.kind = QStringLiteral("P");
            const SplitCommon::AccountExpenses expenses = SplitCommon::accountExpenses(db, c.codges, own, unitList);
            if (!expenses.any)
                continue;
            if (chosen)
                row.amount = expenses.amounts[static_cast<size_t>(chosen - unitList.data())];
            // Each person's own part is stored now, under account and person, and looked up again
            // when the P rows are split.
            for (const Party &p : parties) {
                if (!p.firstOfPerson)
                    continue;
                const double amount = SplitCommon::personalExpenses(db, c.codges, own.conto, c.codint, own.daav, p.codper).amount;
                db.exec(QStringLiteral("INSERT INTO TMPSPERS (TTP_CONTO, TTP_CODPER, TTP_IMPORTO) VALUES (?, ?, ?)"),
                        {own.conto, p.codper, amount});
            }
        } else {
            row.kind = QStringLiteral("N");
            SplitCommon::Table t;
            if (auto refusal = SplitCommon::table(db, own.codtbm, t))
                return refusal;
            double total = t.total;
            double amount = own.saldo;
            // Under a supercondominium the account is taken whole if no condominium is chosen;
            // otherwise it is taken whole if no staircase is chosen.
            if (c.supercondominiumChosen ? !c.condominiumChosen : !c.staircaseChosen) {
                // The whole condominium or supercondominium: the stored total, checked against the values.
                total = SplitCommon::checkedTotal(db, t, own.codtbm, c.supercondominiumChosen, c.codsup, c.codcon, warn);
            } else {
                // A staircase, or a condominium of a supercondominium: its part of the account.
                const auto sum = c.supercondominiumChosen ? SplitCommon::tableSum(db, own.codtbm, c.codsup, c.codcon, QString())
                                                          : SplitCommon::tableSum(db, own.codtbm, QString(), c.codcon, c.codsca);
                // A missing sum counts as zero, and an account whose table gives this part no
                // value is left out.
                total = sum.value_or(0);
                if (total == 0)
                    continue;
                // With a balance of 1000, a table total of 500 and a part worth 125, the amount
                // becomes 250. The unit's value is then set against 125, not against 500.
                amount = Arrotonda(own.saldo / t.total * total, 2);
            }
            if (chosen)
                row.amount = Shares::tableShare(amount, total,
                                                SplitCommon::unitValue(db, own.codtbm, *chosen, c.supercondominiumChosen, c.codsup));
        }
        rows.push_back(row);
    }
    if (rows.empty())
        return Refusal{QStringLiteral("Nessun conto da ripartire!")};
    if (auto refusal = SplitCommon::principalOwners(db, unitList))
        return refusal;

    // The summary rows of the chosen unit.
    double total = 0;
    // Each amount is rounded before it is added, so the total agrees with the rounded lines:
    // 10.004 twice gives 20.00, not 20.01.
    for (const Row &r : rows)
        total = Arrotonda(total, 2) + Arrotonda(r.amount, 2);
    rows.push_back({QStringLiteral("T"), QString(), QStringLiteral("TOTALE"), total});
    const bool linked = !c.linkedYear.isEmpty();
    double carried = 0;
    // Only a year linked to another has a balance to carry, and then the row is added even if the
    // sum is zero.
    if (linked) {
        carried = db.scalar(QStringLiteral("SELECT SUM(ARI_IMPORTO) FROM ANRICH WHERE ARI_CODCAU = ? AND ARI_CODINT = ? "
                                           "AND ARI_CODGES = ?"),
                            {adjustment, c.codint, c.linkedYear})
                      .toDouble();
        rows.push_back({QStringLiteral("R"), QString(), QStringLiteral("RIPORTO"), carried});
    }
    const double paid = chosen ? paymentsOf(db, c, adjustment, c.codint) : 0.0;
    // The search covers all the units, so the payment and balance rows appear as soon as one of
    // them has paid, even if the chosen unit has not. Once a payment is found, no further unit is
    // queried.
    bool anyPaid = paid != 0;
    for (const SplitCommon::Unit &u : unitList)
        anyPaid = anyPaid || paymentsOf(db, c, adjustment, u.codint) != 0;
    // Payments share the table with the personal expenses and are set apart by a dash in place of
    // the account.
    for (const Party &p : parties)
        if (p.firstOfPerson)
            db.exec(QStringLiteral("INSERT INTO TMPSPERS (TTP_CONTO, TTP_CODPER, TTP_IMPORTO) VALUES ('-', ?, ?)"),
                    {p.codper, paymentsOf(db, c, adjustment, c.codint, p.codper)});
    if (linked || anyPaid) {
        rows.push_back({QStringLiteral("A"), QString(), QStringLiteral("ACCONTI"), paid});
        // A total of 500 with 20 carried over and 300 paid leaves 220 due.
        const double balance = linked ? Arrotonda(total, 2) + Arrotonda(carried, 2) - Arrotonda(paid, 2)
                                      : Arrotonda(total, 2) - Arrotonda(paid, 2);
        rows.push_back({QStringLiteral("S"), QString(), QStringLiteral("SALDI"), Arrotonda(balance, 2)});
    }

    db.exec(QStringLiteral("DELETE FROM TMPVCONS"));
    if (chosen) {
        // The unit's position in the list and the row's index are stored as the ordering columns.
        const qint64 position = chosen - unitList.data();
        for (size_t i = 0; i < rows.size(); ++i)
            db.exec(QStringLiteral("INSERT INTO TMPVCONS (TTV_INTORD, TTV_INTERNO, TTV_DENOM, TTV_DESORD, TTV_DESCON, "
                                   "TTV_IMPORTO) VALUES (?, ?, ?, ?, ?, ?)"),
                    {position, rows[i].kind, rows[i].conto.isNull() ? QStringLiteral("") : rows[i].conto,
                     static_cast<qint64>(i), rows[i].descr, rows[i].amount});
    }

    // Emptied even without a chosen unit; in that case the run ends here, successfully, with no
    // rows written.
    db.exec(QStringLiteral("DELETE FROM TMPSUD"));
    if (!chosen)
        return std::nullopt;
    // Runs on across accounts and parties, so each account keeps its parties together: with two
    // parties the third account gets 4 and 5.
    qint64 ord = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row &r = rows[i];
        std::optional<Shares::DayShare> competence;
        QDate compFrom;
        QDate compTo;
        if (r.kind == QLatin1String("N")) {
            // The period of competence is read from the account's own row, the one without a
            // sub-account; dates that are not found stay invalid.
            const auto own = db.rows(QStringLiteral("SELECT ACN_INICOMP, ACN_FINCOMP FROM ANCONS WHERE ACN_CODGES = ? "
                                                    "AND ACN_CONTO = ? AND IFNULL(ACN_SOTTO, '') = ''"),
                                     {c.codges, r.conto});
            if (!own.empty()) {
                compFrom = Shares::dateOf(own.front().value(0));
                compTo = Shares::dateOf(own.front().value(1));
            }
            // Called with an amount of zero just to learn whether the account's period can be
            // divided over the year. If not, the run is refused before this account's lines are
            // written.
            if (!Shares::byDays(c.yearStart, c.yearEnd, compFrom, compTo, 0))
                return Refusal{SplitCommon::kCompetenceWarning};
        }
        for (size_t k = 0; k < parties.size(); ++k) {
            Party &p = parties[k];
            double amount = 0;
            std::optional<Shares::DayShare> share;
            if (r.kind == QLatin1String("N")) {
                // The unit's amount for the account is divided according to the days of this
                // holding that fall within the account's period.
                share = Shares::byDays(p.heldFrom, p.heldTo, compFrom, compTo, r.amount);
                amount = share->amount;
                p.total += amount;
            } else if (r.kind == QLatin1String("P")) {
                // Later rows of the same person keep the zero, as do accounts for which nothing
                // was stored.
                if (p.firstOfPerson)
                    amount = db.scalar(QStringLiteral("SELECT TTP_IMPORTO FROM TMPSPERS WHERE TTP_CONTO = ? AND TTP_CODPER = ?"),
                                       {r.conto, p.codper}, 0.0)
                                 .toDouble();
                p.total += amount;
            } else if (r.kind == QLatin1String("T")) {
                // By now p.total holds the party's share of all the accounts, because the T row
                // follows them.
                amount = p.total;
            } else if (r.kind == QLatin1String("R")) {
                p.carried = p.takesCarried ? r.amount : 0.0;
                amount = p.carried;
            } else if (r.kind == QLatin1String("A")) {
                p.paid = p.firstOfPerson
                    ? db.scalar(QStringLiteral("SELECT TTP_IMPORTO FROM TMPSPERS WHERE TTP_CONTO = '-' AND TTP_CODPER = ?"),
                                {p.codper}, 0.0)
                          .toDouble()
                    : 0.0;
                amount = p.paid;
            } else {
                // Reached by the S row alone, after the earlier rows have set the three sums.
                // Where no year is linked there was no R row, and carried is still zero.
                amount = p.carried + p.total - p.paid;
            }
            // The values are bound by position, twenty in all, and must follow the column list
            // below. The year's dates go between the seventh heading entry and the last two.
            platform::Params values{ord};
            for (int h = 0; h < 7; ++h)
                values << p.heading[h];
            values << c.yearStart << c.yearEnd << p.heading[7] << p.heading[8] << p.surname << p.name;
            // The two date columns receive the first and last day counted for the account, not the
            // recorded purchase and sale. Rows not split by days leave them null, together with
            // the number of days.
            if (share)
                values << share->first << share->last << static_cast<double>(share->days);
            else
                values << QVariant() << QVariant() << QVariant();
            // The unit's whole amount stands beside the party's part, so each line shows what was
            // divided.
            values << r.descr << r.amount << amount;
            db.exec(QStringLiteral("INSERT INTO TMPSUD (ORD, ACO_DESCRB, ACO_DESCR1, ACO_DESCR2, ACO_DESCR3, ACO_CAP, "
                                   "ACO_CITTA, AGE_DESCR, AGE_DTINI, AGE_DTFIN, ASC_DESCR, AIN_DESCR, APE_COGNOME, "
                                   "APE_NOME, APR_DTACQ, APR_DTVEN, GIORNI, ACN_DESCR, IMPCONTO, IMPORTO) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    values);
            ++ord;
        }
    }
    return std::nullopt;
}

}  // namespace SellerSplit
