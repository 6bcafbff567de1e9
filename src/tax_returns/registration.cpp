/*
 * Registers the six tax-return windows under their class names, all with the modal opening rule. A
 * further window needs its header and a line of its own here.
 */
#include "registration.h"

#include "frm770CU.h"
#include "frm770SC.h"
#include "frm770SS.h"
#include "frm770ST.h"

#include "forms/factory.h"

#include "frm770SW.h"
#include "frm770SX.h"

void registerTaxReturnWindows()
{
    registerGuarded<frm770SC>(QStringLiteral("frm770SC"), OpenRule::Modal);
    registerGuarded<frm770SS>(QStringLiteral("frm770SS"), OpenRule::Modal);
    registerGuarded<frm770ST>(QStringLiteral("frm770ST"), OpenRule::Modal);
    registerGuarded<frm770CU>(QStringLiteral("frm770CU"), OpenRule::Modal);
    registerGuarded<frm770SX>(QStringLiteral("frm770SX"), OpenRule::Modal);
    registerGuarded<frm770SW>(QStringLiteral("frm770SW"), OpenRule::Modal);
}
