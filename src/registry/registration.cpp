/*
 * Registers frmPROGRID with the window factory under its class name.
 */
#include "registration.h"

#include "frmPROGRID.h"

#include "forms/factory.h"

void registerRegistryWindows()
{
    registerGuarded<frmPROGRID>(QStringLiteral("frmPROGRID"), OpenRule::Tolerated);
}
