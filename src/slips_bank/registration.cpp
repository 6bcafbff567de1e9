/*
 * Registers the bank slip window frmSTBB by name, to open modally.
 */
#include "registration.h"

#include "frmSTBB.h"

#include "forms/factory.h"

void registerBankSlipWindows()
{
    registerGuarded<frmSTBB>(QStringLiteral("frmSTBB"), OpenRule::Modal);
}
