/*
 * Registers frmFORGRID with the window factory under its class name.
 */
#include "suppliers_registration.h"

#include "frmFORGRID.h"

#include "forms/factory.h"

void registerSupplierWindows()
{
    registerGuarded<frmFORGRID>(QStringLiteral("frmFORGRID"), OpenRule::Tolerated);
}
