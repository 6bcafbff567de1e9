/*
 * Moves what was left unpaid on a year's balance requests into another year as personal expenses.
 * check tests the choice, compute reads requests and payments into a Plan without writing, and
 * write applies that Plan. They must run in that order, since write tests nothing again. The Plan
 * links the steps: its transfers feed the request cuts and the expense rows, its total is the
 * amount of both movements, and its note goes on the first of them.
 */
#include "recovery.h"

#include "closing_final/causal.h"
#include "movements/movements.h"
#include "movements/posting.h"
#include "platform/clock.h"
#include "shell/contatori.h"
#include "shell/funzioni.h"
#include "shell/money.h"

using platform::Database;

namespace BalanceRecovery {

namespace {

const QString kRecoveryRefused = QStringLiteral("Impossibile effettuare recupero saldi!");
const QString kLineEnd = QStringLiteral("\r\n");

QString blankIfNull(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }

QString causalOf(Database &db, const Choice &c)
{
    return AdjustmentCausal::codeOfYear(db, c.supercondominium, c.supercondominium ? c.codsup : c.codcon,
                                        c.sourceYear);
}

// Works only for queries that select the constant 1: a COUNT giving 2 would read as false. No row
// falls back to 0.
bool any(Database &db, const QString &sql, const platform::Params &params)
{
    return db.scalar(sql, params, 0).toInt() == 1;
}

// The note's line of a unit, empty when its unit or staircase is unknown.
QString noteLine(Database &db, const QString &unit, double difference)
{
    const auto units = db.rows(QStringLiteral("SELECT AIN_CODSCA, AIN_DESCR FROM ANINTER WHERE AIN_CODINT = ?"), {unit});
    if (units.empty())
        return {};
    const auto stairs = db.rows(QStringLiteral("SELECT ASC_DESCR FROM ANSCALE WHERE ASC_CODSCA = ?"),
                                {units.front().at(0)});
    if (stairs.empty())
        return {};
    const QString where = stairs.front().at(0).toString().trimmed() + QLatin1Char(' ')
                          + units.front().at(1).toString().trimmed();
    // Widths of 27 and 12 with one blank between make 40 columns, the width of the heading line
    // that compute puts first.
    return AllineaSinistra(where, 27) + QLatin1Char(' ') + AllineaDestra(FormatoImporto(difference), 12) + kLineEnd;
}

// Adds a "ZZ" row to the source year unless it is there, so repeated recoveries add it once. The
// lookup goes by year and codes alone; the plan's owner codes are only written.
void ensureZZRow(Database &db, const Plan &p, const QString &sotto)
{
    const QString &year = p.choice.sourceYear;
    if (any(db, QStringLiteral("SELECT 1 FROM ANCONS WHERE ACN_CODGES = ? AND ACN_CONTO = 'ZZ' AND ACN_SOTTO = ?"),
            {year, sotto}))
        return;
    db.exec(QStringLiteral("INSERT INTO ANCONS (ACN_CODSUP, ACN_CODCON, ACN_CODGES, ACN_DAAV, ACN_CONTO, ACN_SOTTO, "
                           "ACN_DESCR) VALUES (?, ?, ?, 'A', 'ZZ', ?, ?)"),
            {p.codsup, p.codcon, year, sotto, sotto.isEmpty() ? QVariant() : QVariant(QStringLiteral(""))});
}

}  // namespace

// The self-join ties each sub-account to its account's own row, the one with an empty sub-account
// code, because the millesimal table is tested there. A sub-account without such a row is left
// out, and grouping by rowid keeps it single if the account row occurs twice.
std::vector<Account> accountsOf(Database &db, const QString &year)
{
    std::vector<Account> out;
    for (const QVariantList &r :
         db.rows(QStringLiteral("SELECT s.ACN_CONTO, s.ACN_SOTTO, s.ACN_DESCR FROM ANCONS s "
                                "JOIN ANCONS a ON a.ACN_CODGES = s.ACN_CODGES AND a.ACN_CONTO = s.ACN_CONTO "
                                "AND a.ACN_SOTTO = '' "
                                "WHERE s.ACN_CODGES = ? AND s.ACN_SOTTO <> '' AND s.ACN_CONTO NOT IN ('ZZ', 'ZY', '$') "
                                "AND IFNULL(a.ACN_CODTBM, '') = '' "
                                "GROUP BY s.rowid ORDER BY s.ACN_CONTO, s.ACN_SOTTO, s.rowid"),
                 {year}))
        out.push_back({r.at(0).toString(), r.at(1).toString(), r.at(2).toString()});
    return out;
}

QString accountDescription(Database &db, const QString &year, const QString &conto)
{
    return db.scalar(QStringLiteral("SELECT ACN_DESCR FROM ANCONS WHERE ACN_CODGES = ? AND ACN_CONTO = ? "
                                    "AND ACN_SOTTO = ''"),
                     {year, conto}, QStringLiteral(""))
        .toString();
}

// The choice itself is tested before the database, and the first failure ends the run, so the
// queries can rely on both years being chosen and different.
std::optional<Refusal> check(Database &db, const Choice &c)
{
    if (c.sourceYear.isEmpty())
        return Refusal{QStringLiteral("Selezionare gestione di partenza!")};
    if (c.targetYear.isEmpty())
        return Refusal{QStringLiteral("Selezionare gestione di arrivo!")};
    if (c.targetYear == c.sourceYear)
        return Refusal{QStringLiteral("Selezionare gestione diverse!")};
    if (c.sotto.isEmpty() || c.sotto == QLatin1String("*"))
        return Refusal{QStringLiteral("Selezionare un sottoconto!")};
    if (!any(db, QStringLiteral("SELECT 1 FROM ANRICH WHERE ARI_CODCAU = ? LIMIT 1"), {causalOf(db, c)}))
        return Refusal{QStringLiteral("Saldi inesistenti.\n") + kRecoveryRefused};
    // Refused when some year already names the source year as the one it carries, since its
    // balances would then be passed on twice.
    if (any(db, QStringLiteral("SELECT 1 FROM ANGEST WHERE AGE_RCODGES = ? LIMIT 1"), {c.sourceYear}))
        return Refusal{kRecoveryRefused};
    if (!c.targetCarries.isEmpty())
        return Refusal{kRecoveryRefused};
    if (!any(db, QStringLiteral("SELECT 1 FROM ANRICH WHERE ARI_CODGES = ? LIMIT 1"), {c.sourceYear}))
        return Refusal{QStringLiteral("Effettuare riparto consuntivo!")};
    return std::nullopt;
}

Plan compute(Database &db, const Choice &c)
{
    Plan p;
    p.choice = c;
    p.causal = causalOf(db, c);
    p.note = QStringLiteral("unità immobiliare                importo") + kLineEnd;
    double total = 0;
    auto requests = db.query(QStringLiteral("SELECT rowid, ARI_CODSUP, ARI_CODCON, ARI_CODINT, ARI_CODPER, ARI_IMPORTO "
                                            "FROM ANRICH WHERE ARI_CODGES = ? AND ARI_CODCAU = ? ORDER BY rowid"),
                             {c.sourceYear, p.causal});
    while (requests.next()) {
        Transfer t;
        t.rowid = requests.integer(0);
        t.codsup = blankIfNull(requests.text(1));
        t.codcon = blankIfNull(requests.text(2));
        t.unit = requests.text(3);
        // Set before the one-cent test, so a skipped request still leaves its codes here and write
        // has owner codes for the "ZZ" rows even when no transfer results.
        p.codsup = t.codsup;
        p.codcon = t.codcon;
        const QString person = requests.text(4);
        const double requested = Arrotonda(requests.real(5));
        // Payments are matched by causal, person and unit. With none, the SUM is null and reads as
        // 0, so the whole request counts as unpaid.
        t.paid = Arrotonda(db.scalar(QStringLiteral("SELECT SUM(APA_IMPORTO) FROM ANPAGAM WHERE APA_CODCAU = ? "
                                                    "AND APA_CODPER = ? AND APA_CODINT = ?"),
                                     {p.causal, person, t.unit}, 0.0)
                               .toDouble());
        t.difference = Arrotonda(requested - t.paid);
        // A difference of exactly one cent either way is left alone.
        const qint64 cents = money::cents(t.difference);
        // Zero falls in this range too. On a request of 100.00, 99.99 paid is skipped and the
        // request keeps its amount, while 99.98 paid makes a transfer of 0.02.
        if (cents >= -1 && cents <= 1)
            continue;
        total += t.difference;
        p.note += noteLine(db, t.unit, t.difference);
        p.transfers.push_back(t);
    }
    // Rounded again because a sum of many doubles can drift off whole cents, and this figure
    // becomes the amount of both movements.
    p.total = Arrotonda(total);
    return p;
}

QString proposedDescription(const QString &sourceYearDescription)
{
    return QStringLiteral("Saldi non pagati ") + sourceYearDescription.toLower();
}

void write(Database &db, const Plan &p, const QString &description)
{
    const Choice &c = p.choice;
    QStringList numbers;
    // A plan without transfers takes no numbers, yet the rest still runs: the "ZZ" rows are
    // ensured and the source year is marked.
    if (p.hasMovements()) {
        QString causale, perCassa, perIva, perRit;
        double importo = 0;
        numbers = NuoviNumeriMovimento(db, 2, causale, importo, perCassa, perIva, perRit);
    }
    const QString first = numbers.isEmpty() ? QString() : Movements::storedNumber(numbers.at(0));

    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    for (const Transfer &r : p.transfers) {
        // With 100.00 paid of 150.00, the request drops to 100.00 and the other 50.00 goes to the
        // target year. The rowid kept by compute picks the very row that was read.
        db.exec(QStringLiteral("UPDATE ANRICH SET ARI_IMPORTO = ? WHERE rowid = ?"), {r.paid, r.rowid});
        // Tied by number to the first movement, which is recorded further down; the shared
        // transaction makes both appear together.
        db.exec(QStringLiteral("INSERT INTO ANSPERS (ASS_CODMOV, ASS_CODINT, ASS_CONTO, ASS_IMPORTO, ASS_CODGES, "
                               "ASS_CODCON, ASS_CODSUP, ASS_DAAV, ASS_SOTTO) VALUES (?, ?, ?, ?, ?, ?, ?, 'D', ?)"),
                {first, r.unit, c.conto, r.difference, c.targetYear, r.codcon, r.codsup, c.sotto});
    }
    ensureZZRow(db, p, QStringLiteral("999"));
    ensureZZRow(db, p, QStringLiteral(""));
    if (p.hasMovements()) {
        const QDate today = platform::today();
        // Both movements carry the same date, text and total, so the debit in the target year
        // matches the credit in the source year.
        const auto movement = [&](const QString &number, const QString &year, const QString &conto,
                                  const QString &sotto, const QString &daav, const QString &rip, const QString &note) {
            Movements::record(db, {{QStringLiteral("AMO_CODMOV"), Movements::storedNumber(number)},
                                   {QStringLiteral("AMO_CODSUP"), p.codsup},
                                   {QStringLiteral("AMO_CODCON"), p.codcon},
                                   {QStringLiteral("AMO_CODGES"), year},
                                   {QStringLiteral("AMO_TIPMOV"), QStringLiteral("001")},
                                   {QStringLiteral("AMO_DTMOV"), today},
                                   {QStringLiteral("AMO_DTVAL"), today},
                                   {QStringLiteral("AMO_CONTO"), conto},
                                   {QStringLiteral("AMO_SOTTO"), sotto},
                                   {QStringLiteral("AMO_CAUSALE"), description},
                                   {QStringLiteral("AMO_IMPORTO"), p.total},
                                   {QStringLiteral("AMO_DAAV"), daav},
                                   {QStringLiteral("AMO_RIP"), rip},
                                   {QStringLiteral("AMO_CODFOR"), QStringLiteral("")},
                                   {QStringLiteral("AMO_NOTE"), note}});
        };
        movement(numbers.at(0), c.targetYear, c.conto, c.sotto, QStringLiteral("D"), QStringLiteral("S"), p.note);
        // Charged to no unit: its expense rows are the first movement's.
        movement(numbers.at(1), c.sourceYear, QStringLiteral("ZZ"), QStringLiteral("999"), QStringLiteral("A"),
                 QStringLiteral("Z"), description);
    }
    db.exec(QStringLiteral("UPDATE ANGEST SET AGE_XREC = 1 WHERE AGE_CODGES = ?"), {c.sourceYear});
    t.commit();
}

}  // namespace BalanceRecovery
