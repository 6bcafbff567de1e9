#include "registration.h"

#include "frmMILLGRID.h"
#include "frmTBMILLDER.h"
#include "frmTBMILLGRID.h"

#include "platform/msgbox.h"
#include "shell/globals.h"
#include "shell/windows.h"

namespace {

template <class Window>
WindowFactory factory(const char *name)
{
    return [name](QWidget *parent) -> QWidget * {
        try {
            if constexpr (std::is_base_of_v<QDialog, Window>)
                return new Window(DbArchivio, parent);
            else
                return new Window(DbArchivio);
        } catch (const platform::DbError &e) {
            platform::showError(QLatin1String(name), e.message());
            return nullptr;
        }
    };
}

}  // namespace

void registerMillesimalWindows()
{
    registerWindow(QStringLiteral("frmTBMILLGRID"), OpenRule::Exclusive, factory<frmTBMILLGRID>("frmTBMILLGRID"));
    registerWindow(QStringLiteral("frmMILLGRID"), OpenRule::Exclusive, factory<frmMILLGRID>("frmMILLGRID"));
    registerWindow(QStringLiteral("frmTBMILLDER"), OpenRule::Modal, factory<frmTBMILLDER>("frmTBMILLDER"));
}
