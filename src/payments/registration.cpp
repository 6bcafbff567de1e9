#include "registration.h"

#include "frmRICHPRO.h"

#include "forms/factory.h"

void registerPaymentWindows()
{
    registerGuarded<frmRICHPRO>(QStringLiteral("frmRICHPRO"), OpenRule::Modal);
}
