/*
 * Creates a whole series of units in one staircase from a count, a first label, a step and a
 * description prefix. Choosing a condominium and then a staircase enables the insert button. After
 * that inserimento gathers the fields into SeriesParams, has Units check them and build the
 * labels, asks for confirmation and inserts the series. The window stays open afterwards, so
 * several series can be entered in turn.
 */
#include "frmINTA.h"

#include "units.h"

#include "forms/fieldwidgets.h"
#include "forms/windowstate.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"
#include "shell/keyfilters.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmINTA::frmINTA(platform::Database &db, QWidget *parent)
    : UnitEntryWindow(db, QStringLiteral("frmINTA"), QStringLiteral("Inserimento automatico unità immobiliari"),
                      QStringLiteral("Inta"), parent)
{
    count_ = addField(2, QStringLiteral("Numero U.I. da inserire"), QStringLiteral("txtNumero"), 3);
    auto *kind = new QGroupBox(QStringLiteral("Descrizione breve"), this);
    auto *kindLayout = new QHBoxLayout(kind);
    option1_ = new QRadioButton(QStringLiteral("numeri"), kind);
    option1_->setObjectName(QStringLiteral("Option1"));
    option2_ = new QRadioButton(QStringLiteral("lettere"), kind);
    option2_->setObjectName(QStringLiteral("Option2"));
    kindLayout->addWidget(option1_);
    kindLayout->addWidget(option2_);
    grid_->addWidget(kind, 3, 0, 1, 2);
    first_ = addField(4, QStringLiteral("a partire da"), QStringLiteral("txtInizio"), 3);
    step_ = addField(5, QStringLiteral("passo"), QStringLiteral("txtPasso"), 2);
    grid_->addWidget(new QLabel(QStringLiteral("Descrizione lunga"), this), 6, 0);
    prefix_ = addField(7, QStringLiteral("anteporre stringa"), QStringLiteral("txtPrefisso"), 30);
    // These four fields are inherited members, unlike count_, first_, step_ and prefix_, so the
    // base class can reach them too.
    sezurb_ = addField(8, QStringLiteral("Sezione urbana"), QStringLiteral("ain_sezurb"), 5);
    foglio_ = addField(9, QStringLiteral("Foglio"), QStringLiteral("ain_foglio"), 5);
    partic1_ = addField(10, QStringLiteral("Particella"), QStringLiteral("ain_partic1"), 5);
    partic2_ = addField(11, QStringLiteral("/"), QStringLiteral("ain_partic2"), 4);
    grid_->addWidget(officeBox(), 12, 0, 1, 2);

    auto *buttons = new QHBoxLayout;
    ins_ = addButton(buttons, QStringLiteral("Cmd_ins"), QStringLiteral("&Inserimento"),
                     QStringLiteral("Inserisci gli interni"));
    QPushButton *out = addButton(buttons, QStringLiteral("Cmd_annulla"), QStringLiteral("&Esci"),
                                 QStringLiteral("Esci dall'inserimento automatico interni"));
    layout_->addLayout(buttons);

    installKeyFilter(count_, SoloNumeri);
    installKeyFilter(step_, SoloNumeri);
    // The filter looks at option2_ on every key press, so one filter serves both modes. In letter
    // mode the key is turned to upper case before it is filtered.
    installKeyFilter(first_, [this](int key) {
        if (option2_->isChecked())
            return NoNumeri(QChar(key).toUpper().unicode());
        return SoloNumeri(key);
    });
    connect(option1_, &QRadioButton::clicked, this, [this] { setLetters(false); });
    connect(option2_, &QRadioButton::clicked, this, [this] { setLetters(true); });
    connect(ins_, &QPushButton::clicked, this, [this] { inserimento(); });
    connect(out, &QPushButton::clicked, this, [this] { esci(); });

    // setLetters empties first_, so it has to run before the default "1" is set.
    setLetters(false);
    first_->setText(QStringLiteral("1"));
    step_->setText(QStringLiteral("1"));
    prefix_->setText(QStringLiteral("interno"));
    ins_->setEnabled(false);
    // Called last, when every widget the overrides touch exists. Calling it here and not in the
    // base constructor also means that a virtual call made by start() reaches this class's
    // overrides.
    start();
}

// Places a field in column 0 of the inherited grid. The base version is called by its qualified
// name because this overload hides it.
QLineEdit *frmINTA::addField(int row, const QString &caption, const QString &name, int maxLength)
{
    return UnitEntryWindow::addField(grid_, row, 0, caption, name, maxLength);
}

// Switches the start label between one letter and up to three digits. The old text is dropped
// because it would not suit the other mode. setChecked does not emit clicked, so the connected
// lambdas do not call back into this method.
void frmINTA::setLetters(bool letters)
{
    (letters ? option2_ : option1_)->setChecked(true);
    first_->clear();
    first_->setMaxLength(letters ? 1 : 3);
}

// Insertion stays disabled until scegliScala accepts a staircase of the condominium.
void frmINTA::condominiumEntered() { ins_->setEnabled(false); }

void frmINTA::scegliCondominio()
{
    // -1 means that no staircase has been accepted yet, so a declined prompt puts the selector
    // back to empty. If takeCondominium gives false, the earlier staircase index stays.
    if (takeCondominium())
        scalaIndex_ = -1;
}

// Accepts the selected staircase, asking first if it already has units. Only an accepted staircase
// reaches takeStaircase and enables insertion; an empty code changes nothing.
void frmINTA::scegliScala()
{
    const QString codsca = chosenStaircase();
    if (codsca.isEmpty())
        return;
    const int existing = Units::unitCount(db_, k_codcon, codsca);
    if (existing > 0) {
        const bool yes = platform::MsgBox(QStringLiteral("Presenti N. ") + QString::number(existing)
                                              + QStringLiteral(", confermi ulteriori inserimenti ?"),
                                          platform::Buttons::YesNo, platform::Icon::None, 111)
            == platform::Answer::Yes;
        // With units already present, the start label is emptied and the last long description is
        // offered as the prefix. Both happen whatever the answer is.
        first_->clear();
        prefix_->setText(Units::lastLongDescription(db_, k_codcon, codsca));
        if (!yes) {
            // A following series still goes to the staircase chosen before, which the selector shows again.
            scala_->setCurrentIndex(scalaIndex_);
            return;
        }
    }
    takeStaircase(codsca);
    fillCadastre();
    ins_->setEnabled(true);
}

// Checks, confirms and inserts, in that order, so the user is not asked to confirm a series that
// would be refused. The numbers are passed on as typed text, and Units interprets them.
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

    if (const auto refusal = Units::checkSeries(p)) {
        QLineEdit *focus = nullptr;
        // A negative field means that no input is to blame, and focus stays null. Any field other
        // than count, first or step falls through to prefix_.
        if (refusal->field >= 0) {
            const auto field = static_cast<Units::SeriesField>(refusal->field);
            focus = field == Units::SeriesField::Count ? count_
                : field == Units::SeriesField::First   ? first_
                : field == Units::SeriesField::Step    ? step_
                                                       : prefix_;
        }
        refuseValue(*refusal, focus);
        return;
    }
    // The result is dereferenced without a test, so checkSeries has to refuse every series for
    // which seriesLabels gives no labels.
    const QStringList labels = *Units::seriesLabels(p.first, p.step, Units::seriesCount(p), p.letters);
    if (platform::MsgBox(QStringLiteral("Confermi inserimento interni ?"), platform::Buttons::YesNo)
        != platform::Answer::Yes)
        return;
    // If the insertion fails, the wait cursor is already gone when the handler shows the error,
    // since wait is destroyed on leaving the try block. The typed values stay for another attempt.
    try {
        platform::WaitCursor wait;
        Units::insertSeries(db_, {k_codcon, k_codsca, k_codsup}, p, labels, ModoOlmeto);
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
        return;
    }
    platform::MsgBox(QStringLiteral("Interni inseriti !"), platform::Buttons::Ok);
}

// Leaves as accepted because nothing is pending: each series was written by inserimento when it
// was confirmed.
void frmINTA::esci() { leave(QDialog::Accepted); }
