#include "registration.h"

#include "frmVERPROP.h"

#include "forms/factory.h"

void registerPaymentWindows()
{
    registerGuarded<frmVERPROP>(QStringLiteral("frmVERPROP"), OpenRule::Modal);
}
