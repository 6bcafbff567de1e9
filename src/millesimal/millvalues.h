#pragma once

#include "platform/database.h"

#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

// One line of the values grid: a unit's value in the chosen table, with its principal owner.
struct MillValueRow {
    qint64 rowid = 0;  // of the work-table row
    QString codcon, codtbm, codsca, codint, codsup;
    QString scala, descb, descr, cognome, nome;
    double valore = 0;
};

// The data work of the millesimal values grid on ANMILL and its work table TMPMILL.
namespace MillValues {

enum class Order { Scala, Cognome, Valore, Descrizione };

// Empties TMPMILL and fills it with one row per unit that has a value row in the table and a
// principal owner (the first principal ownership row when there are several), limited to one
// staircase when `staircase` is not empty, in the order asked. Returns the rows in that order.
std::vector<MillValueRow> fill(platform::Database &db, const QString &table, const QString &staircase,
                               Order order);
// The computed total: the table's value rows, one per unit, limited to the staircase when one is
// given; a unit listed under two principal owners is not counted twice.
double total(platform::Database &db, const QString &table, const QString &staircase);

// A typed value: a decimal number without sign, in the form every field takes. None when refused.
std::optional<double> parseValue(const QString &text);
// Writes the value into ANMILL and into the work-table row.
void setValue(platform::Database &db, const MillValueRow &row, double value);

// Makes the table's set total the computed total rounded to six decimals; returns what was stored.
double adjust(platform::Database &db, const QString &table, double computed);

// The question to ask on leaving when the table's set total and the sum of all its values differ
// (each rounded to six decimals); empty when there is nothing to ask.
QString exitQuestion(platform::Database &db, const QString &table);

// Six decimals with the decimal comma: "1000,000000".
QString format(double value);
// The text the search under "Valore m/m" matches against.
QString searchText(double value);

}  // namespace MillValues
