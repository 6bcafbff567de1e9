#pragma once

#include "platform/database.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the record windows read from and add to the small lookup tables (cities, titles, phone
// labels). A value typed into a record window is offered to its table at each save without a look
// first; a value the table already holds is refused by its unique index and dropped silently.
// Empty values are not offered.
namespace LookupOffers {

QStringList cities(platform::Database &db);
QStringList titles(platform::Database &db);       // highest INDICE first
QStringList phoneLabels(platform::Database &db);

// The province of a city the table knows (an empty text when its PR is empty), or nothing.
std::optional<QString> provinceOf(platform::Database &db, const QString &city);

void offerCity(platform::Database &db, const QString &city, const QString &province);
// A new title goes after the others: its INDICE is the highest plus one.
void offerTitle(platform::Database &db, const QString &title);
void offerPhoneLabel(platform::Database &db, const QString &label);

}  // namespace LookupOffers
