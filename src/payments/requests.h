#pragma once

#include "matching.h"

#include "forms/selectors.h"
#include "shell/refusal.h"

#include <QDate>
#include <QString>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

// An owner's requests of payment reviewed unit by unit: the lists that choose owner, condominium,
// unit and year, the units stepped through, the corrections written back, the deletion of a request
// nothing was paid on and the insertion of a request by hand.
namespace Requests {

// --- Lists ---------------------------------------------------------------------------------------
// Every person with at least one ownership row, by "surname name".
Choices owners(platform::Database &db);

struct OwnedCondominium {
    QString descr;
    QString code;
    QString codsup;  // '' when it belongs to no supercondominium
};
// The owner's condominiums, by short description.
std::vector<OwnedCondominium> condominiums(platform::Database &db, const QString &owner);
Choices supercondominiums(platform::Database &db, const QString &owner);
// The years of a supercondominium (super true) or of a condominium, latest start first.
Choices years(platform::Database &db, bool super, const QString &code);
// The owner's units in a condominium, one entry per ownership row.
Choices units(platform::Database &db, const QString &owner, const QString &codcon);

// --- Units stepped through -----------------------------------------------------------------------
struct Filter {
    QString codsup, codcon, unit;  // empty: not filtered
};
struct Unit {
    QString codsup, codcon;
    QString condominium, staircase, descr;
    QString code;
    // "condominium staircase unit", as the window's label shows it.
    QString label() const;
};
// The owner's units under the filter, by condominium code and unit code.
std::vector<Unit> unitsOf(platform::Database &db, const QString &owner, const Filter &filter);

// --- The unit view and its edits -----------------------------------------------------------------
// A request shown in the grid: the work row and the texts of its two editable cells, as shown or as
// typed.
struct Shown {
    Matching::Request row;
    QString due;    // "Scadenza"
    QString asked;  // "Richiesta"
    bool edited = false;
};

// An amount as the grid shows it: whole lire or euro with two decimals.
QString amountText(double amount, bool lire);
// "Scoperto" of a row: the typed request less the paid sum; the work row's own when the typed
// request is no number.
double owedOf(const Shown &shown, bool lire);

// The edits typed in the grid, kept by request while the user steps from unit to unit, until they
// are written or dropped.
class Edits {
public:
    // The work rows of a unit view, with the texts typed earlier in place of their own.
    std::vector<Shown> shown(const std::vector<Matching::Request> &rows, bool lire) const;
    void keep(const Shown &row);
    void forget(const Matching::Request &row);
    void clear() { rows_.clear(); }
    bool empty() const { return rows_.empty(); }
    std::vector<Shown> all() const;

private:
    using Key = std::array<QString, 5>;
    static Key keyOf(const Matching::Request &row);
    std::map<Key, Shown> rows_;
};

// The requests of a unit, whatever is still due, in the work table's order.
std::vector<Matching::Request> unitView(platform::Database &db, const QString &unit, const QString &year,
                                        const QDate &from, const QDate &to);

// Writes the amount and due date of each edited request, by its key (year, unit, owner, cause), all
// in one transaction. A due date that is no date, or an amount that is no number, refuses the whole
// save and names the row (its index in EDITED). Lire are brought back to euro cents.
std::optional<Refusal> save(platform::Database &db, const QString &owner, bool lire,
                            const std::vector<Shown> &edited);

// Refused when something was paid on the request.
std::optional<Refusal> checkRemovable(const Matching::Request &row);
// Deletes the request (every row of its key) and its work row; refused when a payment for it is
// found in the payments themselves.
std::optional<Refusal> remove(platform::Database &db, const QString &owner, const Matching::Request &row);

// --- Insertion by hand ---------------------------------------------------------------------------
struct Cause {
    QString code;
    QString descr;
    QDate due;  // null when the cause has none
};
// The causes of the year, earliest due date first (none first), that the owner has not been asked
// for on the unit yet.
std::vector<Cause> causesToAsk(platform::Database &db, const QString &year, const QString &unit,
                               const QString &owner);

struct NewRequest {
    QString codsup;  // a supercondominium's request, or
    QString codcon;  // a condominium's
    QString year;
    QString unit;
    QString owner;
    QString cause;  // empty: none chosen
    QString descr;
    QDate due;
    QString amount;  // as typed, euro or whole lire
    bool lire = false;
};
// Writes the request and its work row in one transaction, refused without a cause, an amount or a
// due date, and when the owner has a request of that cause on the unit in that year already. An amount
// that reads as none is refused naming its box, kNewAmountField.
constexpr int kNewAmountField = 0;
std::optional<Refusal> insert(platform::Database &db, const NewRequest &request);

}  // namespace Requests
