/*
 * Enters units one at a time into a chosen staircase. Accepting a staircase opens a record, which
 * empties the fields and enables both save buttons, and choosing another condominium closes it
 * again. Both buttons go through save, which checks the typed values and inserts the unit. After
 * that salva leaves the window, while continua opens the next record and carries over the values
 * that neighbouring units tend to share.
 */
#include "frmINTS.h"

#include "forms/fieldwidgets.h"
#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmINTS::frmINTS(platform::Database &db, QWidget *parent)
    : UnitEntryWindow(db, QStringLiteral("frmINTS"), QStringLiteral("Inserimento sequenziale unità immobiliari"),
                      QStringLiteral("Ints"), parent)
{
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
    layout_->addLayout(fields);
    layout_->addWidget(officeBox());

    auto *buttons = new QHBoxLayout;
    salva_ = addButton(buttons, QStringLiteral("Cmd_salva"), QStringLiteral("&Salva"),
                       QStringLiteral("Esci dagli internii salvando le modifiche"));
    cont_ = addButton(buttons, QStringLiteral("Cmd_cont"), QStringLiteral("&Continua"),
                      QStringLiteral("Salva l'interno appena inserito e continua l'inserimento"));
    annulla_ = addButton(buttons, QStringLiteral("Cmd_annulla"), QStringLiteral("&Annulla"),
                         QStringLiteral("Esci dagli interni annullando le modifiche"));
    layout_->addLayout(buttons);

    connect(salva_, &QPushButton::clicked, this, [this] { salva(); });
    connect(cont_, &QPushButton::clicked, this, [this] { continua(); });
    connect(annulla_, &QPushButton::clicked, this, [this] { annulla(); });

    // Starts with no open record, so neither save button works until a staircase is accepted. It
    // needs the fields and buttons built above, and it comes before start() so as not to undo what
    // start() sets up.
    closeRecord();
    start();
}

void frmINTS::condominiumEntered() { setSaveEnabled(false); }

void frmINTS::setSaveEnabled(bool on)
{
    salva_->setEnabled(on);
    cont_->setEnabled(on);
}

// Empties the text fields only; the office choice keeps its setting.
void frmINTS::clearFields()
{
    for (QLineEdit *e : {descb_, descr_, sezurb_, foglio_, partic1_, partic2_, subalt_, categoria_, classe_,
                         consistenza_, vani_})
        e->clear();
}

// Puts the window in the state without a staircase. recordOpen_ makes save refuse, and the index
// -1 makes a declined prompt in scegliScala show an empty selector.
void frmINTS::closeRecord()
{
    recordOpen_ = false;
    scalaIndex_ = -1;
    clearFields();
    setSaveEnabled(false);
}

void frmINTS::scegliCondominio()
{
    // The typed data is discarded only if the condominium was really taken; otherwise the open
    // record stays.
    if (takeCondominium())
        closeRecord();
}

// Opens a new record for the selected staircase. The question is asked only if the staircase
// already has units, and declining it leaves the open record and its typed values untouched.
void frmINTS::scegliScala()
{
    const QString codsca = chosenStaircase();
    if (codsca.isEmpty())
        return;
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
    takeStaircase(codsca);
    openRecord();
}

// The fields must be cleared before fillCadastre, or the values it puts in would be wiped out
// again.
void frmINTS::openRecord()
{
    recordOpen_ = true;
    setSaveEnabled(true);
    clearFields();
    fillCadastre();
}

// Takes a copy of the fields exactly as typed. It checks nothing itself; save leaves that to
// Units::checkUnit.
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

// Gives true only when the unit has been inserted. After a refusal or a database error the record
// stays open with its text, so the user can correct it and try again.
bool frmINTS::save()
{
    // Guards the insert apart from the disabled buttons: without an open record there is no
    // accepted staircase to save into.
    if (!recordOpen_)
        return false;
    const UnitData unit = typed();
    if (const auto refusal = Units::checkUnit(unit)) {
        // The short and long descriptions are matched by name; every other refused field sends the
        // focus to vani_.
        const auto field = static_cast<Units::UnitField>(refusal->field);
        refuseValue(*refusal, field == Units::UnitField::Descb   ? descb_
                              : field == Units::UnitField::Descr ? descr_
                                                                 : vani_);
        return false;
    }
    try {
        platform::WaitCursor wait;
        // The target is taken from the stored keys, not from what the selector shows.
        Units::insertUnit(db_, {k_codcon, k_codsca, k_codsup}, unit, ModoOlmeto);
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
        return false;
    }
    return true;
}

// Leaves the window only after a successful save, so a refused unit is not lost.
void frmINTS::salva()
{
    if (save())
        leave(QDialog::Accepted);
}

// Saves the unit and prepares the next one. The copy is taken first because openRecord empties the
// fields. Descriptions, urban section, sheet, parcel and office choice are put back over anything
// fillCadastre supplied, while subalt, categoria, classe, consistenza and vani are not carried
// over.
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
    // The short description is selected as a whole, so typing the next unit's label replaces the
    // old one.
    descb_->setFocus();
    descb_->selectAll();
}

// Drops only what is still in the fields; units that continua has inserted are not touched here.
void frmINTS::annulla() { leave(QDialog::Rejected); }
