/*
 * Shows one owner's payment requests a unit at a time and writes back the corrected amounts and
 * due dates. Selecting fills the Matching work tables, collects the units into units_ and shows
 * the first. From there showUnit and showView refill rows_, which the grid model reads by
 * reference and so must be told of by a reset. Typed cells pass through acceptCell into edits_,
 * which outlives the move between units, and salva writes the edits of every unit at once. The
 * State decides which controls are live: Choosing before a selection, Shown while units are on
 * screen, Saved after a successful save.
 */
#include "frmRICHPRO.h"

#include "frmRICHPROINS.h"

#include "forms/buttonbar.h"
#include "forms/currencyframe.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/selectors.h"
#include "forms/windowstate.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/units.h"
#include "platform/waitcursor.h"
#include "shell/funzioni.h"
#include "shell/keyfilters.h"
#include "shell/typednumbers.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// The order is shared: the captions, the widths given in the constructor and the widths saved in
// done follow it, and salva uses the field of a refusal as a column number. kRequestColumns is the
// count and must stay last.
enum RequestColumn { Causale = 0, Scadenza, Richiesta, Pagato, Scoperto, kRequestColumns };

// The constructor loads the widths under this prefix and done saves them under it, so both must
// use the same one.
const QString kRequestsWidthPrefix = QStringLiteral("RichproCol");

}  // namespace

// The grid over the rows of the unit shown. A typed cell goes to the window, which keeps it.
class RequestsGridModel : public QAbstractTableModel {
public:
    using Accept = std::function<bool(int row, int column, const QString &text)>;

    // Rows and currency are held by reference to the window's own members, so nothing is copied
    // and the window must outlive the model. The model is its child, created in build.
    RequestsGridModel(const std::vector<Requests::Shown> &rows, const bool &lire, Accept accept, QObject *parent)
        : QAbstractTableModel(parent), rows_(rows), lire_(lire), accept_(std::move(accept))
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A table has no children, so a valid parent must answer 0.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : kRequestColumns; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // rows_ can have become shorter than an index a caller still holds, so the row is checked
        // before the vector is read.
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const Requests::Shown &s = rows_[static_cast<size_t>(index.row())];
        // The columns from Richiesta onwards are the three amounts: 2, 3 and 4.
        if (role == Qt::TextAlignmentRole && index.column() >= Richiesta)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        switch (index.column()) {
        case Causale: return s.row.descr;
        case Scadenza: return s.due;
        // The editor gets the text exactly as it is kept, and so does the display while the row is
        // unedited. Once edited, the display shows the amount in the format of the current
        // currency, and text that doesn't parse is shown as typed, so the user sees what has to be
        // corrected.
        case Richiesta: {
            if (role == Qt::EditRole || !s.edited)
                return s.asked;
            const std::optional<double> typed = parseDecimal(s.asked);
            return typed ? Requests::amountText(*typed, lire_) : s.asked;
        }
        case Pagato: return Requests::amountText(s.row.paid, lire_);
        // Worked out at each call from the row as it stands, so a newly typed amount changes what
        // is still open without a new read of the database.
        case Scoperto: return Requests::amountText(Requests::owedOf(s, lire_), lire_);
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char *captions[kRequestColumns] = {"Causale", "Scadenza", "Richiesta", "Pagato", "Scoperto"};
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kRequestColumns)
            return QAbstractTableModel::headerData(section, orientation, role);
        return QString::fromLatin1(captions[section]);
    }

    // Only the due date and the amount asked can be typed over; setData tests the same flag, so
    // this is the one place that decides it.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (index.column() == Scadenza || index.column() == Richiesta)
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
            return false;
        const QString text = value.toString();
        // Leaving an editor without a change also lands here. Comparing with the edit text, not
        // the formatted display, keeps an untouched cell from marking its row as edited and being
        // sent to the save.
        if (text == data(index, Qt::EditRole).toString())
            return false;
        if (!accept_(index.row(), index.column(), text))
            return false;
        // The whole row is repainted, columns 0 to 4, since a change in Richiesta also changes
        // Scoperto.
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kRequestColumns - 1));
        return true;
    }

    // Called once the window has already changed rows_ or lire_. A reset makes the view forget its
    // current cell, so a caller that wants one selected must set it again afterwards, as elimina
    // does.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    const std::vector<Requests::Shown> &rows_;
    const bool &lire_;
    Accept accept_;
};

namespace {

// The cell editors: a due date of up to 10 characters, an amount of the keys of a signed decimal up to 12.
class RequestsGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *edit = new QLineEdit(parent);
        if (index.column() == Scadenza) {
            installKeyFilter(edit, [edit](int key) { return withinLength(key, edit, 10); });
        } else {
            edit->setAlignment(Qt::AlignRight);
            // The key is first reduced to those of a signed decimal, then the result is checked
            // against the 12 characters.
            installKeyFilter(edit, [edit](int key) { return withinLength(SoloDecimaliSegno(key), edit, 12); });
        }
        return edit;
    }
};

}  // namespace

frmRICHPRO::frmRICHPRO(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db)
{
    // Built outside the guard because the steps after it use the widgets and the model; a failure
    // of the database then still leaves a complete window.
    build();
    guarded(objectName(), [this] {
        loadColumnWidths(grid_, kRequestsWidthPrefix, {2370, 1400, 1815, 1410, 1305}, kWidthSuffix);
        // Checking the button runs currencyChosen, which resets the model, so build must have
        // created it by now.
        euro_->setChecked(true);
        fillChoices(owner_, Requests::owners(db_));
        label_->clear();
        // Starts from empty work tables, whatever an earlier matching left in them.
        Matching::clear(db_);
        txtKeyC.clear();
        sImporto = QStringLiteral("0");
        setState(State::Choosing);
    });
}

void frmRICHPRO::build()
{
    setObjectName(QStringLiteral("frmRICHPRO"));
    setWindowTitle(QStringLiteral("Richieste "));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    layout->addLayout(top);
    auto label = [&](const QString &caption, int row, int column) {
        top->addWidget(new QLabel(caption, this), row, column);
    };
    owner_ = new QComboBox(this);
    owner_->setObjectName(QStringLiteral("DBComboPro"));
    // The index is the meaning used everywhere below: 0 condominium, 1 unit, 2 year, 3
    // supercondominium.
    for (int i = 0; i < 4; ++i) {
        combos_[i] = new QComboBox(this);
        combos_[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
    }
    for (int i = 0; i < 2; ++i) {
        dates_[i] = makeDateField(this, QStringLiteral("MaskEdFields(%1)").arg(i));
    }
    label(QStringLiteral("Proprietario"), 0, 0);
    top->addWidget(owner_, 0, 1, 1, 3);
    label(QStringLiteral("Supercondominio"), 0, 4);
    top->addWidget(combos_[3], 0, 5);
    label(QStringLiteral("Condominio"), 1, 0);
    top->addWidget(combos_[0], 1, 1, 1, 3);
    label(QStringLiteral("Unità immobiliare"), 1, 4);
    // Room for a unit's description ("APPARTAMENTO 0001"): the list fills once a condominium is chosen.
    combos_[1]->setMinimumContentsLength(24);
    combos_[1]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    top->addWidget(combos_[1], 1, 5);
    label(QStringLiteral("Gestione"), 2, 0);
    // Room for a year's description ("GESTIONE 2025") though the list fills after the window opens.
    combos_[2]->setMinimumContentsLength(20);
    combos_[2]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    top->addWidget(combos_[2], 2, 1);
    label(QStringLiteral("Dal"), 2, 2);
    top->addWidget(dates_[0], 2, 3);
    label(QStringLiteral("Al"), 2, 4);
    top->addWidget(dates_[1], 2, 5);

    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("lbl(11)"));
    layout->addWidget(label_);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    model_ = new RequestsGridModel(
        rows_, lire_, [this](int row, int column, const QString &text) { return acceptCell(row, column, text); }, this);
    model_->setObjectName(QStringLiteral("Data"));
    grid_->setModel(model_);
    // A view doesn't take ownership of its delegate, so the grid is made its parent to have it
    // deleted.
    grid_->setItemDelegate(new RequestsGridDelegate(grid_));
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(grid_, 1);

    auto *bar = new QHBoxLayout;
    pre_ = addButton(this, bar, "Cmd_pre", QString(), QStringLiteral("Precedente"));
    pre_->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    suc_ = addButton(this, bar, "Cmd_suc", QString(), QStringLiteral("Successivo"));
    suc_->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    const CurrencyFrame currency = makeCurrencyFrame(this);
    euro_ = currency.euro;
    lireOption_ = currency.lire;
    bar->addWidget(currency.frame);
    sel_ = addButton(this, bar, "Cmd_sel", QStringLiteral("Sele&ziona"),
                     QStringLiteral("Seleziona la situazione del propritario"));
    ins_ = addButton(this, bar, "Cmd_ins", QStringLiteral("&Inserimento"), QStringLiteral("Inserisci una nuova richiesta"));
    del_ = addButton(this, bar, "Cmd_del", QStringLiteral("E&limina"), QStringLiteral("Elimina una richiesta"));
    salva_ = addButton(this, bar, "Cmd_salva", QStringLiteral("&Salva"), QStringLiteral("Salva "));
    ann_ = addButton(this, bar, "Cmd_ann", QStringLiteral("&Annulla"), QStringLiteral("Annulla"));
    auto *esci = addButton(this, bar, "Cmd_esci", QStringLiteral("&Esci"),
                           QStringLiteral("Esci dalla maschera richieste per proprietario"));
    layout->addLayout(bar);

    // The owner list reacts to currentIndexChanged, which fires for changes made by code too, so
    // clearing it in annulla also empties the lists that depend on it. The other lists use
    // activated, which only a user's choice fires: refilling them doesn't run their handlers or
    // touch the txtKey fields.
    connect(owner_, &QComboBox::currentIndexChanged, this, [this] { guardedStep([this] { chooseOwner(); }); });
    connect(combos_[3], &QComboBox::activated, this, [this] { guardedStep([this] { chooseSupercondominium(); }); });
    connect(combos_[0], &QComboBox::activated, this, [this] { guardedStep([this] { chooseCondominium(); }); });
    connect(combos_[1], &QComboBox::activated, this, [this] { txtKeyI = chosenCode(combos_[1]); });
    connect(combos_[2], &QComboBox::activated, this, [this] { txtKeyG = chosenCode(combos_[2]); });
    // toggled fires both when the button is checked and when it is unchecked, so watching the euro
    // button is enough for both currencies.
    connect(euro_, &QRadioButton::toggled, this, [this] { currencyChosen(); });
    connect(pre_, &QPushButton::clicked, this, [this] { precedente(); });
    connect(suc_, &QPushButton::clicked, this, [this] { successivo(); });
    connect(sel_, &QPushButton::clicked, this, [this] { seleziona(); });
    connect(ins_, &QPushButton::clicked, this, [this] { inserimento(); });
    connect(del_, &QPushButton::clicked, this, [this] { elimina(); });
    connect(salva_, &QPushButton::clicked, this, [this] { salva(); });
    connect(ann_, &QPushButton::clicked, this, [this] { annulla(); });
    connect(esci, &QPushButton::clicked, this, &QWidget::close);
    fixDesignedSize(this, 9825, 6195);
}

void frmRICHPRO::guardedStep(const std::function<void()> &action) { guarded(objectName(), action); }

// Choosing and Saved both open the choice of owner and filters. They differ in the currency, which
// can be changed only in Choosing: after a save it stays locked until annulla.
void frmRICHPRO::setState(State state)
{
    const bool choosing = state != State::Shown;
    sel_->setEnabled(choosing);
    for (QPushButton *b : {pre_, suc_, salva_, ins_})
        b->setEnabled(state == State::Shown);
    del_->setEnabled(state != State::Choosing);
    for (QWidget *w : {static_cast<QWidget *>(owner_), static_cast<QWidget *>(combos_[0]),
                       static_cast<QWidget *>(combos_[1]), static_cast<QWidget *>(combos_[2]),
                       static_cast<QWidget *>(dates_[0]), static_cast<QWidget *>(dates_[1])})
        w->setEnabled(choosing);
    euro_->setEnabled(state == State::Choosing);
    lireOption_->setEnabled(state == State::Choosing);
}

QString frmRICHPRO::owner() const { return chosenCode(owner_); }

bool frmRICHPRO::inEuro() const { return euro_->isChecked(); }

QDate frmRICHPRO::from() const { return typedDate(dates_[0]->displayText()); }

QDate frmRICHPRO::to() const { return typedDate(dates_[1]->displayText()); }

// Everything below the owner depends on him, so the four lists are emptied before his own
// condominiums are read. condominiums_ keeps them, so that chooseSupercondominium can filter them
// without another query.
void frmRICHPRO::chooseOwner()
{
    for (QComboBox *box : combos_)
        fillChoices(box, {});
    condominiums_ = Requests::condominiums(db_, owner());
    Choices condos;
    for (const auto &c : condominiums_)
        condos.push_back({c.descr, c.code});
    fillChoices(combos_[0], condos);
    fillChoices(combos_[3], Requests::supercondominiums(db_, owner()));
}

void frmRICHPRO::chooseSupercondominium()
{
    txtKeyS = chosenCode(combos_[3]);
    fillChoices(combos_[2], Requests::years(db_, true, txtKeyS));
    // The units belong to a condominium, and a new supercondominium means one has yet to be
    // chosen.
    fillChoices(combos_[1], {});
    // Every condominium of the owner that belongs to a supercondominium, whichever.
    Choices condos;
    for (const auto &c : condominiums_)
        if (!c.codsup.isEmpty())
            condos.push_back({c.descr, c.code});
    fillChoices(combos_[0], condos);
}

void frmRICHPRO::chooseCondominium()
{
    txtKeyC = chosenCode(combos_[0]);
    // With a supercondominium chosen the years listed are its own and must stay; only without one
    // do they come from the condominium.
    if (combos_[3]->currentIndex() < 0)
        fillChoices(combos_[2], Requests::years(db_, false, txtKeyC));
    fillChoices(combos_[1], Requests::units(db_, owner(), txtKeyC));
}

// Only sets the currency and repaints. No rows are converted: the buttons are live only in
// Choosing, when the grid is empty, and seleziona reads the rows in the currency set.
void frmRICHPRO::currencyChosen()
{
    lire_ = !euro_->isChecked();
    model_->reset();
}

// txtKeyG keeps the last year picked even after its list has been refilled, so it counts only
// while the list has a current entry. An empty result means no year was picked.
QString frmRICHPRO::yearShown() const { return combos_[2]->currentIndex() >= 0 ? txtKeyG : QString(); }

void frmRICHPRO::showView(const QString &unit, const QString &year)
{
    // Rows are read afresh, then edits_ lays the kept changes over them. This is what brings typed
    // values back when the user returns to a unit, and what keeps them when an insertion refreshes
    // the view.
    rows_ = edits_.shown(Requests::unitView(db_, unit, year, from(), to()), lire_);
    model_->reset();
}

void frmRICHPRO::showUnit(int index)
{
    position_ = index;
    const Requests::Unit &u = units_[static_cast<size_t>(index)];
    // The keys follow the unit on screen, not the lists, because the insertion window reads them
    // from here.
    txtKeyS = u.codsup;
    txtKeyC = u.codcon;
    label_->setText(u.label());
    showView(u.code, yearShown());
}

// Reads the owner's units under the filters, fills the matching for him and shows the first unit.
// Message boxes wait until the guarded part is over, so the wait cursor is gone before they open.
void frmRICHPRO::seleziona()
{
    if (owner().isEmpty()) {
        platform::MsgBox(QStringLiteral("Selezionare un proprietario!"), Buttons::Ok, Icon::Critical);
        return;
    }
    if (!checkDateFields({dates_[0], dates_[1]}))
        return;
    const bool ran = guarded(objectName(), [&] {
        platform::WaitCursor wait;
        Requests::Filter filter;
        filter.codsup = chosenCode(combos_[3]);
        filter.codcon = chosenCode(combos_[0]);
        filter.unit = chosenCode(combos_[1]);
        // With no units the state isn't changed and no matching is filled, so the user can alter
        // the filters and try again.
        units_ = Requests::unitsOf(db_, owner(), filter);
        if (units_.empty())
            return;
        // The currency is fixed before the matching is filled and the rows are shown, as both use
        // it. Edits left from an earlier selection are dropped, or the next save would write them
        // too.
        lire_ = !euro_->isChecked();
        edits_.clear();
        setState(State::Shown);
        Matching::fill(db_, owner(), lire_);
        showUnit(0);
    });
    if (!ran)
        return;
    if (units_.empty()) {
        // No unit under the filters: nothing to step through, the choice stays open.
        platform::MsgBox(QStringLiteral("Nessuna richiesta per il proprietario selezionato!"), Buttons::Ok,
                         Icon::Critical);
        return;
    }
    if (!rows_.empty())
        return;
    platform::MsgBox(QStringLiteral("Nessuna richiesta per il proprietario selezionato!"), Buttons::Ok, Icon::Critical);
    // Without a unit code or a year there is nothing to attach a new request to, so none is
    // offered. The window stays in Shown, and the other units can still be reached.
    if (units_.front().code.isEmpty() || txtKeyG.isEmpty())
        return;
    if (platform::MsgBox(QStringLiteral("Vuoi inserire una nuova richiesta?"), Buttons::YesNo) == Answer::Yes)
        inserimento();
    else
        annulla();
}

void frmRICHPRO::step(int by)
{
    const int next = position_ + by;
    // position_ is -1 while no unit is shown. Steps past either end are ignored: with 3 units at
    // position 2, Successivo gives 3 and nothing happens.
    if (position_ < 0 || next < 0 || next >= static_cast<int>(units_.size()))
        return;
    guardedStep([&] { showUnit(next); });
}

void frmRICHPRO::precedente() { step(-1); }

void frmRICHPRO::successivo() { step(1); }

// Returns -1 when no cell is current or the index is past the rows, which callers must test before
// using it on rows_.
int frmRICHPRO::currentRow() const
{
    const QModelIndex index = grid_->currentIndex();
    return index.isValid() && index.row() < static_cast<int>(rows_.size()) ? index.row() : -1;
}

bool frmRICHPRO::acceptCell(int row, int column, const QString &text)
{
    Requests::Shown &s = rows_[static_cast<size_t>(row)];
    if (column == Scadenza)
        s.due = text;
    else
        s.asked = text;
    s.edited = true;
    // rows_ is replaced at the next step to another unit, so the change is also kept in edits_,
    // which salva reads.
    edits_.keep(s);
    // The text stays in the cell either way; the save refuses it.
    if (column == Scadenza)
        checkDateCell(text);
    return true;
}

// The lists are checked in the order the user fills them. The new window takes its owner, unit and
// year from this one, so it can't open until all three lists have a choice.
void frmRICHPRO::inserimento()
{
    if (combos_[0]->currentIndex() < 0) {
        platform::MsgBox(QStringLiteral("Selezionare un condominio/supercondominio!"), Buttons::Ok, Icon::Critical);
        return;
    }
    if (combos_[1]->currentIndex() < 0) {
        platform::MsgBox(QStringLiteral("Selezionare un'unità immobiliare!"), Buttons::Ok, Icon::Critical);
        return;
    }
    if (combos_[2]->currentIndex() < 0) {
        platform::MsgBox(QStringLiteral("Selezionare una gestione!"), Buttons::Ok, Icon::Critical);
        return;
    }
    frmRICHPROINS *insertion = nullptr;
    // The constructor reads the causes from the database. If that fails the guard reports it and
    // the pointer stays null, so nothing is opened.
    guardedStep([&] { insertion = new frmRICHPROINS(db_, *this, this); });
    if (!insertion)
        return;
    // Its parent would otherwise keep each closed insertion window until this one is destroyed.
    insertion->setAttribute(Qt::WA_DeleteOnClose);
    insertion->exec();
}

void frmRICHPRO::elimina()
{
    const int row = currentRow();
    if (row < 0) {
        platform::MsgBox(QStringLiteral("Selezionare una richiesta !"), Buttons::Ok, Icon::Critical);
        return;
    }
    // A copy, because it is still needed after the row has been erased from rows_.
    const Matching::Request request = rows_[static_cast<size_t>(row)].row;
    // Tested before the confirmation, so the user isn't asked about a request that can't be
    // deleted. Requests::remove can still refuse afterwards, and then the row stays.
    if (const auto refusal = Requests::checkRemovable(request)) {
        showRefusal(*refusal);
        return;
    }
    if (platform::MsgBox(QStringLiteral("Confermi cancellazione ?"), Buttons::YesNo) != Answer::Yes)
        return;
    guardedStep([&] {
        if (const auto refusal = Requests::remove(db_, owner(), request)) {
            showRefusal(*refusal);
            return;
        }
        // An edit kept for the deleted request would otherwise go to the next save.
        edits_.forget(request);
        rows_.erase(rows_.begin() + row);
        model_->reset();
        // The row that moved up takes the selection, or the new last one: deleting row 2 of 3
        // leaves 2 rows, and min(2, 1) selects row 1.
        if (!rows_.empty())
            grid_->setCurrentIndex(model_->index(std::min(row, static_cast<int>(rows_.size()) - 1), 0));
    });
}

// Saves the edits of all units, not just the one on screen. A refusal leaves the edits and the
// state as they are, so the user can correct and save again; success empties the window and moves
// it to Saved.
void frmRICHPRO::salva()
{
    guardedStep([&] {
        // The row of a refusal is an index into this vector, so the same copy must serve both the
        // save and the search for the refused row.
        const std::vector<Requests::Shown> edited = edits_.all();
        std::optional<Refusal> refusal;
        {
            platform::WaitCursor wait;
            refusal = Requests::save(db_, owner(), lire_, edited);
        }
        if (refusal) {
            showRefusal(*refusal);
            // Bring the refused row into sight, in whichever unit it is.
            const Matching::Request &bad = edited[static_cast<size_t>(refusal->row)].row;
            for (size_t i = 0; i < units_.size(); ++i)
                if (units_[i].code == bad.unit) {
                    // The unit must be on screen before rows_ is searched below. showUnit also
                    // lays the kept edits back over its rows, so the refused text is visible.
                    if (static_cast<int>(i) != position_)
                        showUnit(static_cast<int>(i));
                    break;
                }
            // The unit isn't compared, as rows_ holds only the one shown.
            for (size_t r = 0; r < rows_.size(); ++r)
                if (rows_[r].row.codges == bad.codges && rows_[r].row.codcau == bad.codcau
                    && rows_[r].row.codsup == bad.codsup && rows_[r].row.codcon == bad.codcon)
                    grid_->setCurrentIndex(model_->index(static_cast<int>(r), refusal->field));
            return;
        }
        edits_.clear();
        label_->clear();
        Matching::clear(db_);
        rows_.clear();
        units_.clear();
        position_ = -1;
        model_->reset();
        setState(State::Saved);
    });
}

void frmRICHPRO::annulla()
{
    // The state changes before the focus is set, since a disabled list can't take it. The owners
    // are read again at the end, so the list reflects the database as it is now.
    guardedStep([this] {
        label_->clear();
        Matching::clear(db_);
        edits_.clear();
        rows_.clear();
        units_.clear();
        position_ = -1;
        model_->reset();
        setState(State::Choosing);
        owner_->setFocus();
        txtKeyS.clear();
        txtKeyC.clear();
        txtKeyI.clear();
        txtKeyG.clear();
        for (QComboBox *box : combos_)
            fillChoices(box, {});
        owner_->setCurrentIndex(-1);
        fillChoices(owner_, Requests::owners(db_));
    });
}

void frmRICHPRO::done(int result)
{
    // Saved before QDialog::done hides the window, while its position and columns are still those
    // the user sees.
    savePosition(this, QStringLiteral("Richpro"));
    saveColumnWidths(grid_, kRequestsWidthPrefix, kRequestColumns, kWidthSuffix);
    QDialog::done(result);
}
