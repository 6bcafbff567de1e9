/*
 * Lists the accounts of a budget year and starts the work on them. Inserting and changing open
 * frmPRCO modally, while the two deletions ask for confirmation, call BudgetChart and read the
 * list again. Inserting needs only a chosen year; the other actions work from the current row and
 * stop when the list is empty.
 */
#include "frmPRCOGRID.h"

#include "budgetchart.h"
#include "frmPRCO.h"

#include "forms/guard.h"
#include "years/years.h"
#include "platform/msgbox.h"

#include <QPushButton>
#include <QTableView>

namespace {


ListWindowParams accountsParams()
{
    ListWindowParams p;
    p.name = QStringLiteral("frmPRCOGRID");
    p.caption = QStringLiteral("Piano dei conti - preventivo - conti");
    p.widthKeyPrefix = QStringLiteral("PrcogridCol");
    p.recordSource = QString::fromLatin1(BudgetChart::kAccountsListSql);
    p.typeAheadField = QStringLiteral("APV_CONTO");
    p.columns = {{QStringLiteral("APV_CONTO"), QStringLiteral("Sigla del conto")},
                 {QStringLiteral("APV_DESCR"), QStringLiteral("Descrizione")},
                 {QStringLiteral("ATB_DESCR"), QStringLiteral("Riferimento tabellare")},
                 {QStringLiteral("APV_DAAV"), QStringLiteral("D/A")}};
    p.insertTip = QStringLiteral("Inserisci un nuovo conto");
    p.modifyTip = QStringLiteral("Modifica un conto");
    p.deleteTip = QStringLiteral("Elimina un conto");
    p.exitTip = QStringLiteral("Esci dal preventivo conti");
    return p;
}

}  // namespace

frmPRCOGRID::frmPRCOGRID(platform::Database &db, QWidget *parent) : ChartListWindow(db, accountsParams(), Years::ownerLists(), parent)
{
    connect(addButton(QStringLiteral("Cmd_delt"), QStringLiteral("Elimina &tutto"), QStringLiteral("Elimina tutti i conti"),
                      exitButtonIndex()),
            &QPushButton::clicked, this, &frmPRCOGRID::eliminaTutto);
}

void frmPRCOGRID::inserimento()
{
    // An empty list is no obstacle here, because the first account of a year has to be creatable.
    if (!selection().yearChosen()) {
        critical(QStringLiteral("Selezionare una gestione !"));
        return;
    }
    openRecord(true, 0, [&] {
        // The row stays empty because frmPRCO reads it in modify mode only; the new account takes
        // its key from the list's current choices.
        frmPRCO record(db(), {txtKeyS, txtKeyC, txtKeyG}, true, {}, this);
        runModal(record);
    });
}

void frmPRCOGRID::modifica()
{
    if (listEmpty()) {
        critical(kChooseOwnerAndYear);
        return;
    }
    // The current position goes along with the request, whereas an insertion passes 0.
    openRecord(false, TmpRS().absolutePosition(), [&] {
        frmPRCO record(db(), {txtKeyS, txtKeyC, txtKeyG}, false, currentValues(), this);
        runModal(record);
    });
}

void frmPRCOGRID::elimina()
{
    if (listEmpty()) {
        critical(kChooseOwnerAndYear);
        return;
    }
    if (!confirmed(QStringLiteral("Confermi cancellazione conto e sottoconti ?"), 11))
        return;
    guarded(objectName(), [&] {
        BudgetChart::deleteAccount(db(), BudgetChart::rowFrom(currentValues()));
        // Runs only if the deletion did not throw, since an exception leaves the block before this
        // line.
        reread(0);
    });
}

void frmPRCOGRID::eliminaTutto()
{
    if (listEmpty()) {
        critical(kChooseOwnerAndYear);
        return;
    }
    if (!confirmed(QStringLiteral("Confermi cancellazione di tutti i conti e sottoconti ?"), 11))
        return;
    guarded(objectName(), [&] {
        // The list holds the accounts of one year, so the key of whichever row is current
        // identifies the whole year to delete.
        BudgetChart::deleteYear(db(), BudgetChart::rowFrom(currentValues()).key);
        reread(0);
    });
}
