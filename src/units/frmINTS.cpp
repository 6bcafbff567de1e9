#include "frmINTS.h"

#include "selectors.h"

#include "forms/windowstate.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmINTS::frmINTS(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmINTS"));
    setWindowTitle(QStringLiteral("Inserimento sequenziale unità immobiliari"));
    auto *layout = new QVBoxLayout(this);

    auto *selectors = new QGridLayout;
    selectors->addWidget(new QLabel(QStringLiteral("Condominio"), this), 0, 0);
    condo_ = new QComboBox(this);
    condo_->setObjectName(QStringLiteral("Combokey(0)"));
    selectors->addWidget(condo_, 0, 1);
    scalaLabel_ = new QLabel(ModoOlmeto ? QStringLiteral("Comparto") : QStringLiteral("Scala"), this);
    selectors->addWidget(scalaLabel_, 1, 0);
    scala_ = new QComboBox(this);
    scala_->setObjectName(QStringLiteral("Combokey(1)"));
    selectors->addWidget(scala_, 1, 1);
    layout->addLayout(selectors);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Descrizioni:"), this), 0, 0);
    descb_ = addField(fields, 1, 0, QStringLiteral("Breve"), QStringLiteral("ain_descb"), 3);
    descr_ = addField(fields, 1, 2, QStringLiteral("Lunga"), QStringLiteral("ain_descr"), 35);
    sezurb_ = addField(fields, 2, 0, QStringLiteral("Sezione urbana"), QStringLiteral("ain_sezurb"), 5);
    foglio_ = addField(fields, 2, 2, QStringLiteral("Foglio"), QStringLiteral("ain_foglio"), 5);
    partic1_ = addField(fields, 3, 0, QStringLiteral("Particella"), QStringLiteral("ain_partic1"), 5);
    partic2_ = addField(fields, 3, 2, QStringLiteral("/"), QStringLiteral("ain_partic2"), 4);
    subalt_ = addField(fields, 4, 0, QStringLiteral("Subalterno"), QStringLiteral("ain_subalt"), 5);
    categoria_ = addField(fields, 4, 2, QStringLiteral("Categoria"), QStringLiteral("ain_categoria"), 5);
    classe_ = addField(fields, 5, 0, QStringLiteral("Classe"), QStringLiteral("ain_classe"), 3);
    consistenza_ = addField(fields, 5, 2, QStringLiteral("Consistenza"), QStringLiteral("ain_consistenza"), 5);
    vani_ = addField(fields, 6, 0, QStringLiteral("Vani (s/n)"), QStringLiteral("ain_vani"), 1);
    layout->addLayout(fields);

    auto *office = new QGroupBox(QStringLiteral("Ufficio"), this);
    auto *officeLayout = new QHBoxLayout(office);
    optionS_ = new QRadioButton(QStringLiteral("Si"), office);
    optionS_->setObjectName(QStringLiteral("OptionS"));
    optionN_ = new QRadioButton(QStringLiteral("No"), office);
    optionN_->setObjectName(QStringLiteral("OptionN"));
    officeLayout->addWidget(optionS_);
    officeLayout->addWidget(optionN_);
    layout->addWidget(office);

    auto *buttons = new QHBoxLayout;
    auto addButton = [&](const char *name, const QString &caption, const QString &tip) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    salva_ = addButton("Cmd_salva", QStringLiteral("&Salva"), QStringLiteral("Esci dagli internii salvando le modifiche"));
    cont_ = addButton("Cmd_cont", QStringLiteral("&Continua"),
                      QStringLiteral("Salva l'interno appena inserito e continua l'inserimento"));
    annulla_ = addButton("Cmd_annulla", QStringLiteral("&Annulla"),
                         QStringLiteral("Esci dagli interni annullando le modifiche"));
    layout->addLayout(buttons);

    connect(condo_, &QComboBox::activated, this, [this] { scegliCondominio(); });
    connect(scala_, &QComboBox::activated, this, [this] { scegliScala(); });
    connect(salva_, &QPushButton::clicked, this, [this] { salva(); });
    connect(cont_, &QPushButton::clicked, this, [this] { continua(); });
    connect(annulla_, &QPushButton::clicked, this, [this] { annulla(); });
    condo_->installEventFilter(this);
    descb_->installEventFilter(this);

    closeRecord();
    if (fillCondominiums(db_, condo_) >= 0)
        scegliCondominio();
    condo_->setFocus();
}

QLineEdit *frmINTS::addField(QGridLayout *grid, int row, int col, const QString &caption, const QString &name,
                             int maxLength)
{
    grid->addWidget(new QLabel(caption, this), row, col);
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    grid->addWidget(edit, row, col + 1);
    return edit;
}

bool frmINTS::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == condo_)
            setSaveEnabled(false);
        else if (watched == descb_)
            descb_->selectAll();
    }
    return QDialog::eventFilter(watched, event);
}

void frmINTS::setSaveEnabled(bool on)
{
    salva_->setEnabled(on);
    cont_->setEnabled(on);
}

void frmINTS::closeRecord()
{
    recordOpen_ = false;
    scalaIndex_ = -1;
    for (QLineEdit *e : {descb_, descr_, sezurb_, foglio_, partic1_, partic2_, subalt_, categoria_, classe_,
                         consistenza_, vani_})
        e->clear();
    setSaveEnabled(false);
}

void frmINTS::scegliCondominio()
{
    if (condo_->currentIndex() < 0)
        return;
    k_codcon = selectedCode(condo_);
    k_codsup = selectedSuper(condo_);
    fillStaircases(db_, scala_, k_codcon);
    closeRecord();
}

void frmINTS::scegliScala()
{
    if (condo_->currentIndex() < 0 || scala_->currentIndex() < 0)
        return;
    const QString codsca = selectedCode(scala_);
    const int existing = Units::unitCount(db_, k_codcon, codsca);
    if (existing > 0
        && platform::MsgBox(QStringLiteral("Presenti N. ") + QString::number(existing)
                                + QStringLiteral(", confermi ulteriori inserimenti?"),
                            platform::Buttons::YesNo, platform::Icon::None, 52)
               != platform::Answer::Yes) {
        // The record stays with the staircase it was opened for, so the next save cannot go into the
        // declined one.
        scala_->setCurrentIndex(scalaIndex_);
        return;
    }
    k_codsca = codsca;
    scalaIndex_ = scala_->currentIndex();
    openRecord();
}

void frmINTS::openRecord()
{
    recordOpen_ = true;
    setSaveEnabled(true);
    for (QLineEdit *e : {descb_, descr_, sezurb_, foglio_, partic1_, partic2_, subalt_, categoria_, classe_,
                         consistenza_, vani_})
        e->clear();
    auto q = db_.query(QStringLiteral("SELECT ASC_SEZURB, ASC_FOGLIO, ASC_PARTIC1, ASC_PARTIC2 FROM ANSCALE "
                                      "WHERE ASC_CODCON = ? AND ASC_CODSCA = ?"),
                       {k_codcon, k_codsca});
    if (q.next()) {
        sezurb_->setText(q.text(0));
        foglio_->setText(q.text(1));
        partic1_->setText(q.text(2));
        partic2_->setText(q.text(3));
        optionN_->setChecked(true);
    }
}

UnitData frmINTS::typed() const
{
    UnitData u;
    u.descb = descb_->text();
    u.descr = descr_->text();
    u.sezurb = sezurb_->text();
    u.foglio = foglio_->text();
    u.partic1 = partic1_->text();
    u.partic2 = partic2_->text();
    u.subalt = subalt_->text();
    u.categoria = categoria_->text();
    u.classe = classe_->text();
    u.consistenza = consistenza_->text();
    u.vani = vani_->text();
    u.ufficio = optionS_->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return u;
}

bool frmINTS::save()
{
    if (!recordOpen_)
        return false;
    const UnitData unit = typed();
    const QString message = Units::checkUnit(unit);
    if (!message.isEmpty()) {
        platform::MsgBox(message, platform::Buttons::Ok, platform::Icon::Critical);
        return false;
    }
    try {
        platform::WaitCursor wait;
        Units::insertUnit(db_, {k_codcon, k_codsca, k_codsup}, unit, ModoOlmeto);
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
        return false;
    }
    return true;
}

void frmINTS::salva()
{
    if (!save())
        return;
    CondominioCorrente = condo_->currentText();
    savePosition(this, QStringLiteral("Ints"));
    done(QDialog::Accepted);
}

void frmINTS::continua()
{
    const UnitData kept = typed();
    if (!save())
        return;
    openRecord();
    descb_->setText(kept.descb);
    descr_->setText(kept.descr);
    sezurb_->setText(kept.sezurb);
    foglio_->setText(kept.foglio);
    partic1_->setText(kept.partic1);
    partic2_->setText(kept.partic2);
    (kept.ufficio == QLatin1String("1") ? optionS_ : optionN_)->setChecked(true);
    descb_->setFocus();
    descb_->selectAll();
}

void frmINTS::annulla()
{
    CondominioCorrente = condo_->currentIndex() < 0 ? QString() : condo_->currentText();
    savePosition(this, QStringLiteral("Ints"));
    done(QDialog::Rejected);
}

void frmINTS::closeEvent(QCloseEvent *event)
{
    savePosition(this, QStringLiteral("Ints"));
    QDialog::closeEvent(event);
}
