#pragma once

#include "platform/database.h"

#include <QString>
#include <QStringList>

#include <optional>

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
class MillTables {
public:
    static constexpr int kCodeWidth = 4;

    // The list's statement for an owner (no owner: a statement that yields no row).
    static QString listSql(const MillOwner &owner);
    static platform::Params listParams(const MillOwner &owner);

    // The highest code in use plus one, zero-filled to 4; throws when the codes are used up.
    static QString nextCode(platform::Database &db);

    static std::optional<MillTable> load(platform::Database &db, const QString &code);

    // Writes the table. Inserting, it takes a new code (put into `table.code`) and gives every unit
    // concerned a value of 0, in one transaction; modifying, it rewrites the row with that code.
    static QString save(platform::Database &db, MillTable &table, bool insert);

    // Sum of the table's values; none when the table has no value row.
    static std::optional<double> valuesSum(platform::Database &db, const QString &code);
    // The chart rows or meter readings that still name the table.
    static bool isReferenced(platform::Database &db, const QString &code);
    // Deletes the table with its values in one transaction, unless something still names it: then
    // nothing is deleted and the refusal comes back. An empty result means the table is gone.
    static QString remove(platform::Database &db, const QString &code);

    // Marks an unmarked table for the print; false when it was marked already.
    static bool mark(platform::Database &db, const QString &code);

    // The print of the marked tables: sets the stored query (QSTMILL or QSTMILL1) for the owner and
    // the tables in `marked` (in list order) and returns the template's base name.
    static QString preparePrint(platform::Database &db, const MillOwner &owner, const QStringList &marked);
    static void clearMarks(platform::Database &db);
    static const QString kPrintTitle;
};
