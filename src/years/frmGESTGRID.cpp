/*
 * Shows the years of one owner, a condominium or a supercondominium, and sends insert, modify and
 * delete on to the record window or to Years. A pick in either box runs choose(), which empties
 * the other box, keeps the owner's code in txtKey and changes the query. bGC and planStored_ link
 * the insert steps: insertYear() sets the first for runRecordWindow() to read, and
 * runRecordWindow() sets the second for insertYear() to test once the base class is done.
 */
#include "frmGESTGRID.h"

#include "causegrid.h"
#include "frmGEST.h"
#include "years.h"

#include "condominiums/supercondominiums.h"
#include "forms/selectors.h"

#include "forms/yearchoice.h"
#include "shell/globals.h"
#include "shell/windows.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace {

// Bound to "xx", which is no numeric owner code, so the grid has its columns but no rows. The
// constructor needs those columns to find the field positions for its delegates.
const QString kEmptyList = QStringLiteral("SELECT * FROM ANGEST WHERE AGE_CODCON = ?");

ListWindowParams gestGridParams()
{
    ListWindowParams p;
    p.name = QStringLiteral("frmGESTGRID");
    p.caption = QStringLiteral("Gestioni");
    p.recordSource = kEmptyList;
    p.recordSourceParams = {QStringLiteral("xx")};
    p.codeField = QStringLiteral("AGE_CODGES");
    p.widthKeyPrefix = QStringLiteral("GestgridCol");
    p.columns = {{QStringLiteral("AGE_DESCR"), QStringLiteral("Gestione"), 3195},
                 {QStringLiteral("AGE_DTINI"), QStringLiteral("Inizio"), 1500},
                 {QStringLiteral("AGE_DTFIN"), QStringLiteral("Fine"), 1560},
                 {QStringLiteral("AGE_RDESCR"), QStringLiteral("Riporto saldi"), 3195},
                 {QStringLiteral("AGE_RATE"), QStringLiteral("Rate"), 1965}};
    p.emptySelectionMessage = QStringLiteral("Selezionare una gestione!");
    p.insertTip = QStringLiteral("Inserisci una nuova gestione");
    p.modifyTip = QStringLiteral("Modifica la gestione");
    p.deleteTip = QStringLiteral("Elimina una gestione");
    p.exitTip = QStringLiteral("Esci dalle gestioni");
    p.deleteHelpContext = 175;
    return p;
}

const QString kChooseOwner = QStringLiteral("Selezionare un condominio o un supercondominio!");

}  // namespace

frmGESTGRID::frmGESTGRID(platform::Database &db, QWidget *parent) : ListWindow(db, gestGridParams(), parent)
{
    condo_ = addSelectorList(0, QStringLiteral("Condominio"));
    super_ = addSelectorList(1, QStringLiteral("Supercondominio"));

    // After "&Inserimento".
    connect(addButton(QStringLiteral("Cmd_igc"), QStringLiteral("&Gest. chiusa"),
                      QStringLiteral("Inserisci una gestione chiusa"), 1),
            &QPushButton::clicked, this, [this] { gestChiusa(); });

    grid()->setStyleSheet(QStringLiteral("QTableView { background-color: yellow; }"));
    // Every list of years selects the same fields, so the column kinds are set once.
    grid()->setItemDelegateForColumn(MyRS().fieldIndex(QStringLiteral("AGE_DTINI")),
                                     new DisplayDelegate(DisplayDelegate::Kind::Date, this));
    grid()->setItemDelegateForColumn(MyRS().fieldIndex(QStringLiteral("AGE_DTFIN")),
                                     new DisplayDelegate(DisplayDelegate::Kind::Date, this));
    grid()->setItemDelegateForColumn(MyRS().fieldIndex(QStringLiteral("AGE_RATE")),
                                     new DisplayDelegate(DisplayDelegate::Kind::Number, this));
    fillChoices(condo_, Condominiums::all(db));
    fillChoices(super_, Supercondominiums::all(db));
    connect(condo_, &QComboBox::currentIndexChanged, this, [this] { choose(0); });
    connect(super_, &QComboBox::currentIndexChanged, this, [this] { choose(1); });
    // esci() left this name behind. The connections above already exist, so a change of index here
    // runs choose(0) and loads that condominium's years.
    const int remembered = lastEntryNamed(condo_, CondominioCorrente);
    if (remembered >= 0)
        condo_->setCurrentIndex(remembered);
}

bool frmGESTGRID::hasChoice() const { return condo_->currentIndex() >= 0 || super_->currentIndex() >= 0; }

// The flag is also true when neither box has a choice, and txtKey keeps the code of the last pick,
// so the result means something only while hasChoice() holds.
YearOwner frmGESTGRID::owner() const { return YearOwner{super_->currentIndex() < 0, txtKey}; }

void frmGESTGRID::choose(int selector)
{
    // 1 - selector gives the other box: 0 becomes 1 and 1 becomes 0.
    QComboBox *box = Combokey(selector);
    QComboBox *other = Combokey(1 - selector);
    bCondo = selector == 0;
    if (box->currentIndex() < 0) {
        setRecordSource(kEmptyList, {QStringLiteral("xx")});
        return;
    }
    // One owner at a time: the other selector gives up its choice.
    if (other->currentIndex() >= 0)
        chooseQuietly(other, -1);
    if (selector == 0) {
        txtKey = chosenCode(box);
        setRecordSource(QStringLiteral("SELECT * FROM ANGEST WHERE AGE_CODCON = ? ORDER BY AGE_DTINI DESC"), {txtKey});
    } else {
        txtKey = chosenCode(box);
        // The condition from supercondominiumYears() must contain exactly one placeholder, because
        // only txtKey is bound.
        setRecordSource(QStringLiteral("SELECT * FROM ANGEST WHERE ") + supercondominiumYears()
                            + QStringLiteral(" ORDER BY AGE_DTINI DESC"),
                        {txtKey});
    }
}

// Returning false lets the key go on to the grid itself; what is skipped is the base class's own
// handling of it.
bool frmGESTGRID::eventFilter(QObject *watched, QEvent *event)
{
    // The grid of years answers no key of its own.
    if (watched == grid() && event->type() == QEvent::KeyPress)
        return false;
    return ListWindow::eventFilter(watched, event);
}

void frmGESTGRID::insertYear(bool closed)
{
    if (!hasChoice()) {
        platform::MsgBox(kChooseOwner, platform::Buttons::Ok, platform::Icon::Critical);
        return;
    }
    // Both flags are set before the base call. Without the reset, a plan stored by an earlier
    // insert would open the causes window again after a cancelled one.
    bGC = closed;
    planStored_ = false;
    ListWindow::inserimento();
    // The causes window opens once the list shows the new year, so that it ends up in front.
    if (planStored_)
        openCausesOfNewYear();
}

void frmGESTGRID::inserimento() { insertYear(false); }

void frmGESTGRID::gestChiusa() { insertYear(true); }

void frmGESTGRID::modifica()
{
    if (!hasCurrentRow()) {
        platform::MsgBox(kChooseOwner, platform::Buttons::Ok, platform::Icon::Critical);
        return;
    }
    // A closed-year insert leaves this flag set, so it is cleared before the record window is
    // prepared.
    bGC = false;
    ListWindow::modifica();
}

QString frmGESTGRID::runRecordWindow()
{
    // "&Gest. chiusa" yields insert and closed both true with an empty code; a modification yields
    // both false with the code of the current row.
    frmGEST record(db(), YearRecordContext{M_Ins, M_Ins && bGC, owner(), M_Ins ? QString() : currentCode()}, this);
    record.exec();
    // exec() returns only when the window has closed, so the saved code and the plan flag are
    // final here and are copied before the local window is destroyed.
    const QString code = record.lastSavedCode();
    planStored_ = record.planStored();
    return code;
}

void frmGESTGRID::openCausesOfNewYear()
{
    // ModoRate holds "A" only while openWindow() runs, so it has to be set before the call. It is
    // cleared even if the count forbids opening: with FinestreAmmesse at 3, exactly 5 loaded
    // windows are required.
    ModoRate = QStringLiteral("A");
    // The causes window opens only when nothing but this list and the tolerated lists is loaded.
    if (loadedWindowCount() == FinestreAmmesse + 2)
        openWindow(QStringLiteral("frmCAUSGRID"), OpenHooks{{}, {}, true});
    ModoRate.clear();
}

std::optional<Refusal> frmGESTGRID::deleteRow(const QString &code) { return Years::deleteYear(db(), code); }

void frmGESTGRID::esci()
{
    // Stored before the base class closes the list. With a supercondominium chosen the name
    // becomes empty, so the next opening restores no condominium.
    CondominioCorrente = condo_->currentIndex() >= 0 ? condo_->currentText() : QString();
    ListWindow::esci();
}
