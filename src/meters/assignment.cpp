/*
 * Assigns water quantities to units and stores them in ANLETT, one row per year, staircase, unit
 * order and table. The units come from the work table TMPASSMIN, where APR_SELEZ "S" marks the
 * chosen ones; TMPASSMIN1 is a copy of part of it that holds the quotas of a split. The share
 * functions only calculate, and return one value per unit in the order given, which writeShares
 * then stores by position. The functions that write several rows do so in one transaction.
 */
#include "assignment.h"

#include "schema/schema.h"
#include "shell/funzioni.h"

namespace WaterAssign {

namespace {

// The two ANLETT columns that writeReading can set: Minimum is ALE_MINIMO, Reduced is ALE_TARAGE.
enum class Field { Minimum, Reduced };

// Updates the unit's row and inserts one only when the update matched none, so the other readings
// of an existing row are kept. It opens no transaction; its callers do. Rows are matched by
// staircase and unit order, while the unit code is only written on insert.
void writeReading(platform::Database &db, const QString &codges, const QString &codtbm, const Unit &u, Field field,
                  double value)
{
    // A column name cannot be a bound parameter, so it is put into the text; it is one of these
    // two constants and no input.
    const QString column = field == Field::Minimum ? QStringLiteral("ALE_MINIMO") : QStringLiteral("ALE_TARAGE");
    const int changed = db.exec(QStringLiteral("UPDATE ANLETT SET %1 = ? WHERE ALE_CODGES = ? AND ALE_CODSCA = ?"
                                               " AND ALE_CODINTORD = ? AND ALE_CODTBM = ?")
                                    .arg(column),
                                {value, codges, u.codsca, u.codintord, codtbm});
    if (changed == 0)
        db.exec(QStringLiteral("INSERT INTO ANLETT (ALE_CODINT, ALE_CODGES, ALE_CODSCA, %1, ALE_CODINTORD, ALE_CODTBM)"
                               " VALUES (?, ?, ?, ?, ?, ?)")
                    .arg(column),
                {u.codint, codges, u.codsca, value, u.codintord, codtbm});
}

// Reads by position, so the indexes must follow the order of kUnitColumns; the quota at 7 is the
// only number.
Unit unitOf(platform::Query &q)
{
    return {q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5), q.text(6), q.real(7), q.text(8)};
}

// Nine columns, 0 to 8. assignReduced adds APR_SELEZ after them and reads it at index 9, so a
// column added here moves that index too.
const char *const kUnitColumns = "AIN_CODINT, ASC_CODSCA, AIN_CODINTORD, ASC_DESCR, AIN_DESCB, APE_COGNOME, APE_NOME,"
                                 " APE_IMPQUO, ASC_CODCON";

}  // namespace

// Returns the marked or the unmarked units in table order. The null test is needed because in SQL
// a null compared with 'S' is not true, and such units would appear in neither list.
std::vector<Unit> listed(platform::Database &db, bool marked)
{
    std::vector<Unit> out;
    auto q = db.query(QStringLiteral("SELECT %1 FROM TMPASSMIN WHERE %2 ORDER BY rowid")
                          .arg(QLatin1String(kUnitColumns),
                               marked ? QStringLiteral("APR_SELEZ = 'S'")
                                      : QStringLiteral("(APR_SELEZ IS NULL OR APR_SELEZ <> 'S')")));
    while (q.next())
        out.push_back(unitOf(q));
    return out;
}

// A single unit takes the whole quantity, rounded to no decimals: 12.4 gives 12.
double oneUnitShare(double quantity) { return Arrotonda(quantity, 0); }

void assignMinimum(platform::Database &db, const QString &codges, const QString &codtbm, const Unit &unit, double value)
{
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    writeReading(db, codges, codtbm, unit, Field::Minimum, value);
    t.commit();
}

// Writes a value for each listed unit, not just the marked ones: an unmarked unit gets 0, which
// clears an allowance given earlier.
void assignReduced(platform::Database &db, const QString &codges, const QString &codtbm)
{
    std::vector<std::pair<Unit, double>> values;
    auto q = db.query(QStringLiteral("SELECT %1, APR_SELEZ FROM TMPASSMIN ORDER BY rowid").arg(QLatin1String(kUnitColumns)));
    while (q.next())
        values.emplace_back(unitOf(q), q.text(9) == QLatin1String("S") ? kReducedAllowance : 0.0);
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    for (const auto &[unit, value] : values)
        writeReading(db, codges, codtbm, unit, Field::Reduced, value);
    t.commit();
}

// Starts the year "to" from the end of the year "from": the final reading becomes the initial one,
// and the minimum and ALE_TARAGE are copied. The refusals come before any write, and the number in
// each one is the field it concerns.
std::optional<Refusal> carryOver(platform::Database &db, const QString &codtbm, const QString &from, const QString &to)
{
    if (codtbm.isEmpty())
        return Refusal{QStringLiteral("Selezionare contatore!"), platform::Icon::Critical, 2};
    if (from.isEmpty())
        return Refusal{QStringLiteral("Selezionare gestione partenza!"), platform::Icon::Critical, 3};
    if (to.isEmpty())
        return Refusal{QStringLiteral("Selezionare gestione arrivo!"), platform::Icon::Critical, 4};
    if (from == to)
        return Refusal{QStringLiteral("Selezionare gestioni differenti!"), platform::Icon::Critical, 3};
    const auto sources = db.rows(QStringLiteral("SELECT ALE_CODINT, ALE_CODSCA, ALE_CODINTORD, ALE_FINALE, ALE_MINIMO,"
                                                " ALE_TARAGE FROM ANLETT WHERE ALE_CODGES = ? AND ALE_CODTBM = ?"
                                                " ORDER BY rowid"),
                                 {from, codtbm});
    if (sources.empty())
        return Refusal{QStringLiteral("Le letture della gestione di partenza non sono ancora inserite!"),
                       platform::Icon::Critical, 3};
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    // For example, a source final of 120 and a target final of 150 give an initial of 120 and a
    // consumption of 30. A target without a final reading gets a null consumption, and a null
    // source final counts as 0 in the subtraction.
    for (const QVariantList &s : sources) {
        // The target keeps its final reading; its consumption follows the new initial reading.
        const int changed = db.exec(
            QStringLiteral("UPDATE ANLETT SET ALE_INIZIALE = ?1, ALE_MINIMO = ?2, ALE_TARAGE = ?3,"
                           " ALE_CONSUMO = CASE WHEN ALE_FINALE IS NULL THEN NULL"
                           " ELSE ABS(ALE_FINALE - IFNULL(?1, 0)) END"
                           " WHERE ALE_CODGES = ?4 AND ALE_CODSCA = ?5 AND ALE_CODINTORD = ?6 AND ALE_CODTBM = ?7"),
            {s.at(3), s.at(4), s.at(5), to, s.at(1), s.at(2), codtbm});
        // A unit with no row in the target year gets one without final reading and consumption,
        // which are still to come.
        if (changed == 0)
            db.exec(QStringLiteral("INSERT INTO ANLETT (ALE_INIZIALE, ALE_CODINT, ALE_CODSCA, ALE_CODINTORD, ALE_CODGES,"
                                   " ALE_MINIMO, ALE_TARAGE, ALE_CODTBM) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {s.at(3), s.at(0), s.at(1), s.at(2), to, s.at(4), s.at(5), codtbm});
    }
    t.commit();
    return std::nullopt;
}

// Each unit gets the same share rounded to cents, so the sum can differ slightly from the
// quantity: 100 over 3 units gives 33.33 each, 99.99 in all. No units gives an empty list and
// avoids a division by zero.
std::vector<double> equalShares(double quantity, int units)
{
    if (units <= 0)
        return {};
    return std::vector<double>(static_cast<size_t>(units), Arrotonda(quantity / units, 2));
}

// Splits in proportion to the table values: 100 over 200 and 300 gives 40 and 60. A total of 0 has
// no proportion to follow, so there is no result, which differs from a list of zeros.
std::optional<std::vector<double>> tableShares(double quantity, const std::vector<double> &values)
{
    double total = 0;
    for (double v : values)
        total += v;
    if (total == 0)
        return std::nullopt;
    std::vector<double> out;
    for (double v : values)
        out.push_back(Arrotonda(quantity / total * v, 2));
    return out;
}

// Splits in proportion to the quotas: 90 over 1 and 2 gives 30 and 60. A unit whose quota is not
// positive gets 0 but keeps its place, so positions still match the units.
std::optional<std::vector<double>> quotaShares(double quantity, const std::vector<double> &quotas)
{
    double total = 0;
    for (double q : quotas)
        total += q;
    if (total <= 0)
        return std::nullopt;
    std::vector<double> out;
    for (double q : quotas)
        out.push_back(q > 0 ? Arrotonda(quantity / total * q, 2) : 0.0);
    return out;
}

// Returns one value per unit in the same order, as tableShares and writeShares need. A unit
// without a row in the table gets 0, so it is not dropped.
std::vector<double> tableValues(platform::Database &db, const QString &codtbm, const std::vector<Unit> &units)
{
    std::vector<double> out;
    for (const Unit &u : units)
        out.push_back(db.scalar(QStringLiteral("SELECT AMI_VALORE FROM ANMILL WHERE AMI_CODTBM = ? AND AMI_CODINT = ?"
                                               " ORDER BY rowid LIMIT 1"),
                                {codtbm, u.codint}, 0.0)
                          .toDouble());
    return out;
}

// Pairs units and shares by position and stops at the end of the shorter list. The preparation
// chosen by before shares the transaction with the new values.
void writeShares(platform::Database &db, const QString &codges, const QString &codtbm, const std::vector<Unit> &units,
                 const std::vector<double> &shares, Before before, bool skipZero)
{
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    // Clears the minimums of the whole year and table, including units that are not in the list.
    // ClearReadings below touches only the listed units.
    if (before == Before::ResetMinimums)
        db.exec(QStringLiteral("UPDATE ANLETT SET ALE_MINIMO = 0 WHERE ALE_CODGES = ? AND ALE_CODTBM = ?"),
                {codges, codtbm});
    for (size_t i = 0; i < units.size() && i < shares.size(); ++i) {
        if (before == Before::ClearReadings)
            db.exec(QStringLiteral("UPDATE ANLETT SET ALE_INIZIALE = NULL, ALE_FINALE = NULL, ALE_CONSUMO = NULL"
                                   " WHERE ALE_CODGES = ? AND ALE_CODSCA = ? AND ALE_CODINTORD = ? AND ALE_CODTBM = ?"),
                    {codges, units[i].codsca, units[i].codintord, codtbm});
        // Comes after the clearing, so a skipped unit still loses its readings under
        // ClearReadings. Its stored minimum is left as it is.
        if (skipZero && shares[i] <= 0)
            continue;
        writeReading(db, codges, codtbm, units[i], Field::Minimum, shares[i]);
    }
    t.commit();
}

bool hasReadings(platform::Database &db, const QString &codges, const QString &codtbm)
{
    // Only the presence of a row counts: one holding just a minimum, without any reading, also
    // gives true.
    return db.scalar(QStringLiteral("SELECT 1 FROM ANLETT WHERE ALE_CODGES = ? AND ALE_CODTBM = ? LIMIT 1"),
                     {codges, codtbm})
        .isValid();
}

// Makes the table for the split from the marked units, with the columns of TMPASSMIN. The
// functions below need it to exist.
void makeSplitUnits(platform::Database &db)
{
    schema::makeWorkTable(db, QStringLiteral("TMPASSMIN1"), QStringLiteral("SELECT * FROM TMPASSMIN WHERE APR_SELEZ = 'S'"));
}

// Replaces the contents of the split table with the marked or the unmarked units, in one
// transaction so that the emptied table is not seen by others. Unmarked here means null or empty.
// Quotas set earlier in the split table are lost, since the rows are copied anew.
void refillSplitUnits(platform::Database &db, bool unmarked)
{
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    db.exec(QStringLiteral("DELETE FROM TMPASSMIN1"));
    // Both tables have one layout: TMPASSMIN1 is made from TMPASSMIN.
    db.exec(QStringLiteral("INSERT INTO TMPASSMIN1 SELECT * FROM TMPASSMIN WHERE %1")
                .arg(unmarked ? QStringLiteral("APR_SELEZ IS NULL OR APR_SELEZ = ''") : QStringLiteral("APR_SELEZ = 'S'")));
    t.commit();
}

// Sets the quota of all units in the split table to 0; those in TMPASSMIN stay as they were.
void zeroSplitQuotas(platform::Database &db)
{
    db.exec(QStringLiteral("UPDATE TMPASSMIN1 SET APE_IMPQUO = 0"));
}

// Both the unit code and its order must match. A null order matches no row, since in SQL nothing
// equals null, and the quota is then not stored.
void setSplitQuota(platform::Database &db, const QString &codint, const QVariant &codintord, double quota)
{
    db.exec(QStringLiteral("UPDATE TMPASSMIN1 SET APE_IMPQUO = ? WHERE AIN_CODINT = ? AND AIN_CODINTORD = ?"),
            {quota, codint, codintord});
}

}  // namespace WaterAssign
