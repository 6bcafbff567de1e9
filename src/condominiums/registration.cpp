#include "registration.h"

#include "frmCONGRID.h"
#include "frmSUPGRID.h"
#include "frmTIPCON.h"
#include "frmTIPSUP.h"

#include "platform/msgbox.h"
#include "shell/globals.h"
#include "shell/windows.h"

#include <functional>

namespace {

WindowFactory guardedFactory(const QString &name, std::function<QWidget *(QWidget *)> make)
{
    return [name, make](QWidget *parent) -> QWidget * {
        try {
            return make(parent);
        } catch (const platform::DbError &e) {
            platform::showError(name, e.message());
            return nullptr;
        }
    };
}

// The account windows are opened by the banks' list, whose kTipmov and kDescr name the account.
template <class Window>
WindowFactory accountWindow(const QString &name)
{
    return guardedFactory(name, [](QWidget *parent) -> QWidget * {
        QWidget *banks = loadedWindow(QStringLiteral("frmTIPMOVGRID"));
        if (!banks)
            return nullptr;
        return new Window(DbArchivio, banks->property("kTipmov").toString(), banks->property("kDescr").toString(),
                          parent);
    });
}

}  // namespace

void registerCondominiumWindows()
{
    registerWindow(QStringLiteral("frmCONGRID"), OpenRule::Exclusive,
                   guardedFactory(QStringLiteral("frmCONGRID"), [](QWidget *) { return new frmCONGRID(DbArchivio); }));
    registerWindow(QStringLiteral("frmSUPGRID"), OpenRule::Exclusive,
                   guardedFactory(QStringLiteral("frmSUPGRID"), [](QWidget *) { return new frmSUPGRID(DbArchivio); }));
    registerWindow(QStringLiteral("frmTIPCON"), OpenRule::Modal, accountWindow<frmTIPCON>(QStringLiteral("frmTIPCON")));
    registerWindow(QStringLiteral("frmTIPSUP"), OpenRule::Modal, accountWindow<frmTIPSUP>(QStringLiteral("frmTIPSUP")));
}
