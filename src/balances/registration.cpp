/*
 * Registers the three balance windows with the form factory, each under its class name and to be
 * opened modally.
 */
#include "registration.h"

#include "frmGENSAL.h"
#include "frmRECSAL.h"
#include "frmSTDIST.h"

#include "forms/factory.h"

void registerBalanceWindows()
{
    registerGuarded<frmGENSAL>(QStringLiteral("frmGENSAL"), OpenRule::Modal);
    registerGuarded<frmRECSAL>(QStringLiteral("frmRECSAL"), OpenRule::Modal);
    registerGuarded<frmSTDIST>(QStringLiteral("frmSTDIST"), OpenRule::Modal);
}
