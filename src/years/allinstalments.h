#pragma once

#include "causegrid.h"

#include "platform/database.h"
#include "shell/refusal.h"

#include <QDate>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

// The instalment causes of every condominium falling due in a range of dates, edited in memory and
// written as a whole: nothing reaches the database until save(), which writes every change in one
// transaction; dropping the object drops the changes.
class AllInstalments {
public:
    explicit AllInstalments(platform::Database &db) : db_(db) {}

    // Reads the causes due from `from` to `to`, both included, by due date.
    void select(const QDate &from, const QDate &to);
    bool selected() const { return selected_; }

    std::vector<CauseRow> &rows() { return rows_; }
    const std::vector<CauseRow> &rows() const { return rows_; }

    // Changes kept for the save. carryToRequests: the requests of the cause get the new due date too.
    void setDescr(int row, const QString &descr);
    void setDue(int row, const QDate &due, bool carryToRequests);
    void setQuota(int row, double quota);

    // Takes the cause out of the list, to be deleted on save with its "ZZ" sub-account and the recount
    // of its year; refused when payments or requests name it.
    std::optional<Refusal> remove(int row);

    bool hasChanges() const;
    // Writes every change in one transaction; afterwards nothing is pending.
    void save();

private:
    void markChanged(int row);

    platform::Database &db_;
    std::vector<CauseRow> rows_;
    QSet<QString> changed_;           // causes whose fields changed
    QSet<QString> carryToRequests_;   // causes whose requests take the new due date
    std::vector<QString> removed_;
    bool selected_ = false;
};
