#pragma once

#include "platform/database.h"
#include "shell/refusal.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// The accounting register of a condominium or supercondominium: its cash and bank movements over all
// its years, numbered on from the last register number stored on it, and the writing back of the
// numbers of a print.
namespace AccountingRegister {

// The condominium ("001") or the supercondominium ("01") of the register.
struct Scope {
    bool super = false;
    QString code;
};

// What the condominium or supercondominium stores for its next register: a blank date stays null,
// a blank number reads as 0.
struct LastRegister {
    QDate date;
    qint64 number = 0;
};
LastRegister lastRegister(platform::Database &db, const Scope &scope);

// One movement row of a register print.
struct Line {
    QString codmov;
    QDate dtmov;
    qint64 nrc = 0;
    qint64 row = 0;  // the work-table row it came from
};

// Puts the lines in register order, by date and within a date by movement code compared as text (the
// codes are right-aligned, so "      9" comes before "     17"), and numbers them from LAST + 1.
// Returns the last number given: LAST itself when there is no line.
qint64 number(std::vector<Line> &lines, qint64 last);

// The fields of the window as typed (dates dd/mm/yyyy as the masks show them).
struct Typed {
    bool chosen = false;  // a condominium or a supercondominium is selected
    QString from;
    QString to;
    QString lastDate;
    QString lastNumber;
};
// Field numbers of a refusal.
enum Field { FromField = 0, ToField = 1, LastDateField = 2, LastNumberField = 3 };

// The checks of a print, in their order; nothing when the print may go on.
std::optional<Refusal> check(const Typed &typed);
// "Ultimo numero": a whole number from 0 to 2147483647, blank read as 0; nothing for any other text.
std::optional<qint64> lastNumber(const QString &text);

// What a print keeps for the update that may follow it.
struct Printed {
    Scope scope;
    std::vector<Line> lines;  // in register order, numbered
    qint64 lastNumber = 0;    // the last number given
};

// Empties TMPMOVSTA and fills it with the register of SCOPE from FROM to TO (both included), numbered
// from LAST + 1.
Printed fill(platform::Database &db, const Scope &scope, const QDate &from, const QDate &to, qint64 last);

// Empties the print's work table, as its window does when it closes: it is held in memory.
void empty(platform::Database &db);

// Stores the numbers of the print in its movements and its last number and DATE on the condominium or
// supercondominium, all or nothing.
void update(platform::Database &db, const Printed &printed, const QDate &date);

}  // namespace AccountingRegister
