/*
 * Sets up the arrears print of condominiums or supercondominiums, with boxes that follow the
 * choices made in the lists. Choosing a group or a year ticks and locks the boxes it implies, and
 * a click on the scope options undoes that. The minimum amount is read last, by checkLast(), and
 * travels in the choice to fill().
 */
#include "frmSCOCON.h"

#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/selectors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {
SummarySetup scoConSetup()
{
    SummarySetup s;
    s.name = QStringLiteral("frmSCOCON");
    s.caption = QStringLiteral("Stampa scoperti condominio / supercondominio");
    s.templateBase = QStringLiteral("stScoCon");
    // Copies the caption, which therefore has to be set before it.
    s.previewTip = s.caption;
    s.exitTip = QStringLiteral("Esci dalla maschera stampa scoperti condominio / supercondominio");
    s.lists = SummarySetup::Lists::All;
    s.options = true;
    s.optionHandlers = true;
    s.yearList = 2;
    s.boxes = {{0, "Condominio / supercondominio"}, {1, "Gestione"}, {2, "Rata"}, {3, "U. I."}};
    s.chain = true;
    s.minimum = true;
    s.listFailure = QStringLiteral("Selezionare Supercondominio o Condominio e gestione");
    s.digits = &Summaries::kScoConDigits;
    return s;
}
}  // namespace

frmSCOCON::frmSCOCON(platform::Database &db, QWidget *parent) : SummaryWindow(db, scoConSetup(), parent) {}

// The years belong to the group that was chosen, so the year list is emptied whether or not the
// lists were refilled.
void frmSCOCON::scopeClicked(bool)
{
    fillChoices(yearList(), {});
    setBoxes(false, true);
}

void frmSCOCON::groupChosen()
{
    box(0)->setChecked(true);
    box(0)->setEnabled(false);
}

void frmSCOCON::yearChosen()
{
    box(0)->setChecked(true);
    box(1)->setChecked(true);
    box(1)->setEnabled(false);
}

void frmSCOCON::boxesChanged()
{
    // The minimum belongs to the detail by unit: without it, no minimum.
    const bool units = box(3)->isChecked();
    if (!units)
        minimum()->setText(Summaries::kNoMinimumText);
    minimum()->setEnabled(units);
}

// Writes choice.minimum only when the text can be read. A blank field is accepted and gives
// Summaries::kNoMinimum; unreadable text is refused at the field.
bool frmSCOCON::checkLast(Summaries::Choice &choice)
{
    const auto amount = Summaries::minimumAmount(minimum()->text());
    if (!amount) {
        refuseValue(QStringLiteral("Numero non corretto!"), minimum());
        return false;
    }
    choice.minimum = *amount;
    return true;
}

void frmSCOCON::annulla()
{
    emptyLists();
    setBoxes(false, true);
    fillGroupList(0);
    fillGroupList(1);
    option(0)->setChecked(true);
}

int frmSCOCON::fill(const Summaries::Choice &choice) { return Summaries::arrearsOfCondominium(db_, choice); }
