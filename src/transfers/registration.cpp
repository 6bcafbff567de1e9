/*
 * Registers the five windows for transfers, tenancies and expense splits with the window factory,
 * each under its class name and with the Modal rule.
 */
#include "registration.h"

#include "frmCES.h"
#include "frmCLC.h"
#include "frmSTESC.h"
#include "frmSTLC.h"
#include "frmSUD.h"

#include "forms/factory.h"

void registerTransferWindows()
{
    registerGuarded<frmCES>(QStringLiteral("frmCES"), OpenRule::Modal);
    registerGuarded<frmSUD>(QStringLiteral("frmSUD"), OpenRule::Modal);
    registerGuarded<frmSTLC>(QStringLiteral("frmSTLC"), OpenRule::Modal);
    registerGuarded<frmCLC>(QStringLiteral("frmCLC"), OpenRule::Modal);
    registerGuarded<frmSTESC>(QStringLiteral("frmSTESC"), OpenRule::Modal);
}
