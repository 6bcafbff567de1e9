/*
 * Fills a grid with instalment causes picked through three linked selectors and writes each
 * accepted cell edit to the database at once. A selector choice ends in setList, which reloads
 * rows_, resets the model built over it and makes the first row current, and that change refreshes
 * the year label. The txtKey members keep the codes behind the selectors for insertion, deletion
 * and leaving. The instalment plan path bypasses the selectors and takes its codes from the static
 * members of frmGEST. Only esci checks the due dates and recounts the instalments; closeEvent
 * saves nothing but column widths.
 */
#include "frmCAUSGRID.h"

#include "causes.h"
#include "frmGEST.h"
#include "years.h"

#include "condominiums/supercondominiums.h"
#include "forms/buttonbar.h"
#include "forms/selectors.h"

#include "forms/windowstate.h"
#include "forms/guard.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "forms/fieldwidgets.h"
#include "shell/fMDIMain.h"
#include "shell/globals.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The constructor loads the widths under this prefix and closeEvent saves them under it, so both
// must use the same one.
const QString kWidthPrefix = QStringLiteral("CausgridCol");
// Causes due on the same day follow each other by description.
const QString kByDueDate = QStringLiteral("ACA_DTSCAD, ACA_DESCR");

}  // namespace

// Builds the widgets, then takes one of two paths. With ModoRate "A" it loads one year from
// frmGEST::Ges and returns early; otherwise it fills the owner selectors and lets a remembered
// condominium start the first load.
frmCAUSGRID::frmCAUSGRID(platform::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("frmCAUSGRID"));
    setWindowTitle(QStringLiteral("Rate"));
    auto *layout = new QVBoxLayout(this);
    auto *select = new QHBoxLayout;
    const char *labels[3] = {"Condominio", "Supercondominio", "Gestione"};
    for (int i = 0; i < 3; ++i) {
        auto *lbl = new QLabel(QString::fromLatin1(labels[i]), this);
        lbl->setObjectName(QStringLiteral("lbl(%1)").arg(i));
        combos_[i] = new QComboBox(this);
        combos_[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
        select->addWidget(lbl);
        select->addWidget(combos_[i], 1);
    }
    labelGes_ = new QLabel(this);
    labelGes_->setObjectName(QStringLiteral("LabelGes"));
    select->addWidget(labelGes_, 1);
    layout->addLayout(select);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    // The model passes typed texts to acceptCell, whose result says whether the new value was
    // taken.
    model_ = new CauseGridModel(
        rows_, [this](int row, int column, const QString &text) { return acceptCell(row, column, text); }, this);
    model_->setObjectName(QStringLiteral("Data"));
    grid_->setModel(model_);
    grid_->setItemDelegate(new CauseGridDelegate(grid_));
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(grid_, 1);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { currentRowChanged(); });

    auto *bar = new QHBoxLayout;
    ins_ = addButton(this, bar, "Cmd_ins", QStringLiteral("&Inserimento"), QStringLiteral("Inserisci una nuova rata"));
    del_ = addButton(this, bar, "Cmd_del", QStringLiteral("E&limina"), QStringLiteral("Elimina una rata"));
    auto *esc = addButton(this, bar, "Cmd_esci", QStringLiteral("&Esci"), QStringLiteral("Esci dalle rate"));
    layout->addLayout(bar);
    connect(ins_, &QPushButton::clicked, this, [this] { inserimento(); });
    connect(del_, &QPushButton::clicked, this, [this] { elimina(); });
    connect(esc, &QPushButton::clicked, this, [this] { esci(); });

    loadColumnWidths(grid_, kWidthPrefix, {3200, 3200, 3200});
    // The signal also fires when code changes the index, not only the user. The loading_ test
    // keeps the plan path below from starting the choose handlers, which would refill the other
    // selectors.
    connect(combos_[0], &QComboBox::currentIndexChanged, this, [this] { if (!loading_) chooseGuarded([this] { chooseCondo(); }); });
    connect(combos_[1], &QComboBox::currentIndexChanged, this, [this] { if (!loading_) chooseGuarded([this] { chooseSuper(); }); });
    connect(combos_[2], &QComboBox::currentIndexChanged, this, [this] { if (!loading_) chooseGuarded([this] { chooseYear(); }); });

    if (ModoRate == QLatin1String("A")) {
        // The plan just stored: its year alone, nothing to choose.
        const bool condo = !frmGEST::Con.trimmed().isEmpty();
        // A blank frmGEST::Con means that the year belongs to a supercondominium. The other
        // owner's selector gets no entry and stays at index -1, which esci reads as no current
        // condominium.
        QComboBox *owner = condo ? combos_[0] : combos_[1];
        // Adding the first item to an empty combo box already makes it current and emits the
        // signal, so the flag must be up before addItem, not just before setCurrentIndex.
        loading_ = true;
        if (condo) {
            owner->addItem(Condominiums::description(db_, frmGEST::Con), frmGEST::Con);
            txtKeyC = frmGEST::Con;
        } else {
            owner->addItem(Supercondominiums::description(db_, frmGEST::Sup), frmGEST::Sup);
            txtKeyS = frmGEST::Sup;
        }
        owner->setCurrentIndex(0);
        combos_[2]->addItem(Years::description(db_, frmGEST::Ges), frmGEST::Ges);
        combos_[2]->setCurrentIndex(0);
        loading_ = false;
        // Set by hand because chooseYear is held off here. esci needs this key to check the due
        // dates of the new year and recount its instalments.
        txtKeyG = frmGEST::Ges;
        for (QComboBox *box : combos_)
            box->setEnabled(false);
        setList(QStringLiteral("ACA_CODGES = ?"), {txtKeyG}, QString());
        ins_->setEnabled(false);
        del_->setEnabled(false);
        return;
    }
    fillChoices(combos_[0], Condominiums::all(db_));
    fillChoices(combos_[1], Supercondominiums::all(db_));
    // CondominioCorrente holds the displayed text that esci stored, not a code, so the lookup goes
    // by name. Changing the index runs chooseCondo through the connection above; with -1 the list
    // waits for a choice.
    const int remembered = lastEntryNamed(combos_[0], CondominioCorrente);
    if (remembered >= 0)
        combos_[0]->setCurrentIndex(remembered);
}

// Only DbError is caught, and its own text is not shown. Whatever the action changed before
// failing, such as a key or a refilled selector, stays changed.
void frmCAUSGRID::chooseGuarded(const std::function<void()> &action)
{
    try {
        action();
    } catch (const platform::DbError &) {
        platform::MsgBox(QStringLiteral("Selezionare Supercondominio o Condominio e gestione"));
    }
}

// Replaces the list. If the load throws, rows_ keeps its former content, since the assignment
// comes after it. The label is cleared by hand because currentRowChanged leaves it alone when
// there is no row, so an empty list would go on showing the previous year.
void frmCAUSGRID::setList(const QString &where, const platform::Params &params, const QString &orderBy)
{
    rows_ = loadCauses(db_, where, params, orderBy);
    model_->reset();
    labelGes_->clear();
    if (!rows_.empty())
        grid_->setCurrentIndex(model_->index(0, 0));
}

void frmCAUSGRID::chooseCondo()
{
    // Emptying a combo box also reports a change, with index -1; that is not a choice.
    if (combos_[0]->currentIndex() < 0)
        return;
    // The owner is either a condominium or a supercondominium, so choosing one refills the other
    // selector and clears its key.
    if (combos_[1]->currentIndex() >= 0)
        fillChoices(combos_[1], Supercondominiums::all(db_));
    txtKeyS.clear();
    txtKeyC = chosenCode(combos_[0]);
    fillChoices(combos_[2], Years::ofOwner(db_, {true, txtKeyC}));
    // Until a year is chosen the list spans all years of the condominium.
    setList(QStringLiteral("ACA_CODCON = ?"), {txtKeyC}, kByDueDate);
}

void frmCAUSGRID::chooseSuper()
{
    if (combos_[1]->currentIndex() < 0)
        return;
    if (combos_[0]->currentIndex() >= 0)
        fillChoices(combos_[0], Condominiums::all(db_));
    txtKeyS = chosenCode(combos_[1]);
    txtKeyC.clear();
    fillChoices(combos_[2], Years::ofOwner(db_, {false, txtKeyS}));
    // Keeps the causes that belong to the supercondominium itself. IFNULL and TRIM make a null,
    // empty or blank ACA_CODCON count alike as no condominium, while a row that also names a
    // condominium is left out.
    setList(QStringLiteral("ACA_CODSUP = ? AND TRIM(IFNULL(ACA_CODCON, '')) = ''"), {txtKeyS}, kByDueDate);
}

void frmCAUSGRID::chooseYear()
{
    // A year counts only while one of the two owners is chosen.
    if (combos_[2]->currentIndex() < 0 || (combos_[0]->currentIndex() < 0 && combos_[1]->currentIndex() < 0))
        return;
    txtKeyG = chosenCode(combos_[2]);
    setList(QStringLiteral("ACA_CODGES = ?"), {txtKeyG}, kByDueDate);
}

// The position in rows_ of the grid's current row, or -1 for none. The upper bound matters because
// the view can still hold an index from before rows_ was replaced by a shorter list.
int frmCAUSGRID::currentRow() const
{
    const QModelIndex index = grid_->currentIndex();
    return index.isValid() && index.row() < static_cast<int>(rows_.size()) ? index.row() : -1;
}

void frmCAUSGRID::currentRowChanged()
{
    const int row = currentRow();
    if (row < 0)
        return;
    guarded(objectName(), [&] {
        // Looked up per row, since a list by owner can mix causes of several years.
        labelGes_->setText(Years::description(db_, rows_[static_cast<size_t>(row)].year));
    });
}

// Writes one edited cell, the database first and the row in memory after it, so that a failed
// write leaves the grid showing the old value. A return inside the lambda leaves only the lambda,
// with accepted still false.
bool frmCAUSGRID::acceptCell(int row, int column, const QString &text)
{
    CauseRow &r = rows_[static_cast<size_t>(row)];
    bool accepted = false;
    guarded(objectName(), [&] {
        switch (column) {
        case CauseGridModel::Descr:
            Causes::setDescription(db_, r.code, text);
            r.descr = text;
            break;
        case CauseGridModel::Due: {
            if (!checkDateCell(text))
                return;
            const QDate due = dateFromText(text);
            platform::Transaction t(db_, platform::Transaction::Mode::Immediate);
            // The question comes up only when a valid date is really replaced, ModoOlmeto is off
            // and the cause has requests. Moving 31/01 to 28/02 can ask it; giving a first date to
            // a cause without one does not. On Yes, the requests and the cause change in the same
            // transaction.
            if (r.due.isValid() && due != r.due && !ModoOlmeto && Causes::hasRequests(db_, r.code)
                && platform::MsgBox(QStringLiteral("Vuoi aggiornare le date scadenza delle richieste?"),
                                    platform::Buttons::YesNo)
                       == platform::Answer::Yes)
                Causes::updateRequestsDueDate(db_, r.code, due);
            Causes::setDueDate(db_, r.code, due);
            t.commit();
            r.due = due;
            break;
        }
        default: {
            // Columns other than the description and the due date are handled as the weight. The
            // text is checked against the weight it replaces, and quotaValue may only be given a
            // text that passed.
            if (const auto refusal = Causes::checkQuota(r.quota, text)) {
                showRefusal(*refusal);
                return;
            }
            const double quota = Causes::quotaValue(text);
            Causes::setQuota(db_, r.code, quota);
            r.quota = quota;
            break;
        }
        }
        accepted = true;
    });
    return accepted;
}

void frmCAUSGRID::inserimento()
{
    using platform::Icon;
    // An empty list is refused at once, because the current row decides below whether an
    // instalment may be added.
    if (rows_.empty()) {
        platform::MsgBox(QStringLiteral("Inserire prima una gestione!"), platform::Buttons::Ok, Icon::Critical);
        return;
    }
    if (txtKeyC.isEmpty() && txtKeyS.isEmpty()) {
        platform::MsgBox(QStringLiteral("Selezionare un condominio o un supercondominio!"), platform::Buttons::Ok,
                         Icon::Critical);
        return;
    }
    if (combos_[2]->currentIndex() < 0) {
        platform::MsgBox(QStringLiteral("Selezionare una gestione!"), platform::Buttons::Ok, Icon::Critical);
        return;
    }
    const int row = currentRow();
    const CauseRow *current = row >= 0 ? &rows_[static_cast<size_t>(row)] : nullptr;
    // The null test must stay first, since the other two read through current. A current row of
    // weight 0 or with pers "C" blocks the insertion.
    if (!current || current->quota == 0 || current->pers == QLatin1String("C")) {
        platform::MsgBox(QStringLiteral("Inserimento non consentito!"), platform::Buttons::Ok, Icon::Critical);
        return;
    }
    platform::WaitCursor wait;
    guarded(objectName(), [this] {
        // One test picks both the flag and the code, so the owner's kind and its key always agree.
        const YearOwner owner{combos_[0]->currentIndex() >= 0,
                              combos_[0]->currentIndex() >= 0 ? txtKeyC : txtKeyS};
        const QString code = Causes::insertInstalment(db_, owner, txtKeyG, combos_[2]->currentText());
        // The new cause joins the end of the list, as the last row added.
        for (const CauseRow &added : loadCauses(db_, QStringLiteral("ACA_CODCAU = ?"), {code}, QString()))
            rows_.push_back(added);
        model_->reset();
        // The new row is last whatever its due date; the next setList with kByDueDate puts it in
        // its place.
        grid_->setCurrentIndex(model_->index(static_cast<int>(rows_.size()) - 1, 0));
    });
}

void frmCAUSGRID::elimina()
{
    using platform::Answer;
    using platform::Buttons;
    using platform::Icon;
    if (combos_[2]->currentIndex() < 0) {
        platform::MsgBox(QStringLiteral("Selezionare una gestione!"), Buttons::YesNo, Icon::None, 176);
        return;
    }
    const int row = currentRow();
    if (row < 0) {
        platform::MsgBox(QStringLiteral("Nessuna rata da cancellare !"), Buttons::Ok, Icon::Critical);
        return;
    }
    if (platform::MsgBox(QStringLiteral("Confermi cancellazione ?"), Buttons::YesNo) != Answer::Yes)
        return;
    const QString code = rows_[static_cast<size_t>(row)].code;
    guarded(objectName(), [&] {
        // Asked before the second confirmation, so that nobody has to decide about the related
        // data of a cause that cannot be deleted.
        if (const auto refusal = Causes::deletionRefusal(db_, code)) {
            showRefusal(*refusal);
            return;
        }
        if (platform::MsgBox(QStringLiteral("Attenzione esistono dati correlati vuoi cancellarli comunque?"),
                             Buttons::YesNo)
            != Answer::Yes)
            return;
        Causes::deleteCause(db_, code);
        setList(QStringLiteral("ACA_CODGES = ?"), {txtKeyG}, kByDueDate);
        // setList has just made the first row current. With three causes left, the second one, at
        // index 1, becomes current instead; with one left, the first stays.
        if (rows_.size() > 1)
            grid_->setCurrentIndex(model_->index(1, 0));
    });
}

void frmCAUSGRID::esci()
{
    // Kept for the next opening of the window even if leaving is refused below. Without a chosen
    // condominium the remembered name is emptied.
    CondominioCorrente = combos_[0]->currentIndex() >= 0 ? combos_[0]->currentText() : QString();
    bool leave = true;
    // txtKeyG can outlast its choice, because a new owner refills the years without clearing it.
    // The selector's index tells whether a year is still chosen.
    if (!txtKeyG.isEmpty() && combos_[2]->currentIndex() >= 0) {
        guarded(objectName(), [&] {
            if (const auto refusal = Causes::checkDueDates(db_, txtKeyG)) {
                // A missing due date keeps the window open and skips the recount.
                showRefusal(*refusal);
                leave = false;
                return;
            }
            Causes::recountRate(db_, txtKeyG);
        });
    }
    if (!leave)
        return;
    close();
    if (fMDIMain *main = fMDIMain::instance())
        main->stmpform = nullptr;
}

// Runs for the close box as well as for esci. No cell needs saving here, since acceptCell has
// already written each accepted one.
void frmCAUSGRID::closeEvent(QCloseEvent *event)
{
    saveColumnWidths(grid_, kWidthPrefix, 3);
    QWidget::closeEvent(event);
}

void frmCAUSGRID::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    showFirstTimeMaximized(this, shownOnce_);
}
