#pragma once

namespace platform { class Database; }

namespace schema {

// Creates the current structure and the rows every new database holds.
void createDatabase(platform::Database &db);
// Creates this connection's work tables; run after every open.
void createWorkTables(platform::Database &db);

}  // namespace schema
