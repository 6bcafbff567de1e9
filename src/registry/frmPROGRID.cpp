/*
 * Shows the owners of the anpers table as a list window, leaving the grid and its buttons to
 * ListWindow and supplying what is particular to owners: the query and columns in ownersParams(),
 * the record window, the deletion and the search prints.
 */
#include "frmPROGRID.h"

#include "frmPROP.h"
#include "owners.h"
#include "searchbuttons.h"

#include "shell/globals.h"

namespace {

ListWindowParams ownersParams()
{
    ListWindowParams p;
    p.name = QStringLiteral("frmPROGRID");
    p.caption = QStringLiteral("Anagrafica Proprietari");
    // Joining a text with NULL gives NULL in SQL, so without ifnull() an owner with no first name
    // would lose its place by surname; with it, "ROSSI" sorts as "ROSSI ".
    p.recordSource = QStringLiteral("select * from anpers order by (ape_cognome || ' ' || ifnull(ape_nome, '')) collate names");
    p.typeAheadField = QStringLiteral("ape_cognome");
    p.codeField = QStringLiteral("ape_codper");
    p.widthKeyPrefix = QStringLiteral("ProgridCol");
    p.columns = {{QStringLiteral("ape_cognome"), QStringLiteral("Cognome"), 3195},
                 {QStringLiteral("ape_nome"), QStringLiteral("Nome"), 3195},
                 {QStringLiteral("ape_indiriza"), QStringLiteral("Indirizzo"), 3480},
                 {QStringLiteral("ape_cap"), QStringLiteral("CAP"), 1080},
                 {QStringLiteral("ape_citta"), QStringLiteral("Citta"), 2655}};
    p.emptySelectionMessage = QStringLiteral("Selezionare un proprietario!");
    p.insertTip = QStringLiteral("Inserisci un nuovo proprietario");
    p.modifyTip = QStringLiteral("Modifica il proprietario");
    p.deleteTip = QStringLiteral("Elimina il proprietario");
    p.exitTip = QStringLiteral("Esci dall'anagrafica proprietari");
    return p;
}

}  // namespace

frmPROGRID::frmPROGRID(platform::Database &db, QWidget *parent) : ListWindow(db, ownersParams(), parent)
{
    addSearchButtons(this, buttonBar(), Owners::searches(), [this](int n) { ricerca(n); });
}

QString frmPROGRID::runRecordWindow()
{
    return runRecord<frmPROP>();
}

std::optional<Refusal> frmPROGRID::deleteRow(const QString &code) { return Owners::remove(db(), code, ModoOlmeto); }

// n counts from 1: button 3 uses entry 2 of the search table and the template stRicNom3. The
// lambda refers to locals of this method, so it must run before the method returns.
void frmPROGRID::ricerca(int n)
{
    const SearchButton &button = Owners::searches().at(static_cast<size_t>(n - 1));
    runSearchPrint(this, db(), QStringLiteral("stRicNom%1").arg(n), button.title, [&](const QString &text) {
        return SearchPrint::prepare(db(), QLatin1String(Owners::kSearchQuery), QStringLiteral("ANPERS"), button, text);
    });
}
