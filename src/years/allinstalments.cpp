/*
 * Holds pending edits of instalment causes and writes them together. select fills rows_ and drops
 * what was pending; the setters and remove alter rows_ and note the affected codes, and save works
 * from those notes. Row numbers passed in must be valid, as none is checked, and they shift once
 * remove takes a row out.
 */
#include "allinstalments.h"

#include "causes.h"

void AllInstalments::select(const QDate &from, const QDate &to)
{
    rows_ = loadCauses(db_, QStringLiteral("ACA_DTSCAD BETWEEN ? AND ?"), {from, to}, QStringLiteral("ACA_DTSCAD"));
    changed_.clear();
    carryToRequests_.clear();
    removed_.clear();
    selected_ = true;
}

// Codes are kept, not row numbers, because remove moves the later rows up.
void AllInstalments::markChanged(int row) { changed_.insert(rows_[static_cast<size_t>(row)].code); }

void AllInstalments::setDescr(int row, const QString &descr)
{
    rows_[static_cast<size_t>(row)].descr = descr;
    markChanged(row);
}

void AllInstalments::setDue(int row, const QDate &due, bool carryToRequests)
{
    rows_[static_cast<size_t>(row)].due = due;
    markChanged(row);
    if (carryToRequests)
        carryToRequests_.insert(rows_[static_cast<size_t>(row)].code);
}

void AllInstalments::setQuota(int row, double quota)
{
    rows_[static_cast<size_t>(row)].quota = quota;
    markChanged(row);
}

std::optional<Refusal> AllInstalments::remove(int row)
{
    // Copied before the erase below, which destroys the row it comes from.
    const QString code = rows_[static_cast<size_t>(row)].code;
    if (Causes::hasPayments(db_, code) || Causes::hasRequests(db_, code))
        return Refusal{QStringLiteral("Sono presenti dati correlati, impossibile cancellazione!")};
    removed_.push_back(code);
    changed_.remove(code);
    carryToRequests_.remove(code);
    rows_.erase(rows_.begin() + row);
    return std::nullopt;
}

bool AllInstalments::hasChanges() const { return !changed_.isEmpty() || !removed_.empty(); }

void AllInstalments::save()
{
    platform::Transaction t(db_, platform::Transaction::Mode::Immediate);
    for (const CauseRow &r : rows_) {
        if (!changed_.contains(r.code))
            continue;
        db_.exec(QStringLiteral("UPDATE ANCAUS SET ACA_DESCR = ?, ACA_DTSCAD = ?, ACA_QUOTA = ? WHERE ACA_CODCAU = ?"),
                 {r.descr, r.due, r.quota, r.code});
        // The requests take the date the row holds at the time of saving.
        if (carryToRequests_.contains(r.code))
            Causes::updateRequestsDueDate(db_, r.code, r.due);
    }
    for (const QString &code : removed_) {
        // Payments or requests recorded since the deletion was chosen keep the cause.
        if (Causes::hasPayments(db_, code) || Causes::hasRequests(db_, code))
            continue;
        Causes::deleteCause(db_, code);
    }
    t.commit();
    // Cleared only after the commit, so that an exception before it leaves the changes pending for
    // another save.
    changed_.clear();
    carryToRequests_.clear();
    removed_.clear();
}
