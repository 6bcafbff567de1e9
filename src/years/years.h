#pragma once

#include "forms/selectors.h"
#include "platform/database.h"
#include "shell/refusal.h"

#include <QDate>
#include <QString>

#include <optional>

// Whose years, causes and chart rows these are. The owner code that does not apply is written as
// the empty text, as every code without value.
struct YearOwner {
    bool condo = true;  // a condominium's (true) or a supercondominium's (false)
    QString code;       // 3 digits for a condominium, 2 for a supercondominium

    QString sup() const { return condo ? QString(QLatin1String("")) : code; }
    QString con() const { return condo ? code : QString(QLatin1String("")); }
};

// The fields of the year record that the user edits.
struct YearFields {
    QString descr;
    QDate dtini;
    QDate dtfin;
    QString rcodges;  // "Riporto saldi da": empty for none
    QString rdescr;
    QString tipint;   // deduction intervention letter, or empty
};

// The fields of the year record a refused check gives the focus to (Refusal::field).
enum class YearField { Descr, DtIni, DtFin, NumRate };

// A date typed in a field or a grid cell, read as every date field reads it (typedDate).
QDate dateFromText(const QString &text);

// The management years: codes, the reserved rows that come with a new year, deletion.
namespace Years {

// The highest code of the whole table plus one, zero-filled ("0001", "000001" for an empty table).
// A code that would need one more digit is refused with a DbError.
QString nextYearCode(platform::Database &db);
QString nextCauseCode(platform::Database &db);

// The checks of the year record in their order; nullopt when they pass. Dates are the texts of the
// masked fields ("__/__/____" when empty).
std::optional<Refusal> checkYear(const QString &descr, const QString &dtini, const QString &dtfin);
// The same checks and then the number of instalments, read from its leading sign and digits.
std::optional<Refusal> checkPlan(const QString &descr, const QString &dtini, const QString &dtfin,
                                 const QString &numRate);
// The typed number of instalments as a whole number; -1 when the text is no whole number.
int instalmentCount(const QString &text);

// A year entered as already closed, with its reserved "998" cause and six chart rows, all or nothing.
// Returns the new year's code.
QString insertClosedYear(platform::Database &db, const YearOwner &owner, const YearFields &fields);
// A new ordinary year with one cause and one "ZZ" sub-account per instalment and its reserved chart
// rows, all or nothing. Returns the new year's code.
QString insertYearWithPlan(platform::Database &db, const YearOwner &owner, const YearFields &fields,
                           int instalments);
// Writes the edited fields of an existing year; code, owners and AGE_RATE stay.
void modifyYear(platform::Database &db, const QString &code, const YearFields &fields);

// Deletes a year that nothing refers to, together with its final-accounts chart; returns the refusal,
// or nothing when the year is gone.
std::optional<Refusal> deleteYear(platform::Database &db, const QString &code);

// The description of a year, empty when the code names none.
QString description(platform::Database &db, const QString &code);
// The years of an owner (a supercondominium's own, not its condominiums'), latest start first.
Choices ofOwner(platform::Database &db, const YearOwner &owner);
// The condominium, supercondominium and year lists of an owner selection.
OwnerLists ownerLists();

// The description of an instalment: "2 rata gestione 2024".
QString instalmentDescription(int number, const QString &yearDescr);

}  // namespace Years
