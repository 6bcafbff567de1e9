/*
 * Sets up the statement print of one owner on top of SummaryWindow. The setup asks for an owner,
 * lists that depend on him and a year list; fill() then passes the choice to
 * Summaries::statementOfOwner.
 */
#include "frmESTPRO.h"

#include <QComboBox>
#include <QRadioButton>

namespace {
SummarySetup estProSetup()
{
    SummarySetup s;
    s.name = QStringLiteral("frmESTPRO");
    s.caption = QStringLiteral("Stampa estratto conto proprietario");
    s.templateBase = QStringLiteral("stEstPro");
    s.previewTip = QStringLiteral("Visualizza l'anteprima di stampa dell'estratto conto proprietario");
    s.exitTip = QStringLiteral("Esci dalla maschera stampa dell'estratto conto proprietario");
    s.owner = SummarySetup::Owner::OnLeave;
    s.lists = SummarySetup::Lists::Owner;
    s.options = true;
    s.yearList = 2;
    // Box 3 is the last position of the four-character patterns in kEstProDigits, all of which
    // want "1111"; the digit then depends only on whether a group and a year are chosen.
    s.boxes = {{1, "Gestione"}, {0, "Condominio / supercondominio"}, {2, "Rata"}, {3, "U. I."}};
    s.listFailure = QStringLiteral("Selezionare proprietario!");
    s.digits = &Summaries::kEstProDigits;
    return s;
}
}  // namespace

frmESTPRO::frmESTPRO(platform::Database &db, QWidget *parent) : SummaryWindow(db, estProSetup(), parent)
{
    setBoxes(true, false);
}

void frmESTPRO::annulla()
{
    emptyLists();
    setBoxes(true, false);
    option(0)->setChecked(true);
    picker()->setFocus();
}

int frmESTPRO::fill(const Summaries::Choice &choice) { return Summaries::statementOfOwner(db_, choice); }
