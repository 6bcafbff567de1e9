#include "registration.h"

#include "frmCAUSGRID.h"
#include "frmCAUSGRIDT.h"
#include "frmGESTGRID.h"
#include "frmTIPMOVGRID.h"

#include "platform/msgbox.h"
#include "shell/globals.h"
#include "shell/windows.h"

namespace {

template <typename Window>
void registerExclusive(const QString &name)
{
    registerWindow(name, OpenRule::Exclusive, [name](QWidget *) -> QWidget * {
        try {
            return new Window(DbArchivio);
        } catch (const platform::DbError &e) {
            platform::showError(name, e.message());
            return nullptr;
        }
    });
}

}  // namespace

void registerYearWindows()
{
    registerExclusive<frmGESTGRID>(QStringLiteral("frmGESTGRID"));
    registerExclusive<frmCAUSGRID>(QStringLiteral("frmCAUSGRID"));
    registerExclusive<frmCAUSGRIDT>(QStringLiteral("frmCAUSGRIDT"));
    registerExclusive<frmTIPMOVGRID>(QStringLiteral("frmTIPMOVGRID"));
}
