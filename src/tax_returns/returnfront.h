#pragma once

#include <QString>

namespace platform {
class Database;
}

// The front page of the withholding agent's return: the agent's identification, its administrator and,
// for a condominium, its fiscal domicile. The same for every year.
namespace ReturnFront {

// How many agents the front page of SUPER/CODE finds: 1, or 0 when the code names no record (an agent
// without administrator still gives its row).
int count(platform::Database &db, bool super, const QString &code);

// Sets QST770SX, the stored query the front page template reads, to the agent's selection.
void setQuery(platform::Database &db, bool super, const QString &code);

}  // namespace ReturnFront
