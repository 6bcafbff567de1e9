/*
 * Registers the movement print windows with the form factory, as modal windows. Each line ties a
 * class to the name it is registered under, so class and text have to be changed together.
 */
#include "registration.h"

#include "frmMOVSTA.h"
#include "frmMOVSTAA.h"
#include "frmMOVSTAB.h"
#include "frmMOVSTAC.h"
#include "frmMOVSTAF.h"
#include "frmMOVSTAR.h"

#include "forms/factory.h"

void registerMovementPrintWindows()
{
    registerGuarded<frmMOVSTA>(QStringLiteral("frmMOVSTA"), OpenRule::Modal);
    registerGuarded<frmMOVSTAC>(QStringLiteral("frmMOVSTAC"), OpenRule::Modal);
    registerGuarded<frmMOVSTAB>(QStringLiteral("frmMOVSTAB"), OpenRule::Modal);
    registerGuarded<frmMOVSTAA>(QStringLiteral("frmMOVSTAA"), OpenRule::Modal);
    registerGuarded<frmMOVSTAR>(QStringLiteral("frmMOVSTAR"), OpenRule::Modal);
    registerGuarded<frmMOVSTAF>(QStringLiteral("frmMOVSTAF"), OpenRule::Modal);
}
