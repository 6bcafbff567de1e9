#include "registration.h"

#include "frmF24.h"

#include "forms/factory.h"

void registerTaxFormWindows()
{
    registerGuarded<frmF24>(QStringLiteral("frmF24"), OpenRule::Modal);
}
