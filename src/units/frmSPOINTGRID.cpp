/*
 * Runs the window that lists units and lets the user edit them in the cells of the grid. Choosing
 * a condominium or staircase sets codcon_, codsup_ and codsca_, from which load() builds the
 * statement that fills the GridRows model. A typed value passes through the model's write hook to
 * writeCell() and from there to Units. Insertions and moves change the database first, then load
 * the list again and look up the unit's new row, while a deletion takes the row out of the model
 * without a reload. The choice handlers also decide which buttons are enabled.
 */
#include "frmSPOINTGRID.h"

#include "gridrows.h"

#include "condominiums/condominiums.h"
#include "forms/buttonbar.h"
#include "forms/selectors.h"
#include "units.h"

#include "forms/windowstate.h"
#include "platform/database.h"
#include "forms/guard.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "shell/fMDIMain.h"
#include "shell/globals.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The same key serves loading the widths in the constructor and saving them in closeEvent(), so
// both must keep using this constant.
const QString kWidths = QStringLiteral("SpoIntgridCol");
// Must equal the number of columns given to setColumns() in the constructor, hidden ones included.
constexpr int kColumns = 14;

// Cell editors take no more characters than their column allows.
class LengthDelegate : public QStyledItemDelegate {
public:
    LengthDelegate(GridRows *rows, QObject *parent) : QStyledItemDelegate(parent), rows_(rows) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base class picks the editor from the cell's data type. Only a line edit can be
        // limited here; for other editors GridRows::setData() still applies the column's width.
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setMaxLength(rows_->column(index.column()).maxLength);
        return editor;
    }

private:
    // Borrowed from the window, which is the parent of both the model and the grid that holds this
    // delegate.
    GridRows *rows_;
};

// AIN_CODINT, AIN_CODCON and AIN_CODSCA have no grid column but must stay selected: the handlers
// read them by name through GridRows::value(), which returns an invalid value for a field that the
// statement lacks.
const QString kFields = QStringLiteral(
    "SELECT ANSCALE.ASC_DESCR, ANINTER.AIN_DESCB, ANINTER.AIN_DESCR, ANINTER.AIN_CODINTORD, ANINTER.AIN_CODINT, "
    "ANINTER.AIN_CODCON, ANINTER.AIN_CODSCA, ANINTER.AIN_UFFICIO, ANINTER.AIN_SEZURB, ANINTER.AIN_FOGLIO, "
    "ANINTER.AIN_PARTIC1, ANINTER.AIN_PARTIC2, ANINTER.AIN_SUBALT, ANINTER.AIN_CATEGORIA, ANINTER.AIN_CLASSE, "
    "ANINTER.AIN_CONSISTENZA, ANINTER.AIN_VANI "
    "FROM ANSCALE INNER JOIN ANINTER ON ANSCALE.ASC_CODCON = ANINTER.AIN_CODCON "
    "AND ANSCALE.ASC_CODSCA = ANINTER.AIN_CODSCA");
}  // namespace

frmSPOINTGRID::frmSPOINTGRID(platform::Database &db, QWidget *parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("frmSPOINTGRID"));
    setWindowTitle(QStringLiteral("Unità immobiliari"));
    auto *layout = new QVBoxLayout(this);

    auto *selectors = new QHBoxLayout;
    selectors->addWidget(new QLabel(QStringLiteral("Condominio"), this));
    condo_ = new QComboBox(this);
    condo_->setObjectName(QStringLiteral("Combokey(0)"));
    selectors->addWidget(condo_);
    selectors->addWidget(new QLabel(ModoOlmeto ? QStringLiteral("Comparto") : QStringLiteral("Scala"), this));
    scala_ = new QComboBox(this);
    scala_->setObjectName(QStringLiteral("Combokey(2)"));
    selectors->addWidget(scala_);
    const QString orders[2] = {QStringLiteral("Comparto U.I"), QStringLiteral("Descr. lunga")};
    for (int i = 0; i < 2; ++i) {
        optionTBP_[i] = new QRadioButton(orders[i], this);
        optionTBP_[i]->setObjectName(QStringLiteral("OptionTBP(%1)").arg(i));
        optionTBP_[i]->setVisible(ModoOlmeto);
        selectors->addWidget(optionTBP_[i]);
        connect(optionTBP_[i], &QRadioButton::clicked, this, [this, i] { scegliOrdine(i); });
    }
    // setChecked() does not emit clicked, so scegliOrdine() does not run here, before the model
    // and grid exist.
    optionTBP_[0]->setChecked(true);
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setMaxLength(30);
    text1_->setVisible(ModoOlmeto);
    selectors->addWidget(text1_);
    seek_ = new QPushButton(this);
    seek_->setObjectName(QStringLiteral("Cmd_seek"));
    seek_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    seek_->setVisible(ModoOlmeto);
    selectors->addWidget(seek_);
    layout->addLayout(selectors);

    model_ = new GridRows(this);
    model_->setObjectName(QStringLiteral("Data1"));
    // A width above 0 makes a column editable, so the staircase name and the order number are
    // read-only; sposta() is what changes the order. Positions matter as well: setCurrentRow()
    // relies on column 2, and the constructor hides columns by number.
    model_->setColumns({{QStringLiteral("ASC_DESCR"), ModoOlmeto ? QStringLiteral("Comparto") : QStringLiteral("Scala")},
                        {QStringLiteral("AIN_DESCB"), QStringLiteral("Descr. breve"), 3},
                        {QStringLiteral("AIN_DESCR"), QStringLiteral("Descr. lunga"), 35},
                        {QStringLiteral("AIN_UFFICIO"), QStringLiteral("Ufficio 0=No 1=Si"), 1},
                        {QStringLiteral("AIN_SEZURB"), QStringLiteral("Sezione urbana"), 5},
                        {QStringLiteral("AIN_FOGLIO"), QStringLiteral("Foglio"), 5},
                        {QStringLiteral("AIN_PARTIC1"), QStringLiteral("Particella (1)"), 5},
                        {QStringLiteral("AIN_PARTIC2"), QStringLiteral("Particella (2)"), 4},
                        {QStringLiteral("AIN_SUBALT"), QStringLiteral("Subalterno"), 5},
                        {QStringLiteral("AIN_CATEGORIA"), QStringLiteral("Categoria"), 5},
                        {QStringLiteral("AIN_CLASSE"), QStringLiteral("Classe"), 3},
                        {QStringLiteral("AIN_CONSISTENZA"), QStringLiteral("Consistenza"), 5},
                        {QStringLiteral("AIN_VANI"), QStringLiteral("Vani (s/n)"), 1},
                        {QStringLiteral("AIN_CODINTORD"), QStringLiteral("N. Ord")}});
    model_->setWriteHook([this](int row, const QString &field, const QString &value) {
        return writeCell(row, field, value);
    });
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setModel(model_);
    grid_->setItemDelegate(new LengthDelegate(model_, grid_));
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_, 1);

    auto *buttons = new QHBoxLayout;
    ins_ = addButton(this, buttons, "Cmd_ins", QStringLiteral("&Inserimento"),
                     QStringLiteral("Inserisci un nuovo interno"));
    del_ = addButton(this, buttons, "Cmd_del", QStringLiteral("E&limina"), QStringLiteral("Elimina un interno"));
    up_ = addButton(this, buttons, "Cmd_MOVE(0)", QStringLiteral("Sposta &su"), QStringLiteral("Sposta su"));
    down_ = addButton(this, buttons, "Cmd_MOVE(1)", QStringLiteral("Sposta &giu"), QStringLiteral("Sposta giu"));
    auto *esci = addButton(this, buttons, "Cmd_esci", QStringLiteral("&Esci"), QStringLiteral("Esci dagli interni"));
    layout->addLayout(buttons);
    connect(ins_, &QPushButton::clicked, this, [this] { inserimento(); });
    connect(del_, &QPushButton::clicked, this, [this] { elimina(); });
    connect(up_, &QPushButton::clicked, this, [this] { sposta(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { sposta(1); });
    connect(esci, &QPushButton::clicked, this, [this] { this->esci(); });
    // activated is emitted only for a choice made by the user, which is why the preselection
    // further down has to call scegliCondominio() itself.
    connect(condo_, &QComboBox::activated, this, [this] { scegliCondominio(); });
    connect(scala_, &QComboBox::activated, this, [this] { scegliScala(); });

    loadColumnWidths(grid_, kWidths, kColumns);
    // Everything stays off until a condominium with units is loaded. The call touches the four
    // buttons, text1_ and seek_, so it has to follow their creation.
    setButtons(false, false, false);
    fillChoices(condo_, Condominiums::all(db_));
    // CondominioCorrente holds the name left by esci(), so the window opens on the condominium
    // last used there; with no match the list stays empty.
    if (chooseNamed(condo_, CondominioCorrente) >= 0)
        scegliCondominio();
    // Columns count from 0: 4 is AIN_SEZURB, hidden in both modes, and 1 is AIN_DESCB, hidden only
    // with ModoOlmeto.
    grid_->setColumnHidden(4, true);
    grid_->setColumnHidden(1, ModoOlmeto);
}

void frmSPOINTGRID::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!showFirstTimeMaximized(this, shownOnce_))
        return;
}

int frmSPOINTGRID::currentRow() const
{
    const QModelIndex index = grid_->currentIndex();
    return index.isValid() && index.row() < model_->size() ? index.row() : -1;
}

// Any row outside the list, not just -1, clears both the current cell and the selection, so a
// failed find() can be passed straight in.
void frmSPOINTGRID::setCurrentRow(int row)
{
    if (row < 0 || row >= model_->size()) {
        grid_->selectionModel()->clearCurrentIndex();
        grid_->clearSelection();
        return;
    }
    // Column 2, AIN_DESCR, is visible in both modes, unlike column 1.
    grid_->setCurrentIndex(model_->index(row, 2));
}

// The three flags are independent: edit governs insertion and deletion, move the two shift
// buttons, search the text field and its button.
void frmSPOINTGRID::setButtons(bool edit, bool move, bool search)
{
    ins_->setEnabled(edit);
    del_->setEnabled(edit);
    up_->setEnabled(move);
    down_->setEnabled(move);
    text1_->setEnabled(search);
    seek_->setEnabled(search);
}

// Without a staircase the list covers the whole condominium in staircase and unit order, and
// byDescription_ has no effect. With one, a second parameter is added, in the same order as the
// question marks, and byDescription_ picks the sort. The first row becomes current, so rows found
// by the caller must be selected after this call.
void frmSPOINTGRID::load()
{
    QString sql = kFields + QStringLiteral(" WHERE ANSCALE.ASC_CODCON = ?");
    QVariantList params{codcon_};
    if (codsca_.isEmpty()) {
        sql += QStringLiteral(" ORDER BY ANSCALE.ASC_CODSCA, ANINTER.AIN_CODINTORD");
    } else {
        sql += QStringLiteral(" AND ANSCALE.ASC_CODSCA = ?");
        params << codsca_;
        sql += byDescription_ ? QStringLiteral(" ORDER BY ANINTER.AIN_DESCR") : QStringLiteral(" ORDER BY ANINTER.AIN_CODINTORD");
    }
    model_->load(db_, sql, params);
    setCurrentRow(model_->size() > 0 ? 0 : -1);
}

// Starts over for another condominium: the staircase choice and the sort by description are
// dropped before load(), which reads both. codsup_ is kept for inserimento().
void frmSPOINTGRID::scegliCondominio()
{
    if (condo_->currentIndex() < 0)
        return;
    setButtons(false, false, false);
    for (QRadioButton *o : optionTBP_)
        o->setEnabled(true);
    codcon_ = chosenCode(condo_);
    codsup_ = Condominiums::supercondominiumOf(db_, codcon_);
    fillChoices(scala_, Condominiums::staircases(db_, codcon_, ModoOlmeto));
    codsca_.clear();
    byDescription_ = false;
    optionTBP_[0]->setChecked(true);
    load();
    // An empty list leaves all buttons off, since insertion needs a current row to take the
    // staircase from. Moving stays off because neighbouring rows may belong to different
    // staircases.
    if (model_->size() > 0)
        setButtons(true, false, ModoOlmeto);
}

void frmSPOINTGRID::scegliScala()
{
    if (condo_->currentIndex() < 0 || scala_->currentIndex() < 0)
        return;
    setButtons(false, false, false);
    codsca_ = chosenCode(scala_);
    byDescription_ = false;
    optionTBP_[0]->setChecked(true);
    load();
    // With a single staircase in its own order, neighbouring rows are neighbours in AIN_CODINTORD,
    // which is what sposta() relies on.
    if (model_->size() > 0)
        setButtons(true, true, false);
}

// Switches one staircase between its own order and the order by description. While sorted by
// description, both selectors are locked, so the user has to return to option 0 before choosing
// another condominium or staircase.
void frmSPOINTGRID::scegliOrdine(int option)
{
    if (codsca_.isEmpty()) {
        critical(QStringLiteral("Selezionare il comparto!"));
        // The click has already moved the mark, so it is put back on the order in force.
        optionTBP_[byDescription_ ? 1 : 0]->setChecked(true);
        return;
    }
    const bool edit = ins_->isEnabled();
    byDescription_ = option == 1;
    condo_->setEnabled(!byDescription_);
    scala_->setEnabled(!byDescription_);
    text1_->clear();
    load();
    // Insertion and deletion keep the state they had before the reload. Moving is allowed only in
    // staircase order, because rows next to each other by description need not have adjacent order
    // numbers.
    setButtons(edit, !byDescription_ && model_->size() > 0, byDescription_);
}

// Write hook of the model: stores one cell in the database and tells GridRows::setData() whether
// to put the typed text in the model. On a database error it returns false and the cell keeps its
// old value.
bool frmSPOINTGRID::writeCell(int row, const QString &field, const QString &typed)
{
    QString value = typed;
    // Descriptions may not be stored empty. AIN_DESCB counts as one only without ModoOlmeto, where
    // its column is shown.
    const bool description = field.compare(QLatin1String("AIN_DESCR"), Qt::CaseInsensitive) == 0
        || (!ModoOlmeto && field.compare(QLatin1String("AIN_DESCB"), Qt::CaseInsensitive) == 0);
    if (description && value.isEmpty())
        value = QStringLiteral("-");
    try {
        Units::setUnitField(db_, model_->value(row, QStringLiteral("AIN_CODINT")).toString(), field, value);
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
        return false;
    }
    // Clearing AIN_DESCR types "" but stores "-". Returning true would make setData() write the
    // typed "" over the "-" just placed in the model.
    if (value != typed) {
        model_->setValue(row, field, value);
        return false;  // the model already holds the value written
    }
    return true;
}

// Adds a unit to the staircase of the current row, not of the selector, so it also works when the
// list shows the whole condominium.
void frmSPOINTGRID::inserimento()
{
    if (condo_->currentIndex() < 0) {
        critical(QStringLiteral("Selezionare un condominio!"));
        return;
    }
    const int row = currentRow();
    if (row < 0) {
        critical(QStringLiteral("Funzione non disponibile in questa fase!"));
        return;
    }
    try {
        platform::WaitCursor wait;
        const QString codint = Units::appendUnit(
            db_,
            {model_->value(row, QStringLiteral("AIN_CODCON")).toString(),
             model_->value(row, QStringLiteral("AIN_CODSCA")).toString(), codsup_},
            ModoOlmeto);
        // The reload puts the new unit in its sorted place; its code is then used to find it,
        // since its position is not known beforehand.
        load();
        setCurrentRow(model_->find(QStringLiteral("AIN_CODINT"), codint));
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
    }
}

void frmSPOINTGRID::elimina()
{
    const int row = currentRow();
    if (row < 0) {
        critical(QStringLiteral("Nessun interno da cancellare !"));
        return;
    }
    if (platform::MsgBox(QStringLiteral("Confermi cancellazione ?"), platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    // Taken before anything is removed, as the row index means another unit afterwards.
    const QString codint = model_->value(row, QStringLiteral("AIN_CODINT")).toString();
    try {
        if (const auto refusal = Units::deletionRefusal(db_, codint)) {
            showRefusal(*refusal);
            return;
        }
        Units::deleteUnit(db_, codint);
        model_->removeRowAt(row);
        // The next unit slides into the freed position and becomes current. With 5 rows, deleting
        // row 2 selects the old row 3, while deleting row 4 leaves 4 rows and no current one.
        setCurrentRow(row < model_->size() ? row : -1);
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
    }
}

// Exchanges the order numbers of the current unit and its neighbour. At either end nothing
// happens: row 0 with direction -1 gives other = -1.
void frmSPOINTGRID::sposta(int direction)
{
    const int row = currentRow();
    if (row < 0)
        return;
    const int other = row + direction;
    if (other < 0 || other >= model_->size())
        return;
    const QString ordA = model_->value(row, QStringLiteral("AIN_CODINTORD")).toString();
    const QString ordB = model_->value(other, QStringLiteral("AIN_CODINTORD")).toString();
    try {
        Units::swapOrder(db_, model_->value(row, QStringLiteral("AIN_CODINT")).toString(), ordA,
                         model_->value(other, QStringLiteral("AIN_CODINT")).toString(), ordB);
        load();
        // The moved unit now carries the neighbour's former number, so searching for ordB keeps it
        // current and repeated clicks carry it further.
        setCurrentRow(model_->find(QStringLiteral("AIN_CODINTORD"), ordB));
    } catch (const platform::DbError &e) {
        platform::showError(objectName(), e.message());
    }
}

// Leaves the condominium name for the next window before closing. A close by another route runs
// only closeEvent(), which saves the column widths but not this name.
void frmSPOINTGRID::esci()
{
    CondominioCorrente = condo_->currentText();
    close();
    if (fMDIMain *main = fMDIMain::instance())
        main->stmpform = nullptr;
}

void frmSPOINTGRID::closeEvent(QCloseEvent *event)
{
    saveColumnWidths(grid_, kWidths, kColumns);
    QWidget::closeEvent(event);
}
