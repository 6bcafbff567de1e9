/*
 * Sets up the arrears print of one owner, by condominium or supercondominium and optionally by
 * unit. The first box is held ticked while a group is chosen, and a click on the scope options
 * empties the years and resets the boxes.
 */
#include "frmSCOPRO.h"

#include "forms/selectors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {
SummarySetup scoProSetup()
{
    SummarySetup s;
    s.name = QStringLiteral("frmSCOPRO");
    s.caption = QStringLiteral("Stampa scoperti proprietari");
    s.templateBase = QStringLiteral("stScoPro");
    s.previewTip = s.caption;
    s.exitTip = QStringLiteral("Esci dalla maschera stampa scoperti proprietari");
    s.owner = SummarySetup::Owner::OnLeave;
    s.lists = SummarySetup::Lists::Owner;
    s.options = true;
    s.optionHandlers = true;
    s.yearList = 2;
    s.boxes = {{0, "Condominio / supercondominio"}, {1, "U. I."}};
    s.chain = true;
    s.listFailure = QStringLiteral("Selezionare proprietario!");
    s.digits = &Summaries::kScoProDigits;
    return s;
}
}  // namespace

frmSCOPRO::frmSCOPRO(platform::Database &db, QWidget *parent) : SummaryWindow(db, scoProSetup(), parent)
{
    // Every row of kScoProDigits wants box 0 ticked, so the window opens with it ticked and
    // locked, as if a group had been chosen.
    groupChosen();
}

void frmSCOPRO::scopeClicked(bool)
{
    fillChoices(yearList(), {});
    setBoxes(false, true);
}

void frmSCOPRO::groupChosen()
{
    box(0)->setChecked(true);
    box(0)->setEnabled(false);
}

void frmSCOPRO::annulla()
{
    emptyLists();
    box(1)->setChecked(false);
    box(1)->setEnabled(true);
    selectCondominiumScope();
    picker()->setFocus();
}

int frmSCOPRO::fill(const Summaries::Choice &choice) { return Summaries::arrearsOfOwner(db_, choice); }
