#include "registration.h"

#include "frmPROGRID.h"

#include "platform/msgbox.h"
#include "shell/globals.h"
#include "shell/windows.h"

void registerRegistryWindows()
{
    registerWindow(QStringLiteral("frmPROGRID"), OpenRule::Tolerated, [](QWidget *) -> QWidget * {
        try {
            return new frmPROGRID(DbArchivio);
        } catch (const platform::DbError &e) {
            platform::showError(QStringLiteral("frmPROGRID"), e.message());
            return nullptr;
        }
    });
}
