/*
 * Lets the user mark which units bear a movement. The marks live in the candidates' work table,
 * reached through Candidates; the grid is a view of it, rebuilt by showRows or touched up cell by
 * cell after the table has been written. Double clicks go to markCurrent, and the keys that mark
 * or unmark pass through eventFilter to typed. Confirming counts the marks in the table and either
 * refuses, charges the single row, or opens frmRIPMOV04 on the same context, which can ask this
 * window to close as well.
 */
#include "frmRIPMOV03.h"

#include "frmRIPMOV04.h"

#include "forms/buttonbar.h"
#include "forms/guard.h"
#include "forms/windowstate.h"
#include "platform/msgbox.h"
#include "shell/keyfilters.h"

#include <QCloseEvent>
#include <algorithm>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The same key serves the loading in the constructor and the saving in closeEvent; if they
// differed, the user's widths would not come back.
const QString kSelectionWidths = QStringLiteral("Ripmov03Col");
// Must agree with the header labels, the list of default widths and the cells array in showRows.
constexpr int kSelectionColumns = 5;

}  // namespace

// The context is held by reference and written to in conferma, so the caller must keep it alive as
// long as this window.
frmRIPMOV03::frmRIPMOV03(platform::Database &db, AllocationContext &context, QWidget *parent)
    : QDialog(parent), db_(db), context_(context)
{
    setObjectName(QStringLiteral("frmRIPMOV03"));
    setWindowTitle(QStringLiteral("Selezione unità immobiliari"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const bool condo = context_.movement.ofCondominium();

    header_ = new MovementHeader(this);
    auto *places = new QHBoxLayout;
    const char *captions[2] = {"Scale", "Condominio"};
    for (int i = 0; i < 2; ++i) {
        auto *caption = new QLabel(QString::fromLatin1(captions[i]), this);
        caption->setObjectName(QStringLiteral("lbl(%1)").arg(3 + i));
        combos_[i] = new QComboBox(this);
        combos_[i]->setObjectName(QStringLiteral("Combokey(%1)").arg(i));
        // Exactly one list is enabled. For a condominium's movement, i = 0 gives true == true and
        // i = 1 gives true == false, so the staircases are open; for a supercondominium's, the
        // results swap and the condominiums are open.
        const bool enabled = condo == (i == 0);
        caption->setEnabled(enabled);
        combos_[i]->setEnabled(enabled);
        places->addWidget(caption);
        places->addWidget(combos_[i], 1);
        connect(combos_[i], qOverload<int>(&QComboBox::activated), this,
                [this, i](int index) { chooseStaircaseOrCondominium(i, index); });
    }
    byPlace_ = new QRadioButton(QStringLiteral("Scala U.I"), this);
    byPlace_->setObjectName(QStringLiteral("OptionTBP(0)"));
    auto *byName = new QRadioButton(QStringLiteral("Cognome"), this);
    byName->setObjectName(QStringLiteral("OptionTBP(1)"));
    // The second button needs no member: radio buttons with the same parent exclude each other, so
    // order() reads this one alone. Setting it from code does not emit clicked, so no rows are
    // read before the candidates are filled.
    byPlace_->setChecked(true);
    places->addWidget(byPlace_);
    places->addWidget(byName);
    for (QRadioButton *option : {byPlace_, byName})
        connect(option, &QRadioButton::clicked, this, [this] { guarded(objectName(), [&] { showRows(); }); });

    grid_ = new QTableWidget(0, kSelectionColumns, this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Selez."), condo ? QStringLiteral("Scala")
                                                                      : QStringLiteral("Condominio/Scala"),
                                      QStringLiteral("U.I."), QStringLiteral("Cognome"), QStringLiteral("Nome")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setWordWrap(false);
    grid_->setStyleSheet(QStringLiteral("QTableWidget { background-color: cyan; }"));
    // The grid's keys must come here first, or the table would use a typed letter for its own
    // search by text instead of marking the row.
    grid_->installEventFilter(this);
    // The unit column is wider than first designed: unit codes such as "INT 0001" were cut in our font.
    loadColumnWidths(grid_, kSelectionWidths, {660, 915, 1100, 3195, 2100}, kWidthSuffix);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { markCurrent(); });
    connect(grid_, &QTableWidget::currentCellChanged, this, [this] { guarded(objectName(), [&] { ContaSelUI(); }); });

    auto *counters = new QGridLayout;
    const char *counterCaptions[2] = {"U.I. Selezionate", "U.I. Non selezionate"};
    for (int i = 0; i < 2; ++i) {
        auto *caption = new QLabel(QString::fromLatin1(counterCaptions[i]), this);
        caption->setObjectName(QStringLiteral("lbl(%1)").arg(6 + i));
        auto *value = new QLabel(QStringLiteral("0"), this);
        value->setObjectName(QStringLiteral("lbl(%1)").arg(8 + i));
        counters->addWidget(caption, i, 0);
        counters->addWidget(value, i, 1);
        (i == 0 ? markedCount_ : unmarkedCount_) = value;
    }
    auto *buttons = new QHBoxLayout;
    buttons->addLayout(counters);
    buttons->addStretch(1);
    auto *invert = addButton(this, buttons, "Cmd_inv", QStringLiteral("&Inverti selezione"),
                             QStringLiteral("Inverti selezione"));
    auto *clear = addButton(this, buttons, "Cmd_ann", QStringLiteral("&Annulla selezione"),
                            QStringLiteral("Annulla selezione"));
    auto *confirm = addButton(this, buttons, "Cmd_con", QStringLiteral("&Conferma selezione"),
                              QStringLiteral("Prosegui nella ripartizione"));
    auto *exit = addButton(this, buttons, "Cmd_esci", QStringLiteral("&Esci"),
                           QStringLiteral("Esci dalla maschera ripartizione spese personali"));
    connect(invert, &QPushButton::clicked, this, &frmRIPMOV03::inverti);
    connect(clear, &QPushButton::clicked, this, &frmRIPMOV03::annulla);
    connect(confirm, &QPushButton::clicked, this, &frmRIPMOV03::conferma);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header_);
    layout->addLayout(places);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(640, 480);

    // The lists of staircases or condominiums, the header and the candidates.
    const ExpenseMovement &m = context_.movement;
    // Both queries give the description first and the code second, so one loop fills either list.
    // The code becomes the item data that chooseStaircaseOrCondominium passes on to narrow the
    // candidates.
    const auto placeRows =
        condo ? db_.rows(QStringLiteral("SELECT ASC_DESCR, ASC_CODSCA FROM ANSCALE WHERE ASC_CODCON = ? "
                                        "ORDER BY ASC_CODSCA"),
                         {m.codcon})
              : db_.rows(QStringLiteral("SELECT ACO_DESCRB, ACO_CODCON FROM ANCONDO WHERE ACO_CODSUP = ? "
                                        "ORDER BY ACO_CODCON"),
                         {m.codsup});
    QComboBox *placeList = combos_[condo ? 0 : 1];
    for (const QVariantList &row : placeRows)
        placeList->addItem(row.value(0).toString(), row.value(1).toString());
    // Filling the list selected its first entry. The reset matches the candidates loaded below,
    // which are not narrowed to a place.
    placeList->setCurrentIndex(-1);
    // The order matters: the context is completed before the header is filled from it, and the
    // candidates are loaded before showRows reads them.
    describeMovement(db_, context_);
    header_->fill(context_);
    Candidates::fill(db_, m);
    showRows();
    // The user comes to mark units: what he types goes to the grid, not to the staircases' list.
    grid_->setFocus();
}

QLabel *frmRIPMOV03::lbl(int i) const
{
    return findChild<QLabel *>(QStringLiteral("lbl(%1)").arg(i));
}

ListOrder frmRIPMOV03::order() const
{
    return byPlace_->isChecked() ? ListOrder::ByPlace : ListOrder::ByName;
}

// Rebuilds the whole grid from the work table in the chosen order. It has no guard of its own, so
// the handlers call it inside theirs.
void frmRIPMOV03::showRows(bool keepRow)
{
    // Read before the grid is emptied, because dropping the rows also drops the current cell.
    const int row = grid_->currentRow();
    const int column = grid_->currentColumn();
    const UnitRows rows = Candidates::rows(db_, order());
    // Without the block, emptying the grid and setting the current cell would emit
    // currentCellChanged, with a recount for each. The counters are brought up to date once, at
    // the end.
    const QSignalBlocker block(grid_);
    grid_->setRowCount(0);
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const UnitRow &u = rows[static_cast<size_t>(r)];
        const QString cells[kSelectionColumns] = {u.selez, u.descr, u.descb, u.cognome, u.nome};
        for (int c = 0; c < kSelectionColumns; ++c) {
            // The first column's item also carries the row's id, which markCurrent and typed read
            // back to find the candidate whatever the sort order.
            auto *item = new QTableWidgetItem(cells[c]);
            if (c == 0)
                item->setData(Qt::UserRole, u.id);
            grid_->setItem(r, c, item);
        }
    }
    // When the row is kept it is limited to the new length: row 7 in a grid now 5 rows long
    // becomes min(7, 4) = 4. Otherwise the first cell becomes current, so that typing can start at
    // once.
    if (!rows.empty())
        grid_->setCurrentCell(keepRow && row >= 0 ? std::min(row, grid_->rowCount() - 1) : 0,
                              keepRow && column >= 0 ? column : 0);
    ContaSelUI();
}

void frmRIPMOV03::ContaSelUI()
{
    const int marked = Candidates::marked(db_);
    markedCount_->setText(QString::number(marked));
    // Derived by subtraction: 12 candidates with 5 marked show 7 unmarked.
    unmarkedCount_->setText(QString::number(Candidates::total(db_) - marked));
}

void frmRIPMOV03::chooseStaircaseOrCondominium(int list, int index)
{
    if (index < 0)
        return;
    guarded(objectName(), [&] {
        // The work table is refilled for the chosen place, so the grid must be read again; it
        // starts from the first row, as the old position belonged to other units.
        Candidates::fill(db_, context_.movement, combos_[list]->itemData(index).toString());
        showRows();
    });
}

void frmRIPMOV03::markCurrent()
{
    const int row = grid_->currentRow();
    if (row < 0)
        return;
    guarded(objectName(), [&] {
        // The table is written before the cell is changed, so a write that throws leaves the grid
        // without a false "S".
        Candidates::mark(db_, grid_->item(row, 0)->data(Qt::UserRole).toLongLong());
        grid_->item(row, 0)->setText(QStringLiteral("S"));
        // Moves down to mark several units in a row; on the last one, min(9 + 1, 9) stays at 9.
        // Column 0 is chosen because typed accepts marks there alone.
        grid_->setCurrentCell(std::min(row + 1, grid_->rowCount() - 1), 0);
        // Needed on the last row too, where the current cell may not change and no signal would
        // trigger the recount.
        ContaSelUI();
    });
}

// Takes either Qt::Key_Delete or a character code. The two cannot clash, as Qt's value for Delete
// is larger than a 16-bit character.
void frmRIPMOV03::typed(int key)
{
    const int row = grid_->currentRow();
    if (row < 0)
        return;
    QTableWidgetItem *mark = grid_->item(row, 0);
    // Tested before the column, so Delete removes the row's mark from whichever column is current.
    if (key == Qt::Key_Delete) {
        // Delete takes a mark away, as the grid's own editing of the cell does.
        guarded(objectName(), [&] {
            Candidates::mark(db_, mark->data(Qt::UserRole).toLongLong(), false);
            mark->setText({});
            ContaSelUI();
        });
        return;
    }
    // A mark is typed in the first column and on an unmarked row; a second "S" on the same row
    // beeps.
    if (grid_->currentColumn() != 0 || !mark->text().isEmpty()) {
        platform::beep();
        return;
    }
    // A key for which SoloS gives 0 is dropped without a beep. The Backspace code 8 is put through
    // the same test.
    if (SoloS(key) == 0)
        return;
    guarded(objectName(), [&] {
        Candidates::mark(db_, mark->data(Qt::UserRole).toLongLong());
        mark->setText(QStringLiteral("S"));
        // Unlike the double click, typing leaves the current cell where it is.
        ContaSelUI();
    });
}

bool frmRIPMOV03::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Upper-cased so that "s" and "S" reach typed as the same code, 83.
        const QString text = key->text().toUpper();
        if (key->key() == Qt::Key_Delete) {
            typed(Qt::Key_Delete);
            return true;
        }
        // Backspace has no printable text, so the test further down would let it through to the
        // table.
        if (key->key() == Qt::Key_Backspace) {
            typed(8);
            return true;
        }
        // Arrows, Tab and other keys without a printable character fall through, so moving about
        // the grid keeps working.
        if (text.size() == 1 && text.at(0).isPrint()) {
            typed(text.at(0).unicode());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmRIPMOV03::inverti()
{
    guarded(objectName(), [&] {
        Candidates::invert(db_);
        // The marks have changed all over the table, so the grid is read again from the first row;
        // annulla keeps the user's place instead.
        showRows();
    });
}

void frmRIPMOV03::annulla()
{
    guarded(objectName(), [&] {
        Candidates::clear(db_);
        showRows(true);
    });
}

void frmRIPMOV03::conferma()
{
    guarded(objectName(), [&] {
        // The count comes from the work table and not from the label, as the table is what gets
        // charged.
        const int marked = Candidates::marked(db_);
        if (marked == 0) {
            critical(QStringLiteral("Selezionare almeno un interno!"));
            return;
        }
        // The choices made here are copied into the context before the next window opens. leaveAll
        // is reset each time because the context survives from one confirmation to the next.
        if (marked >= 2) {
            context_.staircaseText = combos_[0]->currentText();
            context_.condominiumText = combos_[1]->currentText();
            context_.byName = !byPlace_->isChecked();
            context_.leaveAll = false;
            frmRIPMOV04 allocation(db_, context_, this);
            allocation.exec();
            // The next window sets the flag through the shared context. If it is not set, the rows
            // are read again at the same place and the user can change the selection.
            if (context_.leaveAll)
                close();
            else
                showRows(true);
            return;
        }
        // Reached with exactly one marked row, which bears the whole amount, so a single question
        // replaces the allocation window.
        const QString question = QStringLiteral("Confermi la ripartizione di ")
                                 + (context_.euro ? QStringLiteral("Euro ") : QStringLiteral("Lire "))
                                 + header_->label(9)->text() + QStringLiteral(" ?");
        if (platform::MsgBox(question, platform::Buttons::YesNo) != platform::Answer::Yes)
            return;
        // After a refusal the window stays open on the same selection; the closing message and
        // close() are reached when the charge succeeds.
        if (const auto refusal = Candidates::chargeMarked(db_, context_.movement)) {
            showRefusal(*refusal);
            return;
        }
        platform::MsgBox(Allocation::kDone, platform::Buttons::Ok, platform::Icon::Information);
        close();
    });
}

void frmRIPMOV03::closeEvent(QCloseEvent *event)
{
    saveColumnWidths(grid_, kSelectionWidths, kSelectionColumns, kWidthSuffix);
    QDialog::closeEvent(event);
}
