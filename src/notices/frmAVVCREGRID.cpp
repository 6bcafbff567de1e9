/*
 * Lists the letter texts of one condominium or one supercondominium and opens the editor on them.
 * Both selector boxes lead to choose, which keeps the chosen code in txtKey and gives the list a
 * query bound to it. Inserting, editing and deleting start in the base ListWindow, which calls
 * back runRecordWindow and deleteRow. txtKey and the box that has a selection must agree, because
 * the editor takes the owner's code from one and its kind from the other.
 */
#include "frmAVVCREGRID.h"

#include "frmAVVCRE.h"
#include "texts.h"

#include "condominiums/condominiums.h"
#include "condominiums/supercondominiums.h"
#include "forms/guard.h"
#include "forms/selectors.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace {

const QString kNoChoice = QStringLiteral("Selezionare un condominio o un supercondominio!");
// The list's source while txtKey is empty, so that the window has a query with its column before a
// choice is made.
const QString kNoTexts = QStringLiteral("SELECT * FROM ANTESTI WHERE ATA_CODCON = 'xx'");

ListWindowParams avvcreGridParams()
{
    ListWindowParams p;
    p.name = QStringLiteral("frmAVVCREGRID");
    p.caption = QStringLiteral("Avvisi / solleciti / circolari creazione - modifica");
    p.recordSource = kNoTexts;
    p.codeField = QStringLiteral("ATA_CODTES");
    p.widthKeyPrefix = QStringLiteral("AvvcregridCol");
    p.columns = {{QStringLiteral("ATA_DESCR"), QStringLiteral("Descrizione testo"), 3200}};
    p.emptySelectionMessage = kNoChoice;
    p.insertTip = QStringLiteral("Inserisci un nuovo avviso / sollecito");
    p.modifyTip = QStringLiteral("Modifica avviso / sollecito");
    p.deleteTip = QStringLiteral("Elimina un avviso / sollecito");
    p.exitTip = QStringLiteral("Esci dagli avvisi / solleciti");
    p.rereadOnActivation = false;
    return p;
}

}  // namespace

frmAVVCREGRID::frmAVVCREGRID(platform::Database &db, QWidget *parent) : ListWindow(db, avvcreGridParams(), parent)
{
    condo_ = addSelectorList(0, QStringLiteral("Condominio"));
    super_ = addSelectorList(1, QStringLiteral("Supercondominio"));
    fillChoices(condo_, Condominiums::all(db));
    fillChoices(super_, Supercondominiums::all(db));
    connect(condo_, &QComboBox::activated, this, [this](int index) { choose(0, index); });
    connect(super_, &QComboBox::activated, this, [this](int index) { choose(1, index); });
    // Opens on the condominium last left in CondominioCorrente; a negative index means that no
    // entry has that name.
    const int current = lastEntryNamed(condo_, CondominioCorrente);
    if (current >= 0)
        choose(0, current);
}

void frmAVVCREGRID::choose(int selector, int index)
{
    // At most one of the two boxes has a choice, and the list shows only its texts.
    chooseQuietly(Combokey(selector), index);
    // 1 - selector is the other box: choose(1, 4) selects entry 4 of the supercondominiums and
    // sets the condominiums to -1.
    chooseQuietly(Combokey(1 - selector), -1);
    guarded(objectName(), [&] {
        txtKey = chosenCode(Combokey(selector));
        if (txtKey.isEmpty()) {
            setRecordSource(kNoTexts);
            return;
        }
        setRecordSource(selector == 0 ? QStringLiteral("SELECT * FROM ANTESTI WHERE ATA_CODCON = ?")
                                      : QStringLiteral("SELECT * FROM ANTESTI WHERE ATA_CODSUP = ?"),
                        {txtKey});
        if (hasCurrentRow())
            reread(0);
    });
}

void frmAVVCREGRID::inserimento()
{
    // A new text needs an owner, so the base insertion starts only with a code and a selected box.
    if (txtKey.isEmpty() || (condo_->currentIndex() < 0 && super_->currentIndex() < 0)) {
        platform::MsgBox(kNoChoice, platform::Buttons::Ok, platform::Icon::Critical);
        return;
    }
    ListWindow::inserimento();
}

QString frmAVVCREGRID::runRecordWindow()
{
    // An empty code makes the editor insert. The owner is a supercondominium exactly when the
    // second box has a selection.
    frmAVVCRE editor(db(), M_Ins ? QString() : currentCode(), super_->currentIndex() >= 0, txtKey, this);
    editor.exec();
    return editor.lastSavedCode();
}

std::optional<Refusal> frmAVVCREGRID::deleteRow(const QString &code)
{
    Texts::remove(db(), code);
    return std::nullopt;
}

void frmAVVCREGRID::esci()
{
    // With a supercondominium chosen the first box has no selection, so the shared name is
    // emptied.
    CondominioCorrente = condo_->currentIndex() >= 0 ? condo_->currentText() : QString();
    ListWindow::esci();
}
