/*
 * Registers the two personal expense windows by name, both modal, with the window factory.
 */
#include "registration.h"

#include "frmRIPMOV01.h"
#include "frmSTDETRIP.h"

#include "forms/factory.h"

void registerPersonalExpenseWindows()
{
    registerGuarded<frmRIPMOV01>(QStringLiteral("frmRIPMOV01"), OpenRule::Modal);
    registerGuarded<frmSTDETRIP>(QStringLiteral("frmSTDETRIP"), OpenRule::Modal);
}
