#pragma once

#include "platform/database.h"
#include "shell/refusal.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

// The staircases of one condominium as the staircases window edits them. Every change stays here
// until save() writes them all in one transaction, so leaving without saving leaves ANSCALE as it
// was and no other workstation waits on a transaction held open while the window is.
class StaircaseList {
public:
    enum Column { Descr, SezUrb, Foglio, Partic1, Partic2, ColumnCount };

    // byDescription: the Olmeto edition lists the staircases by description instead of by code.
    StaircaseList(platform::Database &db, QString codcon, bool byDescription);

    static QString field(int column);
    static int maxLength(int column);

    void load();
    int count() const { return static_cast<int>(rows_.size()); }
    QString code(int row) const { return rows_.at(static_cast<size_t>(row)).code; }
    QVariant value(int row, int column) const;

    // An empty text is stored as Null; a description may not be blank: refused, the old one kept.
    std::optional<Refusal> setValue(int row, int column, const QString &text);

    // Appends a staircase with the next code over all condominiums (those added here included) and
    // the description "Nuova scala"; returns its row.
    int add();

    // Deletes the staircase unless a unit, an ownership row, a millesimal value or a meter reading
    // names its code; nothing when it is gone.
    std::optional<Refusal> remove(int row);

    bool hasChanges() const { return !removed_.empty() || changedCount() > 0; }
    // Writes the changes, all or none; a failure throws DbError and keeps them here.
    void save();

private:
    struct Row {
        qint64 rowid = 0;  // 0: added here, not yet in the table
        QString code;
        QVariantList values;
        bool changed = false;
    };
    int changedCount() const;

    platform::Database &db_;
    QString codcon_;
    bool byDescription_;
    std::vector<Row> rows_;
    std::vector<qint64> removed_;
};
