/*
 * Registers five tax form windows with the window factory, under names equal to their class names
 * and with the modal open rule; none of them is created here.
 */
#include "registration.h"

#include "frmF24.h"

#include "forms/factory.h"

#include "frmSTCERTI.h"
#include "frmSTCONTFOR.h"
#include "frmSTCONTFORFAT.h"
#include "frmSTCONTRIT.h"

void registerTaxFormWindows()
{
    registerGuarded<frmF24>(QStringLiteral("frmF24"), OpenRule::Modal);
    registerGuarded<frmSTCERTI>(QStringLiteral("frmSTCERTI"), OpenRule::Modal);
    registerGuarded<frmSTCONTFOR>(QStringLiteral("frmSTCONTFOR"), OpenRule::Modal);
    registerGuarded<frmSTCONTRIT>(QStringLiteral("frmSTCONTRIT"), OpenRule::Modal);
    registerGuarded<frmSTCONTFORFAT>(QStringLiteral("frmSTCONTFORFAT"), OpenRule::Modal);
}
