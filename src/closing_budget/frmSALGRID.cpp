/*
 * Lets the user pick an owner, a year and an instalment cause, then shows the cause's requests as
 * grid rows and saves an edited amount straight to the database. The choices run in that order: an
 * owner fills the years, a year fills the causes, a cause loads the rows, and a new choice higher
 * up clears what hung on the old one. The chosen codes stay in members that scope() bundles for
 * the InstalmentGrid functions, which do the reading and writing. rows_ follows the grid row for
 * row, so an edit finds its request by row index.
 */
#include "frmSALGRID.h"

#include "condominiums/condominiums.h"
#include "condominiums/supercondominiums.h"
#include "forms/buttonbar.h"
#include "forms/guard.h"
#include "forms/selectors.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "shell/funzioni.h"
#include "shell/globals.h"
#include "years/years.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Zero-based position of "Saldo" among the grid headings; it must move together with the headings
// and with the order of texts in showRows().
constexpr int kAmountColumn = 5;

// "0.00": two decimals, decimal comma, no thousands separator.
QString amountText(double value)
{
    // With the group separator 1234.5 would read "1.234,50", and parseAmount() refuses a dot;
    // without it the text is "1234,50", which can be edited and read back.
    QLocale locale(QLocale::Italian, QLocale::Italy);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(Arrotonda(value, 2), 'f', 2);
}

void refuse(const QString &text) { platform::MsgBox(text, platform::Buttons::Ok, platform::Icon::Critical); }

}  // namespace

frmSALGRID::frmSALGRID(platform::Database &db, QWidget *parent)
    : UnitGridWindow(db, &Condominiums::all, &Supercondominiums::all, 2, QStringLiteral("SalgridCol"), parent),
      closed_(TipoSaldi == QLatin1String("C"))
{
    setObjectName(QStringLiteral("frmSALGRID"));
    auto *layout = new QVBoxLayout(this);

    auto *select = new QGridLayout;
    // The rest of the class addresses the lists by number: 0 condominium, 1 year, 2
    // supercondominium, 3 instalment cause.
    addList(select, "Condominio", 0, 0);
    addList(select, "Gestione", 1, 0);
    addList(select, "Supercondominio", 0, 2);
    addList(select, "Rata", 1, 2);
    refillOtherOnChoice();
    select->addLayout(makeSearchBar({"Scala U.I", "Cognome"}), 2, 0, 1, 4);
    search_->setMaxLength(30);
    layout->addLayout(select);

    makeUnitGrid({QStringLiteral("Scala"), QStringLiteral("U.I."), QStringLiteral("Descrizione U.I."),
                  QStringLiteral("Cognome"), QStringLiteral("Nome"), QStringLiteral("Saldo")},
                 kAmountColumn, std::vector<int>(6, 3200));
    layout->addWidget(grid_, 1);

    auto *totalBar = new QHBoxLayout;
    auto *totalLabel = new QLabel(QStringLiteral("Totale rata"), this);
    totalLabel->setObjectName(QStringLiteral("lbl(3)"));
    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("Labeltot(0)"));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalBar->addStretch(1);
    totalBar->addWidget(totalLabel);
    totalBar->addWidget(total_);
    layout->addLayout(totalBar);

    auto *buttons = new QHBoxLayout;
    auto *ini = addButton(this, buttons, "Cmd_ini", QStringLiteral("&Inizializza"),
                          QStringLiteral("Inizializza l'archivio richieste per un nuova rata di gestione chiusa"));
    auto *exit = addButton(this, buttons, "Cmd_esci", QStringLiteral("&Esci"));
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(ini, &QPushButton::clicked, this, [this] { inizializza(); });
    connect(exit, &QPushButton::clicked, this, [this] { esci(); });
    // QComboBox::activated comes from the user's own choice and not from setCurrentIndex(), so the
    // handlers can set the index themselves without being called again.
    connect(lists_[0], &QComboBox::activated, this, [this](int i) { chooseCondo(i); });
    connect(lists_[2], &QComboBox::activated, this, [this](int i) { chooseSuper(i); });
    connect(lists_[1], &QComboBox::activated, this, [this](int i) { chooseYear(i); });
    connect(lists_[3], &QComboBox::activated, this, [this](int i) { chooseCause(i); });

    openOnCurrentCondo();

    setWindowTitle(closed_ ? QStringLiteral("Saldi gestione chiusa") : QStringLiteral("Modifica importi rate"));
    // In the closed mode the cause is not the user's to choose: chooseYear() takes the first one
    // itself.
    lists_[3]->setEnabled(!closed_);
}

// Both owner codes are handed over, and one may be left from an earlier choice, since choosing one
// kind of owner does not clear the other's code. The super flag, taken from Consup, tells which of
// the two counts.
InstalmentGrid::Scope frmSALGRID::scope() const
{
    InstalmentGrid::Scope s;
    s.super = Consup == QLatin1String("S");
    s.codcon = txtKey;
    s.codsup = txtKeyS;
    s.codges = txtKeyG;
    s.codcau = txtKey1;
    s.dtscad = txtDate;
    s.closedMode = closed_;
    return s;
}

void frmSALGRID::showTotal() { total_->setText(amountText(Totaleval)); }

// Resets the figure but not its label, so the callers follow it with showTotal().
void frmSALGRID::clearGrid()
{
    rows_.clear();
    showRows();
    Totaleval = 0;
}

// The texts must stand in the order of the headings given in the constructor: descb goes under
// "U.I." and descr under "Descrizione U.I.".
void frmSALGRID::showRows()
{
    std::vector<QStringList> texts;
    for (const InstalmentGrid::Row &row : rows_)
        texts.push_back({row.scala, row.descb, row.descr, row.cognome, row.nome, amountText(row.importo)});
    showRowTexts(texts);
}

// Reads rows_, where amountEdited() puts a new amount only after a successful save; after a
// refused or failed edit this still gives the previous figure.
QString frmSALGRID::storedText(int row) const { return amountText(rows_.at(static_cast<size_t>(row)).importo); }

void frmSALGRID::chooseCondo(int index)
{
    lists_[0]->setCurrentIndex(index);
    if (index < 0)
        return;
    // The two kinds of owner exclude each other, so choosing one empties the other list.
    chooseQuietly(lists_[2], -1);
    Consup = QStringLiteral("C");
    txtKey = chosenCode(lists_[0]);
    guarded(objectName(), [this] { fillChoices(lists_[1], Years::ofOwner(db_, {true, txtKey})); });
    // The causes belong to a year, and none is chosen yet for the new owner. The clearing stands
    // outside the guarded read, so the old rows go even if reading the years fails.
    lists_[3]->clear();
    clearGrid();
    showTotal();
}

void frmSALGRID::chooseSuper(int index)
{
    lists_[2]->setCurrentIndex(index);
    if (index < 0)
        return;
    chooseQuietly(lists_[0], -1);
    Consup = QStringLiteral("S");
    txtKeyS = chosenCode(lists_[2]);
    guarded(objectName(), [this] { fillChoices(lists_[1], Years::ofOwner(db_, {false, txtKeyS})); });
    lists_[3]->clear();
    clearGrid();
    showTotal();
}

void frmSALGRID::chooseYear(int index)
{
    lists_[1]->setCurrentIndex(index);
    if (index < 0)
        return;
    txtKeyG = chosenCode(lists_[1]);
    guarded(objectName(), [this] { fillChoices(lists_[3], InstalmentGrid::causes(db_, txtKeyG, closed_)); });
    // Must come before chooseCause(), which loads the new rows; the other way round they would be
    // wiped at once.
    clearGrid();
    // The adjustment causal is the closed year's only cause: it is chosen at once.
    if (closed_ && lists_[3]->count() > 0)
        chooseCause(0);
    showTotal();
}

void frmSALGRID::chooseCause(int index)
{
    lists_[3]->setCurrentIndex(index);
    if (index < 0 || !ownerChosen())
        return;
    // Zeroed before the load, so that a failed read does not leave the previous cause's total on
    // show.
    Totaleval = 0;
    txtKey1 = chosenCode(lists_[3]);
    guarded(objectName(), [this] {
        // Kept beside the cause because scope() passes it on: it dates the balancing movement and
        // the requests made by inizializza().
        txtDate = InstalmentGrid::dueDate(db_, txtKey1);
        loadRows(InstalmentGrid::Order::Scala, true);
    });
    showTotal();
}

// A mere change of order passes withTotal as false: the same requests add up to the same total.
void frmSALGRID::loadRows(InstalmentGrid::Order order, bool withTotal)
{
    order_ = order;
    rows_ = InstalmentGrid::load(db_, scope(), order);
    if (withTotal)
        Totaleval = InstalmentGrid::total(rows_);
    showRows();
}

// Option 0 is staircase order, the other surname order, in which the search works. With no rows
// loaded the option is just marked.
void frmSALGRID::chooseOrder(int option)
{
    options_[option]->setChecked(true);
    if (rows_.empty())
        return;
    search_->clear();
    platform::WaitCursor wait;
    const bool byStaircase = option == 0;
    setSearching(!byStaircase);
    // Choosing a cause loads in staircase order, so the list is locked while surname order is on;
    // in the closed mode it stays locked in both.
    lists_[3]->setEnabled(byStaircase && !closed_);
    guarded(objectName(), [&] {
        loadRows(byStaircase ? InstalmentGrid::Order::Scala : InstalmentGrid::Order::Cognome, false);
    });
}

QString frmSALGRID::searchKey(int row) const { return rows_[static_cast<size_t>(row)].cognome; }

void frmSALGRID::amountEdited(int row, const QString &text)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    const std::optional<double> amount = InstalmentGrid::parseAmount(text);
    if (!amount) {
        refuse(InstalmentGrid::kInvalidValue);
        return;
    }
    InstalmentGrid::Row &r = rows_[static_cast<size_t>(row)];
    std::optional<Refusal> refusal;
    InstalmentGrid::Saved saved;
    const bool ok = guarded(objectName(), [&] { refusal = InstalmentGrid::saveAmount(db_, scope(), r, *amount, saved); });
    // Memory follows the database: the row and the total change once the save has gone through,
    // and the total is the one the save worked out. After an exception there is no refusal, so
    // neither branch runs.
    if (ok && !refusal) {
        r.importo = *amount;
        Totaleval = saved.total;
        showTotal();
    } else if (refusal) {
        showRefusal(*refusal);
    }
}

void frmSALGRID::inizializza()
{
    if (!ownerChosen())
        return refuse(QStringLiteral("Selezionare un condominio o un supercondominio !"));
    if (lists_[3]->currentIndex() < 0)
        return refuse(QStringLiteral("Selezionare una rata!"));
    platform::WaitCursor wait;
    std::optional<Refusal> refusal;
    guarded(objectName(), [&] {
        refusal = InstalmentGrid::initialize(db_, scope());
        // Leaves the lambda alone; the refusal is shown below, once the normal cursor is back.
        if (refusal)
            return;
        Totaleval = 0;
        loadRows(InstalmentGrid::Order::Scala, true);
        showTotal();
    });
    if (refusal) {
        wait.restore();
        showRefusal(*refusal);
    }
}

void frmSALGRID::esci() { leave(); }

void frmSALGRID::opened()
{
    // Starts as true so that a failed check does not also bring up the request to update the
    // structure. The column holds the number of a closed year's balancing movement, which
    // saveAmount() reads.
    bool present = true;
    guarded(objectName(), [&] { present = db_.columnExists(QStringLiteral("ANGEST"), QStringLiteral("AGE_MOVSGC")); });
    if (!present) {
        platform::MsgBox(QStringLiteral("Prima di usare questa funzione effettuare aggiornamento struttura dati!"),
                         platform::Buttons::Ok, platform::Icon::Information);
        close();
    }
}
