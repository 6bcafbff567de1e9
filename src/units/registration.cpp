/*
 * Ties four window classes to the names they are registered under: frmINTS and frmINTA with the
 * modal rule, the two grid windows with the exclusive one.
 */
#include "registration.h"

#include "frmINTA.h"
#include "frmINTS.h"
#include "frmPROINTGRID.h"
#include "frmSPOINTGRID.h"

#include "forms/factory.h"

void registerUnitWindows()
{
    registerGuarded<frmINTS>(QStringLiteral("frmINTS"), OpenRule::Modal);
    registerGuarded<frmINTA>(QStringLiteral("frmINTA"), OpenRule::Modal);
    registerGuarded<frmPROINTGRID>(QStringLiteral("frmPROINTGRID"), OpenRule::Exclusive);
    registerGuarded<frmSPOINTGRID>(QStringLiteral("frmSPOINTGRID"), OpenRule::Exclusive);
}
