#pragma once

#include "forms/selectors.h"
#include "shell/refusal.h"

#include "platform/database.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The cancellation of a recorded movement: found by its number, classified, and removed with what it
// put into the database: its amounts in the running totals, its personal-expense rows (ANSPERS), the
// lines derived from it and, for an owner's payment, the payment rows (ANPAGAM).
namespace Cancellation {

// What the selection makes of a movement; the numbering is this window's own.
enum class Kind {
    None = 0,
    Plain = 1,     // no supplier, no parent
    Supplier = 2,  // any other movement: a supplier, not an invoice, not a derived line
    Parent = 3,    // an invoicing supplier's invoice line, or a supplier's movement on '%', without parent
    Derived = 4,   // a line with a parent, without supplier or of an invoicing supplier
    Payment = 5,   // the header of an owner's payment (account "xy")
};

// The movement as the selection read it.
struct Selected {
    QString number;  // as stored: the digits right-aligned in 7 characters
    Kind kind = Kind::None;
    QVariantMap row;   // the ANMOVIME row by upper-case field name; a missing field is null
    QString supplier;  // surname and name, when the movement names a supplier that exists
    bool closedYear = false;
};

// Reads the typed number's movement. Refuses, in this order: an empty number, a number that no
// movement bears (text that is not 1 to 7 digits included), a line of an owner's payment (which
// names its header). On success fills `selected`.
std::optional<Refusal> select(platform::Database &db, const QString &typed, Selected &selected);

// The kind of a movement row (upper-case field names); a line of an owner's payment has none. The
// supplier's name is given back when the row names one that exists.
Kind kindOf(platform::Database &db, const QVariantMap &row, QString *supplier = nullptr);

// The owner, year, bank and account texts the window shows for the selected movement.
struct View {
    QString condominium, supercondominium, year;  // empty: no entry
    Choices banks;                                // descriptions with the account codes
    int bank = -1;                                // the movement's own, -1 when in none of the lists
    QStringList subAccounts;
    int subAccount = -1;
    QString accountLine;  // the account code, a blank and its description; empty without its row
};
View view(platform::Database &db, const Selected &selected);

// Why the Delete does nothing for what is selected: no movement, or a derived line (named by its
// parent). Nothing for a movement it removes.
std::optional<Refusal> deleteRefusal(const Selected &selected);

struct Outcome {
    std::optional<Refusal> refusal;  // the movement is gone or no longer one to remove: nothing changed
    QString message;                 // "Cancellato movimento N", " e derivati." after a parent
};

// Removes the movement with that stored number as it is now, in one write transaction: its postings
// and every derived line's are taken back, its own and its lines' personal-expense and payment rows
// and the lines themselves go with it. A failure leaves everything as it was.
Outcome cancel(platform::Database &db, const QString &number);

}  // namespace Cancellation
