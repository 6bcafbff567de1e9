#include "registration.h"

#include "frmCOPYBAK.h"
#include "frmDEL.h"
#include "frmSELARCH.h"

#include "forms/factory.h"

void registerDataUtilityWindows()
{
    registerGuarded<frmDEL>(QStringLiteral("frmDEL"), OpenRule::Modal);
    registerWindow(QStringLiteral("frmCOPYBAK"), OpenRule::Modal,
                   guardedFactory(QStringLiteral("frmCOPYBAK"), [](QWidget *parent) { return new frmCOPYBAK(parent); }));
    // Works without the archive: the way out of a data folder holding no database.
    registerWindow(QStringLiteral("frmSELARCH"), OpenRule::Modal,
                   guardedFactory(QStringLiteral("frmSELARCH"), [](QWidget *parent) { return new frmSELARCH(parent); }));
}
