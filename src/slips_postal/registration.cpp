/*
 * Registers the three postal slip windows by name, each to open modally through the guarded
 * factory.
 */
#include "registration.h"

#include "frmSTCC.h"
#include "frmSTCC2.h"
#include "frmSTCC3.h"

#include "forms/factory.h"

void registerPostalSlipWindows()
{
    registerGuarded<frmSTCC>(QStringLiteral("frmSTCC"), OpenRule::Modal);
    registerGuarded<frmSTCC2>(QStringLiteral("frmSTCC2"), OpenRule::Modal);
    registerGuarded<frmSTCC3>(QStringLiteral("frmSTCC3"), OpenRule::Modal);
}
