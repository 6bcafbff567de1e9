/*
 * Reads an owner's payment requests, holds the corrections typed on them in memory, and writes
 * corrections, deletions and insertions back. The list queries narrow the choice down to units,
 * unitView reads one unit's requests, and Edits lays earlier typed texts over them until save
 * takes them. Saving changes ANRICH alone, so the work table TMPVERS keeps its old figures until
 * it is filled again, while remove and insert change both tables in one transaction. Functions
 * that can refuse do so before their first write and return nullopt on success. ANRICH is written
 * in euro; TMPVERS gets whole lire when the payment is in lire.
 */
#include "requests.h"

#include "platform/database.h"
#include "shell/funzioni.h"
#include "shell/typednumbers.h"

namespace {

const QString kBadAmount = QStringLiteral("Errore nella digitazione!");

// Only the first ten characters are parsed, so a time after the date is ignored; null or
// unreadable text gives an invalid date.
QDate storedDate(const QVariant &value)
{
    return value.isNull() ? QDate() : QDate::fromString(value.toString().left(10), Qt::ISODate);
}

// A code left empty is written as '', never Null.
QString code(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }

QString dueText(const QDate &due) { return due.isValid() ? due.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

}  // namespace

namespace Requests {

// The join yields a row for each ownership, and the grouping reduces them to one per person.
// IFNULL is needed because joining text with a null gives null, which would lose the whole name.
// The person's code keeps namesakes apart and in a fixed order.
Choices owners(platform::Database &db)
{
    return choicesFrom(db,
                       QStringLiteral("SELECT IFNULL(APE_COGNOME, '') || ' ' || IFNULL(APE_NOME, '') AS DENOM, APE_CODPER"
                                      " FROM ANPERS JOIN ANPROP ON ANPROP.APR_CODPER = ANPERS.APE_CODPER"
                                      " GROUP BY APE_CODPER, DENOM ORDER BY DENOM COLLATE NAMES, APE_CODPER"),
                       {});
}

std::vector<OwnedCondominium> condominiums(platform::Database &db, const QString &owner)
{
    std::vector<OwnedCondominium> out;
    auto q = db.query(QStringLiteral("SELECT ACO_CODCON, ACO_DESCRB, IFNULL(ACO_CODSUP, '')"
                                     " FROM ANCONDO JOIN ANPROP ON ANPROP.APR_CODCON = ANCONDO.ACO_CODCON"
                                     " WHERE ANPROP.APR_CODPER = ?"
                                     " GROUP BY ACO_CODCON, ACO_DESCRB, ACO_CODSUP ORDER BY ACO_DESCRB, ACO_CODCON"),
                      {owner});
    // The struct starts with the description while the query starts with the code, hence columns
    // 1, 0, 2.
    while (q.next())
        out.push_back({q.text(1), q.text(0), q.text(2)});
    return out;
}

Choices supercondominiums(platform::Database &db, const QString &owner)
{
    return choicesFrom(db,
                       QStringLiteral("SELECT ASU_DESCRB, ASU_CODSUP"
                                      " FROM ANSUPER JOIN ANPROP ON ANPROP.APR_CODSUP = ANSUPER.ASU_CODSUP"
                                      " WHERE ANPROP.APR_CODPER = ?"
                                      " GROUP BY ASU_CODSUP, ASU_DESCRB ORDER BY ASU_DESCRB, ASU_CODSUP"),
                       {owner});
}

Choices years(platform::Database &db, bool super, const QString &code)
{
    const QString sql = super ? QStringLiteral("SELECT AGE_DESCR, AGE_CODGES FROM ANGEST WHERE AGE_CODSUP = ?"
                                               " ORDER BY AGE_DTINI DESC, AGE_CODGES")
                              : QStringLiteral("SELECT AGE_DESCR, AGE_CODGES FROM ANGEST WHERE AGE_CODCON = ?"
                                               " ORDER BY AGE_DTINI DESC, AGE_CODGES");
    return choicesFrom(db, sql, {code});
}

// Staircase, condominium and unit codes must all agree between the ownership row and the unit; an
// ownership row that differs in one of them gives no entry.
Choices units(platform::Database &db, const QString &owner, const QString &codcon)
{
    return choicesFrom(db,
                       QStringLiteral("SELECT AIN_DESCR, AIN_CODINT FROM ANINTER JOIN ANPROP"
                                      " ON ANPROP.APR_CODSCA = ANINTER.AIN_CODSCA AND ANPROP.APR_CODCON = ANINTER.AIN_CODCON"
                                      " AND ANPROP.APR_CODINT = ANINTER.AIN_CODINT"
                                      " WHERE ANPROP.APR_CODPER = ? AND ANPROP.APR_CODCON = ? ORDER BY AIN_CODINT"),
                       {owner, codcon});
}

QString Unit::label() const { return condominium + QLatin1Char(' ') + staircase + QLatin1Char(' ') + descr; }

std::vector<Unit> unitsOf(platform::Database &db, const QString &owner, const Filter &filter)
{
    QString sql = QStringLiteral(
        "SELECT IFNULL(ACO_CODSUP, ''), ACO_CODCON, ACO_DESCRB, ASC_DESCR, AIN_DESCR, AIN_CODINT"
        " FROM ANPROP JOIN ANINTER ON ANINTER.AIN_CODINT = ANPROP.APR_CODINT"
        " JOIN ANSCALE ON ANSCALE.ASC_CODSCA = ANINTER.AIN_CODSCA"
        " JOIN ANCONDO ON ANCONDO.ACO_CODCON = ANSCALE.ASC_CODCON"
        " WHERE ANPROP.APR_CODPER = ?");
    platform::Params params{owner};
    // Each filter adds its condition and its value together, so the placeholders and the
    // parameters stay in the same order. Keep the two lines paired when adding a filter.
    if (!filter.codsup.isEmpty()) {
        sql += QStringLiteral(" AND ACO_CODSUP = ?");
        params << filter.codsup;
    }
    if (!filter.codcon.isEmpty()) {
        sql += QStringLiteral(" AND ACO_CODCON = ?");
        params << filter.codcon;
    }
    if (!filter.unit.isEmpty()) {
        sql += QStringLiteral(" AND AIN_CODINT = ?");
        params << filter.unit;
    }
    // The grouping has to follow the last condition, so it is appended after the filters. It
    // merges several ownership rows of one unit, which would otherwise be stepped through more
    // than once.
    sql += QStringLiteral(" GROUP BY ACO_CODSUP, ACO_CODCON, ACO_DESCRB, ASC_DESCR, AIN_DESCR, AIN_CODINT"
                          " ORDER BY ACO_CODCON, AIN_CODINT, ASC_DESCR");
    std::vector<Unit> out;
    auto q = db.query(sql, params);
    // The selected columns follow the field order of Unit; a change to one needs the same change
    // to the other.
    while (q.next())
        out.push_back({q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5)});
    return out;
}

QString amountText(double amount, bool lire) { return lire ? FormatoIntero(amount) : FormatoImporto(amount); }

double owedOf(const Shown &shown, bool lire)
{
    // An untouched row keeps the owed amount of the work row, without a round trip through its
    // displayed text.
    if (!shown.edited)
        return shown.row.owed;
    const std::optional<double> asked = parseDecimal(shown.asked);
    if (!asked)
        return shown.row.owed;
    // With 120.50 typed and 20.50 paid the row owes 100.00; with 80 typed and 100 paid it shows
    // -20. Rounding removes the binary remainder of a subtraction in cents, which whole lire do
    // not have.
    return lire ? *asked - shown.row.paid : Arrotonda(*asked - shown.row.paid, 2);
}

// The owner is not in the key, so the edits held at one time must all belong to the same owner;
// clear them before changing owner. The field order also sets the order of the map, and so that of
// the rows returned by all().
Edits::Key Edits::keyOf(const Matching::Request &row)
{
    return {row.codges, row.unit, row.codcau, row.codsup, row.codcon};
}

std::vector<Shown> Edits::shown(const std::vector<Matching::Request> &rows, bool lire) const
{
    std::vector<Shown> out;
    out.reserve(rows.size());
    for (const Matching::Request &row : rows) {
        const auto kept = rows_.find(keyOf(row));
        if (kept != rows_.end()) {
            Shown s = kept->second;
            // The fresh work row replaces the one stored with the edit, so paid and owed amounts
            // are current while the typed texts and the edited flag remain.
            s.row = row;
            out.push_back(std::move(s));
        } else {
            out.push_back({row, dueText(row.due), amountText(row.asked, lire), false});
        }
    }
    return out;
}

// Marks the row as edited whatever the caller passed, since owedOf reads the typed amount only
// then. Keeping the same request again replaces the earlier texts.
void Edits::keep(const Shown &row)
{
    Shown s = row;
    s.edited = true;
    rows_[keyOf(row.row)] = std::move(s);
}

void Edits::forget(const Matching::Request &row) { rows_.erase(keyOf(row)); }

// Rows come out in key order: year, unit, cause, then supercondominium and condominium. The row
// index in a refusal from save refers to the list passed to it, so the caller must hold on to that
// list to find the row.
std::vector<Shown> Edits::all() const
{
    std::vector<Shown> out;
    out.reserve(rows_.size());
    for (const auto &[key, row] : rows_)
        out.push_back(row);
    return out;
}

std::vector<Matching::Request> unitView(platform::Database &db, const QString &unit, const QString &year,
                                        const QDate &from, const QDate &to)
{
    Matching::Scope scope;
    scope.unit = unit;
    scope.year = year;
    scope.from = from;
    scope.to = to;
    scope.openOnly = false;
    return Matching::requests(db, scope);
}

std::optional<Refusal> save(platform::Database &db, const QString &owner, bool lire, const std::vector<Shown> &edited)
{
    struct Write {
        double amount;
        QDate due;
    };
    // The first pass checks and converts every text before anything is written, so a bad third row
    // leaves the first two unsaved as well. Each turn either adds one entry or returns, which
    // keeps writes[i] matched to edited[i].
    std::vector<Write> writes;
    writes.reserve(edited.size());
    for (size_t i = 0; i < edited.size(); ++i) {
        const int row = static_cast<int>(i);
        const QDate due = typedDate(edited[i].due.trimmed());
        if (!due.isValid())
            return Refusal{kBadDate, platform::Icon::None, 1, row};
        const std::optional<double> amount = parseDecimal(edited[i].asked);
        if (!amount)
            return Refusal{kBadAmount, platform::Icon::Critical, 2, row};
        // Both branches give euro: lire are converted, and a typed euro amount is rounded to
        // cents.
        writes.push_back({lire ? LireInEuro(*amount) : Arrotonda(*amount, 2), due});
    }

    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    for (size_t i = 0; i < edited.size(); ++i) {
        const Matching::Request &r = edited[i].row;
        // The amount and date go to every row with this year, unit, owner and cause;
        // supercondominium and condominium are not part of the condition.
        db.exec(QStringLiteral("UPDATE ANRICH SET ARI_IMPORTO = ?, ARI_DTSCAD = ? WHERE ARI_CODGES = ?"
                               " AND ARI_CODINT = ? AND ARI_CODPER = ? AND ARI_CODCAU = ?"),
                {writes[i].amount, writes[i].due, r.codges, r.unit, owner, r.codcau});
    }
    tx.commit();
    return std::nullopt;
}

std::optional<Refusal> checkRemovable(const Matching::Request &row)
{
    // Either sign of a payment is enough: a row whose paid sum is 0 is still refused when it has a
    // last payment date, as when two payments cancel out.
    if (row.lastPaid.isValid() || row.paid != 0.0)
        return Refusal{QStringLiteral("Ci sono pagamenti per la richiesta, impossibile cancellazione!")};
    return std::nullopt;
}

std::optional<Refusal> remove(platform::Database &db, const QString &owner, const Matching::Request &row)
{
    // The work row is tested first, which settles the plain cases without opening a transaction.
    if (auto refusal = checkRemovable(row))
        return refusal;
    // The write transaction opens before the payments are counted, so no other workstation can
    // record one between the count and the deletion.
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    // A payment recorded since the work table was filled counts too.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANPAGAM WHERE APA_CODINT = ? AND APA_CODCAU = ?"
                                 " AND APA_CODPER = ?"),
                  {row.unit, row.codcau, owner}, 0)
            .toInt()
        > 0)
        return Refusal{QStringLiteral("Ci sono pagamenti per la richiesta, impossibile cancellazione!")};
    db.exec(QStringLiteral("DELETE FROM ANRICH WHERE ARI_CODGES = ? AND ARI_CODINT = ? AND ARI_CODPER = ?"
                           " AND ARI_CODCAU = ?"),
            {row.codges, row.unit, owner, row.codcau});
    // The work row goes in the same transaction as the request; otherwise a failure in between
    // could leave the work table showing a request that is gone.
    db.exec(QStringLiteral("DELETE FROM TMPVERS WHERE AGE_CODGES = ? AND ARI_CODINT = ? AND ACA_CODCAU = ?"),
            {row.codges, row.unit, row.codcau});
    tx.commit();
    return std::nullopt;
}

// The subquery tests the same year, unit, owner and cause as the duplicate check in insert, so a
// listed cause is refused there as a duplicate only if its request was added in the meantime.
// Nulls sort first, which puts causes without a due date at the top.
std::vector<Cause> causesToAsk(platform::Database &db, const QString &year, const QString &unit, const QString &owner)
{
    std::vector<Cause> out;
    auto q = db.query(QStringLiteral("SELECT ACA_CODCAU, ACA_DESCR, ACA_DTSCAD FROM ANCAUS WHERE ACA_CODGES = ?"
                                     " AND NOT EXISTS (SELECT 1 FROM ANRICH WHERE ARI_CODGES = ? AND ARI_CODINT = ?"
                                     " AND ARI_CODPER = ? AND ARI_CODCAU = ANCAUS.ACA_CODCAU)"
                                     " ORDER BY ACA_DTSCAD, ACA_CODCAU"),
                      {year, year, unit, owner});
    while (q.next())
        out.push_back({q.text(0), q.text(1), storedDate(q.value(2))});
    return out;
}

std::optional<Refusal> insert(platform::Database &db, const NewRequest &request)
{
    if (request.cause.isEmpty())
        return Refusal{QStringLiteral("Selezionare una causale!")};
    const std::optional<double> typed = parseDecimal(request.amount);
    if (!typed)
        return Refusal{kBadAmount, platform::Icon::Critical, kNewAmountField};
    if (!request.due.isValid())
        return Refusal{QStringLiteral("Inserire la data di scadenza della rata!")};
    // The two values differ only in lire: 193627 typed is written to ANRICH as 100.00 euro and to
    // TMPVERS as 193627. In euro both tables get the amount rounded to cents, 99.999 becoming
    // 100.00.
    const double euro = request.lire ? LireInEuro(*typed) : Arrotonda(*typed, 2);
    const double shown = request.lire ? *typed : euro;

    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    // Counted inside the write transaction, so two workstations cannot both find the cause free
    // and insert it twice.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANRICH WHERE ARI_CODGES = ? AND ARI_CODINT = ?"
                                 " AND ARI_CODPER = ? AND ARI_CODCAU = ?"),
                  {request.year, request.unit, request.owner, request.cause}, 0)
            .toInt()
        > 0)
        return Refusal{QStringLiteral("Causale già presente!")};
    db.exec(QStringLiteral("INSERT INTO ANRICH (ARI_CODSUP, ARI_CODCON, ARI_CODGES, ARI_CODINT, ARI_CODPER,"
                           " ARI_CODCAU, ARI_IMPORTO, ARI_DTSCAD) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {code(request.codsup), code(request.codcon), request.year, request.unit, request.owner, request.cause,
             euro, request.due});
    // A new request has nothing paid, so the paid amount is 0 and the due amount equals the
    // requested one. CONFERMATO is not named and takes the column's default.
    db.exec(QStringLiteral("INSERT INTO TMPVERS (ASU_CODSUP, ACO_CODCON, AGE_CODGES, ACA_CODCAU, ACA_DESCR,"
                           " ARI_DTSCAD, ARI_CODINT, APE_CODPER, ARI_IMPORTO, APA_IMPORTO, DOVUTO)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
            {code(request.codsup), code(request.codcon), request.year, request.cause, request.descr, request.due,
             request.unit, request.owner, shown, shown});
    tx.commit();
    return std::nullopt;
}

}  // namespace Requests
