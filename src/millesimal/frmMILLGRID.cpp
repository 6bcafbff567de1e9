/*
 * Shows the values of one millesimal table in a grid, stores each edit at once and sets the
 * computed total beside the total recorded on the table. Choosing an owner refills the table list
 * and empties the grid; choosing a table, or a staircase once a table is chosen, loads rows_ and
 * the totals. rows_ and the grid keep the same order, so a grid row number is also an index into
 * rows_, which editing and searching depend on. adegua records the computed total on the table,
 * and esci can offer to do so before leaving.
 */
#include "frmMILLGRID.h"

#include "milltables.h"

#include "condominiums/condominiums.h"
#include "condominiums/supercondominiums.h"
#include "forms/buttonbar.h"
#include "forms/guard.h"
#include "forms/selectors.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "shell/funzioni.h"
#include "shell/globals.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Position of the value among the six columns; the headings, the default widths and the texts
// built in showRows must all keep this order.
constexpr int kValueColumn = 5;
// Widths in twips until the user sets them: together they fit a screen 1280 pixels wide, value
// column included.
const std::vector<int> kDefaultWidths = {2400, 1500, 3200, 3200, 2800, 2200};

// The one message for a failed database read in the choose methods, whatever the cause.
void valuesListError()
{
    platform::MsgBox(QStringLiteral("Selezionare Supercondominio o Condominio e tabella"));
}

}  // namespace

frmMILLGRID::frmMILLGRID(platform::Database &db, QWidget *parent)
    : UnitGridWindow(db, &Condominiums::all, &Supercondominiums::all, 2, QStringLiteral("MillgridCol"), parent)
{
    setObjectName(QStringLiteral("frmMILLGRID"));
    setWindowTitle(QStringLiteral("Valori millesimali"));
    auto *layout = new QVBoxLayout(this);

    auto *select = new QGridLayout;
    // The order of these calls gives the lists their indexes: 0 condominium, 1 table, 2
    // supercondominium, 3 staircase. The connections and the choose methods count on it.
    addList(select, "Condominio", 0, 0);
    addList(select, "Tabella millesimale", 1, 2);
    addList(select, "Supercondominio", 0, 2);
    QLabel *staircaseLabel = addList(select, "Scala", 1, 0);
    refillOtherOnChoice();
    // The captions follow the numbering of MillValues::Order, because chooseOrder casts the
    // option's number to that type.
    select->addLayout(makeSearchBar({"Scala U.I", "Cognome", "Valore m/m", "Descrizione U.I."}), 2, 0, 1, 4);
    layout->addLayout(select);

    makeUnitGrid({QStringLiteral("Scala"), QStringLiteral("U.I."), QStringLiteral("Descrizione U.I."),
                  QStringLiteral("Cognome"), QStringLiteral("Nome"), QStringLiteral("Valore m/m")},
                 kValueColumn, kDefaultWidths);
    layout->addWidget(grid_, 1);

    auto *totalsBar = new QHBoxLayout;
    const char *totalCaptions[] = {"Totale calcolato", "Totale impostato"};
    for (int i = 0; i < 2; ++i) {
        totals_[i] = new QLabel(this);
        totals_[i]->setObjectName(QStringLiteral("Labeltot(%1)").arg(i));
        totals_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totalsBar->addWidget(new QLabel(QString::fromUtf8(totalCaptions[i]), this));
        totalsBar->addWidget(totals_[i], 1);
    }
    layout->addLayout(totalsBar);

    auto *buttons = new QHBoxLayout;
    auto *agg = addButton(
        this, buttons, "Cmd_agg", QStringLiteral("&Adegua tot. impostato"),
        QStringLiteral("Adegua il totale impostato della tabella milessimale con il totale calcolato"));
    auto *exit =
        addButton(this, buttons, "Cmd_esci", QStringLiteral("&Esci"), QStringLiteral("Esci dai valori millesimali"));
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connect(agg, &QPushButton::clicked, this, [this] { adegua(); });
    connect(exit, &QPushButton::clicked, this, [this] { esci(); });
    // activated comes from the user's choices only, so the setCurrentIndex call inside each choose
    // method does not start it a second time.
    connect(lists_[0], &QComboBox::activated, this, [this](int i) { chooseCondo(i); });
    connect(lists_[2], &QComboBox::activated, this, [this](int i) { chooseSuper(i); });
    connect(lists_[3], &QComboBox::activated, this, [this](int i) { chooseStaircase(i); });
    connect(lists_[1], &QComboBox::activated, this, [this](int i) { chooseTable(i); });

    openOnCurrentCondo();

    // This mode renames the staircase and hides the unit column, which keeps its index, so
    // kValueColumn still holds. Outside it, the options for value and description are hidden,
    // leaving the orders by staircase and by surname.
    if (ModoOlmeto) {
        options_[0]->setText(QStringLiteral("Comparto U.I."));
        grid_->horizontalHeaderItem(0)->setText(QStringLiteral("Comparto"));
        grid_->setColumnHidden(1, true);
        staircaseLabel->setText(QStringLiteral("Comparto"));
    } else {
        options_[2]->hide();
        options_[3]->hide();
    }
}

int frmMILLGRID::currentRow() const { return grid_->currentRow(); }

void frmMILLGRID::clearGrid()
{
    // rows_ has to be emptied before showRows, which draws from it. The totals go back to 0 so
    // that the labels do not keep the former table's figures.
    rows_.clear();
    showRows();
    Totaleval = 0;
    Totaletab = 0;
    showTotals();
}

void frmMILLGRID::showTotals()
{
    totals_[0]->setText(MillValues::format(Totaleval));
    totals_[1]->setText(MillValues::format(Totaletab));
}

void frmMILLGRID::showRows()
{
    std::vector<QStringList> texts;
    // One line of texts for each entry of rows_, in the same order, is what keeps grid rows and
    // indexes equal.
    for (const MillValueRow &row : rows_)
        texts.push_back({row.scala, row.descb, row.descr, row.cognome, row.nome, MillValues::format(row.valore)});
    showRowTexts(texts);
}

void frmMILLGRID::chooseCondo(int index)
{
    // Setting the list here lets the method serve a call from code as well as the user's choice; a
    // negative index clears the selection and loads nothing.
    lists_[0]->setCurrentIndex(index);
    if (index < 0)
        return;
    try {
        // The key comes first because both queries below take it. The staircase key is then
        // cleared, since its code belongs to the former condominium, and the grid stays empty
        // until a table is chosen.
        txtKey = chosenCode(lists_[0]);
        fillChoices(lists_[3], Condominiums::staircases(db_, txtKey, ModoOlmeto));
        txtKeySc.clear();
        fillChoices(lists_[1], MillTables::choices(db_, {false, txtKey}));
        clearGrid();
    } catch (const platform::DbError &) {
        valuesListError();
    }
}

void frmMILLGRID::chooseSuper(int index)
{
    lists_[2]->setCurrentIndex(index);
    if (index < 0)
        return;
    try {
        txtKeyS = chosenCode(lists_[2]);
        // The flag true asks for the tables of a supercondominium, where chooseCondo passes false.
        fillChoices(lists_[1], MillTables::choices(db_, {true, txtKeyS}));
        clearGrid();
    } catch (const platform::DbError &) {
        valuesListError();
    }
}

void frmMILLGRID::chooseStaircase(int index)
{
    lists_[3]->setCurrentIndex(index);
    if (index < 0)
        return;
    txtKeySc = chosenCode(lists_[3]);
    // Going through chooseTable again limits both the rows and the computed total to the new
    // staircase; with no table chosen yet, only the key is kept.
    if (lists_[1]->currentIndex() >= 0)
        chooseTable(lists_[1]->currentIndex());
}

void frmMILLGRID::chooseTable(int index)
{
    lists_[1]->setCurrentIndex(index);
    if (index < 0 || !ownerChosen())
        return;
    try {
        txtKey1 = chosenCode(lists_[1]);
        // The recorded total covers the whole table, while the computed one below follows the
        // staircase, so the two can differ simply because a staircase is selected. 0.0 is the
        // default passed for a table without a row.
        Totaletab = db_.scalar(QStringLiteral("select ATB_TOT from ANTBMILL where ATB_CODTBM = ?"), {txtKey1}, 0.0)
                        .toDouble();
        fillGrid(MillValues::Order::Scala);
        Totaleval = MillValues::total(db_, txtKey1, staircase());
        showTotals();
    } catch (const platform::DbError &) {
        valuesListError();
    }
}

// The list's selection decides, not the key: with nothing selected the result is empty even if
// txtKeySc still holds a code.
QString frmMILLGRID::staircase() const { return lists_[3]->currentIndex() >= 0 ? txtKeySc : QString(); }

// Loads rows_ and redraws the grid in one step so that they cannot drift apart; the totals are
// left to the caller.
void frmMILLGRID::fillGrid(MillValues::Order order)
{
    rows_ = MillValues::fill(db_, txtKey1, staircase(), order);
    showRows();
}

void frmMILLGRID::chooseOrder(int option)
{
    options_[option]->setChecked(true);
    search_->clear();
    platform::WaitCursor wait;
    // The staircase order has no search key, so searching is switched off for option 0.
    setSearching(option != 0);
    // Set before the grid is filled, as searchKey reads it to know which field the rows are sorted
    // on.
    order_ = static_cast<MillValues::Order>(option);
    guarded(objectName(), [this] { fillGrid(order_); });
}

// Returns the field that matches the current order, and an empty text for the staircase order. The
// row must be a valid index into rows_.
QString frmMILLGRID::searchKey(int row) const
{
    const MillValueRow &r = rows_[static_cast<size_t>(row)];
    switch (order_) {
    case MillValues::Order::Cognome: return r.cognome;
    case MillValues::Order::Valore: return MillValues::searchText(r.valore);
    case MillValues::Order::Descrizione: return r.descr;
    case MillValues::Order::Scala: break;
    }
    return {};
}

// Taken from rows_, so it is the last value stored and not what is being typed in the cell.
QString frmMILLGRID::storedText(int row) const { return MillValues::format(rows_.at(static_cast<size_t>(row)).valore); }

void frmMILLGRID::valueEdited(int row, const QString &text)
{
    // Guards the index into rows_, for instance against -1, which Qt uses for no row.
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return;
    const std::optional<double> value = MillValues::parseValue(text);
    // Text that does not parse writes nothing, and rows_ keeps the former value.
    if (!value) {
        platform::MsgBox(QStringLiteral("Valore non valido!"), platform::Buttons::Ok, platform::Icon::Critical);
        return;
    }
    guarded(objectName(), [&] {
        MillValueRow &r = rows_[static_cast<size_t>(row)];
        // The database is written before the copy in memory: if setValue throws, r.valore and the
        // total still match what is stored.
        MillValues::setValue(db_, r, *value);
        r.valore = *value;
        // Read again from the table rather than adjusted by the difference, and limited to the
        // staircase shown. The recorded total does not change with an edit.
        Totaleval = MillValues::total(db_, txtKey1, staircase());
        totals_[0]->setText(MillValues::format(Totaleval));
    });
}

void frmMILLGRID::adegua()
{
    // refuse returns nothing, so "return refuse(...)" shows the message and leaves the method in
    // one statement.
    auto refuse = [](const QString &text) {
        platform::MsgBox(text, platform::Buttons::Ok, platform::Icon::Critical);
    };
    if (!ownerChosen())
        return refuse(QStringLiteral("Selezionare un condominio o un supercondominio !"));
    // With a staircase selected Totaleval is the sum of that staircase alone, and it would be
    // recorded as the total of the whole table.
    if (lists_[3]->currentIndex() >= 0)
        return refuse(ModoOlmeto ? QStringLiteral("Non selezionare il comparto!")
                                 : QStringLiteral("Non selezionare la scala!"));
    if (lists_[1]->currentIndex() < 0)
        return refuse(QStringLiteral("Selezionare una tabella millesimale !"));
    if (rows_.empty())
        return refuse(QStringLiteral("Valori millesimali non presenti, funzione non disponibile !"));
    // currentRow is -1 when no cell is current; row 0 then serves as well, since all the rows were
    // loaded for the same table. The test above ensures that it exists.
    const int r = std::max(0, currentRow());
    guarded(objectName(), [&] {
        MillValues::adjust(db_, rows_[static_cast<size_t>(r)].codtbm, Totaleval);
        totals_[1]->setText(MillValues::format(Totaleval));
    });
}

void frmMILLGRID::esci()
{
    // A blank key means that no table has been chosen, so there are no totals to ask about.
    if (!IsVuoto(txtKey1)) {
        QString question;
        guarded(objectName(), [&] { question = MillValues::exitQuestion(db_, txtKey1); });
        // An empty question means nothing to ask. The answer decides only whether adegua runs
        // first; leave is called in either case.
        if (!question.isEmpty()
            && platform::MsgBox(question, platform::Buttons::YesNo, platform::Icon::Question, platform::kHelpIndex)
                   == platform::Answer::Yes)
            adegua();
    }
    leave();
}

void frmMILLGRID::condosChosen()
{
    // The tables listed depend on the owner, so the list is emptied here and filled again by
    // chooseCondo or chooseSuper.
    lists_[1]->clear();
    lists_[1]->setCurrentIndex(-1);
}
