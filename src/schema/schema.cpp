#include "schema.h"

#include "platform/database.h"

namespace schema {

void createDatabase(platform::Database &) {}
void createWorkTables(platform::Database &) {}

}  // namespace schema
