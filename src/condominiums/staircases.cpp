/*
 * Holds one condominium's staircases in memory and writes the differences back together. load()
 * fills the rows and forgets pending removals; after it, setValue() and add() mark rows as
 * changed, and remove() notes the rowid of each stored row it drops. save() turns these marks into
 * deletes, inserts and updates, a rowid of 0 choosing the insert. It then loads again, which gives
 * new rows their rowid and clears the marks.
 */
#include "staircases.h"

#include "condominiums.h"

#include "schema/rowwriter.h"
#include "schema/textwidth.h"
#include "shell/funzioni.h"

#include <algorithm>

namespace {

// Same order as the Column enum, which indexes both this array and a row's values. The select in
// load() and the statements in save() list the fields in this order too, so a change here must be
// made in all of them.
const char *const kFields[] = {"ASC_DESCR", "ASC_SEZURB", "ASC_FOGLIO", "ASC_PARTIC1", "ASC_PARTIC2"};

}  // namespace

StaircaseList::StaircaseList(platform::Database &db, QString codcon, bool byDescription)
    : db_(db), codcon_(std::move(codcon)), byDescription_(byDescription)
{
}

QString StaircaseList::field(int column) { return QLatin1String(kFields[column]); }

int StaircaseList::maxLength(int column) { return rowwriter::width(QStringLiteral("ANSCALE"), field(column)); }

void StaircaseList::load()
{
    rows_.clear();
    removed_.clear();
    const QString order = byDescription_ ? QStringLiteral("ASC_DESCR") : QStringLiteral("ASC_CODSCA");
    // The rowid as second key keeps staircases with equal descriptions in a steady order.
    platform::Query q = db_.query(QStringLiteral("SELECT rowid, ASC_CODSCA, ASC_DESCR, ASC_SEZURB, ASC_FOGLIO, "
                                                 "ASC_PARTIC1, ASC_PARTIC2 FROM ANSCALE WHERE ASC_CODCON = ? "
                                                 "ORDER BY %1, rowid")
                                      .arg(order),
                                  {codcon_});
    while (q.next()) {
        Row row;
        row.rowid = q.integer(0);
        row.code = q.text(1);
        for (int c = 0; c < ColumnCount; ++c)
            row.values << q.value(2 + c);
        rows_.push_back(std::move(row));
    }
}

QVariant StaircaseList::value(int row, int column) const
{
    return rows_.at(static_cast<size_t>(row)).values.at(column);
}

std::optional<Refusal> StaircaseList::setValue(int row, int column, const QString &text)
{
    if (column == Descr && text.trimmed().isEmpty())
        return Refusal{QStringLiteral("Inserire descrizione scala!"), platform::Icon::None};
    Row &r = rows_.at(static_cast<size_t>(row));
    // Cutting comes before the comparison, so extra characters past the column's width do not
    // count as a change.
    const QVariant value = text.isEmpty() ? QVariant() : QVariant(cutToWidth(text, maxLength(column)));
    // Null and an empty text both read as "", so the null test is needed to tell them apart.
    if (r.values.at(column).toString() == value.toString() && r.values.at(column).isNull() == value.isNull())
        return std::nullopt;
    r.values[column] = value;
    r.changed = true;
    return std::nullopt;
}

int StaircaseList::add()
{
    qlonglong next = static_cast<qlonglong>(Val(Condominiums::nextStaircaseCode(db_)));
    // Rows added here are not in the table yet, so their codes are counted separately: if the
    // table offers 12 and unsaved rows hold 12 and 13, the new one gets 14.
    for (const Row &r : rows_)
        if (r.rowid == 0)
            next = std::max(next, static_cast<qlonglong>(Val(r.code)) + 1);
    Row row;
    row.code = QString::number(next).rightJustified(Condominiums::kStaircaseCodeWidth, QLatin1Char('0'));
    row.values = QVariantList(ColumnCount);
    row.values[Descr] = QStringLiteral("Nuova scala");
    row.changed = true;
    rows_.push_back(std::move(row));
    return count() - 1;
}

std::optional<Refusal> StaircaseList::remove(int row)
{
    const Row &r = rows_.at(static_cast<size_t>(row));
    // Every probe runs, as the user expects a full look before the answer.
    bool found = false;
    const char *probes[][2] = {{"ANINTER", "AIN_CODSCA"}, {"ANPROP", "APR_CODSCA"},
                               {"ANMILL", "AMI_CODSCA"},  {"ANLETT", "ALE_CODSCA"}};
    // SELECT 1 yields a value as soon as one row names the code, and Null otherwise. The code
    // alone is enough, without the condominium, because staircases are numbered over all
    // condominiums.
    for (const auto &p : probes)
        if (!db_.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                            .arg(QLatin1String(p[0]), QLatin1String(p[1])),
                        {r.code})
                 .isNull())
            found = true;
    if (found)
        return Refusal{kRelatedData};
    // A row added here has nothing to delete in the table. The rowid is taken before the erase,
    // after which r no longer refers to this row.
    if (r.rowid != 0)
        removed_.push_back(r.rowid);
    rows_.erase(rows_.begin() + row);
    return std::nullopt;
}

int StaircaseList::changedCount() const
{
    return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const Row &r) { return r.changed; }));
}

void StaircaseList::save()
{
    // An exception before the commit leaves rows_ and removed_ untouched, so the same changes can
    // be saved again.
    platform::Transaction tx(db_, platform::Transaction::Mode::Immediate);
    for (const qint64 rowid : removed_)
        db_.exec(QStringLiteral("DELETE FROM ANSCALE WHERE rowid = ?"), {rowid});
    for (const Row &r : rows_) {
        if (!r.changed)
            continue;
        platform::Params values = r.values;
        if (r.rowid == 0) {
            // The second prepend lands in front of the first, giving code, condominium and then
            // the five fields, as the insert names them.
            values.prepend(codcon_);
            values.prepend(r.code);
            db_.exec(QStringLiteral("INSERT INTO ANSCALE (ASC_CODSCA, ASC_CODCON, ASC_DESCR, ASC_SEZURB, ASC_FOGLIO, "
                                    "ASC_PARTIC1, ASC_PARTIC2) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     values);
        } else {
            values << r.rowid;
            db_.exec(QStringLiteral("UPDATE ANSCALE SET ASC_DESCR = ?, ASC_SEZURB = ?, ASC_FOGLIO = ?, "
                                    "ASC_PARTIC1 = ?, ASC_PARTIC2 = ? WHERE rowid = ?"),
                     values);
        }
    }
    tx.commit();
    // What is written is now the table's: a second save writes nothing again.
    load();
}
