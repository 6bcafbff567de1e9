#include "registration.h"

#include "frmMOVINS.h"

#include "forms/factory.h"

void registerMovementWindows()
{
    registerGuarded<frmMOVINS>(QStringLiteral("frmMOVINS"), OpenRule::Exclusive);
}
