/*
 * Registers the four tax deduction windows, each under its own name and with the modal opening
 * rule; a new window of this group needs its line here.
 */
#include "registration.h"

#include "frmCOMAGEENT.h"
#include "frmSTCONS36.h"
#include "frmTRAVER36.h"

#include "forms/factory.h"

#include "frmRIPCONS36.h"

void registerTaxDeductionWindows()
{
    registerGuarded<frmRIPCONS36>(QStringLiteral("frmRIPCONS36"), OpenRule::Modal);
    registerGuarded<frmCOMAGEENT>(QStringLiteral("frmCOMAGEENT"), OpenRule::Modal);
    registerGuarded<frmSTCONS36>(QStringLiteral("frmSTCONS36"), OpenRule::Modal);
    registerGuarded<frmTRAVER36>(QStringLiteral("frmTRAVER36"), OpenRule::Modal);
}
