#pragma once

#include "platform/database.h"
#include "shell/refusal.h"

#include <QString>
#include <QStringList>

#include <variant>

// The transfer of excess payments: every unit whose balance left by the deduction allocation (TMPKONS) is
// negative gets, in the same management year, an owner's payment of minus the excess on the last day of
// the period and one of the excess on the next day, so that the payments of the period shrink by the
// excess and those of the next period grow by it; then the year's rows of TMPKONS are consumed.
namespace Transfer {

struct Choice {
    QString taxYear;  // "Anno" as typed: named by the closing message only
    QString from;     // the two date boxes as shown, "__/__/____" when empty
    QString to;
    QString yearCode;  // txtKeyG, empty when no year is chosen
};

struct Done {
    int transferred = 0;      // units given their two payments
    QStringList keptUnits;    // units whose row stays because its owner is missing, as "codint descb"
};

// The checks in their order, then, in one write transaction, the rows read, the movement numbers taken,
// the movements and payments written and the rows read deleted: all of it or nothing. Rows whose owner
// is missing from ANPERS are neither transferred nor deleted.
std::variant<Refusal, Done> run(platform::Database &db, const Choice &choice);

// "Trasferimento versamenti eccedenti per l'anno 2012 effettuato!", followed by the units kept.
QString closingMessage(const Choice &choice, const Done &done);

}  // namespace Transfer
