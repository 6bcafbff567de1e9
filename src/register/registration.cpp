/*
 * Registers the two windows of this folder by name as modal, through the guarded factory.
 */
#include "registration.h"

#include "frmREGCON.h"
#include "frmRIEFIN.h"

#include "forms/factory.h"

void registerRegisterWindows()
{
    registerGuarded<frmREGCON>(QStringLiteral("frmREGCON"), OpenRule::Modal);
    registerGuarded<frmRIEFIN>(QStringLiteral("frmRIEFIN"), OpenRule::Modal);
}
