/*
 * Turns what an owner pays into movements and payment records. Its lists offer owners, accounts
 * and units; the working state is TMPVERS, which Matching::fill() must have loaded first.
 * confirm() and distribute() write the confirmed amounts there, totals() adds them up, check()
 * tests the input, and post() writes one bank movement plus a movement and a payment for each
 * confirmed request, then empties the work tables. post() does not repeat check()'s tests on dates
 * and account, so check() has to come first.
 */
#include "payment.h"

#include "forms/fieldwidgets.h"
#include "movements/movements.h"
#include "movements/posting.h"
#include "shell/contatori.h"
#include "shell/funzioni.h"
#include "shell/money.h"

#include <algorithm>

namespace Payment {

using platform::Database;

std::vector<Owner> owners(Database &db)
{
    std::vector<Owner> out;
    // DISTINCT lists once a person who has several units. IFNULL is needed because joining text
    // with NULL gives NULL, which would blank the whole name of someone without a first name. The
    // code settles the order of people with equal names.
    auto q = db.query(QStringLiteral(
        "SELECT APE_CODPER, DENOM FROM (SELECT DISTINCT ANPERS.APE_CODPER,"
        " IFNULL(ANPERS.APE_COGNOME, '') || ' ' || IFNULL(ANPERS.APE_NOME, '') AS DENOM"
        " FROM ANPERS JOIN ANPROP ON ANPROP.APR_CODPER = ANPERS.APE_CODPER)"
        " ORDER BY DENOM COLLATE NAMES, APE_CODPER"));
    while (q.next())
        out.push_back({q.text(0), q.text(1)});
    return out;
}

QString addressOf(Database &db, const QString &owner)
{
    return db.scalar(QStringLiteral("SELECT APE_INDIRIZA FROM ANPERS WHERE APE_CODPER = ?"), {owner}, QString())
        .toString();
}

namespace {

// The columns are in the order of Account's fields. readAccounts() reads them by position, so its
// queries have to start with this text.
const QString kAccountColumns = QStringLiteral("SELECT ANTIPMOV.ATI_TIPMOV, ANTIPMOV.ATI_DESCR, ANTIPMOV.ATI_BCA ");

std::vector<Account> readAccounts(Database &db, const QString &sql, const platform::Params &params = {})
{
    std::vector<Account> out;
    auto q = db.query(sql, params);
    while (q.next())
        out.push_back({q.text(0), q.text(1), q.text(2)});
    return out;
}

// The condominiums (with their supercondominium) where a request stands on a unit linked to the owner.
std::vector<std::pair<QString, QString>> requestCondominiums(Database &db, const QString &owner)
{
    std::vector<std::pair<QString, QString>> out;
    // The path runs from the owner's units to the requests on them, without comparing the
    // request's own person: a request in another name on a unit of this owner counts too. ANINTER
    // and ANSCALE add no column, but they leave out units that have no staircase on file.
    auto q = db.query(QStringLiteral(
                          "SELECT DISTINCT ANCONDO.ACO_CODSUP, ANCONDO.ACO_CODCON FROM ANPROP"
                          " JOIN ANRICH ON ANRICH.ARI_CODINT = ANPROP.APR_CODINT"
                          " JOIN ANCONDO ON ANCONDO.ACO_CODCON = ANRICH.ARI_CODCON"
                          " JOIN ANINTER ON ANINTER.AIN_CODINT = ANRICH.ARI_CODINT"
                          " JOIN ANSCALE ON ANSCALE.ASC_CODSCA = ANINTER.AIN_CODSCA"
                          " WHERE ANPROP.APR_CODPER = ? ORDER BY ANCONDO.ACO_CODCON, ANCONDO.ACO_CODSUP"),
                      {owner});
    while (q.next())
        out.emplace_back(q.text(0), q.text(1));
    return out;
}

QStringList requestSupercondominiums(Database &db, const QString &owner)
{
    QStringList out;
    // The same path as for condominiums, but it ends at the supercondominium named on the request
    // itself, not at the one a condominium belongs to.
    auto q = db.query(QStringLiteral(
                          "SELECT DISTINCT ANSUPER.ASU_CODSUP FROM ANPROP"
                          " JOIN ANRICH ON ANRICH.ARI_CODINT = ANPROP.APR_CODINT"
                          " JOIN ANINTER ON ANINTER.AIN_CODINT = ANRICH.ARI_CODINT"
                          " JOIN ANSCALE ON ANSCALE.ASC_CODSCA = ANINTER.AIN_CODSCA"
                          " JOIN ANSUPER ON ANSUPER.ASU_CODSUP = ANRICH.ARI_CODSUP"
                          " WHERE ANPROP.APR_CODPER = ? ORDER BY ANSUPER.ASU_CODSUP"),
                      {owner});
    while (q.next())
        out << q.text(0);
    return out;
}

std::vector<Account> supercondominiumAccounts(Database &db, const QString &codsup)
{
    return readAccounts(db,
                        kAccountColumns
                            + QStringLiteral("FROM ANTIPSUP JOIN ANTIPMOV ON ANTIPSUP.ATS_TIPMOV = ANTIPMOV.ATI_TIPMOV"
                                             " WHERE ANTIPSUP.ATS_CODSUP = ? ORDER BY ANTIPMOV.ATI_DESCR"),
                        {codsup});
}

}  // namespace

std::vector<Account> accounts(Database &db, const QString &owner)
{
    // The order of the calls is the order of the list: type C accounts, those of the condominiums,
    // those of their supercondominiums, those of supercondominiums with requests of their own,
    // then type A. An account found again later keeps its first place.
    std::vector<Account> out;
    // Listed by code: two accounts of one description are both offered, one account only once.
    const auto add = [&out](const std::vector<Account> &found, const QStringList &left = {}) {
        for (const Account &a : found)
            if (!left.contains(a.code)
                && std::none_of(out.begin(), out.end(), [&](const Account &o) { return o.code == a.code; }))
                out.push_back(a);
    };
    // The exclusion holds for this group only: kCash can still enter through an account list of a
    // condominium or supercondominium.
    add(readAccounts(db, kAccountColumns + QStringLiteral("FROM ANTIPMOV WHERE ANTIPMOV.ATI_BCA = 'C'"
                                                          " ORDER BY ANTIPMOV.ATI_DESCR")),
        {Movements::kCash});
    // Read once and walked twice, so that the accounts of every condominium come before those of
    // any supercondominium.
    const auto condominiums = requestCondominiums(db, owner);
    for (const auto &[codsup, codcon] : condominiums)
        add(readAccounts(db,
                         kAccountColumns
                             + QStringLiteral("FROM ANTIPCON JOIN ANTIPMOV ON ANTIPCON.ATC_TIPMOV = ANTIPMOV.ATI_TIPMOV"
                                              " WHERE ANTIPCON.ATC_CODCON = ? ORDER BY ANTIPMOV.ATI_DESCR"),
                         {codcon}));
    for (const auto &[codsup, codcon] : condominiums)
        if (!codsup.isEmpty())
            add(supercondominiumAccounts(db, codsup));
    for (const QString &codsup : requestSupercondominiums(db, owner))
        if (!codsup.isEmpty())
            add(supercondominiumAccounts(db, codsup));
    add(readAccounts(db, kAccountColumns + QStringLiteral("FROM ANTIPMOV WHERE ANTIPMOV.ATI_BCA = 'A'"
                                                          " ORDER BY ANTIPMOV.ATI_DESCR")),
        {Movements::kInvoiceClearing, Movements::kWithholdings, Movements::kPaymentsDue, Movements::kF24});
    return out;
}

std::optional<Account> account(Database &db, const QString &code)
{
    // Looks the code up among all accounts, including those that accounts() leaves out; an unknown
    // code gives nullopt.
    const auto found = readAccounts(db, kAccountColumns + QStringLiteral("FROM ANTIPMOV WHERE ATI_TIPMOV = ?"), {code});
    if (found.empty())
        return std::nullopt;
    return found.front();
}

std::vector<Unit> units(Database &db, const QString &owner)
{
    std::vector<Unit> out;
    // Starts from ownership, so a unit appears even when no request stands on it. The condominium
    // is reached through the staircase, and a unit without one is left out.
    auto q = db.query(QStringLiteral(
                          "SELECT DISTINCT ANCONDO.ACO_CODSUP, ANCONDO.ACO_CODCON, ANCONDO.ACO_DESCRB, ANSCALE.ASC_DESCR,"
                          " ANINTER.AIN_DESCR, ANINTER.AIN_CODINT FROM ANPROP"
                          " JOIN ANINTER ON ANINTER.AIN_CODINT = ANPROP.APR_CODINT"
                          " JOIN ANSCALE ON ANSCALE.ASC_CODSCA = ANINTER.AIN_CODSCA"
                          " JOIN ANCONDO ON ANCONDO.ACO_CODCON = ANSCALE.ASC_CODCON"
                          " WHERE ANPROP.APR_CODPER = ? ORDER BY ANCONDO.ACO_CODCON, ANINTER.AIN_CODINT"),
                      {owner});
    while (q.next()) {
        Unit u;
        u.codsup = q.text(0);
        u.codcon = q.text(1);
        u.codint = q.text(5);
        u.caption = q.text(2) + QLatin1Char(' ') + q.text(3) + QLatin1Char(' ') + q.text(4);
        out.push_back(u);
    }
    return out;
}

std::vector<Row> openRows(Database &db, const QString &unit)
{
    // The scope's default leaves out settled requests, and an empty unit sets no filter. Rows come
    // by due date, the order in which distribute() pays them.
    Matching::Scope scope;
    scope.unit = unit;
    std::vector<Row> out;
    for (Matching::Request &r : Matching::requests(db, scope))
        out.push_back(Row{r.id, r, r.covered});
    return out;
}

namespace {

void flagCovered(Database &db)
{
    // The comparison is exact and covers the whole table, not just the row changed: 100 due with
    // 60 confirmed gives '', with 100 confirmed 'V'. distribute() copies the due amount unchanged
    // into a fully paid row, so equality holds there.
    db.exec(QStringLiteral("UPDATE TMPVERS SET V = CASE WHEN DOVUTO = IFNULL(CONFERMATO, 0) THEN 'V' ELSE '' END"));
}

}  // namespace

// The id is the rowid handed out by openRows(), and the amount is in the currency TMPVERS was
// filled with. It replaces the earlier confirmation and is not limited to what is due. Amount and
// flag change in one transaction, so V keeps agreeing with the figures.
void confirm(Database &db, qint64 id, double amount)
{
    platform::Transaction tx(db);
    db.exec(QStringLiteral("UPDATE TMPVERS SET CONFERMATO = ? WHERE rowid = ?"), {amount, id});
    flagCovered(db);
    tx.commit();
}

void distribute(Database &db, double amount)
{
    platform::Transaction tx(db);
    double rest = amount;
    // Earliest due date first. With 150 to give and rows of 100 and 80 due, the first gets 100,
    // the second the remaining 50, and the loop stops at the next row. What exceeds everything due
    // is assigned to no row.
    for (const Row &row : openRows(db)) {
        if (money::compare(rest, 0) <= 0)
            break;
        const double owed = row.request.owed;
        double given = rest;
        // A credit also takes this branch and raises the rest: with 150 and rows of -20, 100 and
        // 80, the rest goes to 170, then 70, and the rows get -20, 100 and 70, which again add up
        // to 150.
        if (rest > owed) {
            given = owed;
            rest -= owed;
        } else {
            rest = 0;
        }
        db.exec(QStringLiteral("UPDATE TMPVERS SET CONFERMATO = ? WHERE rowid = ?"), {given, row.id});
    }
    flagCovered(db);
    tx.commit();
}

Totals totals(Database &db, const Unit &unit)
{
    Totals t;
    // SUM is NULL when nothing is confirmed on the unit, while TOTAL below gives 0.0, so only this
    // result is tested. Requests of a supercondominium have '' as condominium: they count in the
    // payment's total but not in the unit's.
    const QVariant sum = db.scalar(QStringLiteral("SELECT SUM(CONFERMATO) FROM TMPVERS WHERE ACO_CODCON = ? AND ARI_CODINT = ?"),
                                   {unit.codcon, unit.codint});
    if (sum.isValid())
        t.unit = sum.toDouble();
    t.payment = db.scalar(QStringLiteral("SELECT TOTAL(CONFERMATO) FROM TMPVERS"), {}, 0.0).toDouble();
    return t;
}

// The flag must be the one TMPVERS was filled with, since the table does not record its currency.
// Each line goes through here before being summed.
double storedAmount(double confirmed, bool lire) { return lire ? LireInEuro(confirmed) : Arrotonda(confirmed, 2); }

// The first failed test is the one reported, so the order decides what the user reads.
std::optional<Refusal> check(Database &db, const Input &in)
{
    if (noDateTyped(in.paymentDate))
        return Refusal{QStringLiteral("Inserire data pagamento!"), platform::Icon::Critical, 0};
    // The last value tells the payment date (0) from the value date (1); when both are wrong, the
    // payment date is reported first.
    if (badDateTyped(in.paymentDate) || badDateTyped(in.valueDate))
        return Refusal{kBadDate, platform::Icon::None, badDateTyped(in.paymentDate) ? 0 : 1};
    if (in.account.isEmpty())
        return Refusal{QStringLiteral("Selezionare la Banca/Cassa!")};
    // Nothing confirmed on any unit (an empty work table included) would post a bank line of 0 alone.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM TMPVERS WHERE IFNULL(CONFERMATO, 0) <> 0 LIMIT 1")).isValid())
        return Refusal{QStringLiteral("Nessun importo registrato!")};
    return std::nullopt;
}

Posted post(Database &db, const Input &in)
{
    struct Line {
        QString year, unit, cause, subAccount;
        double amount = 0;
    };
    std::vector<Line> lines;
    double total = 0;
    {
        // The test is on not being 0, so confirmed credits are posted too, with their negative
        // amount. The rows are copied into lines and the query's block ends before any write,
        // because TMPVERS is emptied further down.
        auto q = db.query(QStringLiteral("SELECT AGE_CODGES, ARI_CODINT, ACA_CODCAU, ACA_CODCAU1, CONFERMATO FROM TMPVERS"
                                         " WHERE IFNULL(CONFERMATO, 0) <> 0 ORDER BY rowid"));
        while (q.next()) {
            Line l{q.text(0), q.text(1), q.text(2), q.text(3), storedAmount(q.real(4), in.lire)};
            total += l.amount;
            lines.push_back(l);
        }
    }
    // Leaving here means that no movement number is drawn when there is nothing to post.
    if (lines.empty())
        return {};
    // The bank line is the sum of the rounded lines, so the money received matches its lines to the cent.
    total = Arrotonda(total, 2);

    QString causale, perCassa, perIva, perRit;
    double importo = 0;
    // One number for the bank movement and one for each line: three lines take four numbers.
    QStringList numbers = NuoviNumeriMovimento(db, static_cast<int>(lines.size()) + 1, causale, importo, perCassa,
                                               perIva, perRit);
    for (QString &n : numbers)
        n = n.trimmed();

    const QDate paid = typedDate(in.paymentDate);
    // Without a valid value date the payment date serves for both.
    const QDate valued = typedDate(in.valueDate).isValid() ? typedDate(in.valueDate) : paid;
    const QString bankNumber = Movements::storedNumber(numbers.front());

    // Immediate mode takes the write lock at the start, so a busy database shows up before the
    // first movement is written and not halfway through.
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    Movements::insert(db, {{QStringLiteral("AMO_CODMOV"), bankNumber},
                           {QStringLiteral("AMO_TIPMOV"), in.account},
                           {QStringLiteral("AMO_DTMOV"), paid},
                           {QStringLiteral("AMO_DTVAL"), valued},
                           {QStringLiteral("AMO_CONTO"), QStringLiteral("xy")},
                           {QStringLiteral("AMO_SOTTO"), QStringLiteral("")},
                           {QStringLiteral("AMO_CAUSALE"), in.ownerName},
                           {QStringLiteral("AMO_IMPORTO"), total},
                           {QStringLiteral("AMO_DAAV"), QStringLiteral("A")},
                           {QStringLiteral("AMO_RIP"), QStringLiteral("Z")}});
    Posted posted;
    posted.number = numbers.front();
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line &l = lines[i];
        // Index 0 belongs to the bank movement, so line i takes number i + 1. The tables get the
        // form from storedNumber(), while the result returned to the caller keeps the trimmed one.
        const QString number = Movements::storedNumber(numbers[static_cast<int>(i) + 1]);
        // AMO_PUNT carries the bank movement's number, which ties the lines to the receipt of
        // money they add up to.
        Movements::record(db, {{QStringLiteral("AMO_CODMOV"), number},
                               {QStringLiteral("AMO_CODGES"), l.year},
                               {QStringLiteral("AMO_TIPMOV"), in.account},
                               {QStringLiteral("AMO_DTMOV"), paid},
                               {QStringLiteral("AMO_DTVAL"), valued},
                               {QStringLiteral("AMO_CONTO"), QStringLiteral("ZZ")},
                               {QStringLiteral("AMO_SOTTO"), l.subAccount},
                               {QStringLiteral("AMO_CAUSALE"), in.ownerName},
                               {QStringLiteral("AMO_IMPORTO"), l.amount},
                               {QStringLiteral("AMO_DAAV"), Posting::codeOf(Posting::Side::Credit)},
                               {QStringLiteral("AMO_RIP"), QStringLiteral("Z")},
                               {QStringLiteral("AMO_PUNT"), bankNumber}});
        // The payment points to its movement through APA_CODMOV and has the same amount. Its date
        // is the value date, so that is what the matching later shows as the last payment.
        db.exec(QStringLiteral("INSERT INTO ANPAGAM (APA_CODGES, APA_CODINT, APA_CODPER, APA_CODCAU, APA_CODMOV,"
                               " APA_IMPORTO, APA_DTPAGA) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {l.year, l.unit, in.owner, l.cause, number, l.amount, valued});
        posted.lines << numbers[static_cast<int>(i) + 1];
    }
    // Emptied within the same transaction, so the confirmed amounts disappear exactly when their
    // movements are saved. A second call then finds no lines and returns an empty result.
    Matching::clear(db);
    tx.commit();
    return posted;
}

}  // namespace Payment
