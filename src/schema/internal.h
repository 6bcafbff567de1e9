#pragma once

#include "structure.h"

#include "platform/database.h"

// Helpers shared by the creation and the upgrade of the structure.
namespace schema::detail {

// The schema ("main", the linked alias) where a file table lives on this connection.
QString schemaFor(platform::Database &db, const Table &t);
bool isLinked(platform::Database &db);

bool hasTable(platform::Database &db, const QString &schemaName, const QString &table);
std::vector<platform::ColumnInfo> columnsIn(platform::Database &db, const QString &schemaName, const QString &table);

// Creates a file table as it stands after the given step (TEMP tables always whole).
void createTable(platform::Database &db, const QString &schemaName, const Table &t, int step);
void createIndexes(platform::Database &db, const QString &schemaName, const Table &t, int step);
QString indexSql(const QString &schemaName, const Table &t, const Index &ix);

// The rows every database holds; the base structure lacks those its upgrade adds.
void insertSeedRows(platform::Database &db, bool current);

}  // namespace schema::detail
