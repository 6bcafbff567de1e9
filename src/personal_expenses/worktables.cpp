/*
 * Keeps the two temporary tables behind the allocation windows. Candidates fills TMPRIPMOV with
 * the holdings that may bear a movement and records which are marked; ChargeList copies the marked
 * or unmarked ones into TMPRIPMOV1, where typed values are kept. Candidates::fill must therefore
 * run before ChargeList::fill, and each fill drops and rebuilds its table, losing earlier marks or
 * values. Rows are addressed by rowid, which also preserves the order in which they were inserted.
 */
#include "worktables.h"

#include "shell/funzioni.h"

namespace {

// Names the columns for both inserts. Candidates::fill binds its values by position, so this order
// must match its SELECT from APR_SELEZ onwards.
const QString kUnitColumns = QStringLiteral(
    "APR_SELEZ, ASC_CODCON, ACO_CODSUP, ACO_CODCON, ASC_DESCR, AIN_CODINTORD, AIN_DESCB, APE_COGNOME, APE_NOME, "
    "APR_CODPER, ASC_CODSCA, AIN_CODINT, APE_IMPQUO");

// Both lists have the same fixed columns, whichever the movement's owner.
void makeUnitTable(platform::Database &db, const QString &name)
{
    // The temp prefix limits the drop to the temporary table, even if the main database had one of
    // the same name.
    db.exec(QStringLiteral("DROP TABLE IF EXISTS temp.") + name);
    db.exec(QStringLiteral("CREATE TEMP TABLE ") + name
            + QStringLiteral(" (APR_SELEZ TEXT COLLATE NOCASE, ASC_CODCON TEXT COLLATE NOCASE, "
                             "ACO_CODSUP TEXT COLLATE NOCASE, ACO_CODCON TEXT COLLATE NOCASE, "
                             "ASC_DESCR TEXT COLLATE NOCASE, AIN_CODINTORD TEXT COLLATE NOCASE, "
                             "AIN_DESCB TEXT COLLATE NOCASE, APE_COGNOME TEXT COLLATE NOCASE, "
                             "APE_NOME TEXT COLLATE NOCASE, APR_CODPER TEXT COLLATE NOCASE, "
                             "ASC_CODSCA TEXT COLLATE NOCASE, AIN_CODINT TEXT COLLATE NOCASE, APE_IMPQUO REAL)"));
}

// Each order ends with rowid, so equal keys keep their insertion order and repeated reads agree.
QString orderClause(ListOrder order)
{
    switch (order) {
    case ListOrder::Written: return QStringLiteral(" ORDER BY rowid");
    case ListOrder::ByPlace: return QStringLiteral(" ORDER BY ACO_CODCON, ASC_CODSCA, AIN_CODINTORD, rowid");
    // A missing first name becomes an empty string, as joining with NULL would turn the whole key
    // into NULL. The NAMES collation must be registered on the connection.
    case ListOrder::ByName: return QStringLiteral(" ORDER BY (APE_COGNOME || ' ' || IFNULL(APE_NOME, '')) COLLATE NAMES, rowid");
    }
    return {};
}

UnitRows readRows(platform::Database &db, const QString &table, ListOrder order)
{
    UnitRows rows;
    auto query = db.query(QStringLiteral("SELECT rowid, APR_SELEZ, ASC_DESCR, AIN_DESCB, APE_COGNOME, APE_NOME, "
                                         "AIN_CODINT, APR_CODPER, APE_IMPQUO FROM ")
                          + table + orderClause(order));
    // Fields are filled by position, so the SELECT above and the members of UnitRow must change
    // together.
    while (query.next())
        rows.push_back({query.integer(0), query.text(1), query.text(2), query.text(3), query.text(4), query.text(5),
                        query.text(6), query.text(7), query.real(8)});
    return rows;
}

QDate isoDate(const QString &text)
{
    // Keeps only the date part: "2023-05-01 00:00:00" is read as 2023-05-01. Empty or unreadable
    // text gives an invalid date, which isCandidate treats as missing.
    return QDate::fromString(text.left(10), Qt::ISODate);
}

}  // namespace

namespace Candidates {

bool isCandidate(const Holding &holding, const QDate &movementDate, const QDate &yearStart, const QDate &yearEnd)
{
    if (!movementDate.isValid() || !yearStart.isValid() || !yearEnd.isValid())
        return false;
    // The window reaches 365 days beyond the year on both sides: for 2023 it runs from 2022-01-01
    // to 2024-12-30, as 2024 is a leap year.
    const QDate from = yearStart.addDays(-365);
    const QDate to = yearEnd.addDays(365);
    const auto within = [&](const QDate &date) { return date.isValid() && from <= date && date <= to; };
    const QString prisec = holding.prisec.toUpper();
    const bool principal = prisec == QLatin1String("P");
    // A secondary holding also needs a purchase or sale inside the window; one bought in 2010 and
    // never sold is left out for 2023, while a principal one with the same dates stays.
    const bool secondary = prisec == QLatin1String("S") && (within(holding.bought) || within(holding.sold));
    if (!principal && !secondary)
        return false;
    // A missing date leaves that side open up to the window's edge. Both ends count, so a movement
    // on the day of sale still belongs to the holding.
    const QDate start = holding.bought.isValid() ? holding.bought : from;
    const QDate end = holding.sold.isValid() ? holding.sold : to;
    return start <= movementDate && movementDate <= end;
}

void fill(platform::Database &db, const ExpenseMovement &movement, const QString &place)
{
    const auto year = db.rows(QStringLiteral("SELECT AGE_DTINI, AGE_DTFIN FROM ANGEST WHERE AGE_CODGES = ?"),
                              {movement.codges});
    QDate start;
    QDate end;
    // If the year is not found both dates stay invalid, isCandidate refuses each holding and the
    // list ends up empty.
    if (!year.empty()) {
        start = isoDate(year.front().value(0).toString());
        end = isoDate(year.front().value(1).toString());
    }
    const bool condo = movement.ofCondominium();
    // A supercondominium's full list names each unit's condominium; narrowed to one, its staircase.
    const QString descr = condo || !place.isEmpty() ? QStringLiteral("ANSCALE.ASC_DESCR")
                                                    : QStringLiteral("ANCONDO.ACO_DESCRB");
    QString where;
    platform::Params params;
    if (condo) {
        where = QStringLiteral("ANSCALE.ASC_CODCON = ?");
        params << movement.codcon;
        if (!place.isEmpty()) {
            where += QStringLiteral(" AND ANSCALE.ASC_CODSCA = ?");
            params << place;
        }
    } else {
        where = QStringLiteral("ANCONDO.ACO_CODSUP = ?");
        params << movement.codsup;
        if (!place.isEmpty()) {
            where += QStringLiteral(" AND ANCONDO.ACO_CODCON = ?");
            params << place;
        }
    }
    // Rows are inserted in this order, so it becomes the rowid order that ListOrder::Written
    // returns.
    const QString order = condo ? QStringLiteral("ANSCALE.ASC_CODSCA, ANINTER.AIN_CODINTORD, ANPROP.rowid")
                                : QStringLiteral("ANCONDO.ACO_CODCON, ANSCALE.ASC_CODSCA, ANINTER.AIN_CODINTORD, "
                                                 "ANPROP.rowid");
    // The first three columns serve only the candidate test; the other thirteen follow
    // kUnitColumns. The left join keeps a holding whose person record is missing.
    const QString sql =
        QStringLiteral("SELECT ANPROP.APR_PRISEC, ANPROP.APR_DTACQ, ANPROP.APR_DTVEN, ANPROP.APR_SELEZ, "
                       "ANSCALE.ASC_CODCON, ANCONDO.ACO_CODSUP, ANCONDO.ACO_CODCON, ")
        + descr
        + QStringLiteral(", ANINTER.AIN_CODINTORD, ANINTER.AIN_DESCB, ANPERS.APE_COGNOME, ANPERS.APE_NOME, "
                         "ANPROP.APR_CODPER, ANSCALE.ASC_CODSCA, ANINTER.AIN_CODINT, ANPERS.APE_IMPQUO "
                         "FROM ANSCALE INNER JOIN ANINTER ON ANSCALE.ASC_CODCON = ANINTER.AIN_CODCON "
                         "AND ANSCALE.ASC_CODSCA = ANINTER.AIN_CODSCA "
                         "INNER JOIN ANPROP ON ANINTER.AIN_CODINT = ANPROP.APR_CODINT "
                         "LEFT JOIN ANCONDO ON ANSCALE.ASC_CODCON = ANCONDO.ACO_CODCON "
                         "LEFT JOIN ANPERS ON ANPERS.APE_CODPER = ANPROP.APR_CODPER WHERE ")
        + where + QStringLiteral(" ORDER BY ") + order;

    // Dropping, creating and filling form one unit, so a half-filled list is not committed.
    platform::Transaction transaction(db);
    makeUnitTable(db, QStringLiteral("TMPRIPMOV"));
    const auto found = db.rows(sql, params);
    for (const QVariantList &row : found) {
        const Holding holding{row.value(0).toString(), isoDate(row.value(1).toString()),
                              isoDate(row.value(2).toString())};
        if (!isCandidate(holding, movement.dtmov, start, end))
            continue;
        // Skips the three test columns and binds the remaining thirteen to the placeholders.
        db.exec(QStringLiteral("INSERT INTO TMPRIPMOV (") + kUnitColumns
                    + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                row.mid(3));
    }
    transaction.commit();
}

UnitRows rows(platform::Database &db, ListOrder order)
{
    return readRows(db, QStringLiteral("TMPRIPMOV"), order);
}

void mark(platform::Database &db, qint64 id, bool on)
{
    db.exec(QStringLiteral("UPDATE TMPRIPMOV SET APR_SELEZ = ? WHERE rowid = ?"),
            {on ? QStringLiteral("S") : QStringLiteral(""), id});
}

void invert(platform::Database &db)
{
    // A NULL mark fails the comparison and falls to ELSE, so it becomes marked just like an empty
    // one.
    db.exec(QStringLiteral("UPDATE TMPRIPMOV SET APR_SELEZ = CASE WHEN APR_SELEZ = 'S' THEN '' ELSE 'S' END"));
}

void clear(platform::Database &db)
{
    db.exec(QStringLiteral("UPDATE TMPRIPMOV SET APR_SELEZ = ''"));
}

int marked(platform::Database &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM TMPRIPMOV WHERE APR_SELEZ = 'S'"), {}, 0).toInt();
}

int total(platform::Database &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM TMPRIPMOV"), {}, 0).toInt();
}

std::optional<Refusal> chargeMarked(platform::Database &db, const ExpenseMovement &movement)
{
    const auto found =
        db.rows(QStringLiteral("SELECT AIN_CODINT, APR_CODPER FROM TMPRIPMOV WHERE APR_SELEZ = 'S' ORDER BY rowid"));
    if (found.size() != 1)
        return Refusal{QStringLiteral("Selezionare almeno un interno!")};
    // The single marked unit takes the whole amount, rounded to 2 decimals, with no division.
    return Allocation::write(db, movement,
                             {{found.front().value(0).toString(), found.front().value(1).toString(),
                               Arrotonda(movement.importo, 2)}});
}

}  // namespace Candidates

namespace ChargeList {

void fill(platform::Database &db, bool marked)
{
    platform::Transaction transaction(db);
    makeUnitTable(db, QStringLiteral("TMPRIPMOV1"));
    // The two conditions complement each other, NULL marks counting as unmarked, so each candidate
    // falls in exactly one of the lists. Ordering by rowid carries the candidates' order over.
    db.exec(QStringLiteral("INSERT INTO TMPRIPMOV1 (") + kUnitColumns + QStringLiteral(") SELECT ") + kUnitColumns
            + QStringLiteral(" FROM TMPRIPMOV WHERE ")
            + (marked ? QStringLiteral("APR_SELEZ = 'S'") : QStringLiteral("IFNULL(APR_SELEZ, '') <> 'S'"))
            + QStringLiteral(" ORDER BY rowid"));
    transaction.commit();
}

UnitRows rows(platform::Database &db, ListOrder order)
{
    return readRows(db, QStringLiteral("TMPRIPMOV1"), order);
}

std::vector<ChargedLine> lines(platform::Database &db, ListOrder order)
{
    std::vector<ChargedLine> lines;
    // Callers pair shares with these lines by position, so they should read the list once and
    // reuse it.
    for (const UnitRow &row : rows(db, order))
        lines.push_back({row.codint, row.codper, row.impquo});
    return lines;
}

void setTyped(platform::Database &db, qint64 id, double value)
{
    db.exec(QStringLiteral("UPDATE TMPRIPMOV1 SET APE_IMPQUO = ? WHERE rowid = ?"), {value, id});
}

void zeroTyped(platform::Database &db)
{
    db.exec(QStringLiteral("UPDATE TMPRIPMOV1 SET APE_IMPQUO = 0"));
}

std::optional<double> typedSum(platform::Database &db)
{
    const QVariant sum = db.scalar(QStringLiteral("SELECT SUM(APE_IMPQUO) FROM TMPRIPMOV1"));
    // SUM over no rows is NULL, which keeps an empty list distinct from values that add up to 0.
    if (sum.isNull())
        return std::nullopt;
    return sum.toDouble();
}

}  // namespace ChargeList
