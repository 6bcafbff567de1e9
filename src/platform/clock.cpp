/*
 * Gives the current date and time from one replaceable source: fixedNow wins while it is valid.
 */
#include "platform/clock.h"

namespace platform {

namespace {
QDateTime fixedNow;
}

QDateTime now() { return fixedNow.isValid() ? fixedNow : QDateTime::currentDateTime(); }

QDate today() { return now().date(); }

void setClock(const QDateTime &fixed) { fixedNow = fixed; }

}  // namespace platform
