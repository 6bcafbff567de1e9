/*
 * Ties window names to the code that builds them: the two lists open under the Exclusive rule, the
 * generation, copy and print windows under the Modal one.
 */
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
    // The maker runs after this loop has ended, so it captures super by value.
    for (const bool super : {false, true})
        registerGuardedMaker(super ? QStringLiteral("frmCOGAUTOS") : QStringLiteral("frmCOGAUTOC"), OpenRule::Modal,
                             [super](platform::Database &db, QWidget *parent) { return new FinalGenerationWindow(db, super, parent); });
    registerGuarded<frmCOCOPCS>(QStringLiteral("frmCOCOPCS"), OpenRule::Modal);
    registerGuarded<frmSTPCC>(QStringLiteral("frmSTPCC"), OpenRule::Modal);
}

QWidget *openFinalListOnYear(const QString &windowName, const QString &yearDescription)
{
    // Set before openWindow(), so that a list built by that call already finds the new year.
    GestioneCorrente = yearDescription;
    OpenHooks hooks;
    hooks.skipCountTest = true;
    return openWindow(windowName, hooks);
}
