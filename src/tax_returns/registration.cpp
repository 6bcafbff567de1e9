#include "registration.h"

#include "forms/factory.h"

#include "frm770SW.h"
#include "frm770SX.h"

void registerTaxReturnWindows()
{
    registerGuarded<frm770SX>(QStringLiteral("frm770SX"), OpenRule::Modal);
    registerGuarded<frm770SW>(QStringLiteral("frm770SW"), OpenRule::Modal);
}
