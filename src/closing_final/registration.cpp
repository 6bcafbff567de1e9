#include "registration.h"

#include "frmSTCONS.h"

#include "forms/factory.h"

void registerFinalClosingWindows()
{
    registerGuarded<frmSTCONS>(QStringLiteral("frmSTCONS"), OpenRule::Modal);
}
