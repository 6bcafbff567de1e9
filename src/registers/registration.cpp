#include "registration.h"

#include "frmCATGRID.h"

#include "forms/factory.h"

void registerRegisterBookWindows()
{
    registerGuarded<frmCATGRID>(QStringLiteral("frmCATGRID"), OpenRule::Exclusive);
}
