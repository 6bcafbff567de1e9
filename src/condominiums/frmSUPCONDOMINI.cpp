#include "frmSUPCONDOMINI.h"

#include "supercondominiums.h"

namespace {

OwnerRecordWindow::Kind supercondominiumKind()
{
    OwnerRecordWindow::Kind k;
    RecordWindowParams &p = k.params;
    p.name = QStringLiteral("frmSUPCONDOMINI");
    p.caption = QStringLiteral("Supercondominii");
    p.positionKey = QStringLiteral("Supcondomini");
    p.saveTip = QStringLiteral("Esci dall'anagrafica supercondomini salvando le modifiche");
    p.cancelTip = QStringLiteral("Esci dall'anagrafica supercondomini annullando le modifiche");
    p.tabs = {{QStringLiteral("&Informazioni di base"), 189},
              {QStringLiteral("I&ntestazioni"), 190},
              {QStringLiteral("&Varie"), 191}};
    k.prefix = QStringLiteral("ASU");
    k.owner = QStringLiteral("supercondominio");
    k.fields = &Supercondominiums::fields;
    k.load = &Supercondominiums::load;
    k.save = &Supercondominiums::save;
    return k;
}

}  // namespace

frmSUPCONDOMINI::frmSUPCONDOMINI(platform::Database &db, bool insert, const QString &code, QWidget *parent)
    : OwnerRecordWindow(db, supercondominiumKind(), insert, code, parent)
{
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}
