#pragma once

#include "searchprint.h"

#include "platform/database.h"
#include "shell/refusal.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

// The data work of the owners' windows on ANPERS. A record is a map from upper-case field name to
// value: texts (an empty text stands for Null) and APE_NATOIL as a QDate (null when not given).
namespace Owners {

inline constexpr int kCodeWidth = 5;

// The fields the owner record window edits, the code excluded.
const QStringList &fields();

QString nextCode(platform::Database &db);
// A person with this surname and name already exists (letter case aside).
bool nameExists(platform::Database &db, const QString &surname, const QString &name);
// The person's row, or an empty map when there is none.
QVariantMap load(platform::Database &db, const QString &code);

// Writes the person: inserting, under a new code put into record["APE_CODPER"]; modifying, over
// the row whose code the record holds. First offers the typed cities, titles and (when asked)
// phone labels to their tables; all of it in one transaction. Texts are cut to their columns'
// widths. Returns the code.
QString save(platform::Database &db, QVariantMap &record, bool insert, bool offerPhoneLabels);

// Deletes the person unless a unit names it (or, in the Olmeto edition, a delegation); returns
// the refusal, or nothing when the person is gone.
std::optional<Refusal> remove(platform::Database &db, const QString &code, bool olmeto);

// The nine search prints of the owners' list, in button order.
const std::vector<SearchButton> &searches();
inline constexpr const char *kSearchQuery = "QSTRICNOM";

}  // namespace Owners
