/*
 * Shows the supercondominiums in a ListWindow set up from one block of parameters, and adds a
 * button for the member condominiums of the current row. The base class runs the list, while the
 * overrides supply the record window, the deletion and the step after it.
 */
#include "frmSUPGRID.h"

#include "frmCONSUP.h"
#include "frmSUPCONDOMINI.h"
#include "supercondominiums.h"

#include "forms/guard.h"
#include "platform/msgbox.h"

#include <QPushButton>

namespace {

ListWindowParams supercondominiumsParams()
{
    ListWindowParams p;
    p.name = QStringLiteral("frmSUPGRID");
    p.caption = QStringLiteral("Supercondominii");
    // The type-ahead field, the code field and the columns below are all names looked up in this
    // result, so a change to the query must keep them.
    p.recordSource = QStringLiteral("select * from ansuper order by asu_descrb");
    p.typeAheadField = QStringLiteral("asu_descrb");
    p.codeField = QStringLiteral("asu_codsup");
    p.widthKeyPrefix = QStringLiteral("SupgridCol");
    p.columns = {{QStringLiteral("asu_descrb"), QStringLiteral("Descrizione breve")},
                 {QStringLiteral("asu_descr1"), QStringLiteral("Denominazione")},
                 {QStringLiteral("asu_descr2"), QStringLiteral("Via e numero civico")},
                 {QStringLiteral("asu_citta"), QStringLiteral("Citta")}};
    p.emptySelectionMessage = QStringLiteral("Selezionare un supercondominio!");
    p.insertTip = QStringLiteral("Inserisci un nuovo supercondominio");
    p.modifyTip = QStringLiteral("Modifica il supercondominio");
    p.deleteTip = QStringLiteral("Elimina un supercondominio");
    p.exitTip = QStringLiteral("Esci dall'anagrafica supercondomini");
    p.deleteHelpContext = 36;
    return p;
}

}  // namespace

frmSUPGRID::frmSUPGRID(platform::Database &db, QWidget *parent) : ListWindow(db, supercondominiumsParams(), parent)
{
    connect(addButton(QStringLiteral("Cmd_con"), QStringLiteral("&Condominii"),
                      QStringLiteral("Visualizza i condomini facenti parte del supercondominio"), exitButtonIndex()),
            &QPushButton::clicked, this, &frmSUPGRID::condominii);
}

QString frmSUPGRID::runRecordWindow()
{
    return runRecord<frmSUPCONDOMINI>();
}

std::optional<Refusal> frmSUPGRID::deleteRow(const QString &code) { return Supercondominiums::remove(db(), code); }

// The deletion of this list ends on its first row.
void frmSUPGRID::rowDeleted() { activate(); }

void frmSUPGRID::condominii()
{
    // Without a current row there is no code to read; leaving here also keeps Filsupe and Dessupe
    // as they were.
    if (!hasCurrentRow()) {
        platform::MsgBox(QStringLiteral("Selezionare un Supercondominio !"), platform::Buttons::Ok,
                         platform::Icon::Critical);
        return;
    }
    // Both values are taken from the current row before the dialog opens. exec() returns only when
    // the dialog closes, so the local window lives as long as it is shown.
    Filsupe = currentCode();
    Dessupe = MyRS().value(QStringLiteral("asu_descrb")).toString();
    guarded(objectName(), [&] {
        frmCONSUP members(db(), Filsupe, Dessupe, this);
        members.exec();
    });
}
