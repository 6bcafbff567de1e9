#include "frmCOCO.h"

#include "finalchart.h"

#include "charts/chartfields.h"
#include "millesimal/milltables.h"
#include "forms/fieldwidgets.h"

#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "shell/funzioni.h"
#include "shell/keyfilters.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmCOCO::frmCOCO(platform::Database &db, const ChartKey &key, bool insert, const QVariantMap &row, const QDate &dtini,
                 const QDate &dtfin, QWidget *parent)
    : ChartRecordDialog(insert, QStringLiteral("Coco"), parent), db_(db), key_(key)
{
    setObjectName(QStringLiteral("frmCOCO"));
    setWindowTitle(QStringLiteral("Piano dei conti - consuntivo - conti"));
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
    for (int i = 0; i < 2; ++i) {
        dates_[i] = makeDateField(this, QStringLiteral("MaskEdFields(%1)").arg(i));
        dates_[i]->installEventFilter(this);
    }
    percent_ = new QLineEdit(this);
    percent_->setObjectName(QStringLiteral("txtFields(2)"));
    percent_->setMaxLength(6);
    percent_->setAlignment(Qt::AlignRight);
    installKeyFilter(percent_, SoloDecimaliSegno);
    si_ = new QRadioButton(QStringLiteral("Si"), this);
    si_->setObjectName(QStringLiteral("Option5"));
    no_ = new QRadioButton(QStringLiteral("No"), this);
    no_->setObjectName(QStringLiteral("Option6"));
    auto *flagFrame = new QGroupBox(QStringLiteral("Stampa nel rendiconto"), this);
    auto *flagRow = new QHBoxLayout(flagFrame);
    flagRow->addWidget(si_);
    flagRow->addWidget(no_);
    auto *sideFrame = new QGroupBox(this);
    dare_ = new QRadioButton(QStringLiteral("Dare"), sideFrame);
    dare_->setObjectName(QStringLiteral("Option1"));
    avere_ = new QRadioButton(QStringLiteral("Avere"), sideFrame);
    avere_->setObjectName(QStringLiteral("Option2"));
    auto *sideRow = new QHBoxLayout(sideFrame);
    sideRow->addWidget(dare_);
    sideRow->addWidget(avere_);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Sigla del conto"), code_);
    form->addRow(QStringLiteral("Descrizione"), descr_);
    form->addRow(QStringLiteral("Riferimento tabellare"), tables_);
    form->addRow(QStringLiteral("Data inizio competenza"), dates_[0]);
    form->addRow(QStringLiteral("Data fine competenza"), dates_[1]);
    form->addRow(QStringLiteral("% Conduttore"), percent_);
    form->addRow(flagFrame);
    form->addRow(sideFrame);

    cont_ = new QPushButton(QStringLiteral("&Continua"), this);
    cont_->setObjectName(QStringLiteral("Cmd_cont"));
    cont_->setToolTip(QStringLiteral("Salva il consuntivo conti appena inserito e continua l'inserimento"));
    auto *salva = new QPushButton(QStringLiteral("&Salva"), this);
    salva->setObjectName(QStringLiteral("Cmd_salva"));
    salva->setToolTip(QStringLiteral("Esci dal consuntivo conti salvando le modifiche"));
    auto *annulla = new QPushButton(QStringLiteral("&Annulla"), this);
    annulla->setObjectName(QStringLiteral("Cmd_annulla"));
    annulla->setToolTip(QStringLiteral("Esci dal consuntivo conti"));
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cont_, salva, annulla}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(cont_, &QPushButton::clicked, this, &frmCOCO::continua);
    connect(salva, &QPushButton::clicked, this, &frmCOCO::salva);
    connect(annulla, &QPushButton::clicked, this, &frmCOCO::annulla);
    connect(dare_, &QRadioButton::clicked, this, [this] { daav_ = QStringLiteral("D"); });
    connect(avere_, &QRadioButton::clicked, this, [this] { daav_ = QStringLiteral("A"); });
    connect(si_, &QRadioButton::clicked, this, [this] { flag_ = QStringLiteral("S"); });
    connect(no_, &QRadioButton::clicked, this, [this] { flag_ = QStringLiteral("N"); });
    connect(tables_, &QComboBox::activated, this, &frmCOCO::chooseTable);

    for (const MillTable &t : MillTables::ofOwner(db_, key_.codcon, key_.codsup))
        tables_->addItem(t.descr, t.code.toInt());
    tables_->addItem(QString(), 0);
    tables_->setCurrentIndex(-1);

    if (insert_) {
        dates_[0]->setText(DataTesto(dtini));
        dates_[1]->setText(DataTesto(dtfin));
        setDatesEnabled(false);
        percent_->setText(QStringLiteral("100"));
    } else {
        const FinalRow r = FinalChart::rowFrom(row);
        key_ = r.key;
        codtbm_ = r.codtbm;
        loadedCode_ = r.conto;
        code_->setText(r.conto);
        descr_->setText(r.descr);
        percent_->setText(FinalChart::percentText(r.pcondut));
        daav_ = r.daav == QLatin1String("D") ? QStringLiteral("D") : QStringLiteral("A");
        flag_ = r.flag.isEmpty() || r.flag == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
        int found = -1;
        if (!codtbm_.isEmpty())
            for (int i = 0; i + 1 < tables_->count(); ++i)
                if (PadCodice(tables_->itemData(i).toInt(), 4) == codtbm_)
                    found = i;
        tables_->setCurrentIndex(found);
        const bool meter = found >= 0 && FinalChart::tableHasMeterFlag(db_, codtbm_);
        setDatesEnabled(meter);
        if (meter) {
            if (r.inicomp.isValid())
                dates_[0]->setText(DataTesto(r.inicomp));
            if (r.fincomp.isValid())
                dates_[1]->setText(DataTesto(r.fincomp));
        }
    }
    (daav_ == QLatin1String("D") ? dare_ : avere_)->setChecked(true);
    (flag_ == QLatin1String("S") ? si_ : no_)->setChecked(true);
    code_->setEnabled(insert_);
    dare_->setEnabled(insert_);
    avere_->setEnabled(insert_);
    cont_->setEnabled(insert_);
}

void frmCOCO::setDatesEnabled(bool enabled)
{
    for (QLineEdit *d : dates_)
        d->setEnabled(enabled);
}

void frmCOCO::chooseTable(int index)
{
    const QString code = PadCodice(tables_->itemData(index).toInt(), 4);
    if (code == QLatin1String("0000")) {
        codtbm_.clear();
        for (QLineEdit *d : dates_)
            d->clear();
        setDatesEnabled(false);
        return;
    }
    codtbm_ = code;
    try {
        setDatesEnabled(FinalChart::tableHasMeterFlag(db_, codtbm_));
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
    }
}

bool frmCOCO::checkDate(QLineEdit *field)
{
    const QString text = fieldText(field);
    if (text == kEmptyDate)
        return true;
    const QString completed = CompletaAnno(text);
    if (completed != text)
        field->setText(completed);
    if (!FinalChart::parseDate(completed).isValid()) {
        platform::MsgBox(QStringLiteral("Data non corretta !"));
        field->setFocus();
        return false;
    }
    return true;
}

bool frmCOCO::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut)
        for (QLineEdit *d : dates_)
            if (watched == d && d->isEnabled())
                checkDate(d);
    return QDialog::eventFilter(watched, event);
}

bool frmCOCO::save()
{
    FinalChart::AccountInput in;
    in.key = key_;
    in.insert = insert_;
    in.code = code_->text();
    in.loadedCode = loadedCode_;
    in.descr = descr_->text();
    in.codtbm = codtbm_;
    in.daav = daav_;
    in.flag = flag_;
    in.percent = percent_->text();
    in.datesEnabled = dates_[0]->isEnabled();
    in.start = fieldText(dates_[0]);
    in.end = fieldText(dates_[1]);
    try {
        const FinalChart::SaveOutcome outcome = FinalChart::saveAccount(db_, in);
        if (!outcome.message.isEmpty()) {
            platform::MsgBox(outcome.message, platform::Buttons::Ok, platform::Icon::Critical);
            if (outcome.focusDate >= 0)
                dates_[outcome.focusDate]->setFocus();
            return false;
        }
        return true;
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
        return false;
    }
}

void frmCOCO::readyForNext()
{
    code_->setFocus();
    code_->selectAll();
}
