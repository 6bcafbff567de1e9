#include "registration.h"

#include "frmCOMAGEENT.h"

#include "forms/factory.h"

#include "frmRIPCONS36.h"

void registerTaxDeductionWindows()
{
    registerGuarded<frmRIPCONS36>(QStringLiteral("frmRIPCONS36"), OpenRule::Modal);
    registerGuarded<frmCOMAGEENT>(QStringLiteral("frmCOMAGEENT"), OpenRule::Modal);
}
