#include "frmPRCO.h"

#include "charts/chartfields.h"
#include "millesimal/milltables.h"

#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "shell/funzioni.h"
#include "shell/keyfilters.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmPRCO::frmPRCO(platform::Database &db, const ChartKey &key, bool insert, const QVariantMap &row, QWidget *parent)
    : ChartRecordDialog(insert, QStringLiteral("Prco"), parent), db_(db), key_(key)
{
    setObjectName(QStringLiteral("frmPRCO"));
    setWindowTitle(QStringLiteral("Piano dei conti - preventivo - conti"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    platform::WaitCursor wait;

    code_ = new QLineEdit(this);
    code_->setObjectName(QStringLiteral("txtFields(0)"));
    code_->setMaxLength(2);
    installKeyFilter(code_, NoSpazi);
    upperCaseAsTyped(code_);
    descr_ = new QLineEdit(this);
    descr_->setObjectName(QStringLiteral("txtFields(1)"));
    descr_->setMaxLength(40);
    upperCaseAsTyped(descr_);
    tables_ = new QComboBox(this);
    tables_->setObjectName(QStringLiteral("Combokey(0)"));
    dare_ = new QRadioButton(QStringLiteral("Dare"), this);
    dare_->setObjectName(QStringLiteral("Option1"));
    avere_ = new QRadioButton(QStringLiteral("Avere"), this);
    avere_->setObjectName(QStringLiteral("Option2"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Sigla del conto"), code_);
    form->addRow(QStringLiteral("Descrizione"), descr_);
    form->addRow(QStringLiteral("Riferimento tabellare"), tables_);
    auto *sides = new QHBoxLayout;
    sides->addWidget(dare_);
    sides->addWidget(avere_);
    form->addRow(QString(), sides);

    cont_ = new QPushButton(QStringLiteral("&Continua"), this);
    cont_->setObjectName(QStringLiteral("Cmd_cont"));
    cont_->setToolTip(QStringLiteral("Salva il preventivo conti appena inserito e continua l'inserimento"));
    auto *salva = new QPushButton(QStringLiteral("&Salva"), this);
    salva->setObjectName(QStringLiteral("Cmd_salva"));
    salva->setToolTip(QStringLiteral("Esci dal preventivo conti salvando le modifiche"));
    auto *annulla = new QPushButton(QStringLiteral("&Annulla"), this);
    annulla->setObjectName(QStringLiteral("Cmd_annulla"));
    annulla->setToolTip(QStringLiteral("Esci dal preventivo conti"));
    for (QPushButton *b : {cont_, salva, annulla})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cont_);
    buttons->addWidget(salva);
    buttons->addWidget(annulla);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(cont_, &QPushButton::clicked, this, &frmPRCO::continua);
    connect(salva, &QPushButton::clicked, this, &frmPRCO::salva);
    connect(annulla, &QPushButton::clicked, this, &frmPRCO::annulla);
    connect(dare_, &QRadioButton::clicked, this, [this] { daav_ = QStringLiteral("D"); });
    connect(avere_, &QRadioButton::clicked, this, [this] { daav_ = QStringLiteral("A"); });
    connect(tables_, &QComboBox::activated, this, &frmPRCO::chooseTable);

    if (!insert_) {
        key_ = {row.value(QStringLiteral("APV_CODSUP")).toString(), row.value(QStringLiteral("APV_CODCON")).toString(),
                row.value(QStringLiteral("APV_CODGES")).toString()};
        codtbm_ = row.value(QStringLiteral("APV_CODTBM")).toString();
        loadedCode_ = row.value(QStringLiteral("APV_CONTO")).toString();
        code_->setText(loadedCode_);
        descr_->setText(row.value(QStringLiteral("APV_DESCR")).toString());
        daav_ = row.value(QStringLiteral("APV_DAAV")).toString() == QLatin1String("D") ? QStringLiteral("D")
                                                                                        : QStringLiteral("A");
    }
    for (const MillTable &t : MillTables::ofOwner(db_, key_.codcon, key_.codsup))
        tables_->addItem(t.descr, t.code.toInt());
    tables_->addItem(QString(), 0);
    tables_->setCurrentIndex(-1);
    if (!codtbm_.isEmpty())
        for (int i = 0; i + 1 < tables_->count(); ++i)
            if (PadCodice(tables_->itemData(i).toInt(), 4) == codtbm_)
                tables_->setCurrentIndex(i);

    (daav_ == QLatin1String("D") ? dare_ : avere_)->setChecked(true);
    code_->setEnabled(insert_);
    dare_->setEnabled(insert_);
    avere_->setEnabled(insert_);
    cont_->setEnabled(insert_);
}

void frmPRCO::chooseTable(int index)
{
    const QString code = PadCodice(tables_->itemData(index).toInt(), 4);
    codtbm_ = code == QLatin1String("0000") ? QString() : code;
}

bool frmPRCO::save()
{
    try {
        const QString message =
            BudgetChart::saveAccount(db_, key_, insert_, code_->text(), loadedCode_, descr_->text(), codtbm_, daav_);
        if (!message.isEmpty()) {
            platform::MsgBox(message, platform::Buttons::Ok, platform::Icon::Critical);
            return false;
        }
        return true;
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
        return false;
    }
}

void frmPRCO::readyForNext()
{
    code_->setFocus();
    code_->selectAll();
}
