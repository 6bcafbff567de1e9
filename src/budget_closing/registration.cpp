#include "registration.h"

#include "frmSTPREV.h"
#include "frmSTSUBITO.h"

#include "forms/factory.h"

void registerBudgetClosingWindows()
{
    registerGuarded<frmSTPREV>(QStringLiteral("frmSTPREV"), OpenRule::Modal);
    registerGuarded<frmSTSUBITO>(QStringLiteral("frmSTSUBITO"), OpenRule::Exclusive);
}
