/*
 * Registers the budget chart windows by name with the factory: the two lists as Exclusive, the
 * generation, frmPRCOPCS and print windows as Modal.
 */
#include "registration.h"

#include "frmPRCOGRID.h"
#include "frmPRCOPCS.h"
#include "frmPRGAUTO.h"
#include "frmPRSOGRID.h"
#include "frmSTPCP.h"

#include "forms/factory.h"

void registerBudgetChartWindows()
{
    registerGuarded<frmPRCOGRID>(QStringLiteral("frmPRCOGRID"), OpenRule::Exclusive);
    registerGuarded<frmPRSOGRID>(QStringLiteral("frmPRSOGRID"), OpenRule::Exclusive);
    // One class serves both names, told apart by the flag, which each maker captures by value.
    for (const bool super : {false, true})
        registerGuardedMaker(super ? QStringLiteral("frmPRGAUTOS") : QStringLiteral("frmPRGAUTOC"), OpenRule::Modal,
                             [super](platform::Database &db, QWidget *parent) { return new BudgetGenerationWindow(db, super, parent); });
    registerGuarded<frmPRCOPCS>(QStringLiteral("frmPRCOPCS"), OpenRule::Modal);
    registerGuarded<frmSTPCP>(QStringLiteral("frmSTPCP"), OpenRule::Modal);
}
