#include "suppliers_registration.h"

#include "frmFORGRID.h"

#include "platform/msgbox.h"
#include "shell/globals.h"
#include "shell/windows.h"

void registerSupplierWindows()
{
    registerWindow(QStringLiteral("frmFORGRID"), OpenRule::Tolerated, [](QWidget *) -> QWidget * {
        try {
            return new frmFORGRID(DbArchivio);
        } catch (const platform::DbError &e) {
            platform::showError(QStringLiteral("frmFORGRID"), e.message());
            return nullptr;
        }
    });
}
