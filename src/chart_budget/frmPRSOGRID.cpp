/*
 * Lists a year's budget accounts and sub-accounts and shows the budget total below the grid.
 * Reading a year sets Totaleprev from the database; a save in frmPRSO then moves that number, and
 * closing the record writes it to the label. Insert and change open frmPRSO on the current row,
 * while delete works on the row directly once BudgetChart has raised no refusal and the user has
 * confirmed.
 */
#include "frmPRSOGRID.h"

#include "budgetchart.h"
#include "frmPRSO.h"

#include "forms/guard.h"
#include "years/years.h"
#include "platform/msgbox.h"
#include "shell/funzioni.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>

namespace {

ListWindowParams subAccountsParams()
{
    ListWindowParams p;
    p.name = QStringLiteral("frmPRSOGRID");
    p.caption = QStringLiteral("Piano dei conti - preventivo - sottoconti");
    p.widthKeyPrefix = QStringLiteral("PrsogridCol");
    p.recordSource = QString::fromLatin1(BudgetChart::kRowsListSql);
    p.typeAheadField = QStringLiteral("APV_CONTO");
    p.searchColumn = 0;
    // The description is the one field typed in the grid; an amount goes through frmPRSO, whose
    // save also moves the total.
    p.editableField = QStringLiteral("APV_DESCR");
    p.editableMaxLength = 40;
    p.columns = {{QStringLiteral("APV_CONTO"), QStringLiteral("Sigla del conto"), 600},
                 {QStringLiteral("APV_SOTTO"), QStringLiteral("Sigla del sottoconto"), 900},
                 {QStringLiteral("APV_DESCR"), QStringLiteral("Descrizione"), 4065},
                 {QStringLiteral("APV_IMPORTO"), QStringLiteral("Importo"), 2490, true},
                 {QStringLiteral("APV_RIFIMP"), QStringLiteral("Importo prec."), 3195, true},
                 {QStringLiteral("APV_DAAV"), QStringLiteral("D/A"), 465}};
    p.insertTip = QStringLiteral("Inserisci un nuovo sottoconto");
    p.modifyTip = QStringLiteral("Modifica un sottoconto");
    p.deleteTip = QStringLiteral("Elimina un sottoconto");
    p.exitTip = QStringLiteral("Esci dal preventivo sottoconti");
    return p;
}

const QString kChooseSubAccount = QStringLiteral("Selezionare un sottoconto !");

}  // namespace

frmPRSOGRID::frmPRSOGRID(platform::Database &db, QWidget *parent) : ChartListWindow(db, subAccountsParams(), Years::ownerLists(), parent)
{
    auto *picTotal = new QWidget(this);
    picTotal->setObjectName(QStringLiteral("picTotal"));
    auto *totalRow = new QHBoxLayout(picTotal);
    auto *caption = new QLabel(QStringLiteral("Totale preventivo"), picTotal);
    caption->setObjectName(QStringLiteral("lbl(4)"));
    total_ = new QLabel(picTotal);
    total_->setObjectName(QStringLiteral("Labeltot(0)"));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total_->setMinimumWidth(128);
    totalRow->addWidget(caption);
    totalRow->addWidget(total_);
    totalRow->addStretch(1);
    addBelowGrid(picTotal);
}

void frmPRSOGRID::showTotal() { total_->setText(FormatoImporto(Totaleprev)); }

void frmPRSOGRID::yearRead()
{
    Totaleprev = BudgetChart::budgetTotal(db(), txtKeyG);
    showTotal();
}

void frmPRSOGRID::cellEdited(const QVariantMap &row, const QString &text)
{
    BudgetChart::updateDescription(db(), BudgetChart::rowFrom(row), text);
}

void frmPRSOGRID::inserimento()
{
    // frmPRSO takes the account from the current row, so even an insert needs a row in the list.
    if (listEmpty()) {
        critical(kChooseOwnerAndYear);
        return;
    }
    openRecord(true, 0, [&] {
        // The record lives on the stack for the length of the modal run and keeps a reference to
        // this list.
        frmPRSO record(db(), *this);
        runModal(record);
    });
}

void frmPRSOGRID::modifica()
{
    if (listEmpty()) {
        critical(kChooseOwnerAndYear);
        return;
    }
    // A row with an empty APV_SOTTO is an account, and frmPRSO changes sub-accounts only.
    if (TmpRS().value(QStringLiteral("APV_SOTTO")).toString().isEmpty()) {
        critical(kChooseSubAccount);
        return;
    }
    openRecord(false, TmpRS().absolutePosition(), [&] {
        frmPRSO record(db(), *this);
        runModal(record);
    });
}

void frmPRSOGRID::elimina()
{
    if (listEmpty()) {
        critical(kChooseSubAccount);
        return;
    }
    // Copied before the question is asked, so the check and the delete concern the same row.
    const BudgetRow row = BudgetChart::rowFrom(currentValues());
    if (const auto refusal = BudgetChart::subAccountDeleteRefusal(row)) {
        showRefusal(*refusal);
        return;
    }
    if (!confirmed(QStringLiteral("Confermi cancellazione sottoconto ?"), 32))
        return;
    guarded(objectName(), [&] {
        BudgetChart::deleteSubAccount(db(), row);
        reread(0);
    });
}
