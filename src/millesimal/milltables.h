#pragma once

#include "forms/selectors.h"
#include "platform/database.h"
#include "shell/refusal.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The owner chosen in a millesimal window: a condominium (code of 3) or a supercondominium (code of 2).
struct MillOwner {
    bool super = false;
    QString code;  // padded; empty when nothing is chosen
    bool chosen() const { return !code.isEmpty(); }
};

// One millesimal table (ANTBMILL).
struct MillTable {
    QString code;       // ATB_CODTBM
    QString codcon;     // three blanks for a supercondominium's table
    QString codsup;     // two blanks for a condominium's table
    QString descr;
    QString mis;
    int decim = 0;
    double tot = 1000;
    QString contatore = QStringLiteral("N");
};

// The data work of the millesimal tables list and record windows.
namespace MillTables {

inline constexpr int kCodeWidth = 4;

// The list's statement for an owner (no owner: a statement that yields no row).
QString listSql(const MillOwner &owner);
platform::Params listParams(const MillOwner &owner);

// The tables of a condominium (codcon given) or else of the supercondominium alone, by description.
std::vector<MillTable> ofOwner(platform::Database &db, const QString &codcon, const QString &codsup);
// The tables the millesimal windows offer for an owner, as the list shows them: a supercondominium's are
// all those under its code.
Choices choices(platform::Database &db, const MillOwner &owner);

// The highest code in use plus one, zero-filled to 4; throws when the codes are used up.
QString nextCode(platform::Database &db);

std::optional<MillTable> load(platform::Database &db, const QString &code);

// Writes the table. Inserting, it takes a new code (put into `table.code`) and gives every unit
// concerned a value of 0, in one transaction; modifying, it rewrites the row with that code.
QString save(platform::Database &db, MillTable &table, bool insert);

// Sum of the table's values; none when the table has no value row.
std::optional<double> valuesSum(platform::Database &db, const QString &code);
// Refused while chart rows or meter readings still name the table; nothing when it may go.
std::optional<Refusal> deletionRefusal(platform::Database &db, const QString &code);
// Deletes the table with its values in one transaction, unless something still names it: then
// nothing is deleted and the refusal comes back. No refusal means the table is gone.
std::optional<Refusal> remove(platform::Database &db, const QString &code);

// Marks an unmarked table for the print; false when it was marked already.
bool mark(platform::Database &db, const QString &code);

// The print of the marked tables: sets the stored query (QSTMILL or QSTMILL1) for the owner and
// the tables in `marked` (in list order) and returns the template's base name.
QString preparePrint(platform::Database &db, const MillOwner &owner, const QStringList &marked);
void clearMarks(platform::Database &db);
extern const QString kPrintTitle;

}  // namespace MillTables
