/*
 * Sets up the print of the instalments an owner paid, in condominiums or supercondominiums, with
 * one optional box for the detail by unit. Clearing the form and changing the scope both reset
 * that box, and fill() passes the choice to Summaries::instalmentsOfOwner.
 */
#include "frmVERPRO.h"

#include "forms/selectors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

namespace {
SummarySetup verProSetup()
{
    SummarySetup s;
    s.name = QStringLiteral("frmVERPRO");
    s.caption = QStringLiteral("Stampa rate pagate proprietari");
    s.templateBase = QStringLiteral("stVerPro");
    s.previewTip = QStringLiteral("Visualizza l'anteprima di stampa delle rate pagate proprietari");
    s.exitTip = QStringLiteral("Esci dalla maschera stampa rate pagate proprietari");
    s.owner = SummarySetup::Owner::OnLeave;
    s.lists = SummarySetup::Lists::Owner;
    s.options = true;
    s.optionHandlers = true;
    s.yearList = 2;
    // The only box has index 1, which is why the patterns of kVerProDigits start with '.' for the
    // position 0 this window lacks.
    s.boxes = {{1, "U. I."}};
    s.listFailure = QStringLiteral("Selezionare proprietario!");
    s.digits = &Summaries::kVerProDigits;
    return s;
}
}  // namespace

frmVERPRO::frmVERPRO(platform::Database &db, QWidget *parent) : SummaryWindow(db, verProSetup(), parent) {}

void frmVERPRO::scopeClicked(bool refilled)
{
    // Only a choice dropped from the other list takes its years and the unit detail with it.
    if (!refilled)
        return;
    fillChoices(yearList(), {});
    box(1)->setChecked(false);
    box(1)->setEnabled(true);
}

void frmVERPRO::annulla()
{
    emptyLists();
    // Reset here directly, because scopeClicked() leaves the box alone when nothing was refilled.
    box(1)->setChecked(false);
    box(1)->setEnabled(true);
    option(0)->setChecked(true);
    picker()->setFocus();
}

int frmVERPRO::fill(const Summaries::Choice &choice) { return Summaries::instalmentsOfOwner(db_, choice); }
