#pragma once

#include "platform/database.h"

#include <QString>
#include <QStringList>

// What every test of a writer of movements checks: the running totals of the year's final-accounts
// chart against the movements posted on it.

// "debit|credit|balance" of one chart row.
QString chartTotals(platform::Database &db, const QString &year, const QString &account, const QString &subAccount);

// The chart rows ("account/sub-account") whose debit or credit differs, in whole cents, from the sum
// of the movements on it (a sub-account row) or on all its sub-accounts (an account row).
QStringList rowsOffTheirMovements(platform::Database &db, const QString &year);
