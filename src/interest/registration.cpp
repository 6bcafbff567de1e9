/*
 * Registers both late-interest windows under their class names, as guarded modal windows.
 */
#include "registration.h"

#include "frmINMORA.h"

#include "forms/factory.h"

void registerInterestWindows()
{
    registerGuarded<frmINMORA>(QStringLiteral("frmINMORA"), OpenRule::Modal);
    registerGuarded<frmINMORAP>(QStringLiteral("frmINMORAP"), OpenRule::Modal);
}
