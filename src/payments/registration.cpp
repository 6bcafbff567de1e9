/*
 * Registers the two payment windows under their names, both to open modally.
 */
#include "registration.h"

#include "frmVERPROP.h"
#include "frmRICHPRO.h"

#include "forms/factory.h"

void registerPaymentWindows()
{
    registerGuarded<frmVERPROP>(QStringLiteral("frmVERPROP"), OpenRule::Modal);
    registerGuarded<frmRICHPRO>(QStringLiteral("frmRICHPRO"), OpenRule::Modal);
}
