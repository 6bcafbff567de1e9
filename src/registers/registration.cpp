#include "registration.h"

#include "frmTPBGRID.h"

#include "forms/factory.h"

void registerRegisterBookWindows()
{
    registerGuarded<frmTPBGRID>(QStringLiteral("frmTPBGRID"), OpenRule::Exclusive);
}
