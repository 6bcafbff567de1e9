#pragma once

#include "platform/database.h"

#include <QString>
#include <QStringList>

// The heading every line of a year's print carries.
namespace YearHeading {

// The owner's three heading lines, "" for a missing one (or owner).
QStringList ownerLines(platform::Database &db, bool supercondominium, const QString &ownerCode);

// "<WORD> 2026 DAL 01/01/2026 AL 31/12/2026"; a missing date reads "__/__/____".
QString titleLine(platform::Database &db, const QString &word, const QString &yearCode, const QString &yearDescr);

}  // namespace YearHeading
