#pragma once

#include "platform/database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

// Reading and writing one plain row as a map from upper-case field name to value, following the
// declared structure: an empty text is written as the column's declared default (Null when it has
// none, '' for the codes declared so), a text is cut to the column's declared width and a date
// (QDate) is written as ISO text, Null when invalid. Table and field names are the program's own.
namespace rowwriter {

// The value the column stores for `value`, by the rules above.
QVariant columnValue(const QString &table, const QString &column, const QVariant &value);

// The column's declared width in characters; 0 for a column without one.
int width(const QString &table, const QString &column);

// The text cut to the column's declared width (unchanged for a column without one).
QString cut(const QString &table, const QString &column, const QString &text);

// The row whose code field equals `code`, with the code and the listed fields as texts (Null as
// the empty text); empty when none.
QVariantMap load(platform::Database &db, const QString &table, const QString &codeField, const QString &code,
                 const QStringList &fields);

// Inserts a new row under `code`, or rewrites the listed fields of the row with that code.
void write(platform::Database &db, const QString &table, const QString &codeField, const QString &code,
           const QStringList &fields, const QVariantMap &record, bool insert);

}  // namespace rowwriter
