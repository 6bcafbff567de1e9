/*
 * Record window for one sub-account, working on the current row of the frmCOSOGRID that opened it.
 * The constructor reads that row in both modes: for a new sub-account it proposes the account,
 * side, table and percentage, for an existing one it fills all the boxes. The split link lives in
 * contof_ and sottof_, which chooseTarget() sets from the target list and which decide whether the
 * quota can be typed. save() passes everything to FinalChart::saveSubAccount and then refreshes
 * the list.
 */
#include "frmCOSO.h"

#include "frmCOSOGRID.h"

#include "charts/chartfields.h"

#include "platform/waitcursor.h"
#include "shell/keyfilters.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

frmCOSO::frmCOSO(platform::Database &db, frmCOSOGRID &list, bool insert, QWidget *parent)
    : ChartSubAccountWindow(
          db, insert,
          chartRecordParams(QStringLiteral("frmCOSO"), QStringLiteral("Piano dei conti - consuntivo - sottoconti"),
                            QStringLiteral("Coso"),
                            QStringLiteral("Salva il sottoconto appena inserito e continua l'inserimento"),
                            QStringLiteral("Esci dal consuntivo sottoconti salvando le modifiche"),
                            QStringLiteral("Esci dal consuntivo sottoconti")),
          parent),
      list_(list)
{
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    platform::WaitCursor wait;
    QWidget *page = plainPage();
    upperCaseAsTyped(descr_);
    percent_ = new QLineEdit(page);
    percent_->setObjectName(QStringLiteral("txtFields(3)"));
    percent_->setMaxLength(6);
    percent_->setAlignment(Qt::AlignRight);
    installKeyFilter(percent_, SoloDecimaliSegno);
    percentLabel_ = new QLabel(QStringLiteral("% Conduttore"), page);
    form_->addRow(percentLabel_, percent_);
    addSides();

    detailFrame_ = addChoice(QStringLiteral("Stampa del dettaglio"), {"Si", "Option3", "S"}, {"No", "Option4", "N"},
                             dettaglio_, detailButtons_);

    splitFrame_ = new QGroupBox(QStringLiteral("Frazionamento"), page);
    targets_ = new QComboBox(splitFrame_);
    targets_->setObjectName(QStringLiteral("Combokey(5)"));
    quota_ = new QLineEdit(splitFrame_);
    quota_->setObjectName(QStringLiteral("txtFields(5)"));
    quota_->setMaxLength(4);
    quota_->setAlignment(Qt::AlignRight);
    installKeyFilter(quota_, SoloNumeri);
    auto *splitForm = new QFormLayout(splitFrame_);
    splitForm->addRow(QStringLiteral("Sottoconto"), targets_);
    splitForm->addRow(QStringLiteral("Quota"), quota_);
    form_->addRow(splitFrame_);

    // The activated signal comes from the user's choice, not from setCurrentIndex(), so the
    // constructor has to call chooseTarget() itself for the row's own target.
    connect(targets_, &QComboBox::activated, this, &frmCOSO::chooseTarget);

    const FinalRow row = FinalChart::rowFrom(list_.currentValues());
    quota_->setEnabled(false);
    targets_->setCurrentIndex(-1);
    int selected = -1;
    for (const FinalChart::SplitTarget &t : FinalChart::splitTargets(db_, list_.txtKeyG)) {
        targets_->addItem(t.text());
        if (t.conto == row.contof && t.sotto == row.sottof)
            selected = targets_->count() - 1;
    }
    // A combo box selects its first item by itself when items are added to an empty list; going
    // back to -1 keeps that entry from looking like a chosen target.
    targets_->setCurrentIndex(-1);
    // Restores the link together with the visible entry. This happens in insert mode too, so a new
    // sub-account starts with the split target of the current row.
    if (selected >= 0) {
        targets_->setCurrentIndex(selected);
        chooseTarget(selected);
    }

    // Must precede the tests on conto_ below, which depend on the account proposed here.
    proposeFor(row.conto, row.daav);
    percent_->setText(FinalChart::percentText(row.pcondut));
    // Accounts "ZZ" and "%" do not let the tenant percentage be edited; the box still shows the
    // row's value.
    const bool noPercent = conto_ == QLatin1String("ZZ") || conto_ == QLatin1String("%");
    percent_->setEnabled(!noPercent);
    percentLabel_->setEnabled(!noPercent);
    if (insert) {
        key_ = {list_.txtKeyS, list_.txtKeyC, list_.txtKeyG};
        codtbm_ = row.codtbm;
        quota_->setText(QStringLiteral("0"));
        dettaglio_ = QStringLiteral("S");
    } else {
        key_ = row.key;
        // Keeps the stored code apart from the box, so that saving can still find the row after
        // the user types a new code.
        loadedSotto_ = row.sotto;
        sotto_->setText(row.sotto);
        descr_->setText(row.descr);
        dettaglio_ = row.dettaglio;
        quota_->setText(QString::number(row.quotaf));
        // A sub-account keeps its code once something of the year names it.
        sotto_->setEnabled(!FinalChart::subAccountCodeLocked(db_, row));
        if (conto_ == QLatin1String("ZZ"))
            detailFrame_->setEnabled(false);
        // A debit, a credit or a balance other than zero freezes the split link. Each is tested by
        // itself because equal debit and credit can leave a zero balance.
        if (row.importoa != 0 || row.importod != 0 || row.saldo != 0)
            setSplitEnabled(false);
    }
    check(detailButtons_, dettaglio_, "S");
    if (conto_ == QLatin1String("%")) {
        // A sub-account of the split account has no split of its own.
        contof_.clear();
        sottof_.clear();
        sides_->setEnabled(false);
        detailFrame_->setEnabled(false);
        setSplitEnabled(false);
    }
}

void frmCOSO::setSplitEnabled(bool enabled)
{
    splitFrame_->setEnabled(enabled);
    targets_->setEnabled(enabled);
    // The quota needs a target as well: with sottof_ "12" it opens along with the frame, with an
    // empty sottof_ it stays closed until chooseTarget() runs.
    quota_->setEnabled(enabled && !sottof_.isEmpty());
}

void frmCOSO::chooseTarget(int index)
{
    if (index < 0)
        return;
    // The link is read back from the entry's text: "% 12 DESCR" gives account "%" and sub-account
    // "12". The text made by SplitTarget::text() and this parser must therefore keep the same
    // format.
    const FinalChart::SplitTarget t = FinalChart::parseTargetEntry(targets_->itemText(index));
    contof_ = t.conto;
    sottof_ = t.sotto;
    // Follows the target list, so a frozen split does not reopen its quota.
    quota_->setEnabled(targets_->isEnabled());
}

QString frmCOSO::save()
{
    // Blank numbers become "0" in the boxes themselves, so the user sees the value that is
    // submitted.
    if (quota_->text().trimmed().isEmpty())
        quota_->setText(QStringLiteral("0"));
    if (percent_->text().trimmed().isEmpty())
        percent_->setText(QStringLiteral("0"));
    FinalChart::SubAccountInput in;
    in.key = key_;
    in.insert = isInsert();
    in.conto = conto_;
    in.sotto = sotto_->text();
    in.loadedSotto = loadedSotto_;
    in.descr = descr_->text();
    in.daav = daav_;
    in.dettaglio = dettaglio_;
    in.codtbm = codtbm_;
    in.percent = percent_->text();
    in.contof = contof_;
    in.sottof = sottof_;
    // The enabled state goes along with the text, which may hold a number even when the quota is
    // closed.
    in.quotaEnabled = quota_->isEnabled();
    in.quota = quota_->text();
    if (refused(FinalChart::saveSubAccount(db_, in)))
        return {};
    // Rereading at the current position shows the saved values without moving the list to another
    // row.
    list_.reread(list_.TmpRS().absolutePosition());
    return sotto_->text();
}

// Adds the two boxes built here to those the base class knows, which handles the other cases.
QWidget *frmCOSO::boxOf(ChartBox box) const
{
    switch (box) {
    case ChartBox::Percent: return percent_;
    case ChartBox::Quota: return quota_;
    default: return ChartSubAccountWindow::boxOf(box);
    }
}
