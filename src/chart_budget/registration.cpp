#include "registration.h"

#include "frmPRCOGRID.h"
#include "frmPRCOPCS.h"
#include "frmPRGAUTO.h"
#include "frmPRSOGRID.h"
#include "frmSTPCP.h"

#include "forms/factory.h"

void registerBudgetChartWindows()
{
    registerGuarded<frmPRCOGRID>(QStringLiteral("frmPRCOGRID"), OpenRule::Exclusive);
    registerGuarded<frmPRSOGRID>(QStringLiteral("frmPRSOGRID"), OpenRule::Exclusive);
    registerGuarded<frmPRGAUTOC>(QStringLiteral("frmPRGAUTOC"), OpenRule::Modal);
    registerGuarded<frmPRGAUTOS>(QStringLiteral("frmPRGAUTOS"), OpenRule::Modal);
    registerGuarded<frmPRCOPCS>(QStringLiteral("frmPRCOPCS"), OpenRule::Modal);
    registerGuarded<frmSTPCP>(QStringLiteral("frmSTPCP"), OpenRule::Modal);
}
