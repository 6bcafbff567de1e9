/*
 * Registers the four windows of this subsystem, each under the text of its own class name and all
 * with the exclusive opening rule.
 */
#include "registration.h"

#include "frmCAUSGRID.h"
#include "frmCAUSGRIDT.h"
#include "frmGESTGRID.h"
#include "frmTIPMOVGRID.h"

#include "forms/factory.h"

void registerYearWindows()
{
    registerGuarded<frmGESTGRID>(QStringLiteral("frmGESTGRID"), OpenRule::Exclusive);
    registerGuarded<frmCAUSGRID>(QStringLiteral("frmCAUSGRID"), OpenRule::Exclusive);
    registerGuarded<frmCAUSGRIDT>(QStringLiteral("frmCAUSGRIDT"), OpenRule::Exclusive);
    registerGuarded<frmTIPMOVGRID>(QStringLiteral("frmTIPMOVGRID"), OpenRule::Exclusive);
}
