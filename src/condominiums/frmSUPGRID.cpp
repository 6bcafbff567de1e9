#include "frmSUPGRID.h"

#include "frmCONSUP.h"
#include "frmSUPCONDOMINI.h"
#include "supercondominiums.h"

#include "platform/msgbox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

namespace {

ListWindowParams supercondominiumsParams()
{
    ListWindowParams p;
    p.name = QStringLiteral("frmSUPGRID");
    p.caption = QStringLiteral("Supercondominii");
    p.recordSource = QStringLiteral("select * from ansuper order by asu_descrb");
    p.typeAheadField = QStringLiteral("asu_descrb");
    p.codeField = QStringLiteral("asu_codsup");
    p.widthKeyPrefix = QStringLiteral("SupgridCol");
    p.columns = {{QStringLiteral("asu_descrb"), QStringLiteral("Descrizione breve"), 3200},
                 {QStringLiteral("asu_descr1"), QStringLiteral("Denominazione"), 3200},
                 {QStringLiteral("asu_descr2"), QStringLiteral("Via e numero civico"), 3200},
                 {QStringLiteral("asu_citta"), QStringLiteral("Citta"), 3200}};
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
    auto *condominii = new QPushButton(QStringLiteral("&Condominii"), this);
    condominii->setObjectName(QStringLiteral("Cmd_con"));
    condominii->setToolTip(QStringLiteral("Visualizza i condomini facenti parte del supercondominio"));
    condominii->setAutoDefault(false);
    buttonBar()->insertWidget(buttonBar()->count() - 1, condominii);
    connect(condominii, &QPushButton::clicked, this, &frmSUPGRID::condominii);

    // The deletion of this list ends on its first row: its button and key come here.
    if (auto *del = findChild<QPushButton *>(QStringLiteral("Cmd_del"))) {
        disconnect(del, &QPushButton::clicked, nullptr, nullptr);
        connect(del, &QPushButton::clicked, this, &frmSUPGRID::elimina);
    }
}

QString frmSUPGRID::runRecordWindow()
{
    frmSUPCONDOMINI record(db(), M_Ins, M_Ins ? QString() : currentCode(), this);
    record.exec();
    return record.lastSavedCode();
}

QString frmSUPGRID::deleteRow(const QString &code)
{
    const QString refused = Supercondominiums::remove(db(), code);
    deleted_ = refused.isEmpty();
    return refused;
}

void frmSUPGRID::elimina()
{
    deleted_ = false;
    ListWindow::elimina();
    if (deleted_)
        activate();
}

void frmSUPGRID::condominii()
{
    if (!hasCurrentRow()) {
        platform::MsgBox(QStringLiteral("Selezionare un Supercondominio !"), platform::Buttons::Ok,
                         platform::Icon::Critical);
        return;
    }
    Filsupe = currentCode();
    Dessupe = MyRS().value(QStringLiteral("asu_descrb")).toString();
    try {
        frmCONSUP members(db(), Filsupe, Dessupe, this);
        members.exec();
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
    }
}

bool frmSUPGRID::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (gridKeyCode(key->key(), key->modifiers()) == 46) {
            elimina();
            return true;
        }
    }
    return ListWindow::eventFilter(watched, event);
}
