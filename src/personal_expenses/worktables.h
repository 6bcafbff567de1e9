#pragma once

#include "allocation.h"

#include "platform/database.h"

#include <QDate>
#include <QString>

#include <vector>

// An ownership row as the candidate rule reads it.
struct Holding {
    QString prisec;  // "P" principal owner, "S" secondary
    QDate bought;    // null when not recorded
    QDate sold;      // null while held
};

// One row of the unit lists (TMPRIPMOV, the candidates; TMPRIPMOV1, the lines to charge), addressed by
// its rowid, which also keeps the order the rows were written in.
struct UnitRow {
    qint64 id = 0;
    QString selez;
    QString descr;    // staircase, or condominium of a supercondominium's list
    QString descb;    // the unit's short description
    QString cognome;
    QString nome;
    QString codint;
    QString codper;
    double impquo = 0;
};
using UnitRows = std::vector<UnitRow>;

// How a unit list is shown: by condominium, staircase and unit, or by name; or in the order the rows
// were written in.
enum class ListOrder { Written, ByPlace, ByName };

// The candidates of the unit selection: this connection's TMPRIPMOV.
namespace Candidates {

// Who may bear a movement dated `movementDate` of a year running from `yearStart` to `yearEnd`: the
// principal owner, or a secondary owner who bought or sold within the year widened by 365 days at
// either end, provided that he held the unit on the movement's date (a missing purchase or sale date
// stands for the widened start or end). Both ends of every period count.
bool isCandidate(const Holding &holding, const QDate &movementDate, const QDate &yearStart, const QDate &yearEnd);

// Makes TMPRIPMOV anew with the candidates of the movement, in the movement's condominium (narrowed to
// one staircase when `place` names one) or in the condominiums of its supercondominium (narrowed to
// one condominium when `place` names one). Every row starts with its ownership row's mark.
void fill(platform::Database &db, const ExpenseMovement &movement, const QString &place = {});

UnitRows rows(platform::Database &db, ListOrder order);
// Marks the row "S", or takes its mark away.
void mark(platform::Database &db, qint64 id, bool on = true);
// Every row takes the opposite of its own mark.
void invert(platform::Database &db);
void clear(platform::Database &db);
int marked(platform::Database &db);
int total(platform::Database &db);

// The one-unit charge: the marked row bears the whole amount, rounded to cents.
std::optional<Refusal> chargeMarked(platform::Database &db, const ExpenseMovement &movement);

}  // namespace Candidates

// The lines to charge: this connection's TMPRIPMOV1, the marked candidates or the others.
namespace ChargeList {

// Makes TMPRIPMOV1 anew with the marked candidates (`marked`) or the unmarked ones.
void fill(platform::Database &db, bool marked);
UnitRows rows(platform::Database &db, ListOrder order);
std::vector<ChargedLine> lines(platform::Database &db, ListOrder order);
void setTyped(platform::Database &db, qint64 id, double value);
void zeroTyped(platform::Database &db);
// The typed values' sum; nothing when the list is empty.
std::optional<double> typedSum(platform::Database &db);

}  // namespace ChargeList
