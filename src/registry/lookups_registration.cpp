/*
 * Gives registerWindow three names, each to be opened modally, with a factory that builds the
 * matching window on DbArchivio under the given parent; construction sits inside the lambdas, so
 * registering builds none itself.
 */
#include "lookups_registration.h"

#include "frmCITTA.h"
#include "frmPROV.h"
#include "frmTIPOLOG.h"

#include "shell/globals.h"
#include "shell/windows.h"

void registerLookupWindows()
{
    registerWindow(QStringLiteral("frmCITTA"), OpenRule::Modal,
                   [](QWidget *parent) -> QWidget * { return new frmCITTA(DbArchivio, parent); });
    registerWindow(QStringLiteral("frmPROV"), OpenRule::Modal,
                   [](QWidget *parent) -> QWidget * { return new frmPROV(DbArchivio, parent); });
    registerWindow(QStringLiteral("frmTIPOLOG"), OpenRule::Modal,
                   [](QWidget *parent) -> QWidget * { return new frmTIPOLOG(DbArchivio, parent); });
}
