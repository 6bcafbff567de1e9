/*
 * Registers the two utility windows by name: frmENELGRID under OpenRule::Exclusive, frmENELFATT
 * under OpenRule::Modal.
 */
#include "registration.h"

#include "frmENELFATT.h"
#include "frmENELGRID.h"

#include "forms/factory.h"

void registerUtilityWindows()
{
    registerGuarded<frmENELGRID>(QStringLiteral("frmENELGRID"), OpenRule::Exclusive);
    registerGuarded<frmENELFATT>(QStringLiteral("frmENELFATT"), OpenRule::Modal);
}
