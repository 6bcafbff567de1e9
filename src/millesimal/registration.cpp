/*
 * Registers the three millesimal windows under their class names: two open as Exclusive,
 * frmTBMILLDER as Modal.
 */
#include "registration.h"

#include "frmMILLGRID.h"
#include "frmTBMILLDER.h"
#include "frmTBMILLGRID.h"

#include "forms/factory.h"

void registerMillesimalWindows()
{
    registerGuarded<frmTBMILLGRID>(QStringLiteral("frmTBMILLGRID"), OpenRule::Exclusive);
    registerGuarded<frmMILLGRID>(QStringLiteral("frmMILLGRID"), OpenRule::Exclusive);
    registerGuarded<frmTBMILLDER>(QStringLiteral("frmTBMILLDER"), OpenRule::Modal);
}
