#include "frmPRSO.h"

#include "charts/chartfields.h"
#include "frmPRSOGRID.h"

#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "shell/funzioni.h"
#include "shell/keyfilters.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmPRSO::frmPRSO(platform::Database &db, frmPRSOGRID &list)
    : ChartRecordDialog(list.M_Ins, QStringLiteral("Prso"), &list), db_(db), list_(list)
{
    setObjectName(QStringLiteral("frmPRSO"));
    setWindowTitle(QStringLiteral("Piano dei conti - preventivo - sottoconti"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    platform::WaitCursor wait;

    auto field = [this](const char *name, int maxLength) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(maxLength);
        return edit;
    };
    conto_ = field("txtFields(0)", 2);
    conto_->setEnabled(false);
    sotto_ = field("txtFields(2)", 3);
    installKeyFilter(sotto_, NoSpazi);
    upperCaseAsTyped(sotto_);
    descr_ = field("txtFields(1)", 40);
    amount_ = field("txtFields(3)", 12);
    amount_->setAlignment(Qt::AlignRight);
    installKeyFilter(amount_, SoloDecimaliSegno);
    connect(amount_, &QLineEdit::editingFinished, this, [this] { amount_->setText(reformatAmount(amount_->text())); });
    dare_ = new QRadioButton(QStringLiteral("Dare"), this);
    dare_->setObjectName(QStringLiteral("Option1"));
    avere_ = new QRadioButton(QStringLiteral("Avere"), this);
    avere_->setObjectName(QStringLiteral("Option2"));
    connect(dare_, &QRadioButton::clicked, this, [this] { Mdaav = QStringLiteral("D"); });
    connect(avere_, &QRadioButton::clicked, this, [this] { Mdaav = QStringLiteral("A"); });

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Sigla del conto"), conto_);
    form->addRow(QStringLiteral("Sigla del sottoconto"), sotto_);
    form->addRow(QStringLiteral("Descrizione"), descr_);
    form->addRow(QStringLiteral("Importo"), amount_);
    auto *sides = new QHBoxLayout;
    sides->addWidget(dare_);
    sides->addWidget(avere_);
    form->addRow(QString(), sides);

    cont_ = new QPushButton(QStringLiteral("&Continua"), this);
    cont_->setObjectName(QStringLiteral("Cmd_cont"));
    cont_->setToolTip(QStringLiteral("Salva il sottoconto appena inserito e continua l'inserimento"));
    auto *salva = new QPushButton(QStringLiteral("&Salva"), this);
    salva->setObjectName(QStringLiteral("Cmd_salva"));
    salva->setToolTip(QStringLiteral("Esci dal preventivo sottoconti salvando le modifiche"));
    auto *annulla = new QPushButton(QStringLiteral("&Annulla"), this);
    annulla->setObjectName(QStringLiteral("Cmd_annulla"));
    annulla->setToolTip(QStringLiteral("Esci dal preventivo sottoconti"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cont_, salva, annulla}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(cont_, &QPushButton::clicked, this, &frmPRSO::continua);
    connect(salva, &QPushButton::clicked, this, &frmPRSO::salva);
    connect(annulla, &QPushButton::clicked, this, &frmPRSO::annulla);

    const BudgetRow row = BudgetChart::rowFrom(list_.currentValues());
    Mconto = row.conto;
    Mdaav = row.daav == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("A");
    conto_->setText(Mconto);
    if (insert_) {
        key_ = {list_.txtKeyS, list_.txtKeyC, list_.txtKeyG};
        amount_->setText(QStringLiteral("0"));
    } else {
        key_ = row.key;
        original_ = row;
        Mimporto = row.importo;
        sotto_->setText(row.sotto);
        descr_->setText(row.descr);
        amount_->setText(QString::number(row.importo, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    }
    proposedDaav_ = Mdaav;
    setSide(Mdaav);
    dare_->setEnabled(insert_);
    avere_->setEnabled(insert_);
    cont_->setEnabled(insert_);
    amount_->setText(reformatAmount(amount_->text()));
}

void frmPRSO::setSide(const QString &daav)
{
    Mdaav = daav;
    (daav == QLatin1String("D") ? dare_ : avere_)->setChecked(true);
}

bool frmPRSO::save()
{
    try {
        const BudgetChart::SubAccountSave result = BudgetChart::saveSubAccount(
            db_, key_, insert_, Mconto, sotto_->text(), descr_->text(), amount_->text(), Mdaav, original_);
        if (!result.message.isEmpty()) {
            platform::MsgBox(result.message, platform::Buttons::Ok, platform::Icon::Critical);
            return false;
        }
        list_.Totaleprev = BudgetChart::movedTotal(list_.Totaleprev, Mdaav, Mimporto, result.storedAmount);
        list_.reread(0);
        return true;
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
        return false;
    }
}

void frmPRSO::readyForNext()
{
    setSide(proposedDaav_);
    sotto_->setFocus();
    sotto_->selectAll();
}
