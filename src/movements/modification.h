#pragma once

#include "shell/refusal.h"

#include "platform/database.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

// The modification of a recorded movement: it is called up by its number, sorted into the kind that
// decides what may change, and saved back in one write transaction that takes back what the movement
// had posted, posts the new values and keeps the movements pointing to it in step.
namespace Modification {

enum class State {
    None = 0,
    Plain = 1,        // no supplier, off the clearing account '001'
    Supplier = 2,     // a supplier's single movement
    Invoice = 3,      // the invoice movement of a supplier invoice
    Allocated = 4,    // allocated to units, or derived from another movement
    Payment = 5,      // an owner's payment (account 'xy')
    Clearing = 6,     // no supplier, on '001' (the counter movement of an invoice)
    InvoiceLine = 7,  // the withholding or payment movement of an invoice
    Split = 8,        // on the split account '%'
};

// The movement as it was read at its selection: the save compares it with the stored row before
// it writes, so a change made meanwhile at another workstation is never overwritten.
struct Selected {
    State state = State::None;
    QString number;   // as stored: right-aligned in 7 characters
    QVariantMap row;  // every column of ANMOVIME, by upper-case name
    bool allocated = false;
    QString supplierKind;  // AFO_TIPFAT of its supplier, "" when none
    QString supplierName;
    QString condominium, supercondominium, yearName;  // as the window shows them (ACO_DESCRB, ASU_DESCRB, AGE_DESCR)

    QString text(const char *column) const;  // Null reads as ""
    bool isNull(const char *column) const;
    QDate date(const char *column) const;
    double amount(const char *column) const;
};

// The kind of a movement, from its row, whether it has allocation rows and its supplier's AFO_TIPFAT.
// A comparison with a Null field does not hold.
State classify(const QVariantMap &row, bool allocated, const QString &supplierKind);

struct Selection {
    std::optional<Refusal> refusal;  // the selection failed: nothing changes in the window
    Selected movement;
    std::vector<Refusal> warnings;   // a closed year, an account checked after the movement date
};

// The typed number is 1 to 7 digits; a payments line ('ZZ') is changed through its payment.
Selection select(platform::Database &db, const QString &typed);

// The window's values at "&Salva": codes as chosen ("" when the list shows none), dates as mask
// texts, amounts as typed or shown.
struct Input {
    QString bank, account, subAccount, supplier;
    QString causale, note;
    bool debit = true;
    bool euro = true;
    QString invoiceDate, movementDate, valueDate;
    QString invoiceTotal, amount;
};

// The description of a bank or cash account.
QString bankName(platform::Database &db, const QString &code);

// The closed-year warning at the beginning of a save.
std::optional<Refusal> closedYear(platform::Database &db, const Selected &movement);

// The checks of the movement's state, in their order; the first that fails is returned.
std::optional<Refusal> check(platform::Database &db, const Selected &movement, const Input &in);

// Whether the save must first ask "Confermi l'eliminazione della ripartizione del movimento ?": the
// movement has allocation rows and the new account is allocated by a millesimal table.
bool asksAllocation(platform::Database &db, const Selected &movement, const Input &in);

// "Conto verificato al ..." when the movement date is before the date its account was checked to.
std::optional<Refusal> verified(platform::Database &db, const QString &bank, const QString &movementDate);

struct Saved {
    std::optional<Refusal> refusal;  // the movement changed since it was selected: nothing written
    QString message;                 // "Modificato movimento N"
};

// Writes the change and everything it sets off in one write transaction, after the checks and the
// allocation question (`dropAllocation`: the answer was Yes).
Saved save(platform::Database &db, const Selected &movement, const Input &in, bool dropAllocation);

}  // namespace Modification
