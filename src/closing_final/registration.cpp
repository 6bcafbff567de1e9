#include "registration.h"

#include "frmSTRIASCA.h"

#include "forms/factory.h"

void registerFinalClosingWindows()
{
    registerGuarded<frmSTRIASCA>(QStringLiteral("frmSTRIASCA"), OpenRule::Modal);
}
