#include "registration.h"

#include "frmCOCOGRID.h"
#include "frmCOCOPCS.h"
#include "frmCOGAUTO.h"
#include "frmCOSOGRID.h"
#include "frmSTPCC.h"

#include "platform/msgbox.h"
#include "shell/globals.h"
#include "shell/windows.h"

namespace {

template <typename Window>
void add(const char *name, OpenRule rule)
{
    const QString windowName = QString::fromLatin1(name);
    registerWindow(windowName, rule, [windowName, rule](QWidget *parent) -> QWidget * {
        try {
            return new Window(DbArchivio, rule == OpenRule::Modal ? parent : nullptr);
        } catch (const platform::DbError &e) {
            platform::showError(windowName, e.message());
            return nullptr;
        }
    });
}

}  // namespace

void registerFinalChartWindows()
{
    add<frmCOCOGRID>("frmCOCOGRID", OpenRule::Exclusive);
    add<frmCOSOGRID>("frmCOSOGRID", OpenRule::Exclusive);
    add<frmCOGAUTOC>("frmCOGAUTOC", OpenRule::Modal);
    add<frmCOGAUTOS>("frmCOGAUTOS", OpenRule::Modal);
    add<frmCOCOPCS>("frmCOCOPCS", OpenRule::Modal);
    add<frmSTPCC>("frmSTPCC", OpenRule::Modal);
}

QWidget *openFinalListOnYear(const QString &windowName, const QString &yearDescription)
{
    GestioneCorrente = yearDescription;
    OpenHooks hooks;
    hooks.skipCountTest = true;
    return openWindow(windowName, hooks);
}
