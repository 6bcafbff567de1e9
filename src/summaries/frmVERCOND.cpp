/*
 * Sets up the print of a condominium's payments for one year and carries the current condominium
 * in and out of the window. The constructor preselects the global CondominioCorrente, checkFirst()
 * demands a group and a year, and esci() stores the selection back.
 */
#include "frmVERCOND.h"

#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/selectors.h"
#include "shell/globals.h"

#include <QComboBox>

namespace {
SummarySetup verCondSetup()
{
    SummarySetup s;
    s.name = QStringLiteral("frmVERCOND");
    s.caption = QStringLiteral("Stampa versamenti condominio");
    s.templateBase = QStringLiteral("stVerCond");
    s.previewTip = QStringLiteral("Visualizza l'anteprima di stampa versamenti condominio");
    s.exitTip = QStringLiteral("Esci dalla maschera stampa veramenti condominio");
    s.lists = SummarySetup::Lists::All;
    s.yearList = 3;
    s.boxes = {{1, "Rate"}};
    s.listFailure = QStringLiteral("Selezionare Supercondominio o Condominio e gestione");
    s.digits = &Summaries::kVerCondDigits;
    return s;
}
}  // namespace

frmVERCOND::frmVERCOND(platform::Database &db, QWidget *parent) : SummaryWindow(db, verCondSetup(), parent)
{
    // The current condominium is chosen as if clicked, which lists its years.
    const int current = chooseNamed(list(0), CondominioCorrente);
    if (current >= 0)
        chooseGroup(0, current);
}

// One code from either list is enough. The group is tested before the year, so the user is sent
// first to the list that the years depend on.
bool frmVERCOND::checkFirst()
{
    if (chosenCode(list(0)).isEmpty() && chosenCode(list(1)).isEmpty()) {
        refuseValue(QStringLiteral("Selezionare condominio o supercondominio!"), list(0));
        return false;
    }
    if (chosenCode(yearList()).isEmpty()) {
        refuseValue(QStringLiteral("Selezionare gestione!"), yearList());
        return false;
    }
    return true;
}

void frmVERCOND::annulla()
{
    emptyLists();
    fillGroupList(0);
    fillGroupList(1);
}

void frmVERCOND::esci()
{
    // Only "Esci" makes the chosen condominium the current one; the close box leaves it.
    CondominioCorrente = list(0)->currentIndex() >= 0 ? list(0)->currentText() : QString();
    close();
}

int frmVERCOND::fill(const Summaries::Choice &choice) { return Summaries::condominiumPayments(db_, choice); }
