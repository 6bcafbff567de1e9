/*
 * Ties each meter window class to a text name equal to its class name, with the same modal opening
 * rule for all of them. A new window of this group needs a line here and its class declared by one
 * of the includes.
 */
#include "registration.h"

#include "frmASSMIN.h"
#include "frmLETTPC.h"
#include "frmLETTPP.h"
#include "frmRIPLETACQ.h"
#include "frmSTACQPP.h"
#include "frmTARACQ.h"

#include "forms/factory.h"

void registerMeterWindows()
{
    registerGuarded<frmSTACQPP>(QStringLiteral("frmSTACQPP"), OpenRule::Modal);
    registerGuarded<frmTARACQ>(QStringLiteral("frmTARACQ"), OpenRule::Modal);
    registerGuarded<frmLETTPP>(QStringLiteral("frmLETTPP"), OpenRule::Modal);
    registerGuarded<frmLETTPC>(QStringLiteral("frmLETTPC"), OpenRule::Modal);
    registerGuarded<frmRIPLETACQ>(QStringLiteral("frmRIPLETACQ"), OpenRule::Modal);
    // Opened by the menus and by the millesimal tables list, each setting the mode first.
    registerGuarded<frmASSMIN>(QStringLiteral("frmASSMIN"), OpenRule::Modal);
    registerGuarded<frmTARAGE>(QStringLiteral("frmTARAGE"), OpenRule::Modal);
}
