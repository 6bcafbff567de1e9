#pragma once

#include "searchprint.h"

#include "platform/database.h"
#include "shell/refusal.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

// The data work of the suppliers' windows on ANFORN. A record is a map from upper-case field name
// to value: texts (an empty text stands for Null) and AFO_NATOIL as a QDate (null when not given).
namespace Suppliers {

inline constexpr int kCodeWidth = 5;
inline constexpr const char *kSearchQuery = "QSTRICFOR";
inline constexpr const char *kListQuery = "QSTFORN";

// The classes of the list's selector, in the order of its options ("Tutti" first).
enum Class { All, Professionals, Companies, Partnerships, QuadroAC, Others };
inline constexpr int kClassCount = 6;
// The list's orders ("Qualifica" is offered by the Olmeto edition only).
enum Order { BySurname, ByQualification };

// The fields the supplier record window edits, the code excluded.
const QStringList &fields();

QString nextCode(platform::Database &db);
// A supplier with this surname and name already exists (letter case aside; an empty name
// matches a supplier without one).
bool nameExists(platform::Database &db, const QString &surname, const QString &name);
// The cause is one of the withholding-tax causes of TBCAUSALI.
bool causeExists(platform::Database &db, const QString &cause);
// The supplier's row, or an empty map when there is none.
QVariantMap load(platform::Database &db, const QString &code);

// Writes the supplier: inserting, under a new code put into record["AFO_CODFOR"]; modifying,
// over the row whose code the record holds. First offers the cities, titles and (when asked)
// phone labels to their tables; all of it in one transaction. Texts are cut to their columns'
// widths. Returns the code.
QString save(platform::Database &db, QVariantMap &record, bool insert, bool offerPhoneLabels);

// Deletes the supplier unless a movement names it; returns the refusal, or nothing
// when the supplier is gone.
std::optional<Refusal> remove(platform::Database &db, const QString &code);

// The list's statement for a class and an order.
QString recordSource(Class c, Order o);
// The condition of a class, empty for "Tutti"; program text only.
QString classCondition(Class c);
QString orderClause(Order o);

// The nine search prints of the suppliers' list, in button order.
const std::vector<SearchButton> &searches();
// The search of button n (1 to 9) within the class, in the list's order; its one parameter is
// the pattern.
QString searchStatement(int n, Class c, Order o);
// Sets QSTRICFOR to the search for `text`; false, with the stored query left as it was, when no
// supplier of the class matches.
bool prepareSearch(platform::Database &db, int n, Class c, Order o, const QString &text);
// Sets QSTFORN to every supplier by surname and name, whatever the list shows.
void prepareListPrint(platform::Database &db);

}  // namespace Suppliers
