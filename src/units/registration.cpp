#include "registration.h"

#include "frmINTA.h"
#include "frmINTS.h"
#include "frmPROINTGRID.h"
#include "frmSPOINTGRID.h"

#include "platform/msgbox.h"
#include "shell/globals.h"
#include "shell/windows.h"

namespace {

template <typename Window>
void registerUnitWindow(const QString &name, OpenRule rule)
{
    registerWindow(name, rule, [name, rule](QWidget *parent) -> QWidget * {
        try {
            // Modal windows take the main window as parent; child windows are placed by the opener.
            return new Window(DbArchivio, rule == OpenRule::Modal ? parent : nullptr);
        } catch (const platform::DbError &e) {
            platform::showError(name, e.message());
            return nullptr;
        }
    });
}

}  // namespace

void registerUnitWindows()
{
    registerUnitWindow<frmINTS>(QStringLiteral("frmINTS"), OpenRule::Modal);
    registerUnitWindow<frmINTA>(QStringLiteral("frmINTA"), OpenRule::Modal);
    registerUnitWindow<frmPROINTGRID>(QStringLiteral("frmPROINTGRID"), OpenRule::Exclusive);
    registerUnitWindow<frmSPOINTGRID>(QStringLiteral("frmSPOINTGRID"), OpenRule::Exclusive);
}
