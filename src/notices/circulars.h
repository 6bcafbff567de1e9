#pragma once

#include "letters.h"
#include "texts.h"

#include "platform/database.h"
#include "shell/refusal.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <variant>
#include <vector>

// The recipients' work table TMPCIRETI: one row per owner link of the units in scope, marked "S" in
// APR_SELEZ when chosen; and what the circulars, lists, labels and registered-mail files take of it.
// Its rowid keeps the order in which the rows were written (staircase and unit).
namespace Circulars {

enum class Scope { Condominium, Staircase, Supercondominium };
// "Unica", "Residenti", "Non residenti".
enum class Residence { All = 0, Resident = 1, NotResident = 2 };

struct Rebuild {
    Scope scope = Scope::Condominium;
    QString codcon;   // condominium and staircase scopes
    QString codsca;   // staircase scope
    QString codsup;   // supercondominium scope
    bool principalOnly = false;
    Texts::Heading heading;  // copied into every row
};

// Empties the work table and writes the rows of the choice, in staircase and unit order (condominium
// first for a supercondominium). A row whose person is missing is kept, with its person fields Null.
void rebuild(platform::Database &db, const Rebuild &what);
void clear(platform::Database &db);

int marked(platform::Database &db);
int total(platform::Database &db);
// Marks or unmarks one row (by rowid).
void mark(platform::Database &db, qint64 rowid, bool on);
// Every row's mark turned over.
void invert(platform::Database &db);
void unmarkAll(platform::Database &db);

// The marked persons that pass the residence filter, once each, by surname and first name. Marked rows
// without a person are left out.
std::vector<Letters::Recipient> recipients(platform::Database &db, Residence residence);
// Sets the stored query QSTETICHETTE of the labels on the connection: the same persons.
void setLabelsQuery(platform::Database &db, Residence residence);

// The registered-mail files: one address per marked person, ten fields joined by ";".
namespace Rol {

struct Address {
    QString title, surname, name, addressB, street, number, postcode, city, province;
    QVariant nation;  // Null: Italy
};

std::vector<Address> addresses(platform::Database &db);
// Post-office boxes and addresses abroad go to the rejects file.
bool rejected(const Address &a);
// The ten fields of the address, joined.
QString record(const Address &a);

struct Written {
    QStringList files;      // the address files, in order
    QString rejects;        // the rejects file, empty when nothing was rejected
};

// Writes the address files in the folder of CHOSEN (a name with an extension): one file under that name
// for at most 98 addresses, else numbered files of 98 each, and "scartati" with the same extension for
// the rejects. A failure names the file or field, and the files this run made are removed.
std::variant<Written, Refusal> write(const std::vector<Address> &addresses, const QString &chosen);

}  // namespace Rol

}  // namespace Circulars
