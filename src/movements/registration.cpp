#include "registration.h"

#include "frmMOVANN.h"
#include "frmMOVINS.h"

#include "forms/factory.h"

void registerMovementWindows()
{
    registerGuarded<frmMOVINS>(QStringLiteral("frmMOVINS"), OpenRule::Exclusive);
    registerGuarded<frmMOVANN>(QStringLiteral("frmMOVANN"), OpenRule::Exclusive);
}
