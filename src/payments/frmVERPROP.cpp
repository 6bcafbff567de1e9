/*
 * Takes an owner's payment from choice to posting: the user picks owner, account, dates and
 * amount, selects the open requests, confirms amounts row by row or lets them be distributed, and
 * saves. The amounts being confirmed live in the database, not in the window: each change goes
 * through Payment::confirm or Payment::distribute, then showRows reads the unit's rows back into
 * the grid model and ContaConfermato recounts the totals. seleziona has to come first, as it fills
 * the matching rows and sets the current unit that the later steps work on. toFree undoes that
 * state after a posting or a cancel.
 */
#include "frmVERPROP.h"

#include "frmVERPROPST.h"
#include "receipt.h"

#include "forms/currencyframe.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/windowstate.h"
#include "movements/amounttyping.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/units.h"
#include "platform/waitcursor.h"
#include "shell/funzioni.h"
#include "shell/keyfilters.h"
#include "shell/typednumbers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The two receipt check boxes are kept under these settings keys between openings: load reads them
// and closeEvent writes them as "1" or "0".
const QString kDefaults = QStringLiteral("DefaultValue");
const QString kReceiptKey = QStringLiteral("bStaRic");
const QString kReducedKey = QStringLiteral("bForRid");
// Has to agree with PaymentRowsModel::Column, which runs from 0 to 4, and with the five default
// widths in load. The model's column count, its change signal and the saved widths all use it.
constexpr int kPaymentColumns = 5;
const QString kPaymentWidthPrefix = QStringLiteral("VerpropCol");

// The "Confermato" cell: a signed amount of at most twelve characters.
class ConfirmedDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base delegate fills this editor from the model's EditRole and gives its text back to
    // setData, so only the creation is overridden. The key filter works while typing; the text is
    // still parsed in typedInRow.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setMaxLength(12);
        edit->setAlignment(Qt::AlignRight);
        installKeyFilter(edit, SoloDecimaliSegno);
        return edit;
    }
};

}  // namespace

// ------------------------------------------------------------------------------------------ grid model

PaymentRowsModel::PaymentRowsModel(Accept accept, QObject *parent)
    : QAbstractTableModel(parent), accept_(std::move(accept))
{
}

// Rows count as the same when the ids match in the same order and the currency is unchanged. Ids
// 7, 8 read again as 7, 8 only refresh the cells; 7, 9 or a switch to lire resets the whole model.
// The sizes are compared first because std::equal is given no end for the second range.
void PaymentRowsModel::setRows(std::vector<Payment::Row> rows, bool lire)
{
    // The same rows read again (a flag or an amount changed) keep the grid's current cell.
    const bool same = rows.size() == rows_.size() && lire == lire_
                      && std::equal(rows.begin(), rows.end(), rows_.begin(),
                                    [](const Payment::Row &a, const Payment::Row &b) { return a.id == b.id; });
    if (same) {
        rows_ = std::move(rows);
        // With no rows there is no valid first or last index to report.
        if (!rows_.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, kPaymentColumns - 1));
        return;
    }
    // Rows and currency change inside one reset, so the view cannot draw new amounts in the old
    // format.
    beginResetModel();
    rows_ = std::move(rows);
    lire_ = lire;
    endResetModel();
}

// Besides the display, this text decides what counts as zero: toggleRow and showFirstConfirmed
// compare it with the text of 0, so a remainder too small to show is treated as an empty amount.
QString PaymentRowsModel::amountText(double amount) const
{
    return lire_ ? FormatoIntero(amount) : FormatoImporto(amount);
}

// A valid parent means a cell, and cells of a table have no children; Qt expects 0 there, and
// likewise from columnCount.
int PaymentRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PaymentRowsModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : kPaymentColumns; }

QVariant PaymentRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Payment::Row &row = rows_[static_cast<size_t>(index.row())];
    // Display and edit share the same text, so the editor opens on the amount exactly as the grid
    // formats it.
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case Cause: return row.request.descr;
        case Due: return row.request.due.isValid() ? DataTesto(row.request.due) : QString();
        case Owed: return amountText(row.request.owed);
        case Covered: return row.covered ? QStringLiteral("V") : QString();
        case Confirmed: return amountText(row.request.confirmed);
        default: return {};
        }
    }
    if (role == Qt::TextAlignmentRole && (index.column() == Owed || index.column() == Confirmed))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant PaymentRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The covered flag's column has no case here and so gets an empty heading.
    switch (section) {
    case Cause: return QStringLiteral("Causale");
    case Due: return QStringLiteral("Scadenza");
    case Owed: return QStringLiteral("Dovuto");
    case Confirmed: return QStringLiteral("Confermato");
    default: return QString();
    }
}

Qt::ItemFlags PaymentRowsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == Confirmed)
        f |= Qt::ItemIsEditable;
    return f;
}

// Leaves rows_ untouched and emits no change signal: the text goes to accept_, which is
// typedInRow, and the new value comes back when the rows are read from the database again. A false
// answer tells the view that the edit was not taken.
bool PaymentRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || index.column() != Confirmed || index.row() >= rowCount())
        return false;
    return accept_(index.row(), value.toString());
}

// ------------------------------------------------------------------------------------------------ window

frmVERPROP::frmVERPROP(platform::Database &db, QWidget *parent) : QDialog(parent), db_(db), steps_(this)
{
    setObjectName(QStringLiteral("frmVERPROP"));
    setWindowTitle(QStringLiteral("Versamento condomini"));
    // The window frees itself when closed, so it has to be created with new, and a pointer to it
    // is no longer valid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    // Comes after build, because load writes into the widgets created there.
    step(objectName(), [this] { load(); });
}

void frmVERPROP::build()
{
    const auto label = [this](int index, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QStringLiteral("lbl(%1)").arg(index));
        return l;
    };
    const auto button = [this](const QString &caption, const QString &name, const QString &tip) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        // In a dialog, Enter would otherwise press an auto-default button; with this off, Enter in
        // a field triggers none of them.
        b->setAutoDefault(false);
        return b;
    };

    owner_ = new QComboBox(this);
    owner_->setObjectName(QStringLiteral("DBComboPro"));
    owner_->setMinimumWidth(300);
    address_ = new QLabel(this);
    address_->setObjectName(QStringLiteral("LIndi"));
    accounts_ = new QComboBox(this);
    accounts_->setObjectName(QStringLiteral("Combokey(1)"));
    paymentDate_ = makeDateField(this, QStringLiteral("MaskEdFields(0)"));
    valueDate_ = makeDateField(this, QStringLiteral("MaskEdFields(1)"));
    // The payment date, once left as a date, is the value date too.
    connect(paymentDate_, &DateField::left, this,
            [this] { valueDate_->setText(paymentDate_->displayText()); });
    amount_ = new QLineEdit(this);
    amount_->setObjectName(QStringLiteral("txtFields(0)"));
    amount_->setAlignment(Qt::AlignRight);
    installKeyFilter(amount_, SoloDecimaliSegno);
    valueLabel_ = label(5, QStringLiteral("Data valuta"));
    // Only a bank account takes a value date.
    valueLabel_->setEnabled(false);
    valueDate_->setEnabled(false);

    const CurrencyFrame currencyFrame = makeCurrencyFrame(this);
    QGroupBox *currency = currencyFrame.frame;
    euro_ = currencyFrame.euro;
    lire_ = currencyFrame.lire;

    receipt_ = new QCheckBox(QStringLiteral("Stampa ricevuta"), this);
    receipt_->setObjectName(QStringLiteral("Check1"));
    reduced_ = new QCheckBox(QStringLiteral("Formato ridotto"), this);
    reduced_->setObjectName(QStringLiteral("Check2"));

    unitLabel_ = label(11, QString());
    unitTotal_ = label(8, FormatoImporto(0));
    paymentTotal_ = label(10, FormatoImporto(0));

    // The callback lets the model pass typed text to the window without knowing about the
    // database.
    model_ = new PaymentRowsModel([this](int row, const QString &text) { return typedInRow(row, text); }, this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    grid_->setItemDelegateForColumn(PaymentRowsModel::Confirmed, new ConfirmedDelegate(grid_));
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Double click is left out of the edit triggers because it has its own meaning here: it
    // confirms or clears the whole row through toggleRow.
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->verticalHeader()->minimumSectionSize() + 4);
    // The filter sees the grid lose focus, which is when the totals are counted again.
    grid_->installEventFilter(this);

    sel_ = button(QStringLiteral("Se&leziona"), QStringLiteral("Cmd_sel"),
                  QStringLiteral("Seleziona la situazione del propritario"));
    pre_ = button(QStringLiteral("<"), QStringLiteral("Cmd_pre"), QStringLiteral("Precedente"));
    suc_ = button(QStringLiteral(">"), QStringLiteral("Cmd_suc"), QStringLiteral("Successivo"));
    dis_ = button(QStringLiteral("&Distribuisci"), QStringLiteral("Cmd_dis"),
                  QStringLiteral("Distribuisci l'importo da registrare"));
    salva_ = button(QStringLiteral("&Salva"), QStringLiteral("Cmd_salva"), QStringLiteral("Salva "));
    ann_ = button(QStringLiteral("&Annulla"), QStringLiteral("Cmd_ann"), QStringLiteral("Annulla"));
    esci_ = button(QStringLiteral("&Esci"), QStringLiteral("Cmd_esci"),
                   QStringLiteral("Esci dalla maschera versamento condomini"));

    auto *top = new QGridLayout;
    top->addWidget(label(0, QStringLiteral("Proprietario")), 0, 0);
    top->addWidget(owner_, 0, 1, 1, 3);
    top->addWidget(address_, 1, 1, 1, 3);
    top->addWidget(label(4, QStringLiteral("Banca/Cassa")), 2, 0);
    top->addWidget(accounts_, 2, 1, 1, 3);
    top->addWidget(label(3, QStringLiteral("Data pagamento")), 3, 0);
    top->addWidget(paymentDate_, 3, 1);
    top->addWidget(valueLabel_, 3, 2);
    top->addWidget(valueDate_, 3, 3);
    top->addWidget(label(6, QStringLiteral("Importo da registrare")), 4, 0);
    top->addWidget(amount_, 4, 1);
    top->addWidget(currency, 4, 2, 1, 2);
    top->addWidget(receipt_, 5, 1);
    top->addWidget(reduced_, 5, 2);

    auto *unitRow = new QHBoxLayout;
    unitRow->addWidget(pre_);
    unitRow->addWidget(unitLabel_, 1);
    unitRow->addWidget(suc_);

    auto *totals = new QHBoxLayout;
    totals->addWidget(label(7, QStringLiteral("Totale U.I.")));
    totals->addWidget(unitTotal_);
    totals->addStretch();
    totals->addWidget(label(9, QStringLiteral("Totale versamento")));
    totals->addWidget(paymentTotal_);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {sel_, dis_, salva_, ann_, esci_})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(unitRow);
    layout->addWidget(grid_, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);
    resize(620, 520);

    // activated fires for a choice by the user and not for clear or setCurrentIndex, so load and
    // ownerChosen can refill the boxes without setting off these handlers.
    connect(owner_, &QComboBox::activated, this, [this] { step(QStringLiteral("DBComboPro"), [this] { ownerChosen(); }); });
    connect(accounts_, &QComboBox::activated, this, [this](int i) { accountChosen(i); });
    onCurrencyChanged(euro_, lire_, this,
                      [this](bool toEuro) { step(QStringLiteral("OptionEL"), [this, toEuro] { switchCurrency(toEuro); }); });
    connect(sel_, &QPushButton::clicked, this, [this] { step(QStringLiteral("Cmd_sel"), [this] { seleziona(); }); });
    connect(pre_, &QPushButton::clicked, this, [this] { step(QStringLiteral("Cmd_pre"), [this] { precedente(); }); });
    connect(suc_, &QPushButton::clicked, this, [this] { step(QStringLiteral("Cmd_suc"), [this] { successivo(); }); });
    connect(dis_, &QPushButton::clicked, this, [this] { step(QStringLiteral("Cmd_dis"), [this] { distribuisci(); }); });
    // salva is connected without a step around it; it asks several questions in turn and guards
    // its database work piece by piece.
    connect(salva_, &QPushButton::clicked, this, &frmVERPROP::salva);
    connect(ann_, &QPushButton::clicked, this, [this] { step(QStringLiteral("Cmd_ann"), [this] { annulla(); }); });
    connect(esci_, &QPushButton::clicked, this, &QWidget::close);
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        step(QStringLiteral("DBGrid1"), [this, index] { toggleRow(index.row()); });
    });
    // The current cell stays in "Confermato".
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        // The move waits for the event loop, so the current cell is not changed again from inside
        // its own change signal. Only the row number is kept, and it is tested once more because
        // the rows may have been replaced by a shorter list in the meantime.
        if (current.isValid() && current.column() != PaymentRowsModel::Confirmed)
            QTimer::singleShot(0, grid_, [this, row = current.row()] {
                if (row < model_->rowCount())
                    grid_->setCurrentIndex(model_->index(row, PaymentRowsModel::Confirmed));
            });
    });
    for (QWidget *field : std::initializer_list<QWidget *>{owner_, amount_})
        field->installEventFilter(this);
}

void frmVERPROP::load()
{
    receipt_->setChecked(nVal(platform::Settings::get(kDefaults, kReceiptKey, QStringLiteral("0"))) != 0);
    reduced_->setChecked(nVal(platform::Settings::get(kDefaults, kReducedKey, QStringLiteral("0"))) != 0);
    loadColumnWidths(grid_, kPaymentWidthPrefix, {2790, 1400, 1545, 300, 1335}, kWidthSuffix);
    // Set before the amounts below are written, since shown() picks its format from the currency
    // buttons.
    euro_->setChecked(true);
    owners_ = Payment::owners(db_);
    owner_->clear();
    for (const Payment::Owner &o : owners_)
        owner_->addItem(o.name, o.code);
    // Adding the first item to an empty combo box makes it current; -1 takes that back, so the
    // window opens with no owner chosen and ownerCode() is empty.
    owner_->setCurrentIndex(-1);
    amount_->setText(shown(0));
    unitTotal_->setText(shown(0));
    paymentTotal_->setText(shown(0));
    paymentDate_->setText(DataTesto(platform::today()));
    unitLabel_->clear();
    // Starts from an empty set of matching rows, in step with the empty grid and the disabled
    // buttons below.
    Matching::clear(db_);
    model_->setRows({}, false);
    CodiceCondominioUnita.clear();
    sBanca.clear();
    UltimaBancaCassa.clear();
    for (QPushButton *b : {salva_, pre_, suc_, dis_})
        b->setEnabled(false);
}

void frmVERPROP::closeEvent(QCloseEvent *event)
{
    // The settings are written under a guard, and the base handler runs whether or not that
    // succeeded.
    guarded(objectName(), [this] {
        platform::Settings::set(kDefaults, kReceiptKey, receipt_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        platform::Settings::set(kDefaults, kReducedKey, reduced_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        saveColumnWidths(grid_, kPaymentWidthPrefix, kPaymentColumns, kWidthSuffix);
    });
    QDialog::closeEvent(event);
}

// An empty code stands for no owner chosen; ownerChosen and seleziona both test for it before
// going to the database.
QString frmVERPROP::ownerCode() const
{
    return owner_->currentIndex() >= 0 ? owner_->currentData().toString() : QString();
}

bool frmVERPROP::inLire() const { return lire_->isChecked(); }

QString frmVERPROP::shown(double value) const { return inLire() ? FormatoIntero(value) : FormatoImporto(value); }

double frmVERPROP::typedAmount() { return amountInBox(amount_, shown(0)); }

// ----------------------------------------------------------------------------------- owner and account

void frmVERPROP::ownerChosen()
{
    // Cleared before the owner is tested, so without an owner no accounts of an earlier one stay
    // in the list.
    accounts_->clear();
    const QString owner = ownerCode();
    if (owner.isEmpty())
        return;
    address_->setText(Payment::addressOf(db_, owner));
    // Position of the last used account in this owner's list, or -1 if he does not have it. If the
    // last account was the third one added here, again becomes 2.
    int again = -1;
    for (const Payment::Account &a : Payment::accounts(db_, owner)) {
        accounts_->addItem(a.descr, a.code);
        if (!UltimaBancaCassa.isEmpty() && a.code == UltimaBancaCassa)
            again = accounts_->count() - 1;
    }
    // With -1 this also drops the selection that the first addItem made by itself.
    accounts_->setCurrentIndex(again);
    // Setting the index from code does not emit activated, so the account's effects are applied by
    // hand.
    if (again >= 0)
        accountChosen(again);
}

// The body runs under a guard so that a bad index and a database failure end the same way, with
// the request to choose an account. The DbError thrown for a negative index is simply the way to
// that exit.
void frmVERPROP::accountChosen(int index)
{
    const bool taken = guarded(QStringLiteral("Combokey"), [this, index] {
        if (index < 0)
            throw platform::DbError(platform::DbError::Kind::NotFound, QString());
        sBanca = PadCodice(accounts_->itemData(index), 3);
        // Outlives the owner: ownerChosen uses it to choose the same account again for the next
        // owner who has it.
        UltimaBancaCassa = sBanca;
        const std::optional<Payment::Account> chosen = Payment::account(db_, sBanca);
        // An account that is not found counts as not being a bank, which leaves the value date
        // disabled and empty.
        const bool bank = chosen && chosen->kind == QLatin1String("B");
        valueLabel_->setEnabled(bank);
        valueDate_->setEnabled(bank);
        // For a bank the value date starts as a copy of the payment date and can then be changed;
        // for other accounts it goes back to the empty date.
        valueDate_->setText(bank ? dateToCopy(paymentDate_->displayText()) : kEmptyDate);
    });
    if (!taken)
        platform::MsgBox(QStringLiteral("Selezionare la Banca/Cassa "));
}

// ---------------------------------------------------------------------------------------- amounts

void frmVERPROP::switchCurrency(bool toEuro)
{
    const QString text = amount_->text();
    // An empty box or a plain 0 is left as it stands. Otherwise euro amounts are rounded to two
    // decimals and lire to whole units: at the fixed rate of 1936.27 lire per euro, 100 euro
    // become 193627 lire and convert back to 100.
    if (!text.isEmpty() && text != QLatin1String("0")) {
        const double v = typedAmount();
        amount_->setText(shown(toEuro ? Arrotonda(v / kLireEuro, 2) : Arrotonda(v * kLireEuro, 0)));
    }
}

bool frmVERPROP::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Leaving the owner (not for its own drop-down) builds the account list again, as choosing one does.
    if (watched == owner_ && focusLeftByUser(event) && owner_->isEnabled()) {
        // Rebuilding the list loses the selected account, but ownerChosen picks the last used one
        // again if this owner has it. Returning false lets the combo box handle the focus event as
        // well.
        step(QStringLiteral("DBComboPro"), [this] { ownerChosen(); });
        return false;
    }
    if (watched == amount_) {
        if (type == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Keys without text, such as the arrows, and Ctrl shortcuts go on to the line edit.
            // For the others typedInAmount decides: true means that the line edit does not see the
            // key.
            if (!key->text().isEmpty() && !(key->modifiers() & Qt::ControlModifier))
                return typedInAmount(amount_, key->text(), shown(0));
        } else if (focusLeftByUser(event)) {
            // On leaving the box the amount is rewritten in the format of the current currency.
            step(QStringLiteral("txtFields"), [this] { amount_->setText(shown(typedAmount())); });
        }
        return false;
    }
    if (watched == grid_ && type == QEvent::FocusOut)
        step(QStringLiteral("DBGrid1"), [this] { ContaConfermato(); });
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------------------- selection

void frmVERPROP::seleziona()
{
    const QString owner = ownerCode();
    if (owner.isEmpty()) {
        critical(QStringLiteral("Selezionare un proprietario!"));
        return;
    }
    platform::WaitCursor wait;
    // Read into a local first, so that an owner with no requests leaves the window's state as it
    // was.
    std::vector<Payment::Unit> found = Payment::units(db_, owner);
    if (found.empty()) {
        // The normal cursor comes back before the message, which would otherwise wait for an
        // answer under the busy one.
        wait.restore();
        critical(QStringLiteral("Nessuna richiesta per il proprietario selezionato!"));
        return;
    }
    const double typed = typedAmount();
    Matching::fill(db_, owner, inLire());
    units_ = std::move(found);
    unit_ = 0;
    // Keeps the full amount paid. The box itself soon shows something else, since ContaConfermato
    // replaces its text with what is left to assign.
    ImportoDaRegistrare = typed;
    // Distribution needs a positive amount; with zero or a negative one, rows are confirmed one at
    // a time.
    dis_->setEnabled(ImportoDaRegistrare > 0);
    for (QPushButton *b : {salva_, pre_, suc_})
        b->setEnabled(true);
    // Owner, amount and currency stay locked while a selection is open, because the matching rows
    // were filled for this owner in this currency. toFree unlocks them.
    for (QWidget *w : std::initializer_list<QWidget *>{sel_, owner_, amount_, euro_, lire_})
        w->setEnabled(false);
    // Has to run before the count: it sets CodiceCondominioUnita, and ContaConfermato returns at
    // once while that is empty.
    showUnit();
    ContaConfermato();
}

// Needs unit_ to be a valid index into units_; seleziona and the two navigation methods make sure
// of it before calling.
void frmVERPROP::showUnit()
{
    const Payment::Unit &u = units_[static_cast<size_t>(unit_)];
    CodiceCondominioUnita = u.codcon;
    unitLabel_->setText(u.caption);
    showRows();
    if (model_->rowCount() > 0)
        grid_->setCurrentIndex(model_->index(0, PaymentRowsModel::Confirmed));
}

void frmVERPROP::showRows()
{
    // Without a current unit, as after toFree, the grid is emptied instead of read.
    if (unit_ < 0 || unit_ >= static_cast<int>(units_.size())) {
        model_->setRows({}, inLire());
        return;
    }
    model_->setRows(Payment::openRows(db_, units_[static_cast<size_t>(unit_)].codint), inLire());
}

// Stops at the first unit, and does nothing at -1, when nothing is selected.
void frmVERPROP::precedente()
{
    if (unit_ <= 0)
        return;
    --unit_;
    showUnit();
    ContaConfermato();
}

void frmVERPROP::successivo()
{
    // With three units and unit_ at 2, 2 + 1 reaches the size and the last unit stays shown.
    if (unit_ < 0 || unit_ + 1 >= static_cast<int>(units_.size()))
        return;
    ++unit_;
    showUnit();
    ContaConfermato();
}

// Recounts from the database rather than from the grid, since the payment's total takes in more
// than the unit shown. With 500 to register and 320 confirmed the amount box shows 180; with 600
// confirmed it shows -100.
void frmVERPROP::ContaConfermato()
{
    if (CodiceCondominioUnita.isEmpty() || unit_ < 0)
        return;
    const Payment::Totals t = Payment::totals(db_, units_[static_cast<size_t>(unit_)]);
    // If there is no total for the unit, the label keeps its previous text.
    if (t.unit)
        unitTotal_->setText(shown(*t.unit));
    TotaleVersamento = t.payment;
    paymentTotal_->setText(shown(TotaleVersamento));
    // With no amount given at selection there is nothing to subtract from, and the box is left
    // alone.
    if (ImportoDaRegistrare != 0)
        amount_->setText(shown(ImportoDaRegistrare - TotaleVersamento));
}

// ------------------------------------------------------------------------------------------ distribution

void frmVERPROP::distribuisci()
{
    if (Payment::openRows(db_).empty())
        return;
    // Gets the full amount paid, not the remainder shown in the box.
    Payment::distribute(db_, ImportoDaRegistrare);
    // One distribution per selection: seleziona is the one place that enables the button again.
    dis_->setEnabled(false);
    showUnit();
    ContaConfermato();
}

// Switches a row between nothing and all of it. With 120 owed and 0 confirmed a double click
// confirms 120, and the next one sets 0; a partial 50 also goes to 0 first.
void frmVERPROP::toggleRow(int row)
{
    if (row < 0 || row >= model_->rowCount())
        return;
    // Refers into the model's own rows, so it has to be used before showRows replaces them.
    const Payment::Row &r = model_->rows()[static_cast<size_t>(row)];
    const bool empty = model_->amountText(r.request.confirmed) == model_->amountText(0);
    Payment::confirm(db_, r.id, empty ? r.request.owed : 0.0);
    showRows();
    ContaConfermato();
    // Moves on to the next row so that rows can be confirmed one after another; on the last of
    // three rows, min(3, 2) keeps it at 2.
    grid_->setCurrentIndex(model_->index(std::min(row + 1, model_->rowCount() - 1), PaymentRowsModel::Confirmed));
}

bool frmVERPROP::typedInRow(int row, const QString &text)
{
    // Turned true as the last act of the step, so an action that breaks off at the write leaves it
    // false and setData reports the edit as refused.
    bool taken = false;
    step(QStringLiteral("DBGrid1"), [&] {
        const Payment::Row &r = model_->rows()[static_cast<size_t>(row)];
        const QString plain = text.trimmed();
        // What does not read as an amount clears the cell.
        const std::optional<double> value = plain.isEmpty() ? std::optional<double>(0.0) : parseDecimal(plain);
        // Written at once, while the grid goes on holding the old rows until the timer below
        // fires; that also keeps r valid here.
        Payment::confirm(db_, r.id, value.value_or(0.0));
        // The model is read again once the editor has handed over its text.
        QTimer::singleShot(0, this, [this] {
            step(QStringLiteral("DBGrid1"), [this] {
                showRows();
                ContaConfermato();
            });
        });
        taken = true;
    });
    return taken;
}

// ------------------------------------------------------------------------------------------------ save

void frmVERPROP::salva()
{
    Payment::Input in;
    in.owner = ownerCode();
    in.ownerName = owner_->currentText();
    // sBanca still holds the last chosen account after the list is cleared for another owner, so
    // it counts only while the box really shows an account.
    in.account = accounts_->currentText().isEmpty() ? QString() : sBanca;
    in.paymentDate = paymentDate_->displayText();
    in.valueDate = valueDate_->displayText();
    in.lire = inLire();

    std::optional<Refusal> refusal;
    std::optional<Payment::Account> chosen;
    // The totals are brought up to date before the check, and the account is read only for input
    // that passed it.
    if (!guarded(objectName(), [&] {
            ContaConfermato();
            refusal = Payment::check(db_, in);
            if (!refusal)
                chosen = Payment::account(db_, in.account);
        }))
        return;
    if (refusal) {
        // Field 0 points to the payment date and 1 to the value date; a refusal of anything else
        // names no field.
        refuseValue(*refusal, refusal->field == 0 ? paymentDate_ : refusal->field == 1 ? valueDate_ : nullptr);
        return;
    }
    showFirstConfirmed();
    // The label's text, already formatted in the payment's currency, goes unchanged into the
    // question and the receipt, so both show the same figure.
    const QString total = paymentTotal_->text();
    const QString question = (in.lire ? QStringLiteral("Confermi l'importo di Lire ")
                                      : QStringLiteral("Confermi l'importo di Euro "))
                             + total + QStringLiteral("?");
    if (platform::MsgBox(question, platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    // A cash account offers the receipt even when the box is not ticked; other accounts offer it
    // only when it is. The user can still decline.
    if ((chosen && chosen->kind == QLatin1String("C")) || receipt_->isChecked()) {
        if (platform::MsgBox(QStringLiteral("Stampi la ricevuta?"), platform::Buttons::YesNo) == platform::Answer::Yes) {
            frmVERPROPST dlg(db_, ReceiptInput{in.owner, in.paymentDate, in.lire, total, reduced_->isChecked()}, this);
            dlg.exec();
        }
    }
    // Asked after the receipt, so the matching rows are still in place while that dialog is open.
    // A No returns with the selection and its amounts kept.
    if (platform::MsgBox(QStringLiteral("Registro pagamento?"), platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    Payment::Posted posted;
    // A failure here is shown and the window keeps its rows: nothing was written.
    if (!guarded(QStringLiteral("Cmd_salva"), [&] { posted = Payment::post(db_, in); }))
        return;
    platform::MsgBox(QStringLiteral("Inserito movimento ") + posted.number, platform::Buttons::Ok,
                     platform::Icon::Information);
    step(objectName(), [this] {
        // Has to come before setFocus: the owner box is disabled during a selection, and a
        // disabled widget cannot take the focus.
        toFree();
        owner_->setFocus();
    });
}

// Looks at the rows of the unit shown and leaves the current cell where it is if none of them has
// a confirmed amount.
void frmVERPROP::showFirstConfirmed()
{
    const std::vector<Payment::Row> &rows = model_->rows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (model_->amountText(rows[i].request.confirmed) != model_->amountText(0)) {
            grid_->setCurrentIndex(model_->index(static_cast<int>(i), PaymentRowsModel::Confirmed));
            return;
        }
}

// Returns to the state before a selection but leaves owner, account and dates as they are, ready
// for a further payment.
void frmVERPROP::toFree()
{
    unitLabel_->clear();
    Matching::clear(db_);
    units_.clear();
    // With -1 and no units, the navigation and the count return early until the next selection.
    unit_ = -1;
    model_->setRows({}, inLire());
    for (QPushButton *b : {salva_, pre_, suc_, dis_})
        b->setEnabled(false);
    for (QWidget *w : std::initializer_list<QWidget *>{sel_, owner_, amount_, euro_, lire_})
        w->setEnabled(true);
    CodiceCondominioUnita.clear();
    ImportoDaRegistrare = 0;
    TotaleVersamento = 0;
    unitTotal_->setText(shown(0));
    paymentTotal_->setText(shown(0));
    amount_->setText(shown(0));
}

// Unlike a completed save, a cancel also forgets the last used account, so the next owner chosen
// starts with none selected.
void frmVERPROP::annulla()
{
    toFree();
    UltimaBancaCassa.clear();
}
