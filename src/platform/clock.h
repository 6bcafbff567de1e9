#pragma once

#include <QDate>
#include <QDateTime>

namespace platform {

// The program's one clock: nothing else reads the system date, so tests can fix "today".
QDate today();
QDateTime now();
// A valid date-time fixes the clock there; an invalid one gives the system clock back.
void setClock(const QDateTime &fixed);

}  // namespace platform
