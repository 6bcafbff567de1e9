/*
 * Turns the distributed balances of a year, held in TMPCONS, into payment requests in ANRICH and
 * closes the year. If the year has a previous one, four movements also carry that year's requested
 * and paid totals over. run goes through check, plan and write in this order: plan works out every
 * amount while the old requests are still in place, because write overwrites the very amounts that
 * were summed. write applies the plan in one transaction and deletes the TMPCONS rows, so the next
 * run needs a new distribution.
 */
#include "generation.h"

#include "closing_final/causal.h"
#include "movements/movements.h"
#include "movements/posting.h"
#include "platform/clock.h"
#include "shell/contatori.h"
#include "shell/funzioni.h"

#include <QSet>

using platform::Database;

namespace BalanceGeneration {

namespace {

const QString kPaidCarried = QStringLiteral("Saldi pagati riportati a gestione successiva");
const QString kRequestedCarried = QStringLiteral("Saldi riportati su gestione successiva");
const QString kPreviousBalances = QStringLiteral("Saldi esercizio precedente");
const QString kPreviousPaid = QStringLiteral("Saldi pagati esercizio precedente");

// Replaces a null text with an empty one, so that codes are compared and stored as empty text.
QString orEmpty(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }

// An empty sub-account stands for the row of the account itself.
bool chartRowExists(Database &db, const QString &year, const QString &conto, const QString &sotto)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM ANCONS WHERE ACN_CODGES = ? AND ACN_CONTO = ? AND ACN_SOTTO = ?"),
                     {year, conto, orEmpty(sotto)}, 0)
               .toInt()
        == 1;
}

// A causal without payments has no sum and counts as 0.
double paidOn(Database &db, const QString &causal)
{
    return Arrotonda(db.scalar(QStringLiteral("SELECT SUM(APA_IMPORTO) FROM ANPAGAM WHERE APA_CODCAU = ?"),
                               {causal}, 0.0)
                         .toDouble());
}

double requestedOn(Database &db, const QString &causal)
{
    return Arrotonda(db.scalar(QStringLiteral("SELECT SUM(ARI_IMPORTO) FROM ANRICH WHERE ARI_CODCAU = ?"),
                               {causal}, 0.0)
                         .toDouble());
}

// Narrower than paidOn: only what one owner paid on the causal for one unit, which is what a
// single request is set against.
double paidBy(Database &db, const QString &causal, const QString &owner, const QString &unit)
{
    return Arrotonda(db.scalar(QStringLiteral("SELECT SUM(APA_IMPORTO) FROM ANPAGAM WHERE APA_CODCAU = ? "
                                              "AND APA_CODPER = ? AND APA_CODINT = ?"),
                               {causal, owner, unit}, 0.0)
                         .toDouble());
}

// The rows of a year that the run may cut: each set to what its owner paid on its causal for its unit.
std::vector<Cut> cutsOf(Database &db, const QString &sql, const platform::Params &params)
{
    // The query must select rowid, causal, owner and unit in this order, since the columns are
    // read by position.
    std::vector<Cut> cuts;
    for (const QVariantList &r : db.rows(sql, params))
        cuts.push_back({r.at(0).toLongLong(),
                        paidBy(db, r.at(1).toString(), r.at(2).toString(), r.at(3).toString())});
    return cuts;
}

// An existing row is left as it is, description included, so the call can be repeated for the same
// account.
void ensureChartRow(Database &db, const Choice &c, const QString &year, const QString &conto, const QString &sotto,
                    const QString &descr, const QString &daav)
{
    if (chartRowExists(db, year, conto, sotto))
        return;
    db.exec(QStringLiteral("INSERT INTO ANCONS (ACN_CODSUP, ACN_CODCON, ACN_CODGES, ACN_CONTO, ACN_SOTTO, ACN_DESCR, "
                           "ACN_DAAV) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {orEmpty(c.codsup), orEmpty(c.codcon), year, conto, orEmpty(sotto), descr, daav});
}

}  // namespace

// A year that is not found keeps the default marks, and a null AGE_RCODGES gives an empty text,
// read elsewhere as no previous year.
YearMarks marksOf(Database &db, const QString &year)
{
    YearMarks marks;
    for (const QVariantList &r : db.rows(QStringLiteral("SELECT AGE_RCODGES, AGE_XREC FROM ANGEST WHERE AGE_CODGES = ?"),
                                         {year})) {
        marks.previousYear = r.at(0).toString();
        marks.generated = r.at(1).toInt() != 0;
    }
    return marks;
}

std::optional<Refusal> check(Database &db, const Choice &choice)
{
    // Comes first because the later checks look things up by this year.
    if (choice.year.isEmpty())
        return Refusal{QStringLiteral("Selezionare gestione!")};
    // Relies on the mark the caller read with marksOf; it is not read again here.
    if (choice.generated)
        return Refusal{QStringLiteral("Generazione saldi già effettuata!")};
    // These rows are the input of the run, and write deletes them at its end.
    if (db.scalar(QStringLiteral("SELECT 1 FROM TMPCONS WHERE TTP_CODGES = ? LIMIT 1"), {choice.year}, 0).toInt() != 1)
        return Refusal{QStringLiteral("Effettuare riparto consuntivo!")};
    // Both "ZZ" account rows are posted on; missing, nothing may be written at all.
    if (!choice.previousYear.isEmpty()
        && (!chartRowExists(db, choice.previousYear, QStringLiteral("ZZ"), QString())
            || !chartRowExists(db, choice.year, QStringLiteral("ZZ"), QString())))
        return Refusal{QStringLiteral("Errore, manca il conto ZZ!")};
    return std::nullopt;
}

Plan plan(Database &db, const Choice &choice)
{
    Plan p;
    p.choice = choice;
    const QString &year = choice.year;
    const QString &previous = choice.previousYear;
    if (!previous.isEmpty()) {
        // A previous year without any causal counts as one without an adjustment causal.
        p.previousCausal = AdjustmentCausal::codeOfYear(db, choice.supercondominium,
                                                        choice.supercondominium ? choice.codsup : choice.codcon,
                                                        previous);
        const double paid = paidOn(db, p.previousCausal);
        const double requested = requestedOn(db, p.previousCausal);
        // The two years get mirrored entries. With 1000 requested and 800 paid, the previous year
        // gets 800 on D and 1000 on A, the new year 1000 on D and 800 on A: the open 200 moves
        // from one to the other.
        p.movements = {
            {previous, QStringLiteral("ZZ"), QStringLiteral("998"), QStringLiteral("D"), paid, kPaidCarried},
            {previous, QStringLiteral("ZZ"), QStringLiteral("997"), QStringLiteral("A"), requested, kRequestedCarried},
            {year, QStringLiteral("ZY"), QStringLiteral("000"), QStringLiteral("D"), requested, kPreviousBalances},
            {year, QStringLiteral("ZZ"), QStringLiteral("000"), QStringLiteral("A"), paid, kPreviousPaid},
        };
        // A request of 300 on which 250 was paid is to become 250; the other 50 is part of the
        // difference the movements carry over.
        p.previousCuts = cutsOf(db,
                                QStringLiteral("SELECT rowid, ARI_CODCAU, ARI_CODPER, ARI_CODINT FROM ANRICH "
                                               "WHERE ARI_CODCAU = ? ORDER BY rowid"),
                                {p.previousCausal});
    }

    // Every request of a unit in the year is cut, whatever its owner: the unit's balance nets all
    // the payments made for it, a former owner's included.
    p.yearCuts = cutsOf(db,
                        QStringLiteral("SELECT rowid, ARI_CODCAU, ARI_CODPER, ARI_CODINT FROM ANRICH WHERE ARI_CODGES = ? "
                                       "AND ARI_CODINT IN (SELECT TTP_CODINT FROM TMPCONS WHERE TTP_CODGES = ?) "
                                       "ORDER BY rowid"),
                        {year, year});

    auto rows = db.query(QStringLiteral("SELECT TTP_CODSUP, TTP_CODCON, TTP_CODINT, TTP_CODPER, TTP_IMPORTO, TTP_CODCAU, "
                                        "TTP_DTSCAD FROM TMPCONS WHERE TTP_CODGES = ? ORDER BY rowid"),
                         {year});
    while (rows.next()) {
        BalanceRequest b;
        // A request carries only one of the two owner codes, and the other is stored empty.
        b.codsup = choice.supercondominium ? orEmpty(rows.text(0)) : QStringLiteral("");
        b.codcon = choice.supercondominium ? QStringLiteral("") : orEmpty(rows.text(1));
        b.unit = rows.text(2);
        b.owner = rows.text(3);
        b.causal = rows.text(5);
        // Only the first ten characters are the date: "2024-05-31 00:00:00" gives 31 May 2024. A
        // null leaves the date invalid.
        if (!rows.value(6).isNull())
            b.due = QDate::fromString(rows.text(6).left(10), Qt::ISODate);
        const double balance = Arrotonda(rows.real(4));
        // Decides between updating and inserting in write, and also the amount. With a balance of
        // 80 and 120 already paid, an existing request becomes 200, which leaves 80 to pay; a new
        // request is simply 80.
        b.exists = db.scalar(QStringLiteral("SELECT 1 FROM ANRICH WHERE ARI_CODGES = ? AND ARI_CODINT = ? "
                                            "AND ARI_CODPER = ? AND ARI_CODCAU = ? LIMIT 1"),
                             {year, b.unit, b.owner, b.causal}, 0)
                       .toInt()
            == 1;
        // A balance already nets the payments on its own request: a request made by an earlier run keeps them.
        b.amount = b.exists ? Arrotonda(paidBy(db, b.causal, b.owner, b.unit) + balance) : balance;
        p.balances.push_back(b);
    }
    return p;
}

void write(Database &db, const Plan &p)
{
    const Choice &c = p.choice;
    QStringList numbers;
    // The numbers are obtained before the transaction starts, one for each movement, and
    // numbers.at(i) belongs to p.movements[i]. The other arguments are not used afterwards.
    if (!p.movements.empty()) {
        QString causale, perCassa, perIva, perRit;
        double importo = 0;
        numbers = NuoviNumeriMovimento(db, static_cast<int>(p.movements.size()), causale, importo, perCassa, perIva,
                                       perRit);
    }

    // Everything from here to the commit belongs together: stopping halfway could leave requests
    // cut without the movements that carry their remainder.
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    for (size_t i = 0; i < p.movements.size(); ++i) {
        const Movement &m = p.movements[i];
        ensureChartRow(db, c, m.year, m.conto, m.sotto, m.causale, m.daav);
        // The check requires the "ZZ" account row but not the "ZY" one, so the row of the "ZY"
        // account itself is made here besides its sub-account.
        if (m.conto == QLatin1String("ZY"))
            ensureChartRow(db, c, m.year, m.conto, QString(), m.causale, m.daav);
        // The same day serves as movement date and value date.
        const QDate today = platform::today();
        Movements::record(db, {{QStringLiteral("AMO_CODMOV"), Movements::storedNumber(numbers.at(int(i)))},
                               {QStringLiteral("AMO_CODSUP"), orEmpty(c.codsup)},
                               {QStringLiteral("AMO_CODCON"), orEmpty(c.codcon)},
                               {QStringLiteral("AMO_CODGES"), m.year},
                               {QStringLiteral("AMO_TIPMOV"), QStringLiteral("001")},
                               {QStringLiteral("AMO_DTMOV"), today},
                               {QStringLiteral("AMO_DTVAL"), today},
                               {QStringLiteral("AMO_CONTO"), m.conto},
                               {QStringLiteral("AMO_SOTTO"), m.sotto},
                               {QStringLiteral("AMO_CAUSALE"), m.causale},
                               {QStringLiteral("AMO_IMPORTO"), m.amount},
                               {QStringLiteral("AMO_DAAV"), m.daav},
                               {QStringLiteral("AMO_RIP"), QStringLiteral("Z")},
                               {QStringLiteral("AMO_CODFOR"), QStringLiteral("")},
                               {QStringLiteral("AMO_NOTE"), QStringLiteral("")}});
    }
    // The amount before the cut is kept for the undo of the generation; an earlier cut's stays.
    for (const Cut &cut : p.previousCuts)
        db.exec(QStringLiteral("UPDATE ANRICH SET ARI_IMPORIG = IFNULL(ARI_IMPORIG, ARI_IMPORTO), ARI_IMPORTO = ? "
                               "WHERE rowid = ?"),
                {cut.paid, cut.rowid});
    // This mark makes check refuse a second generation; a year without a previous one does not get
    // it.
    if (!c.previousYear.isEmpty())
        db.exec(QStringLiteral("UPDATE ANGEST SET AGE_XREC = 1 WHERE AGE_CODGES = ?"), {c.year});

    // Must come before the balances: a request of 150 with 120 paid is first cut to 120, then
    // raised to 200 by a balance of 80. The other way round, the cut would overwrite the new
    // amount. Requests with no balance of their own stay at what was paid.
    for (const Cut &cut : p.yearCuts)
        db.exec(QStringLiteral("UPDATE ANRICH SET ARI_IMPORTO = ? WHERE rowid = ?"), {cut.paid, cut.rowid});
    for (const BalanceRequest &b : p.balances) {
        // The update matches on the same four columns as the test in plan.
        if (b.exists)
            db.exec(QStringLiteral("UPDATE ANRICH SET ARI_IMPORTO = ?, ARI_DTSCAD = ? WHERE ARI_CODGES = ? "
                                   "AND ARI_CODINT = ? AND ARI_CODPER = ? AND ARI_CODCAU = ?"),
                    {b.amount, b.due, c.year, b.unit, b.owner, b.causal});
        else
            db.exec(QStringLiteral("INSERT INTO ANRICH (ARI_CODSUP, ARI_CODCON, ARI_CODGES, ARI_CODINT, ARI_CODCAU, "
                                   "ARI_CODPER, ARI_IMPORTO, ARI_DTSCAD) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {b.codsup, b.codcon, c.year, b.unit, b.causal, b.owner, b.amount, b.due});
    }
    // Deleted in the same transaction that stores the balances, so they are not lost without their
    // requests being written.
    db.exec(QStringLiteral("DELETE FROM TMPCONS WHERE TTP_CODGES = ?"), {c.year});
    // The year is closed whether or not it has a previous one.
    db.exec(QStringLiteral("UPDATE ANGEST SET AGE_CHIUSA = 1 WHERE AGE_CODGES = ?"), {c.year});
    t.commit();
}

// A refusal returns before anything is planned or written, and an empty result means that the
// generation was committed.
std::optional<Refusal> run(Database &db, const Choice &choice)
{
    if (auto refusal = check(db, choice))
        return refusal;
    write(db, plan(db, choice));
    return std::nullopt;
}

}  // namespace BalanceGeneration
