#pragma once

#include "shell/refusal.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platform { class Database; }

// The fields of a unit that the user types (ANINTER), as the insertion windows gather them.
struct UnitData {
    QString descb;
    QString descr;
    QString sezurb;
    QString foglio;
    QString partic1;
    QString partic2;
    QString subalt;
    QString categoria;
    QString classe;
    QString consistenza;
    QString vani;
    QString ufficio = QStringLiteral("0");
};

// Where a new unit goes: condominium, staircase and the condominium's supercondominium ("" when none).
struct UnitPlace {
    QString codcon;
    QString codsca;
    QString codsup;
};

// A series of units generated in one go.
struct SeriesParams {
    QString count;    // as typed
    bool letters = false;
    QString first;    // first label as typed
    QString step;     // as typed
    QString prefix;   // text before each label in the long description
    QString sezurb;
    QString foglio;
    QString partic1;
    QString partic2;
    QString ufficio = QStringLiteral("0");
};

// Data work on the property units (ANINTER) and the rows that come and go with them.
namespace Units {

// A data folder holds unit codes "0001" to "9999": a new unit past the last is refused with this, and
// nothing of it (or of its series) is written.
inline const QString kFull = QStringLiteral(
    "Raggiunto il numero massimo di 9999 unità immobiliari nell'archivio: impossibile inserirne altre!");

// The next unit code (over the whole database), order number (within a staircase) and cadastral
// code: 4 digits; past "9999" the unit code is refused with kFull (a DbError), the others take a fifth.
QString nextUnitCode(platform::Database &db);
QString nextOrderNumber(platform::Database &db, const QString &codcon, const QString &codsca);
QString nextCadastralCode(platform::Database &db);

// The first check of a typed unit that fails, its refusal's field the UnitField refused; nothing when the unit
// can be saved.
enum class UnitField { Descb, Descr, Vani };
std::optional<Refusal> checkUnit(const UnitData &unit);

// Writes a new unit with its placeholder ownership row, its cadastral row (Olmeto edition) and a zero
// value in every millesimal table of its condominium and supercondominium, all or nothing. Returns
// the unit code.
QString insertUnit(platform::Database &db, const UnitPlace &place, const UnitData &unit, bool olmeto);

// The labels of a series, or nothing when a lettered label runs past "Z" (or below the first character).
std::optional<QStringList> seriesLabels(const QString &first, const QString &step, int count, bool letters);

// The first parameter of a series that is missing, in the order the window checks them, its
// refusal's field a SeriesField; then a lettered series that would run past "Z" (no field).
enum class SeriesField { Count, First, Step, Prefix };
std::optional<Refusal> checkSeries(const SeriesParams &params);
int seriesCount(const SeriesParams &params);

// Writes the whole series in one transaction, each unit with the companion rows insertUnit writes;
// the millesimal alignment covers the new units only. The labels come from seriesLabels. Returns the
// codes.
QStringList insertSeries(platform::Database &db, const UnitPlace &place, const SeriesParams &params,
                         const QStringList &labels, bool olmeto);

// The units of one staircase of a condominium, and the long description of the last of them.
int unitCount(platform::Database &db, const QString &codcon, const QString &codsca);
QString lastLongDescription(platform::Database &db, const QString &codcon, const QString &codsca);

// A unit added from the units' list: descriptions "-", at the end of its staircase. Returns its code.
QString appendUnit(platform::Database &db, const UnitPlace &place, bool olmeto);

// The archives that keep a unit from being deleted ("millesimi", "spese personali", "pagamenti",
// "richieste", named in that order); nothing when it can go.
std::optional<Refusal> deletionRefusal(platform::Database &db, const QString &codint);
// Deletes the unit with its meter readings, millesimal rows, ownership rows and cadastral rows.
void deleteUnit(platform::Database &db, const QString &codint);

// Writes one column of a unit as its grid edits it; the column name is one of the grid's own fixed
// columns, never typed by the user.
void setUnitField(platform::Database &db, const QString &codint, const QString &column, const QString &value);

// Exchanges the order numbers of two units, in the units and in their meter readings.
void swapOrder(platform::Database &db, const QString &codintA, const QString &ordA, const QString &codintB,
               const QString &ordB);

// "Sono presenti dati correlati nei seguenti archivi:" with the archives named; nothing for none.
std::optional<Refusal> relatedDataRefusal(const QStringList &archives);

}  // namespace Units
