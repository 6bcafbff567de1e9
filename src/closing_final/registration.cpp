/*
 * Registers the three windows of the final closing with the form factory, each one to be opened as
 * modal.
 */
#include "registration.h"

#include "frmSTCONS.h"
#include "frmSTRIASCA.h"
#include "frmRIPCONS.h"

#include "forms/factory.h"

void registerFinalClosingWindows()
{
    registerGuarded<frmSTCONS>(QStringLiteral("frmSTCONS"), OpenRule::Modal);
    registerGuarded<frmSTRIASCA>(QStringLiteral("frmSTRIASCA"), OpenRule::Modal);
    registerGuarded<frmRIPCONS>(QStringLiteral("frmRIPCONS"), OpenRule::Modal);
}
