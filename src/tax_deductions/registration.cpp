#include "registration.h"

#include "frmSTCONS36.h"
#include "frmTRAVER36.h"

#include "forms/factory.h"

void registerTaxDeductionWindows()
{
    registerGuarded<frmSTCONS36>(QStringLiteral("frmSTCONS36"), OpenRule::Modal);
    registerGuarded<frmTRAVER36>(QStringLiteral("frmTRAVER36"), OpenRule::Modal);
}
