#pragma once

#include "forms/selectors.h"
#include "forms/slipselection.h"

#include <QDate>
#include <QString>

#include <vector>

namespace platform {
class Database;
}

// What each owner of a condominium or supercondominium still owes, instalment by instalment: the
// slips, the slip file and the notices print from it.
namespace Dues {

// One row: what the owner still owes on the instalments of one description due on one day, summed over
// his units (two causes with the same description and due date make one row).
struct RigaDovuto {
    QString descr;
    QDate due;          // null when the requests have none
    double amount = 0;  // never within two cents of zero
    int count = 0;      // requests summed into the row
};

// One owner who qualifies: his address as stored (empty texts where missing) and his rows.
struct DovutoProprietario {
    QString code;
    QString name;       // print name APE_NOMSTA1
    QString title;
    QString addressA;   // APE_INDIRIZA
    QString addressB;   // APE_INDIRIZB, printed first under the name
    QString postcode;
    QString city;
    QString province;
    QString nation;
    std::vector<RigaDovuto> rows;  // by due date, then count, then description
    double total = 0;              // the plain sum of the rows
};

struct Result {
    bool anyRow = false;  // false: nothing at all is due in the selection ("Nessuna rata selezionata!")
    std::vector<DovutoProprietario> owners;  // by print name, then code
};

inline const QString kNoRows = QStringLiteral("Nessuna rata selezionata!");

// The amounts due of the choice: every owner with requests in the scope is matched with his payments
// (Matching), his open amounts are summed per description and due date within the dates, and he is
// kept when his total is above zero, at least the minimum (both in cents) and his print name lies in
// the owner range (SlipChoice::ownerInRange). The work tables are left holding the last owner's matching within
// the scope.
// Under long work it counts the owners on its dialog, and "Annulla" stops it (platform::WorkStopped).
Result RaccogliDovuti(platform::Database &db, const SlipChoice &choice);
// Empties the work tables the gathering leaves.
void empty(platform::Database &db);

// The owner lists of the selection: every person with an ownership row in the scope, once, by print
// name (the text) with the person code.
Choices ownerNames(platform::Database &db, bool super, const QString &code);

// The accounts linked to a condominium (super false) or supercondominium, in the database's order:
// the slip windows offer them.
Choices accountsOf(platform::Database &db, bool super, const QString &code);

}  // namespace Dues
