/*
 * Spreads the budget accounts of a management year over property units in proportion to their
 * values in each account's table. load() builds the working set in stages: units first, then one
 * column per account, then the total column, then the owners. The per-unit vectors of a column
 * follow the order of set.units, so an index means the same unit in all of them and the units must
 * not be reordered once columns exist. A stage that cannot go on returns a Refusal, which ends the
 * load at once.
 */
#include "allocation.h"

#include "shell/funzioni.h"
#include "shell/typednumbers.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdio>

using platform::Database;
using platform::Query;

namespace Allocation {

namespace {

Refusal error(const QString &message) { return Refusal{message, platform::Icon::Critical}; }

// Null becomes an empty text that is itself not null.
QString textOf(const QVariant &v) { return v.isNull() ? QStringLiteral("") : v.toString(); }

// The units of the scope, and the conditions that pick the value rows of a table inside it.
struct ScopeSql {
    // Condition on ANINTER; valuesWhere puts the same limits on ANMILL. Both take `params` in the
    // same order, so a change to one needs the matching change in the other two.
    QString units;
    QString valuesWhere;
    platform::Params params;
};

ScopeSql scopeSql(const Choice &c)
{
    switch (scopeOf(c)) {
    case Scope::Condominium:
        return {QStringLiteral("AIN_CODCON = ?"), QStringLiteral("AMI_CODCON = ?"), {c.codcon}};
    case Scope::Staircase:
        return {QStringLiteral("AIN_CODCON = ? AND AIN_CODSCA = ?"), QStringLiteral("AMI_CODCON = ? AND AMI_CODSCA = ?"),
                {c.codcon, c.codsca}};
    case Scope::CondominiumInSupercondominium:
        return {QStringLiteral("AIN_CODSUP = ? AND AIN_CODCON = ?"), QStringLiteral("AMI_CODSUP = ? AND AMI_CODCON = ?"),
                {c.codsup, c.codcon}};
    // Leaves the switch for the return below, which therefore serves the whole supercondominium.
    case Scope::Supercondominium:
        break;
    }
    return {QStringLiteral("AIN_CODSUP = ?"), QStringLiteral("AMI_CODSUP = ?"), {c.codsup}};
}

bool wholeScope(Scope s) { return s == Scope::Condominium || s == Scope::Supercondominium; }

QString scopeLabel(const Choice &c)
{
    switch (scopeOf(c)) {
    case Scope::Staircase:
        return AllineaSinistra(c.staircaseText, 20);
    case Scope::CondominiumInSupercondominium:
        return AllineaSinistra(c.condominiumText, 20);
    default:
        return AllineaSinistra(QStringLiteral("CONDOMINI"), 20);
    }
}

QVariantMap headingRow(Database &db, const Choice &c)
{
    Query q = c.supercondominium ? db.query(QStringLiteral("SELECT * FROM ANSUPER WHERE ASU_CODSUP = ?"), {c.codsup})
                                 : db.query(QStringLiteral("SELECT * FROM ANCONDO WHERE ACO_CODCON = ?"), {c.codcon});
    QVariantMap row;
    // Keys are upper-case column names whatever case the engine reports; with no matching row the
    // map stays empty and the load goes on.
    if (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            row.insert(q.columnName(i).toUpper(), q.value(i));
    return row;
}

std::optional<Refusal> loadUnits(Database &db, const Choice &c, const Capacity &cap, WorkingSet &set)
{
    const ScopeSql scope = scopeSql(c);
    // Counting first lets an empty or oversized scope be refused before a single unit is read.
    const qint64 n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANINTER WHERE ") + scope.units, scope.params, 0)
                         .toLongLong();
    if (n == 0)
        return error(QStringLiteral("Nessun interno da ripartire!"));
    if (n > cap.units)
        return error(QStringLiteral("Interni oltre il massimo del riparto (%1)!").arg(cap.units));
    // This order becomes the index order of every per-unit vector, staircase by staircase.
    Query q = db.query(QStringLiteral("SELECT AIN_CODINT, AIN_CODCON, AIN_CODSCA, AIN_DESCB FROM ANINTER WHERE ")
                           + scope.units + QStringLiteral(" ORDER BY AIN_CODSCA, AIN_CODINTORD"),
                       scope.params);
    while (q.next()) {
        Unit u;
        u.codint = q.text(0);
        u.codcon = q.text(1);
        u.codsca = q.text(2);
        u.descb = q.text(3);
        set.units.push_back(u);
    }
    return std::nullopt;
}

// The values of a table by unit, the first row of each unit as the table lists it.
QHash<QString, double> unitValues(Database &db, const Choice &c, const QString &table)
{
    // Reads the table beyond the chosen staircase or condominium too; units outside the scope do
    // no harm, since the caller looks up just the codes in set.units.
    QString sql = QStringLiteral("SELECT AMI_CODCON, AMI_CODSCA, AMI_CODINT, AMI_VALORE FROM ANMILL WHERE AMI_CODTBM = ?");
    platform::Params params{table};
    if (c.supercondominium) {
        sql += QStringLiteral(" AND AMI_CODSUP = ?");
        params << c.codsup;
    }
    QHash<QString, double> out;
    // The row order decides which value wins when a unit has several rows: the check below keeps
    // the first and ignores the rest.
    Query q = db.query(sql + QStringLiteral(" ORDER BY rowid"), params);
    while (q.next()) {
        const QString key = q.text(0).toUpper() + QLatin1Char('|') + q.text(1).toUpper() + QLatin1Char('|')
            + q.text(2).toUpper();
        if (!out.contains(key))
            out.insert(key, q.real(3));
    }
    return out;
}

QString unitKey(const Unit &u)
{
    // Must build the key exactly as unitValues() does, condominium, staircase, unit, all
    // upper-case; a difference would make every lookup fall back to 0.
    return u.codcon.toUpper() + QLatin1Char('|') + u.codsca.toUpper() + QLatin1Char('|') + u.codint.toUpper();
}

// A text without leading blanks, as AllineaDestra lays it out: blank-padded on the left, or its last
// characters when too long.
QString rightAligned(const QString &text, qsizetype width)
{
    if (text.size() >= width)
        return text.right(width);
    return QString(width - text.size(), QLatin1Char(' ')) + text;
}

// maskText(rounded, 2), right-aligned: the text of a share already rounded to cents, written from its
// whole cents since an allocation writes one for every unit and account.
QString shareText(double rounded, qsizetype width)
{
    // Written as a negation so that NaN also takes the slow path; below this limit the cents stay
    // under 1e14, well inside a long long.
    if (!(std::fabs(rounded) < 1e12))
        return rightAligned(maskText(rounded, 2), width);
    const long long cents = std::llround(rounded * 100.0);
    const unsigned long long whole = static_cast<unsigned long long>(cents < 0 ? -cents : cents);
    char text[32];
    // The sign is written apart because whole / 100 loses it for small amounts: -0.05 gives cents
    // -5 and whole 5, printed as "-0,05".
    const int length = std::snprintf(text, sizeof text, "%s%llu,%02llu", cents < 0 ? "-" : "", whole / 100, whole % 100);
    return rightAligned(QString::fromLatin1(text, length), width);
}

// What every account allocated by the same table shares: the table's row, the sum of its values in the
// scope and each unit's value with its text. Several accounts usually go by one table.
struct TableData {
    QString descr;
    double stored = 0.0;
    int decimals = 0;
    QString measure;
    // Kept as a QVariant because Null, no value to add up in the scope, is treated differently
    // from a sum of zero in a whole scope.
    QVariant sum;
    bool valuesLoaded = false;
    std::vector<double> values;  // per unit
    std::vector<QString> valueTexts;
    // Width valueTexts was built for; -1 matches no real width, so the first account that wants
    // texts builds them.
    qsizetype valueWidth = -1;
};
using Tables = QHash<QString, TableData>;

// One budget account: its column, or no column (nullopt with no refusal).
std::optional<Refusal> loadAccount(Database &db, const Choice &c, const QVariantList &row, WorkingSet &set,
                                   const std::function<void(const QString &)> &inform, Tables &tables, bool &took)
{
    // Stays false on every early return, so the caller can tell a skipped account from one that
    // added a column.
    took = false;
    Column col;
    col.descr = textOf(row.value(0));
    const double amount = Arrotonda(nVal(row.value(1)), 2);
    const QString table = textOf(row.value(2));
    // The amount is already rounded to cents, so 0.004 counts as zero. Such accounts, and those
    // without a table, are skipped silently.
    if (amount == 0.0 || table.trimmed().isEmpty())
        return std::nullopt;
    const Scope scope = scopeOf(c);
    auto found = tables.find(table);
    if (found == tables.end()) {
        // Runs once per table in a load; later accounts on the same table take the cached entry. A
        // table code with no row stops the whole load.
        Query t = db.query(QStringLiteral("SELECT ATB_DESCR, ATB_TOT, ATB_DECIM, ATB_MIS FROM ANTBMILL WHERE ATB_CODTBM = ?"),
                           {table});
        if (!t.next())
            return error(QStringLiteral("Tabelle millesimale inesistente!"));
        TableData data;
        data.descr = t.text(0);
        data.stored = t.real(1);
        data.decimals = std::max(0, static_cast<int>(t.integer(2)));
        data.measure = textOf(t.value(3));
        const ScopeSql where = scopeSql(c);
        platform::Params params{table};
        // The table code comes first and the scope's parameters after it, matching the order of
        // the marks in the statement below.
        params += where.params;
        data.sum = db.scalar(
            QStringLiteral("SELECT SUM(AMI_VALORE) FROM ANMILL WHERE AMI_CODTBM = ? AND ") + where.valuesWhere, params);
        found = tables.insert(table, data);
    }
    TableData &data = found.value();
    const QString &tableDescr = data.descr;
    const double stored = data.stored;
    const QVariant &sum = data.sum;
    col.decimals = data.decimals;
    col.measure = data.measure;
    col.divisor = stored;

    // A whole scope shares out the full amount. The divisor is the stored total unless the values'
    // sum differs from it at 5 or 6 decimals; then the sum takes over and the user is told, again
    // for each account that goes by the table. With a Null sum the stored total stays.
    if (wholeScope(scope)) {
        if (!sum.isNull()) {
            const int places = scope == Scope::Condominium ? 5 : 6;
            if (Arrotonda(sum.toDouble(), places) != Arrotonda(stored, places)) {
                inform(QStringLiteral("Il totale memorizzato e quello calcolato per tabella millesimale ") + tableDescr
                       + QStringLiteral(" differisce!"));
                col.divisor = sum.toDouble();
            }
        }
        col.amount = amount;
    } else {
        col.divisor = sum.isNull() ? 0.0 : sum.toDouble();
        // Nobody in this part of the building has a value in the table, so the account does not
        // concern it and is skipped, not refused.
        if (col.divisor == 0.0)
            return std::nullopt;
        if (stored == 0.0)
            return error(QStringLiteral("Totale della tabella millesimale ") + tableDescr
                         + QStringLiteral(" uguale a zero!"));
        // Cuts the amount down to this scope's part. With 1000.00 to share, a stored total of 1000
        // and a scope sum of 250, the column amount is 250.00 over a divisor of 250, and a unit
        // with value 50 gets 50.00.
        col.amount = Arrotonda(amount / stored * col.divisor, 2);
    }
    // Shares cannot be computed over nothing: the run stops rather than write infinities.
    if (col.divisor == 0.0)
        return error(QStringLiteral("Totale della tabella millesimale ") + tableDescr + QStringLiteral(" uguale a zero!"));
    // The lengths of these two texts set the widths of the share and value texts further down.
    col.amountText = maskText(col.amount, 2);
    col.divisorText = maskText(col.divisor, col.decimals);

    const size_t n = set.units.size();
    if (!data.valuesLoaded) {
        const QHash<QString, double> values = unitValues(db, c, table);
        data.values.reserve(n);
        // Fills the values in set.units order; a unit the table does not list gets 0 and so a zero
        // share.
        for (const Unit &u : set.units)
            data.values.push_back(values.value(unitKey(u), 0.0));
        data.valuesLoaded = true;
    }
    // The value texts take the divisor's width, the same for every account of the table in one run.
    const qsizetype valueWidth = col.divisorText.size();
    if (set.unitTexts && data.valueWidth != valueWidth) {
        data.valueTexts.clear();
        data.valueTexts.reserve(n);
        for (double v : data.values)
            data.valueTexts.push_back(rightAligned(maskText(v, col.decimals), valueWidth));
        data.valueWidth = valueWidth;
    }
    const qsizetype shareWidth = col.amountText.size();
    col.values = data.values;
    col.valueTexts = data.valueTexts;
    col.shares.reserve(n);
    // Each share is rounded on its own, so a column's shares need not add up to its amount: 100.00
    // over three equal values gives 33.33 three times, 99.99 in all.
    for (size_t u = 0; u < n; ++u)
        col.shares.push_back(Arrotonda(col.amount / col.divisor * data.values[u], 2));
    if (set.unitTexts) {
        col.shareTexts.reserve(n);
        for (double share : col.shares)
            col.shareTexts.push_back(shareText(share, shareWidth));
    }
    set.columns.push_back(std::move(col));
    took = true;
    return std::nullopt;
}

std::optional<Refusal> loadAccounts(Database &db, const Choice &c, const Capacity &cap, WorkingSet &set,
                                    const std::function<void(const QString &)> &inform)
{
    const auto rows = db.rows(QStringLiteral("SELECT APV_DESCR, APV_IMPORTO, APV_CODTBM, APV_CONTO FROM ANPREV "
                                             "WHERE APV_CODGES = ? AND APV_CONTO NOT IN ('ZZ', 'ZY', '$') "
                                             "ORDER BY APV_CONTO, APV_SOTTO"),
                              {c.codges});
    if (rows.empty())
        return error(QStringLiteral("Nessun conto da ripartire!"));
    Tables tables;
    QString previous;
    // Needed because `previous` starts empty: without it a first account with an empty code would
    // be taken for a repeat and passed over.
    bool first = true;
    for (const QVariantList &row : rows) {
        const QString account = textOf(row.value(3));
        // An account's own row sorts before its sub-accounts, which are passed over.
        if (!first && account.compare(previous, Qt::CaseInsensitive) == 0)
            continue;
        first = false;
        // Set before the account is loaded, so the sub-accounts of a skipped account are passed
        // over as well.
        previous = account;
        bool took = false;
        if (auto refusal = loadAccount(db, c, row, set, inform, tables, took))
            return refusal;
        // Counts columns actually added, not rows read; "TOTALE" comes later and is not counted.
        if (took && static_cast<int>(set.columns.size()) > cap.accounts)
            return error(QStringLiteral("Conti oltre il massimo del riparto (%1)!").arg(cap.accounts));
    }
    // Reached when there were budget rows but each account had a zero amount, no table, or no
    // values in the scope.
    if (set.columns.empty())
        return error(QStringLiteral("Nessun conto da ripartire!"));
    return std::nullopt;
}

// Must run after the last account and once only: it adds up every column present, and grandTotal()
// reads the last column as the total.
void addTotalColumn(WorkingSet &set)
{
    Column total;
    total.descr = QStringLiteral("TOTALE");
    total.allocated = false;
    const size_t n = set.units.size();
    total.shares.assign(n, 0.0);
    total.values.assign(n, 0.0);
    if (set.unitTexts)
        total.valueTexts.assign(n, QString());
    for (const Column &c : set.columns) {
        // Rounding the running sum before each addition keeps binary errors from piling up over
        // many accounts. The total adds the column amounts, not the unit totals, so the two can
        // differ by the cents lost in rounding shares.
        total.amount = Arrotonda(total.amount, 2) + Arrotonda(c.amount, 2);
        // Each share is rounded to cents already (loadAccount): rounding it again gives it back.
        for (size_t u = 0; u < n; ++u)
            total.shares[u] = Arrotonda(total.shares[u], 2) + c.shares[u];
    }
    for (size_t u = 0; u < n; ++u)
        set.units[u].total = total.shares[u];
    // The total amount alone may be too narrow: if two units total 10,00 and -10,00, the amount
    // "0,00" takes 4 characters but "-10,00" needs 6, so the width becomes 6.
    qsizetype width = maskText(total.amount, 2).size();
    if (set.unitTexts) {
        for (double s : total.shares)
            width = std::max(width, maskText(s, 2).size());
        for (size_t u = 0; u < n; ++u)
            total.shareTexts.push_back(AllineaDestra(maskText(total.shares[u], 2), int(width)));
    }
    set.totalWidth = static_cast<int>(width);
    total.amountText = AllineaDestra(maskText(total.amount, 2), set.totalWidth);
    set.columns.push_back(std::move(total));
}

// Each unit's first principal ownership row and its person, read for every unit of the scope at once.
std::optional<Refusal> loadOwners(Database &db, WorkingSet &set)
{
    struct Owner {
        // Tells an ownership row whose person is missing from a unit with no ownership row, as
        // each has its own message. The LEFT JOIN keeps such rows, with a Null person code.
        bool person = false;  // the row's person exists
        QString codper, name;
    };
    QHash<QString, Owner> first;  // by upper-case unit code
    forUnitChunks(set.units, [&](const QString &marks, const platform::Params &chunk) {
        Query q = db.query(QStringLiteral("SELECT APR_CODINT, ANPERS.APE_CODPER, ANPERS.APE_NOMRIP FROM ANPROP"
                                          " LEFT JOIN ANPERS ON ANPERS.APE_CODPER = ANPROP.APR_CODPER"
                                          " WHERE APR_PRISEC = 'P' AND APR_CODINT IN (%1) ORDER BY ANPROP.rowid")
                               .arg(marks),
                           chunk);
        while (q.next()) {
            const QString unit = q.text(0).toUpper();
            // The first row stands even when its person is missing; a later valid one does not
            // replace it.
            if (!first.contains(unit))
                first.insert(unit, {!q.value(1).isNull(), textOf(q.value(1)), textOf(q.value(2))});
        }
    });
    // Walks the units in their own order, so the refusal names the first unit at fault; units
    // before it already have their owner filled in.
    for (Unit &u : set.units) {
        const auto owner = first.constFind(u.codint.toUpper());
        if (owner == first.constEnd())
            return error(QStringLiteral("Nessun proprietario principale definito per l'interno ") + u.descb
                         + QStringLiteral("!"));
        if (!owner->person)
            return error(QStringLiteral("Non trovato proprietario per l'interno ") + u.descb + QStringLiteral("!"));
        u.codper = owner->codper;
        u.name = AllineaSinistra(owner->name, set.nameWidth);
    }
    return std::nullopt;
}

}  // namespace

void forUnitChunks(const std::vector<Unit> &units,
                   const std::function<void(const QString &marks, const platform::Params &codes)> &read)
{
    // Well below the engine's 999 parameters, with room for a statement's own.
    constexpr size_t kChunk = 500;
    // 1200 units are read as groups of 500, 500 and 200; with no units `read` is never called.
    for (size_t from = 0; from < units.size(); from += kChunk) {
        const size_t to = std::min(units.size(), from + kChunk);
        platform::Params codes;
        for (size_t i = from; i < to; ++i)
            codes << units[i].codint;
        // Three codes give "?, ?, ?", ready to stand inside an IN list.
        read(QStringList(int(to - from), QStringLiteral("?")).join(QStringLiteral(", ")), codes);
    }
}

Scope scopeOf(const Choice &c)
{
    // The staircase flag is ignored for a supercondominium, and the condominium flag is ignored
    // otherwise.
    if (c.supercondominium)
        return c.condominium ? Scope::CondominiumInSupercondominium : Scope::Supercondominium;
    return c.staircase ? Scope::Staircase : Scope::Condominium;
}

Choices condominiumsOf(Database &db, const QString &codsup)
{
    Choices out;
    for (const QVariantList &r : db.rows(QStringLiteral("SELECT ACO_DESCRB, ACO_CODCON FROM ANCONDO WHERE ACO_CODSUP = ? "
                                                        "ORDER BY ACO_DESCRB DESC"),
                                         {codsup}))
        out.push_back({r.value(0).toString(), r.value(1).toString()});
    return out;
}

Capacity capacity(bool olmeto) { return olmeto ? Capacity{3000, 2999} : Capacity{1000, 999}; }

QString maskText(double value, int decimals)
{
    const double rounded = Arrotonda(value, decimals);
    // The comparison also catches negative zero, so a tiny negative value that rounds to nothing
    // is written "0,00" and not "-0,00".
    QString text = QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', std::max(0, decimals));
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

std::optional<Refusal> check(Database &db, const Choice &c)
{
    // The window's own choices are tested before the database is queried, and the first failure is
    // the one reported.
    if (c.codges.isEmpty())
        return error(QStringLiteral("Selezionare gestione!"));
    if (c.roundingText.trimmed().isEmpty())
        return Refusal{QStringLiteral("Inserire arrotondamento!"), platform::Icon::Critical, 0};
    // Tests the text without keeping the number; load() parses it again.
    if (!parseDecimal(c.roundingText, false))
        return Refusal{QStringLiteral("Numero non corretto!"), platform::Icon::Critical, 0};
    if (c.withoutValues && c.valuesOnly)
        return error(QStringLiteral("Selezione errata"));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANPREV WHERE APV_CODGES = ?"), {c.codges}, 0).toLongLong() == 0)
        return error(QStringLiteral("Preventivo inesistente!"));
    return std::nullopt;
}

std::optional<Refusal> load(Database &db, const Choice &c, bool olmeto, WorkingSet &set,
                            const std::function<void(const QString &)> &inform, bool unitTexts)
{
    // Drops whatever an earlier run left. After a refusal the set holds just the stages done so
    // far and must not be used.
    set = WorkingSet();
    set.unitTexts = unitTexts;
    const Capacity cap = capacity(olmeto);
    set.rounding = Arrotonda(parseDecimal(c.roundingText, false).value_or(0.0), 2);
    // Set before loadOwners(), which cuts or pads the owners' names to this width.
    set.nameWidth = c.merged ? 24 : 20;
    set.scopeLabel = scopeLabel(c);
    set.heading = headingRow(db, c);
    if (auto refusal = loadUnits(db, c, cap, set))
        return refusal;
    if (auto refusal = loadAccounts(db, c, cap, set, inform))
        return refusal;
    addTotalColumn(set);
    // Comes last, so a missing owner is reported only when units and accounts have passed.
    return loadOwners(db, set);
}

}  // namespace Allocation
