#include "registration.h"

#include "frmCOMAGEENT.h"

#include "forms/factory.h"

void registerTaxDeductionWindows()
{
    registerGuarded<frmCOMAGEENT>(QStringLiteral("frmCOMAGEENT"), OpenRule::Modal);
}
