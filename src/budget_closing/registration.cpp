/*
 * Registers the frmRIPPRE window under its class name, opened modally.
 */
#include "registration.h"

#include "frmRIPPRE.h"

#include "forms/factory.h"

void registerBudgetClosingWindows()
{
    registerGuarded<frmRIPPRE>(QStringLiteral("frmRIPPRE"), OpenRule::Modal);
}
