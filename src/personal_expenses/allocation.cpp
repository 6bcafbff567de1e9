/*
 * Splits the euro amount of one movement over the lines of a list and stores the result as ANSPERS
 * rows. Data runs from readMovement to one of the split functions, whose result has one entry per
 * line in the lines' order; rowsOf then pairs entries and lines by index, and write stores the
 * rows. Shares are rounded one by one, so tableShares, equalShares and quotaShares hand theirs to
 * correctCents to bring the sum back to the amount. typedShares makes no such correction; typed
 * amounts have amountsAddUp as their check.
 */
#include "allocation.h"

#include "shell/funzioni.h"
#include "shell/money.h"

#include <cmath>
#include <map>

namespace Allocation {

namespace {

// Another workstation, or an earlier confirmation, got there first.
const QString kChangedElsewhere =
    QStringLiteral("Il movimento risulta modificato o cancellato: ripartizione non effettuata.");
const QString kAllocatedElsewhere = QStringLiteral("Il movimento risulta già ripartito: ripartizione non effettuata.");

// Corrects the shares that are present, leaving the lines without one out of the walk.
void correctPresent(double amount, double total, std::vector<std::optional<double>> &shares)
{
    // The compact copy keeps the order of the shares, so the running index puts each corrected
    // value back in the slot it came from. Slots without a share are passed over in both loops and
    // stay empty.
    std::vector<double> present;
    for (const auto &share : shares)
        if (share)
            present.push_back(*share);
    correctCents(amount, total, present);
    size_t next = 0;
    for (auto &share : shares)
        if (share)
            share = present[next++];
}

}  // namespace

QString noValuesMessage(const QString &tableText)
{
    return QStringLiteral("La tabella ") + tableText + QStringLiteral(" non contiene valori millesimali!");
}

std::optional<ExpenseMovement> readMovement(platform::Database &db, const QString &codmov)
{
    // The column numbers used below follow the order of this SELECT list; a column inserted or
    // moved here shifts the reads.
    auto query = db.query(QStringLiteral("SELECT AMO_CODMOV, AMO_CODCON, AMO_CODSUP, AMO_CODGES, AMO_CONTO, AMO_SOTTO, "
                                         "AMO_DAAV, AMO_CAUSALE, AMO_RIP, AMO_DTMOV, AMO_IMPORTO FROM ANMOVIME "
                                         "WHERE AMO_CODMOV = ?"),
                          {codmov});
    if (!query.next())
        return std::nullopt;
    // Null codes read as the empty text, which is what the rows written from them carry.
    const auto text = [&query](int column) {
        const QString value = query.text(column);
        return value.isNull() ? QStringLiteral("") : value;
    };
    ExpenseMovement m;
    m.codmov = text(0);
    m.codcon = text(1);
    m.codsup = text(2);
    m.codges = text(3);
    m.conto = text(4);
    m.sotto = text(5);
    m.daav = text(6);
    m.causale = text(7);
    m.rip = text(8);
    // left(10) keeps the yyyy-MM-dd part, so a time stored after it does not spoil the parse. A
    // missing or malformed date gives an invalid QDate, which StartChecks::forAllocation refuses.
    m.dtmov = QDate::fromString(query.text(9).left(10), Qt::ISODate);
    m.importo = query.real(10);
    return m;
}

void correctCents(double amount, double total, std::vector<double> &shares)
{
    if (total == amount)
        return;
    double d = amount - total;
    double step = 0.01;
    if (d < 0) {
        step = -0.01;
        d = -d;
    }
    // The number of whole cents to hand out. A difference that is mere binary noise rounds to 0
    // and leaves the shares alone. For 100 over three shares of 33.33 the total is 99.99, k is 1
    // and the first share becomes 33.34; for 200 over three of 66.67 the total is 200.01 and the
    // first drops to 66.66.
    const auto k = static_cast<qint64>(Arrotonda(d * 100, 0));
    qint64 steps = 0;
    while (steps < k) {
        bool any = false;
        for (double &share : shares) {
            if (steps == k)
                break;
            if (money::isZero(share))
                continue;
            any = true;
            // Rounding after each step keeps binary error from building up in a share that takes
            // several cents.
            share = Arrotonda(share + step, 2);
            ++steps;
        }
        // A full pass that met no share to change would repeat forever, so the walk ends with the
        // cents unassigned.
        if (!any)
            break;
    }
}

// Units with no ANMILL row for the table are simply absent from the result, which tableShares
// takes as having no value.
std::vector<UnitValue> tableValues(platform::Database &db, const QString &codtbm)
{
    std::vector<UnitValue> values;
    auto query = db.query(QStringLiteral("SELECT AMI_CODINT, AMI_VALORE FROM ANMILL WHERE AMI_CODTBM = ?"), {codtbm});
    while (query.next())
        values.push_back({query.text(0), query.real(1)});
    return values;
}

std::optional<std::vector<double>> tableShares(double amount, const std::vector<QString> &unitOfLine,
                                               const std::vector<UnitValue> &values)
{
    std::map<QString, double> valueOf;
    // emplace keeps the first value if a unit occurs twice in the list.
    for (const UnitValue &v : values)
        valueOf.emplace(v.codint, v.value);
    std::map<QString, int> linesOf;
    for (const QString &unit : unitOfLine)
        ++linesOf[unit];
    double total = 0;  // each unit of the list once
    for (const auto &[unit, lines] : linesOf) {
        const auto found = valueOf.find(unit);
        if (found != valueOf.end())
            total += found->second;
    }
    if (total == 0)
        return std::nullopt;
    std::vector<double> shares;
    double sum = 0;
    for (const QString &unit : unitOfLine) {
        const auto found = valueOf.find(unit);
        // Amount 100 over lines A, A, B, with values 300 for A and 200 for B: the total is 500, so
        // each A line gets 100 / 500 * 300 / 2 = 30 and B gets 40. The 0 of a unit without a value
        // is passed over by correctCents, so it picks up no stray cent.
        const double share =
            found == valueOf.end() ? 0.0 : Arrotonda(amount / total * found->second / linesOf[unit], 2);
        sum += share;
        shares.push_back(share);
    }
    correctCents(amount, sum, shares);
    return shares;
}

std::vector<double> equalShares(double amount, int lines)
{
    if (lines <= 0)
        return {};
    const double share = Arrotonda(amount / lines, 2);
    std::vector<double> shares(static_cast<size_t>(lines), share);
    correctCents(amount, lines * share, shares);
    return shares;
}

double equalShare(double amount, int lines, bool euro)
{
    if (lines <= 0)
        return 0;
    // This is the plain share, without the cent correction, so a line from equalShares can differ
    // from it by a cent. In lire the amount is converted before the division and rounded once.
    return euro ? Arrotonda(amount / lines, 2) : Arrotonda(amount * kLireEuro / lines, 0);
}

std::optional<std::vector<std::optional<double>>> quotaShares(double amount, const std::vector<double> &quotas)
{
    double sum = 0;
    for (double q : quotas)
        sum += q;
    if (sum == 0)
        return std::nullopt;
    std::vector<std::optional<double>> shares;
    double total = 0;
    for (double q : quotas) {
        // The empty entry holds the line's place, since rowsOf matches shares to lines by index.
        if (q == 0) {
            shares.emplace_back();
            continue;
        }
        const double share = Arrotonda(amount / sum * q, 2);
        total += share;
        // When every share rounds to 0, as with 0.01 over three equal quotas, the result is a
        // vector of empty entries rather than nullopt, and rowsOf makes no rows from it.
        if (money::isZero(share))
            shares.emplace_back();
        else
            shares.emplace_back(share);
    }
    correctPresent(amount, total, shares);
    return shares;
}

std::vector<std::optional<double>> typedShares(const std::vector<double> &typed, bool euro)
{
    std::vector<std::optional<double>> shares;
    for (double a : typed) {
        if (a == 0)
            shares.emplace_back();
        else
            shares.emplace_back(euro ? Arrotonda(a, 2) : LireInEuro(a));
    }
    return shares;
}

bool quotasUseCount(const std::vector<double> &quotas, double count)
{
    double sum = 0;
    for (double q : quotas)
        sum += q;
    // Six decimals absorb binary noise: 0.1 + 0.2 is not exactly 0.3 as a double, yet it passes
    // against a count of 0.3.
    return Arrotonda(count - sum, 6) == 0;
}

bool amountsAddUp(double amount, const std::vector<double> &typed, bool euro)
{
    if (euro) {
        // Sums of whole cents in integers compare exactly, with no drift from adding doubles.
        qint64 cents = 0;
        for (double a : typed)
            cents += money::cents(a);
        return cents == money::cents(amount);
    }
    double rest = EuroInLire(amount);
    for (double a : typed)
        rest -= a;
    return Arrotonda(rest, 0) == 0;
}

ShareRows rowsOf(const std::vector<ChargedLine> &lines, const std::vector<std::optional<double>> &shares)
{
    ShareRows rows;
    for (size_t i = 0; i < lines.size() && i < shares.size(); ++i)
        if (shares[i])
            rows.push_back({lines[i].codint, lines[i].codper, *shares[i]});
    return rows;
}

// Keeps shares of 0 too, so a unit without a value in the table still gets a row, with amount 0;
// the overload above leaves out only the empty entries.
ShareRows rowsOf(const std::vector<ChargedLine> &lines, const std::vector<double> &shares)
{
    ShareRows rows;
    for (size_t i = 0; i < lines.size() && i < shares.size(); ++i)
        rows.push_back({lines[i].codint, lines[i].codper, shares[i]});
    return rows;
}

std::optional<Refusal> write(platform::Database &db, const ExpenseMovement &movement, const ShareRows &rows)
{
    // Opened before the checks, so that they and the inserts form one unit; with the checks
    // outside, another workstation could store its rows between the two. Both refusals return
    // before anything is written.
    platform::Transaction transaction(db, platform::Transaction::Mode::Immediate);
    const QVariant stored =
        db.scalar(QStringLiteral("SELECT AMO_IMPORTO FROM ANMOVIME WHERE AMO_CODMOV = ?"), {movement.codmov});
    if (stored.isNull() || !money::sameAmount(stored.toDouble(), movement.importo))
        return Refusal{kChangedElsewhere};
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANSPERS WHERE ASS_CODMOV = ?"), {movement.codmov}, 0).toInt() > 0)
        return Refusal{kAllocatedElsewhere};
    for (const ShareRow &row : rows)
        db.exec(QStringLiteral("INSERT INTO ANSPERS (ASS_CODCON, ASS_CODGES, ASS_CODMOV, ASS_CODINT, ASS_CONTO, "
                               "ASS_SOTTO, ASS_IMPORTO, ASS_DAAV, ASS_CODPER) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {movement.codcon, movement.codges, movement.codmov, row.codint, movement.conto, movement.sotto,
                 row.amount, movement.daav, row.codper});
    transaction.commit();
    return std::nullopt;
}

}  // namespace Allocation
