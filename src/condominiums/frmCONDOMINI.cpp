#include "frmCONDOMINI.h"

#include "condominiums.h"

namespace {

OwnerRecordWindow::Kind condominiumKind()
{
    OwnerRecordWindow::Kind k;
    RecordWindowParams &p = k.params;
    p.name = QStringLiteral("frmCONDOMINI");
    p.caption = QStringLiteral("Condominii");
    p.positionKey = QStringLiteral("Condomini");
    p.saveTip = QStringLiteral("Esci dall'anagrafica condomini salvando le modifiche");
    p.cancelTip = QStringLiteral("Esci dall'anagrafica condomini annullando le modifiche");
    p.tabs = {{QStringLiteral("&Informazioni di base"), 163},
              {QStringLiteral("I&ntestazioni"), 164},
              {QStringLiteral("&Varie"), 166}};
    k.prefix = QStringLiteral("ACO");
    k.owner = QStringLiteral("condominio");
    k.condominium = true;
    k.fields = &Condominiums::fields;
    k.load = &Condominiums::load;
    k.save = &Condominiums::save;
    return k;
}

}  // namespace

frmCONDOMINI::frmCONDOMINI(platform::Database &db, bool insert, const QString &code, QWidget *parent)
    : OwnerRecordWindow(db, condominiumKind(), insert, code, parent)
{
}
