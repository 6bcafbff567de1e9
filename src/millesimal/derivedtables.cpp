/*
 * Computes the value rows of one millesimal table from one or two others, or as equal parts for
 * its owner's units. check has to pass before run, which divides by the source total and deletes
 * the old rows without testing again. Both take their rows from rowsOf and unitsFor, so check
 * judges the same selection that run uses. run builds the new values in memory and then replaces
 * the stored ones inside a single transaction.
 */
#include "derivedtables.h"

#include "shell/typednumbers.h"

#include <map>
#include <utility>
#include <vector>

using platform::Database;
using Op = Derivation::Op;

namespace {

// One unit with its value. codsup is an empty string where the database holds null.
struct Row {
    QString codsup, codcon, codsca, codint;
    double value = 0;
};

// An empty staircase means no filter. The rowid order matters to run, which keeps the first row it
// meets for a unit of the second table and writes the results in the order read.
std::vector<Row> rowsOf(Database &db, const QString &table, const QString &staircase)
{
    QString sql = QStringLiteral("select ifnull(AMI_CODSUP, ''), AMI_CODCON, AMI_CODSCA, AMI_CODINT, AMI_VALORE from ANMILL"
                                 " where AMI_CODTBM = ?");
    platform::Params params{table};
    if (!staircase.isEmpty()) {
        sql += QStringLiteral(" and AMI_CODSCA = ?");
        params << staircase;
    }
    sql += QStringLiteral(" order by rowid");
    std::vector<Row> rows;
    auto q = db.query(sql, params);
    while (q.next())
        rows.push_back({q.text(0), q.text(1), q.text(2), q.text(3), q.real(4)});
    return rows;
}

// The units of the result table's owner that receive equal parts.
std::vector<Row> unitsFor(Database &db, const Derivation &d)
{
    auto owner = db.query(QStringLiteral("select ATB_CODCON, ATB_CODSUP from ANTBMILL where ATB_CODTBM = ?"), {d.result});
    // An unknown result table yields no units, which check turns into a refusal.
    if (!owner.next())
        return {};
    const QString codcon = owner.text(0);
    const QString codsup = owner.text(1);
    QString sql = QStringLiteral("select ifnull(AIN_CODSUP, ''), AIN_CODCON, AIN_CODSCA, AIN_CODINT from ANINTER where ");
    platform::Params params;
    // The owner is the supercondominium only when the condominium code is blank; if both codes are
    // filled, the condominium wins. The staircase filter belongs to the condominium branch alone.
    if (codcon.trimmed().isEmpty() && !codsup.isEmpty()) {
        sql += QStringLiteral("AIN_CODSUP = ?");
        params << codsup;
    } else {
        sql += QStringLiteral("AIN_CODCON = ?");
        params << codcon;
        if (!d.staircase.isEmpty()) {
            sql += QStringLiteral(" and AIN_CODSCA = ?");
            params << d.staircase;
        }
    }
    sql += QStringLiteral(" order by rowid");
    std::vector<Row> rows;
    auto q = db.query(sql, params);
    // The fixed 1 is the equal part: each unit gets the same value, whatever their number, rather
    // than a share of some total.
    while (q.next())
        rows.push_back({q.text(0), q.text(1), q.text(2), q.text(3), 1});
    return rows;
}

// Relies on the order of the enum: Somma and everything declared after it read a second table, so
// a new operation on one table has to be declared before Somma.
bool twoTables(Op op) { return op >= Op::Somma; }

double sumOf(const std::vector<Row> &rows)
{
    double s = 0;
    for (const Row &r : rows)
        s += r.value;
    return s;
}

// fromUtf8 is needed for accented letters, as in the message about a total of 0.
Refusal plain(const char *text) { return {QString::fromUtf8(text), platform::Icon::None}; }
Refusal error(const char *text) { return {QString::fromUtf8(text), platform::Icon::Critical}; }

}  // namespace

std::optional<double> DerivedTables::parseProportion(const QString &text)
{
    return parseDecimal(text);
}

std::optional<Refusal> DerivedTables::check(Database &db, const Derivation &d)
{
    // Equal parts read no source table, so the comparisons and the tests for values below do not
    // apply to them.
    if (d.op == Op::PartiUguali) {
        if (unitsFor(db, d).empty())
            return error("Non ci sono interni definiti per il condominio selezionato !");
        return std::nullopt;
    }
    // The order of the tests decides the message: with all three codes alike, the first one is
    // given.
    if (twoTables(d.op)) {
        if (d.result == d.first)
            return plain("La prima tabella e quella risultato coincidono !");
        if (d.result == d.second)
            return plain("La seconda tabella e quella risultato coincidono !");
        if (d.second == d.first)
            return plain("La prima tabella e la seconda coincidono !");
    } else if (d.result == d.first) {
        return plain("Le due tabelle coincidono !");
    }
    const std::vector<Row> first = rowsOf(db, d.first, d.staircase);
    if (first.empty())
        return error("La prima tabella non contiene valori millesimali !");
    if (twoTables(d.op) && rowsOf(db, d.second, d.staircase).empty())
        return error("La seconda tabella non contiene valori millesimali !");
    // Checked before the result table is emptied, so that a refusal leaves it as it was.
    if (d.op == Op::Proporzionale && sumOf(first) == 0)
        return error("Il totale valori della prima tabella è 0 !");
    return std::nullopt;
}

bool DerivedTables::needsReplaceQuestion(Database &db, const Derivation &d)
{
    // A copy asks only if the stored values add up to more than 0, so a table of zeros is replaced
    // without a question; the other operations ask as soon as one row exists. SQLite's total gives
    // 0.0, not null, when there are no rows. The staircase plays no part in either test.
    if (d.op == Op::Copiatura)
        return db.scalar(QStringLiteral("select total(AMI_VALORE) from ANMILL where AMI_CODTBM = ?"), {d.result})
                   .toDouble()
               > 0;
    return db.scalar(QStringLiteral("select exists(select 1 from ANMILL where AMI_CODTBM = ?)"), {d.result}).toBool();
}

int DerivedTables::run(Database &db, const Derivation &d)
{
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    std::vector<Row> source = d.op == Op::PartiUguali ? unitsFor(db, d) : rowsOf(db, d.first, d.staircase);

    if (d.op == Op::Proporzionale) {
        const double s = sumOf(source);
        // Scales the values so that they add up to the proportion: 200, 300 and 500 with
        // proportion 500 become 100, 150 and 250.
        for (Row &r : source)
            r.value = r.value / s * d.proportion;
    } else if (twoTables(d.op)) {
        // y: the first row of the second table for the same staircase and unit; 0 when there is none.
        std::map<std::pair<QString, QString>, double> second;
        // emplace does not overwrite a key already present, which is what keeps the first row; an
        // assignment through operator[] would keep the last.
        for (const Row &r : rowsOf(db, d.second, d.staircase))
            second.emplace(std::make_pair(r.codsca, r.codint), r.value);
        // The first table decides which units are written; a unit found in the second alone gives
        // no row.
        for (Row &r : source) {
            const auto found = second.find({r.codsca, r.codint});
            const double x = r.value;
            const double y = found == second.end() ? 0 : found->second;
            switch (d.op) {
            case Op::Somma: r.value = x + y; break;
            // A negative difference becomes 0: 3 - 5 is stored as 0, while 5 - 3 gives 2.
            case Op::Sottrazione: r.value = x - y < 0 ? 0 : x - y; break;
            case Op::Moltiplicazione: r.value = x * y; break;
            // A unit missing from the second table has y = 0, so it gets 0 here instead of an
            // infinite value.
            case Op::Divisione: r.value = y == 0 ? 0 : x / y; break;
            default: break;
            }
        }
    }

    // A staircase's run replaces that staircase alone: the other staircases' values are not its to drop.
    if (d.staircase.isEmpty()) {
        db.exec(QStringLiteral("delete from ANMILL where AMI_CODTBM = ?"), {d.result});
    } else {
        db.exec(QStringLiteral("delete from ANMILL where AMI_CODTBM = ? and AMI_CODSCA = ?"), {d.result, d.staircase});
        // A unit about to be written may still have a row under another staircase code, which the
        // delete above does not reach; without this step it would end up with two rows.
        for (const Row &r : source)
            db.exec(QStringLiteral("delete from ANMILL where AMI_CODTBM = ? and AMI_CODINT = ?"), {d.result, r.codint});
    }
    // The owner, staircase and unit codes are those of the source row; only the table code comes
    // from the result.
    for (const Row &r : source)
        db.exec(QStringLiteral("insert into ANMILL (AMI_CODSUP, AMI_CODCON, AMI_CODTBM, AMI_CODSCA, AMI_CODINT, AMI_VALORE)"
                               " values (?, ?, ?, ?, ?, ?)"),
                {r.codsup, r.codcon, d.result, r.codsca, r.codint, r.value});
    tx.commit();
    // With an empty source the count is 0, yet the old rows have been deleted all the same, which
    // is why check has to come first.
    return static_cast<int>(source.size());
}
