/*
 * Registers the notice windows under their class names: frmAVVCREGRID opens under the Exclusive
 * rule, the other two Modeless.
 */
#include "registration.h"

#include "frmAVVCREGRID.h"
#include "frmCIRETI.h"
#include "frmSTA4.h"

#include "forms/factory.h"

void registerNoticeWindows()
{
    registerGuarded<frmAVVCREGRID>(QStringLiteral("frmAVVCREGRID"), OpenRule::Exclusive);
    registerGuarded<frmSTA4>(QStringLiteral("frmSTA4"), OpenRule::Modeless);
    registerGuarded<frmCIRETI>(QStringLiteral("frmCIRETI"), OpenRule::Modeless);
}
