/*
 * Builds the SQL conditions that pick a supercondominium's own years; with table "G" the columns
 * read G.AGE_CODSUP and G.AGE_CODCON, without one they stay bare.
 */
#include "yearchoice.h"

namespace {

QString prefix(const QString &table) { return table.isEmpty() ? QString() : table + QLatin1Char('.'); }

}  // namespace

QString supercondominiumYears(const QString &table)
{
    return prefix(table) + QStringLiteral("AGE_CODSUP = ? AND ") + supercondominiumOwnYear(table);
}

QString supercondominiumOwnYear(const QString &table)
{
    return QStringLiteral("TRIM(IFNULL(%1AGE_CODCON, '')) = ''").arg(prefix(table));
}
