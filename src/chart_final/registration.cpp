#include "registration.h"

#include "frmCOCOGRID.h"
#include "frmCOCOPCS.h"
#include "frmCOGAUTO.h"
#include "frmCOSOGRID.h"
#include "frmSTPCC.h"

#include "forms/factory.h"

void registerFinalChartWindows()
{
    registerGuarded<frmCOCOGRID>(QStringLiteral("frmCOCOGRID"), OpenRule::Exclusive);
    registerGuarded<frmCOSOGRID>(QStringLiteral("frmCOSOGRID"), OpenRule::Exclusive);
    registerGuarded<frmCOGAUTOC>(QStringLiteral("frmCOGAUTOC"), OpenRule::Modal);
    registerGuarded<frmCOGAUTOS>(QStringLiteral("frmCOGAUTOS"), OpenRule::Modal);
    registerGuarded<frmCOCOPCS>(QStringLiteral("frmCOCOPCS"), OpenRule::Modal);
    registerGuarded<frmSTPCC>(QStringLiteral("frmSTPCC"), OpenRule::Modal);
}

QWidget *openFinalListOnYear(const QString &windowName, const QString &yearDescription)
{
    GestioneCorrente = yearDescription;
    OpenHooks hooks;
    hooks.skipCountTest = true;
    return openWindow(windowName, hooks);
}
