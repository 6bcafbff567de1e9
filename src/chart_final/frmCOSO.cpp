#include "frmCOSO.h"

#include "frmCOSOGRID.h"

#include "charts/chartfields.h"

#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "shell/keyfilters.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmCOSO::frmCOSO(platform::Database &db, frmCOSOGRID &list, bool insert, QWidget *parent)
    : ChartRecordDialog(insert, QStringLiteral("Coso"), parent), db_(db), list_(list)
{
    setObjectName(QStringLiteral("frmCOSO"));
    setWindowTitle(QStringLiteral("Piano dei conti - consuntivo - sottoconti"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    platform::WaitCursor wait;

    const int maxLengths[3] = {2, 40, 3};
    for (int i = 0; i < 3; ++i) {
        code_[i] = new QLineEdit(this);
        code_[i]->setObjectName(QStringLiteral("txtFields(%1)").arg(i));
        code_[i]->setMaxLength(maxLengths[i]);
        upperCaseAsTyped(code_[i]);
    }
    installKeyFilter(code_[2], NoSpazi);
    code_[0]->setEnabled(false);
    percent_ = new QLineEdit(this);
    percent_->setObjectName(QStringLiteral("txtFields(3)"));
    percent_->setMaxLength(6);
    percent_->setAlignment(Qt::AlignRight);
    installKeyFilter(percent_, SoloDecimaliSegno);
    percentLabel_ = new QLabel(QStringLiteral("% Conduttore"), this);

    sideFrame_ = new QGroupBox(this);
    detailFrame_ = new QGroupBox(QStringLiteral("Stampa del dettaglio"), this);
    const char *captions[4] = {"Dare", "Avere", "Si", "No"};
    for (int i = 0; i < 4; ++i) {
        options_[i] = new QRadioButton(QString::fromLatin1(captions[i]), i < 2 ? sideFrame_ : detailFrame_);
        options_[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
    }
    auto *sideRow = new QHBoxLayout(sideFrame_);
    sideRow->addWidget(options_[0]);
    sideRow->addWidget(options_[1]);
    auto *detailRow = new QHBoxLayout(detailFrame_);
    detailRow->addWidget(options_[2]);
    detailRow->addWidget(options_[3]);

    splitFrame_ = new QGroupBox(QStringLiteral("Frazionamento"), this);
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

    // The sub-account's code comes before its description, as the form shows them.
    setTabOrder(code_[2], code_[1]);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Sigla del conto"), code_[0]);
    form->addRow(QStringLiteral("Sigla del sottoconto"), code_[2]);
    form->addRow(QStringLiteral("Descrizione"), code_[1]);
    form->addRow(percentLabel_, percent_);
    form->addRow(sideFrame_);
    form->addRow(detailFrame_);
    form->addRow(splitFrame_);

    cont_ = new QPushButton(QStringLiteral("&Continua"), this);
    cont_->setObjectName(QStringLiteral("Cmd_cont"));
    cont_->setToolTip(QStringLiteral("Salva il sottoconto appena inserito e continua l'inserimento"));
    auto *salva = new QPushButton(QStringLiteral("&Salva"), this);
    salva->setObjectName(QStringLiteral("Cmd_salva"));
    salva->setToolTip(QStringLiteral("Esci dal consuntivo sottoconti salvando le modifiche"));
    auto *annulla = new QPushButton(QStringLiteral("&Annulla"), this);
    annulla->setObjectName(QStringLiteral("Cmd_annulla"));
    annulla->setToolTip(QStringLiteral("Esci dal consuntivo sottoconti"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cont_, salva, annulla}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(cont_, &QPushButton::clicked, this, &frmCOSO::continua);
    connect(salva, &QPushButton::clicked, this, &frmCOSO::salva);
    connect(annulla, &QPushButton::clicked, this, &frmCOSO::annulla);
    connect(options_[0], &QRadioButton::clicked, this, [this] { daav_ = QStringLiteral("D"); });
    connect(options_[1], &QRadioButton::clicked, this, [this] { daav_ = QStringLiteral("A"); });
    connect(options_[2], &QRadioButton::clicked, this, [this] { dettaglio_ = QStringLiteral("S"); });
    connect(options_[3], &QRadioButton::clicked, this, [this] { dettaglio_ = QStringLiteral("N"); });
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
    targets_->setCurrentIndex(-1);
    if (selected >= 0) {
        targets_->setCurrentIndex(selected);
        chooseTarget(selected);
    }

    conto_ = row.conto;
    code_[0]->setText(conto_);
    percent_->setText(FinalChart::percentText(row.pcondut));
    const bool noPercent = conto_ == QLatin1String("ZZ") || conto_ == QLatin1String("%");
    percent_->setEnabled(!noPercent);
    percentLabel_->setEnabled(!noPercent);
    daav_ = row.daav == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("A");
    proposedDaav_ = daav_;
    if (insert_) {
        key_ = {list_.txtKeyS, list_.txtKeyC, list_.txtKeyG};
        codtbm_ = row.codtbm;
        quota_->setText(QStringLiteral("0"));
        dettaglio_ = QStringLiteral("S");
    } else {
        key_ = row.key;
        loadedSotto_ = row.sotto;
        code_[2]->setText(row.sotto);
        code_[1]->setText(row.descr);
        dettaglio_ = row.dettaglio;
        quota_->setText(QString::number(row.quotaf));
        // A sub-account keeps its code once something of the year names it.
        code_[2]->setEnabled(!FinalChart::subAccountCodeLocked(db_, row));
        if (conto_ == QLatin1String("ZZ"))
            detailFrame_->setEnabled(false);
        if (row.importoa != 0 || row.importod != 0 || row.saldo != 0)
            setSplitEnabled(false);
    }
    (daav_ == QLatin1String("D") ? options_[0] : options_[1])->setChecked(true);
    (dettaglio_ == QLatin1String("S") ? options_[2] : options_[3])->setChecked(true);
    sideFrame_->setEnabled(insert_);
    cont_->setEnabled(insert_);
    if (conto_ == QLatin1String("%")) {
        // A sub-account of the split account has no split of its own.
        contof_.clear();
        sottof_.clear();
        sideFrame_->setEnabled(false);
        detailFrame_->setEnabled(false);
        setSplitEnabled(false);
    }
}

void frmCOSO::setSplitEnabled(bool enabled)
{
    splitFrame_->setEnabled(enabled);
    targets_->setEnabled(enabled);
    quota_->setEnabled(enabled && !sottof_.isEmpty());
}

void frmCOSO::chooseTarget(int index)
{
    if (index < 0)
        return;
    const FinalChart::SplitTarget t = FinalChart::parseTargetEntry(targets_->itemText(index));
    contof_ = t.conto;
    sottof_ = t.sotto;
    quota_->setEnabled(targets_->isEnabled());
}

bool frmCOSO::save()
{
    if (quota_->text().trimmed().isEmpty())
        quota_->setText(QStringLiteral("0"));
    if (percent_->text().trimmed().isEmpty())
        percent_->setText(QStringLiteral("0"));
    FinalChart::SubAccountInput in;
    in.key = key_;
    in.insert = insert_;
    in.conto = conto_;
    in.sotto = code_[2]->text();
    in.loadedSotto = loadedSotto_;
    in.descr = code_[1]->text();
    in.daav = daav_;
    in.dettaglio = dettaglio_;
    in.codtbm = codtbm_;
    in.percent = percent_->text();
    in.contof = contof_;
    in.sottof = sottof_;
    in.quotaEnabled = quota_->isEnabled();
    in.quota = quota_->text();
    try {
        const QString message = FinalChart::saveSubAccount(db_, in);
        if (!message.isEmpty()) {
            platform::MsgBox(message, platform::Buttons::Ok, platform::Icon::Critical);
            return false;
        }
        list_.reread(list_.TmpRS().absolutePosition());
        return true;
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
        return false;
    }
}

void frmCOSO::readyForNext()
{
    daav_ = proposedDaav_;
    (daav_ == QLatin1String("D") ? options_[0] : options_[1])->setChecked(true);
    code_[2]->setFocus();
}
