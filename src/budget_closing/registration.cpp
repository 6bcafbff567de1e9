#include "registration.h"

#include "frmSTPREV.h"

#include "forms/factory.h"

void registerBudgetClosingWindows()
{
    registerGuarded<frmSTPREV>(QStringLiteral("frmSTPREV"), OpenRule::Modal);
}
