#pragma once

#include "forms/deletion.h"

#include "platform/database.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

// The data work of the condominiums' windows on ANCONDO. A record maps upper-case field names to
// texts; an empty text stands for Null (ACO_CODSUP for "no supercondominium" is kept as '').
class Condominiums {
public:
    static constexpr int kCodeWidth = 3;
    static constexpr int kStaircaseCodeWidth = 3;
    // Every new condominium is linked to this cash account as its principal account.
    static constexpr const char *kCashAccount = "004";

    // The fields the record window edits, the code excluded.
    static const QStringList &fields();

    static QString nextCode(platform::Database &db);
    // The next staircase code: one sequence over the staircases of every condominium.
    static QString nextStaircaseCode(platform::Database &db);

    static QVariantMap load(platform::Database &db, const QString &code);

    // Writes the condominium and returns its code. The typed city is offered to the cities' list
    // first. A new one takes the next code and comes with its principal link to the cash account
    // and its first staircase "*": all of it in one transaction.
    static QString save(platform::Database &db, QVariantMap &record, bool insert);

    // The tables whose rows keep a condominium from being deleted, in the order they are probed.
    static const std::vector<DependentProbe> &dependents();
    // Deletes the condominium row unless a dependent row names it; returns the message that forbids
    // it, or an empty text when the row is gone.
    static QString remove(platform::Database &db, const QString &code);

    // The short description of a supercondominium, empty when the code names none.
    static QString supercondominiumName(platform::Database &db, const QString &codsup);
};

inline const QString kRelatedData = QStringLiteral("Sono presenti dati correlati, impossibile cancellazione!");
