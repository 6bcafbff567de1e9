#include "registration.h"

#include "frmPRCOGRID.h"
#include "frmPRCOPCS.h"
#include "frmPRGAUTO.h"
#include "frmPRSOGRID.h"
#include "frmSTPCP.h"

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

void registerBudgetChartWindows()
{
    add<frmPRCOGRID>("frmPRCOGRID", OpenRule::Exclusive);
    add<frmPRSOGRID>("frmPRSOGRID", OpenRule::Exclusive);
    add<frmPRGAUTOC>("frmPRGAUTOC", OpenRule::Modal);
    add<frmPRGAUTOS>("frmPRGAUTOS", OpenRule::Modal);
    add<frmPRCOPCS>("frmPRCOPCS", OpenRule::Modal);
    add<frmSTPCP>("frmSTPCP", OpenRule::Modal);
}
