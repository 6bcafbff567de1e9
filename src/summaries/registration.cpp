/*
 * Registers the seven summary windows with the form factory, all to be opened modally. Each is
 * registered under its class name, the same string that its setup function puts in
 * SummarySetup::name.
 */
#include "registration.h"

#include "frmESTCON.h"
#include "frmESTPRO.h"
#include "frmSCOCON.h"
#include "frmSCOPRO.h"
#include "frmVERCOND.h"
#include "frmVERGLO.h"
#include "frmVERPRO.h"

#include "forms/factory.h"

void registerSummaryWindows()
{
    registerGuarded<frmVERGLO>(QStringLiteral("frmVERGLO"), OpenRule::Modal);
    registerGuarded<frmVERPRO>(QStringLiteral("frmVERPRO"), OpenRule::Modal);
    registerGuarded<frmVERCOND>(QStringLiteral("frmVERCOND"), OpenRule::Modal);
    registerGuarded<frmSCOPRO>(QStringLiteral("frmSCOPRO"), OpenRule::Modal);
    registerGuarded<frmSCOCON>(QStringLiteral("frmSCOCON"), OpenRule::Modal);
    registerGuarded<frmESTPRO>(QStringLiteral("frmESTPRO"), OpenRule::Modal);
    registerGuarded<frmESTCON>(QStringLiteral("frmESTCON"), OpenRule::Modal);
}
