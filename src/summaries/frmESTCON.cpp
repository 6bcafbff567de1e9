/*
 * Sets up the statement print of a condominium or supercondominium on top of SummaryWindow. The
 * setup structure gives the base window its texts, lists, boxes and digit table, and fill() hands
 * the user's choice to Summaries.
 */
#include "frmESTCON.h"

#include <QLineEdit>
#include <QRadioButton>

namespace {
SummarySetup estConSetup()
{
    SummarySetup s;
    s.name = QStringLiteral("frmESTCON");
    s.caption = QStringLiteral("Stampa estratto conto condominio / supercondominio");
    s.templateBase = QStringLiteral("stEstCon");
    s.previewTip = QStringLiteral("Visualizza l'anteprima di stampa dell'estratto conto condominio / supercondominio");
    s.exitTip = QStringLiteral("Esci dalla maschera stampa estratto conto condomninio / supercondominio");
    s.lists = SummarySetup::Lists::All;
    s.options = true;
    // The number is the index that box() takes and the position in the digit patterns; the order
    // of the list is separate from it.
    s.boxes = {{1, "Gestione"}, {0, "Condominio / supercondominio"}, {2, "Rata"}};
    s.listFailure = QStringLiteral("Selezionare Supercondominio o Condominio e gestione");
    s.digits = &Summaries::kEstConDigits;
    return s;
}
}  // namespace

frmESTCON::frmESTCON(platform::Database &db, QWidget *parent) : SummaryWindow(db, estConSetup(), parent)
{
    // kEstConDigits has only rows with boxes 0 to 2 ticked, so annulla() repeats this same call.
    setBoxes(true, false);
}

void frmESTCON::annulla()
{
    emptyLists();
    fillGroupList(0);
    fillGroupList(1);
    setBoxes(true, false);
    date(0)->clear();
    date(1)->clear();
    option(0)->setChecked(true);
}

int frmESTCON::fill(const Summaries::Choice &choice) { return Summaries::statementOfCondominium(db_, choice); }
