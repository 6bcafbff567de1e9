#include "registration.h"

#include "frmRIPCONS.h"

#include "forms/factory.h"

void registerFinalClosingWindows()
{
    registerGuarded<frmRIPCONS>(QStringLiteral("frmRIPCONS"), OpenRule::Modal);
}
