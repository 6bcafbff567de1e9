#pragma once

#include "chartkey.h"

#include "platform/database.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <vector>

// The statements of both charts' data modules bind through these: an empty text is bound as ''
// (a null text would bind as NULL and match nothing).
namespace chartsql {

// The text without its trailing blanks.
QString trimRight(const QString &text);
platform::Params texts(platform::Params params);
int execN(platform::Database &db, const QString &sql, const platform::Params &params);
QVariant scalarN(platform::Database &db, const QString &sql, const platform::Params &params,
                 const QVariant &defaultValue = {});
std::vector<QVariantList> rowsN(platform::Database &db, const QString &sql, const platform::Params &params = {});
// Whether the statement returns a row.
bool exists(platform::Database &db, const QString &sql, const platform::Params &params);
// Null read as the empty text.
QString textOf(const QVariant &v);
// ISO text, Null for an invalid date.
QVariant isoOrNull(const QDate &d);
// The common fields of a list row by upper-case field name, the table's prefix before each ("APV_").
void readChartRow(ChartRow &row, const QVariantMap &values, const QString &prefix);
// The chart's codes in the order the owner conditions bind them: supercondominium, condominium, year.
platform::Params keyParams(const ChartKey &key);

}  // namespace chartsql
