/*
 * Registers four windows by name: two lists under the exclusive rule and two modal account
 * windows, whose factory takes its arguments from the loaded banks' list.
 */
#include "registration.h"

#include "frmCONGRID.h"
#include "frmSUPGRID.h"
#include "frmTIPCON.h"
#include "frmTIPSUP.h"

#include "forms/factory.h"

namespace {

// The account windows are opened by the banks' list, whose kTipmov and kDescr name the account.
template <class Window>
WindowFactory accountWindow(const QString &name)
{
    return guardedFactory(name, [](QWidget *parent) -> QWidget * {
        // The list is looked up at each opening, not at registration, so the window gets the
        // account named at that moment; with no list loaded, the factory gives no window.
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
    registerGuarded<frmCONGRID>(QStringLiteral("frmCONGRID"), OpenRule::Exclusive);
    registerGuarded<frmSUPGRID>(QStringLiteral("frmSUPGRID"), OpenRule::Exclusive);
    registerWindow(QStringLiteral("frmTIPCON"), OpenRule::Modal, accountWindow<frmTIPCON>(QStringLiteral("frmTIPCON")));
    registerWindow(QStringLiteral("frmTIPSUP"), OpenRule::Modal, accountWindow<frmTIPSUP>(QStringLiteral("frmTIPSUP")));
}
