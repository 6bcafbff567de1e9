/*
 * Fills a record window from the list's current row, for an insert or a change, and hands the
 * typed values to BudgetChart::saveSubAccount. A successful save moves the list's Totaleprev and
 * rereads the list, so the list must outlive this window. key_, original_ and Mimporto keep what
 * was loaded, the base a save works from.
 */
#include "frmPRSO.h"

#include "charts/chartfields.h"
#include "frmPRSOGRID.h"

#include "forms/fieldwidgets.h"

#include "platform/waitcursor.h"
#include "shell/funzioni.h"
#include "shell/keyfilters.h"

#include <QFormLayout>
#include <QLineEdit>

frmPRSO::frmPRSO(platform::Database &db, frmPRSOGRID &list)
    : ChartSubAccountWindow(
          db, list.M_Ins,
          chartRecordParams(QStringLiteral("frmPRSO"), QStringLiteral("Piano dei conti - preventivo - sottoconti"),
                            QStringLiteral("Prso"),
                            QStringLiteral("Salva il sottoconto appena inserito e continua l'inserimento"),
                            QStringLiteral("Esci dal preventivo sottoconti salvando le modifiche"),
                            QStringLiteral("Esci dal preventivo sottoconti")),
          &list),
      list_(list)
{
    platform::WaitCursor wait;
    amount_ = new QLineEdit(plainPage());
    amount_->setObjectName(QStringLiteral("txtFields(3)"));
    amount_->setMaxLength(12);
    amount_->setAlignment(Qt::AlignRight);
    installKeyFilter(amount_, SoloDecimaliSegno);
    whenLeft(amount_, [this] { amount_->setText(reformatAmount(amount_->text())); });
    form_->addRow(QStringLiteral("Importo"), amount_);
    addSides();

    // An insert reads the current row too, since the new sub-account takes its account and its
    // APV_DAAV value from there.
    const BudgetRow row = BudgetChart::rowFrom(list_.currentValues());
    proposeFor(row.conto, row.daav);
    if (isInsert()) {
        key_ = {list_.txtKeyS, list_.txtKeyC, list_.txtKeyG};
        amount_->setText(FormatoImporto(0));
    } else {
        key_ = row.key;
        original_ = row;
        // Stays 0 on an insert, so movedTotal then starts from no earlier amount.
        Mimporto = row.importo;
        sotto_->setText(row.sotto);
        descr_->setText(row.descr);
        amount_->setText(FormatoImporto(row.importo));
    }
}

QString frmPRSO::save()
{
    const BudgetChart::SubAccountSave result = BudgetChart::saveSubAccount(
        db_, key_, isInsert(), conto_, sotto_->text(), descr_->text(), amount_->text(), daav_, original_);
    // A refusal returns an empty string before the total or the list is touched.
    if (refused(result.refusal))
        return {};
    list_.Totaleprev = BudgetChart::movedTotal(list_.Totaleprev, daav_, Mimporto, result.storedAmount);
    list_.reread(0);
    return sotto_->text();
}

QWidget *frmPRSO::boxOf(ChartBox box) const { return box == ChartBox::Amount ? amount_ : ChartSubAccountWindow::boxOf(box); }
