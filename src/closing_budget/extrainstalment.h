#pragma once

#include "forms/selectors.h"
#include "platform/database.h"
#include "shell/refusal.h"

#include <QDate>
#include <QString>

#include <optional>

// The data work of the extra instalments: a cause's requests copied into another cause of the same
// condominium or supercondominium, with the new cause's year and due date.
namespace ExtraInstalment {

// The causes of a condominium (of every year), or a supercondominium's own, latest due date first.
Choices causes(platform::Database &db, bool super, const QString &code);

struct Cause {
    QString codcau;
    QString codges;
    QDate dtscad;  // null when the cause has none
};
// The cause with that code; a cause that is gone throws platform::DbError.
Cause cause(platform::Database &db, const QString &codcau);

struct Copy {
    bool super = false;
    QString codcon;  // the condominium chosen, or empty
    QString codsup;  // the supercondominium chosen, or empty
    Cause from;
    Cause to;
};

// What the copy refuses before anything is asked: a cause copied onto itself (its requests would be
// deleted and none copied back) and a new cause without due date.
std::optional<Refusal> check(const Copy &copy);
// Whether the new cause already has requests (the question before replacing them).
bool hasRequests(platform::Database &db, const Cause &to);
// Replaces the new cause's requests with a copy of each request of the cause to copy: same unit,
// owner and amount (rounded to cents), the new cause's year and due date. All or nothing; returns
// the number of requests written.
int copy(platform::Database &db, const Copy &copy);

}  // namespace ExtraInstalment
