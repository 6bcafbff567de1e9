/*
 * Registers the three movement windows by name with the form factory, each under the exclusive
 * open rule.
 */
#include "registration.h"

#include "frmMOVANN.h"
#include "frmMOVINS.h"
#include "frmMOVMOD.h"

#include "forms/factory.h"

void registerMovementWindows()
{
    registerGuarded<frmMOVINS>(QStringLiteral("frmMOVINS"), OpenRule::Exclusive);
    registerGuarded<frmMOVANN>(QStringLiteral("frmMOVANN"), OpenRule::Exclusive);
    registerGuarded<frmMOVMOD>(QStringLiteral("frmMOVMOD"), OpenRule::Exclusive);
}
