/*
 * Registers the cadastral and access device windows under their names, both opened as Exclusive.
 */
#include "registration.h"

#include "frmCATGRID.h"
#include "frmTPBGRID.h"

#include "forms/factory.h"

void registerRegisterBookWindows()
{
    registerGuarded<frmCATGRID>(QStringLiteral("frmCATGRID"), OpenRule::Exclusive);
    registerGuarded<frmTPBGRID>(QStringLiteral("frmTPBGRID"), OpenRule::Exclusive);
}
