#include "schema.h"

#include "platform/database.h"

namespace schema {

void createDatabase(platform::Database &) {}
void prepareConnection(platform::Database &db, const QString &) { createWorkTables(db); }
void createWorkTables(platform::Database &) {}
UpgradeResult upgradeDatabase(platform::Database &, const QString &, bool) { return {}; }

}  // namespace schema
