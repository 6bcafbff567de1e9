#pragma once

#include "forms/deletion.h"

#include "platform/database.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

// The data work of the supercondominiums' windows on ANSUPER, with records as in Condominiums.
class Supercondominiums {
public:
    static constexpr int kCodeWidth = 2;

    // The fields the record window edits, the code excluded (ASU_SUBALT is never edited).
    static const QStringList &fields();

    static QString nextCode(platform::Database &db);
    static QVariantMap load(platform::Database &db, const QString &code);

    // Writes the supercondominium and returns its code. The typed city is offered to the cities'
    // list; a new one takes the next code and its principal link to the cash account, in one
    // transaction.
    static QString save(platform::Database &db, QVariantMap &record, bool insert);

    // What keeps a supercondominium from being deleted: a member condominium, and the years,
    // millesimal tables, chart rows and movements kept under its code.
    static const std::vector<DependentProbe> &dependents();
    // Deletes the supercondominium with its account links unless a dependent row names it; returns
    // the message that forbids it, or an empty text when it is gone.
    static QString remove(platform::Database &db, const QString &code);
};
