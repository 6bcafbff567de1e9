/*
 * Lists the accounts, either all of them or those linked to one chosen condominium or
 * supercondominium. A pick runs choose(), which keeps the owner's code in selected_, changes the
 * query through setSource() and then switches the buttons with setChosenState(). Without an owner,
 * accounts can be inserted, modified, deleted and linked; with one, those buttons are off and only
 * the preferred account can be set. setChosenState() must follow setSource(), because it looks for
 * the PRINCIP field in the current result.
 */
#include "frmTIPMOVGRID.h"

#include "banks.h"
#include "causegrid.h"
#include "frmTIPMOV.h"
#include "years.h"

#include "condominiums/supercondominiums.h"
#include "forms/selectors.h"

#include "forms/guard.h"
#include "shell/windows.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

// The list shown at opening, without account 005. The query below does include it, and choose()
// uses that one when the owner is blanked.
const QString kAllAccounts = QStringLiteral(
    "SELECT * FROM ANTIPMOV WHERE ATI_TIPMOV NOT IN ('001', '002', '003', '004', '005') ORDER BY ATI_DESCR");
const QString kAllAccountsWithF24 = QStringLiteral(
    "SELECT * FROM ANTIPMOV WHERE ATI_TIPMOV NOT IN ('001', '002', '003', '004') ORDER BY ATI_DESCR");
// %1 takes ATC_PRINCIP or ATS_PRINCIP according to the link table. Both come out under the single
// name PRINCIP, so the grid column and its delegate serve either kind of owner.
const QString kLinkedFields = QStringLiteral(
    "ATI_TIPMOV, ATI_CODBAN, ATI_DESCR, ATI_BCA, ATI_AGENZIA, ATI_CONTO, ATI_DESCONT1, ATI_DESCONT2, ATI_DESCONT3, "
    "ATI_CIN, ATI_CAB, ATI_DESBAN1, ATI_DESBAN2, ATI_DESBAN3, ATI_OTIPMOV, ATI_DTVER, ATI_TLIB, %1 AS PRINCIP, "
    "ATI_ABI, ATI_IBAN");

ListWindowParams tipmovGridParams()
{
    ListWindowParams p;
    p.name = QStringLiteral("frmTIPMOVGRID");
    p.caption = QStringLiteral("Banche");
    p.recordSource = kAllAccounts;
    p.typeAheadField = QStringLiteral("ATI_DESCR");
    p.codeField = QStringLiteral("ATI_TIPMOV");
    p.widthKeyPrefix = QStringLiteral("TipmovgridCol");
    p.columns = {{QStringLiteral("ATI_DESCR"), QStringLiteral("Descrizione"), 3360},
                 {QStringLiteral("ATI_BCA"), QStringLiteral("Tipo"), 675},
                 {QStringLiteral("ATI_IBAN"), QStringLiteral("Codice IBAN"), 1425},
                 {QStringLiteral("ATI_DTVER"), QStringLiteral("Verificato al"), 3705},
                 {QStringLiteral("ATI_DESCONT1"), QStringLiteral("Intestazione conto (riga1)"), 3195},
                 {QStringLiteral("ATI_DESCONT2"), QStringLiteral("Intestazione conto (riga2)"), 1635},
                 {QStringLiteral("ATI_AGENZIA"), QStringLiteral("Agenzia"), 3195},
                 {QStringLiteral("PRINCIP"), QStringLiteral("F24"), 600}};
    p.emptySelectionMessage = QStringLiteral("Selezionare una cassa / banca !");
    p.insertTip = QStringLiteral("Inserisci una nuova  banca");
    p.modifyTip = QStringLiteral("Modifica una  banca");
    p.deleteTip = QStringLiteral("Elimina una banca");
    p.exitTip = QStringLiteral("Esci da cassa / banche");
    p.deleteHelpContext = 184;
    return p;
}

}  // namespace

frmTIPMOVGRID::frmTIPMOVGRID(platform::Database &db, QWidget *parent) : ListWindow(db, tipmovGridParams(), parent)
{
    condo_ = addSelectorList(0, QStringLiteral("Condominio"));
    super_ = addSelectorList(1, QStringLiteral("Supercondominio"));
    bankLabel_ = new QLabel(this);
    bankLabel_->setObjectName(QStringLiteral("Label(2)"));
    selectorBar()->addWidget(bankLabel_, 1);

    connect(addButton(QStringLiteral("Cmd_condo"), QStringLiteral("&Condominii"),
                      QStringLiteral("Seleziona i condomini associati al conto corrente"), exitButtonIndex()),
            &QPushButton::clicked, this, [this] { condominii(); });
    connect(addButton(QStringLiteral("Cmd_supe"), QStringLiteral("&Supercond."),
                      QStringLiteral("Seleziona i supercondomini associati al conto corrente"), exitButtonIndex()),
            &QPushButton::clicked, this, [this] { supercondominii(); });
    connect(addButton(QStringLiteral("Cmd_selprinci"), QStringLiteral("&Preferito"),
                      QStringLiteral("Seleziona il conto principale per la stampa dei modelli F24"), exitButtonIndex()),
            &QPushButton::clicked, this, [this] { preferito(); });

    fillChoices(condo_, Condominiums::all(db), Blank::First);
    fillChoices(super_, Supercondominiums::all(db), Blank::First);
    // activated() fires only for picks by the user, so refilling a box inside choose() does not
    // start choose() again.
    connect(condo_, &QComboBox::activated, this, [this] { choose(0); });
    connect(super_, &QComboBox::activated, this, [this] { choose(1); });
    connect(this, &ListWindow::currentRowChanged, this, [this] { updateBankLabel(); });
    // Created once and reused by showKinds() for each new query, so they must exist before its
    // first call. The view does not own its delegates; this window does, as their parent.
    dateDelegate_ = new DisplayDelegate(DisplayDelegate::Kind::Date, this);
    yesNoDelegate_ = new DisplayDelegate(DisplayDelegate::Kind::YesNo, this);
    showKinds();
    setChosenState(false);
    updateBankLabel();
}

void frmTIPMOVGRID::setSource(const QString &sql, const platform::Params &params)
{
    // The fields of the new result can stand in other positions, so the delegates are assigned
    // again and the label is read for the new current row.
    setRecordSource(sql, params);
    showKinds();
    updateBankLabel();
}

void frmTIPMOVGRID::showKinds()
{
    // The field order differs between the full list and an owner's list.
    for (int f = 0; f < MyRS().fieldCount(); ++f)
        grid()->setItemDelegateForColumn(f, nullptr);
    // In an owner's list kLinkedFields puts the date at index 15 and PRINCIP at 17. A negative
    // index means that the result lacks the field, and no delegate is set for it.
    const int date = MyRS().fieldIndex(QStringLiteral("ATI_DTVER"));
    if (date >= 0)
        grid()->setItemDelegateForColumn(date, dateDelegate_);
    const int f24 = MyRS().fieldIndex(QStringLiteral("PRINCIP"));
    if (f24 >= 0)
        grid()->setItemDelegateForColumn(f24, yesNoDelegate_);
}

// The buttons are found by object name, and the result is used without a test, so the names here
// must match those given when the buttons were added, and the call must come after that.
void frmTIPMOVGRID::setChosenState(bool chosen)
{
    for (const char *name : {"Cmd_ins", "Cmd_mod", "Cmd_del", "Cmd_condo", "Cmd_supe"})
        findChild<QPushButton *>(QLatin1String(name))->setEnabled(!chosen);
    findChild<QPushButton *>(QStringLiteral("Cmd_selprinci"))->setEnabled(chosen);
    // The "F24" column exists only in the list of one owner's accounts.
    const int f24 = MyRS().fieldIndex(QStringLiteral("PRINCIP"));
    if (f24 >= 0)
        grid()->setColumnHidden(f24, !chosen);
}

void frmTIPMOVGRID::choose(int selector)
{
    // Refilling the other box drops its choice, which keeps selected_ tied to the box just used.
    QComboBox *box = Combokey(selector);
    // At most one of the two boxes shows a choice.
    if (selector == 0)
        fillChoices(super_, Supercondominiums::all(db()), Blank::First);
    else
        fillChoices(condo_, Condominiums::all(db()), Blank::First);
    selected_ = chosenCode(box);
    // The blank entry gives an empty code and leads back to the list of all accounts, with the
    // editing buttons enabled again.
    if (selected_.isEmpty()) {
        setSource(kAllAccountsWithF24, {});
        setChosenState(false);
        return;
    }
    // The inner join keeps only accounts that have a link row for this owner. The field list gets
    // its own argument first, and the result then fills the %1 of the statement.
    if (selector == 0)
        setSource(QStringLiteral("SELECT %1 FROM ANTIPMOV INNER JOIN ANTIPCON ON ATI_TIPMOV = ATC_TIPMOV "
                                 "WHERE ATC_CODCON = ? ORDER BY ATI_DESCR")
                      .arg(kLinkedFields.arg(QStringLiteral("ATC_PRINCIP"))),
                  {selected_});
    else
        setSource(QStringLiteral("SELECT %1 FROM ANTIPMOV INNER JOIN ANTIPSUP ON ATI_TIPMOV = ATS_TIPMOV "
                                 "WHERE ATS_CODSUP = ? ORDER BY ATI_DESCR")
                      .arg(kLinkedFields.arg(QStringLiteral("ATS_PRINCIP"))),
                  {selected_});
    setChosenState(true);
}

// The text is more than display: runRecordWindow() passes it to the record window, which looks it
// up in its bank list. Adding a caption or other decoration to it would make that search fail.
void frmTIPMOVGRID::updateBankLabel()
{
    if (!hasCurrentRow()) {
        bankLabel_->clear();
        return;
    }
    // A bank code not found in TBBANCHE gives the default, an empty text.
    bankLabel_->setText(db().scalar(QStringLiteral("SELECT TBA_DESCR FROM TBBANCHE WHERE TBA_CODBAN = ?"),
                                    {MyRS().value(QStringLiteral("ATI_CODBAN"))}, QString())
                            .toString());
}

QString frmTIPMOVGRID::runRecordWindow()
{
    // The name matters only for a modification, as an insert returns from load() before using it.
    // The saved code is also kept for inserimento().
    lastSaved_ = runRecord<frmTIPMOV>(bankLabel_->text());
    return lastSaved_;
}

void frmTIPMOVGRID::inserimento()
{
    // Cleared first, so that after a cancelled insert no code from an earlier one remains and no
    // question is asked.
    lastSaved_.clear();
    ListWindow::inserimento();
    // Only a current account, kind "B", can be linked to an owner, the same condition that link()
    // tests.
    if (lastSaved_.isEmpty() || !hasCurrentRow() || MyRS().value(QStringLiteral("ATI_BCA")).toString() != QLatin1String("B"))
        return;
    // The second question comes only if the first is declined, so one insert opens at most one of
    // the two link windows.
    if (confirmed(QStringLiteral("Vuoi associare un condominio?"), 97)) {
        condominii();
        return;
    }
    if (confirmed(QStringLiteral("Vuoi associare un supercondominio?"), 97))
        supercondominii();
}

std::optional<Refusal> frmTIPMOVGRID::deleteRow(const QString &code) { return Banks::deleteAccount(db(), code); }

void frmTIPMOVGRID::link(const QString &window)
{
    if (!hasCurrentRow() || MyRS().value(QStringLiteral("ATI_BCA")).toString() != QLatin1String("B")) {
        platform::MsgBox(QStringLiteral("Selezionare un conto corrente !"), platform::Buttons::Ok,
                         platform::Icon::Critical);
        return;
    }
    // openWindow() is given only the window's name, so the account's code and description have to
    // be in place before it is called.
    kTipmov = MyRS().value(QStringLiteral("ATI_TIPMOV"));
    kDescr = MyRS().value(QStringLiteral("ATI_DESCR")).toString();
    openWindow(window);
}

void frmTIPMOVGRID::condominii() { link(QStringLiteral("frmTIPCON")); }

void frmTIPMOVGRID::supercondominii() { link(QStringLiteral("frmTIPSUP")); }

void frmTIPMOVGRID::preferito()
{
    if (!hasCurrentRow()) {
        platform::MsgBox(QStringLiteral("Selezionare una banca!"), platform::Buttons::Ok, platform::Icon::Critical);
        return;
    }
    // Copied before the list is read again, because the current row may be a different one
    // afterwards.
    const QString account = currentCode();
    guarded(objectName(), [&] {
        // Index 0 is the blank entry, so an index above 0 means that a condominium is chosen.
        // After a pick of a supercondominium choose() has reset this box, and the test gives
        // false.
        Banks::setPrincipal(db(), condo_->currentIndex() > 0, selected_, account);
        // Re-read so that the "F24" column shows the new mark.
        setSource(params().recordSource, params().recordSourceParams);
        // The account is sought by its code, so that the row just marked is found again after the
        // new read.
        MyRS().findFirst(QStringLiteral("ATI_TIPMOV = ?"), {account});
        reload();
    });
}
