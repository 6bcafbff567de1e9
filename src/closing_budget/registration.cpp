/*
 * Registers six window classes under the names they are known by, three with the Modal rule and
 * three with Exclusive. The compiler does not compare the text with the class, so both must be
 * changed together.
 */
#include "registration.h"

#include "frmACCRAT.h"
#include "frmRIPPRE.h"
#include "frmRATSUP.h"
#include "frmSALGRID.h"
#include "frmSTPREV.h"
#include "frmSTSUBITO.h"

#include "forms/factory.h"

void registerBudgetClosingWindows()
{
    registerGuarded<frmRIPPRE>(QStringLiteral("frmRIPPRE"), OpenRule::Modal);
    registerGuarded<frmSALGRID>(QStringLiteral("frmSALGRID"), OpenRule::Exclusive);
    registerGuarded<frmRATSUP>(QStringLiteral("frmRATSUP"), OpenRule::Modal);
    registerGuarded<frmACCRAT>(QStringLiteral("frmACCRAT"), OpenRule::Exclusive);
    registerGuarded<frmSTPREV>(QStringLiteral("frmSTPREV"), OpenRule::Modal);
    registerGuarded<frmSTSUBITO>(QStringLiteral("frmSTSUBITO"), OpenRule::Exclusive);
}
