#include "frmINTA.h"

#include "selectors.h"
#include "units.h"

#include "forms/windowstate.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"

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

frmINTA::frmINTA(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmINTA"));
    setWindowTitle(QStringLiteral("Inserimento automatico unità immobiliari"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);

    grid->addWidget(new QLabel(QStringLiteral("Condominio"), this), 0, 0);
    condo_ = new QComboBox(this);
    condo_->setObjectName(QStringLiteral("Combokey(0)"));
    grid->addWidget(condo_, 0, 1);
    grid->addWidget(new QLabel(ModoOlmeto ? QStringLiteral("Comparto") : QStringLiteral("Scala"), this), 1, 0);
    scala_ = new QComboBox(this);
    scala_->setObjectName(QStringLiteral("Combokey(1)"));
    grid->addWidget(scala_, 1, 1);

    count_ = addField(grid, 2, QStringLiteral("Numero U.I. da inserire"), QStringLiteral("txtNumero"), 3);
    auto *kind = new QGroupBox(QStringLiteral("Descrizione breve"), this);
    auto *kindLayout = new QHBoxLayout(kind);
    option1_ = new QRadioButton(QStringLiteral("numeri"), kind);
    option1_->setObjectName(QStringLiteral("Option1"));
    option2_ = new QRadioButton(QStringLiteral("lettere"), kind);
    option2_->setObjectName(QStringLiteral("Option2"));
    kindLayout->addWidget(option1_);
    kindLayout->addWidget(option2_);
    grid->addWidget(kind, 3, 0, 1, 2);
    first_ = addField(grid, 4, QStringLiteral("a partire da"), QStringLiteral("txtInizio"), 3);
    step_ = addField(grid, 5, QStringLiteral("passo"), QStringLiteral("txtPasso"), 2);
    grid->addWidget(new QLabel(QStringLiteral("Descrizione lunga"), this), 6, 0);
    prefix_ = addField(grid, 7, QStringLiteral("anteporre stringa"), QStringLiteral("txtPrefisso"), 30);
    sezurb_ = addField(grid, 8, QStringLiteral("Sezione urbana"), QStringLiteral("ain_sezurb"), 5);
    foglio_ = addField(grid, 9, QStringLiteral("Foglio"), QStringLiteral("ain_foglio"), 5);
    partic1_ = addField(grid, 10, QStringLiteral("Particella"), QStringLiteral("ain_partic1"), 5);
    partic2_ = addField(grid, 11, QStringLiteral("/"), QStringLiteral("ain_partic2"), 4);

    auto *office = new QGroupBox(QStringLiteral("Ufficio"), this);
    auto *officeLayout = new QHBoxLayout(office);
    optionS_ = new QRadioButton(QStringLiteral("Si"), office);
    optionS_->setObjectName(QStringLiteral("OptionS"));
    optionN_ = new QRadioButton(QStringLiteral("No"), office);
    optionN_->setObjectName(QStringLiteral("OptionN"));
    officeLayout->addWidget(optionS_);
    officeLayout->addWidget(optionN_);
    grid->addWidget(office, 12, 0, 1, 2);

    auto *buttons = new QHBoxLayout;
    ins_ = new QPushButton(QStringLiteral("&Inserimento"), this);
    ins_->setObjectName(QStringLiteral("Cmd_ins"));
    ins_->setToolTip(QStringLiteral("Inserisci gli interni"));
    ins_->setAutoDefault(false);
    auto *esci = new QPushButton(QStringLiteral("&Esci"), this);
    esci->setObjectName(QStringLiteral("Cmd_annulla"));
    esci->setToolTip(QStringLiteral("Esci dall'inserimento automatico interni"));
    esci->setAutoDefault(false);
    buttons->addWidget(ins_);
    buttons->addWidget(esci);
    layout->addLayout(buttons);

    installKeyFilter(count_, SoloNumeri);
    installKeyFilter(step_, SoloNumeri);
    installKeyFilter(first_, [this](int key) {
        if (option2_->isChecked())
            return NoNumeri(QChar(key).toUpper().unicode());
        return SoloNumeri(key);
    });

    connect(condo_, &QComboBox::activated, this, [this] { scegliCondominio(); });
    connect(scala_, &QComboBox::activated, this, [this] { scegliScala(); });
    connect(option1_, &QRadioButton::clicked, this, [this] { setLetters(false); });
    connect(option2_, &QRadioButton::clicked, this, [this] { setLetters(true); });
    connect(ins_, &QPushButton::clicked, this, [this] { inserimento(); });
    connect(esci, &QPushButton::clicked, this, [this] { this->esci(); });
    condo_->installEventFilter(this);

    if (fillCondominiums(db_, condo_) >= 0)
        scegliCondominio();
    setLetters(false);
    first_->setText(QStringLiteral("1"));
    step_->setText(QStringLiteral("1"));
    prefix_->setText(QStringLiteral("interno"));
    ins_->setEnabled(false);
    condo_->setFocus();
}

QLineEdit *frmINTA::addField(QGridLayout *grid, int row, const QString &caption, const QString &name, int maxLength)
{
    grid->addWidget(new QLabel(caption, this), row, 0);
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    grid->addWidget(edit, row, 1);
    return edit;
}

void frmINTA::setLetters(bool letters)
{
    (letters ? option2_ : option1_)->setChecked(true);
    first_->clear();
    first_->setMaxLength(letters ? 1 : 3);
}

bool frmINTA::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == condo_ && event->type() == QEvent::FocusIn)
        ins_->setEnabled(false);
    return QDialog::eventFilter(watched, event);
}

void frmINTA::scegliCondominio()
{
    if (condo_->currentIndex() < 0)
        return;
    k_codcon = selectedCode(condo_);
    k_codsup = selectedSuper(condo_);
    fillStaircases(db_, scala_, k_codcon);
    scalaIndex_ = -1;
}

void frmINTA::scegliScala()
{
    if (condo_->currentIndex() < 0 || scala_->currentIndex() < 0)
        return;
    const QString codsca = selectedCode(scala_);
    const int existing = Units::unitCount(db_, k_codcon, codsca);
    if (existing > 0) {
        const bool yes = platform::MsgBox(QStringLiteral("Presenti N. ") + QString::number(existing)
                                              + QStringLiteral(", confermi ulteriori inserimenti ?"),
                                          platform::Buttons::YesNo, platform::Icon::None, 111)
            == platform::Answer::Yes;
        first_->clear();
        prefix_->setText(Units::lastLongDescription(db_, k_codcon, codsca));
        if (!yes) {
            // A following series still goes to the staircase chosen before, which the selector shows again.
            scala_->setCurrentIndex(scalaIndex_);
            return;
        }
    }
    k_codsca = codsca;
    scalaIndex_ = scala_->currentIndex();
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
    ins_->setEnabled(true);
}

void frmINTA::inserimento()
{
    SeriesParams p;
    p.count = count_->text();
    p.letters = option2_->isChecked();
    p.first = first_->text();
    p.step = step_->text();
    p.prefix = prefix_->text();
    p.sezurb = sezurb_->text();
    p.foglio = foglio_->text();
    p.partic1 = partic1_->text();
    p.partic2 = partic2_->text();
    p.ufficio = optionS_->isChecked() ? QStringLiteral("1") : QStringLiteral("0");

    const Units::SeriesCheck check = Units::checkSeries(p);
    if (check.field != Units::SeriesField::None) {
        platform::MsgBox(check.message, platform::Buttons::Ok);
        QLineEdit *focus = check.field == Units::SeriesField::Count ? count_
            : check.field == Units::SeriesField::First              ? first_
            : check.field == Units::SeriesField::Step               ? step_
                                                             : prefix_;
        focus->setFocus();
        return;
    }
    const auto labels = Units::seriesLabels(p.first, p.step, Units::seriesCount(p), p.letters);
    if (!labels) {
        platform::MsgBox(QStringLiteral("Parametri non validi !"), platform::Buttons::Ok, platform::Icon::Critical);
        return;
    }
    if (platform::MsgBox(QStringLiteral("Confermi inserimento interni ?"), platform::Buttons::YesNo)
        != platform::Answer::Yes)
        return;
    try {
        platform::WaitCursor wait;
        Units::insertSeries(db_, {k_codcon, k_codsca, k_codsup}, p, *labels, ModoOlmeto);
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
        return;
    }
    platform::MsgBox(QStringLiteral("Interni inseriti !"), platform::Buttons::Ok);
}

void frmINTA::esci()
{
    CondominioCorrente = condo_->currentIndex() < 0 ? QString() : condo_->currentText();
    savePosition(this, QStringLiteral("Inta"));
    done(QDialog::Accepted);
}

void frmINTA::closeEvent(QCloseEvent *event)
{
    savePosition(this, QStringLiteral("Inta"));
    QDialog::closeEvent(event);
}
