#pragma once

#include "platform/database.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

// Reading and writing one row of a registry table as a map from upper-case field name to text
// (an empty text stands for Null). Table and field names are the program's own.
namespace recordio {

// The row whose code field equals `code`, with the listed fields and the code; empty when none.
QVariantMap load(platform::Database &db, const QString &table, const QString &codeField, const QString &code,
                 const QStringList &fields);

// Inserts a new row under `code`, or rewrites the listed fields of the row with that code. Texts are
// cut to their columns' widths; empty texts become Null unless the field is in `emptyAsText`.
void write(platform::Database &db, const QString &table, const QString &codeField, const QString &code,
           const QStringList &fields, const QVariantMap &record, bool insert,
           const QStringList &emptyAsText = {});

}  // namespace recordio
