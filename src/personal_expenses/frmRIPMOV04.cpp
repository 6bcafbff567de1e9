/*
 * Splits one expense movement over the units in the ChargeList work table and writes the resulting
 * shares. Equal parts and the millesimal table are confirmed and written at once; quotas and
 * amounts first open a typed column, where valueTyped stores each value and runningTotals
 * refreshes the labels, and conferma writes later. ModoRip ties those steps together: "I" for
 * amounts, "QN" for quotas against a declared count, "QD" for quotas without one. The grid only
 * displays the work table, so sums and shares are read from the table. All these paths end in
 * writeRows, which closes the entry on success.
 */
#include "frmRIPMOV04.h"

#include "expensedata.h"

#include "forms/buttonbar.h"
#include "forms/fieldwidgets.h"
#include "forms/guard.h"
#include "forms/windowstate.h"
#include "platform/celltyping.h"
#include "platform/msgbox.h"
#include "shell/funzioni.h"
#include "shell/keyfilters.h"
#include "shell/typednumbers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The same key loads the widths in the constructor and saves them in closeEvent; changing it in
// one place only would lose the user's widths.
const QString kAllocationWidths = QStringLiteral("Ripmov04Col");
constexpr int kAllocationColumns = 5;
// The last grid column. It is the only editable one, and its cells carry the work table row id
// that valueTyped needs.
constexpr int kTypedColumn = 4;
// Shared by the cell editor, the count box and the check in valueTyped, so that what the editor
// accepts is also stored.
constexpr int kMaxTyped = 9;

// The editor of the typed column: at most 9 characters; amounts may be negative, quotas never.
class TypedValueDelegate : public QStyledItemDelegate {
public:
    TypedValueDelegate(const QString &mode, QObject *parent) : QStyledItemDelegate(parent), mode_(mode) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setMaxLength(kMaxTyped);
        editor->setAlignment(Qt::AlignRight);
        // Mode "I" alone lets the minus sign through to SoloDecimaliSegno; in the quota modes the
        // filter answers 0 for it.
        installKeyFilter(editor, [this](int key) {
            if (key == '-' && mode_ != QLatin1String("I"))
                return 0;
            return SoloDecimaliSegno(key);
        });
        return editor;
    }

private:
    // A reference to the dialog's ModoRip, not a copy: the delegate is built once, before a mode
    // is chosen, and each new editor must follow the mode of that moment.
    const QString &mode_;
};

}  // namespace

frmRIPMOV04::frmRIPMOV04(platform::Database &db, AllocationContext &context, QWidget *parent)
    : QDialog(parent), db_(db), context_(context)
{
    setObjectName(QStringLiteral("frmRIPMOV04"));
    setWindowTitle(QStringLiteral("Modalità di ripartizione"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Decides the whole layout below: the first column's caption, which of the two labels is
    // filled and which millesimal tables are offered.
    const bool condo = context_.movement.ofCondominium();

    header_ = new MovementHeader(this);
    auto *chosen = new QHBoxLayout;
    const char *chosenCaptions[2] = {"Scale", "Condominio"};
    for (int i = 0; i < 2; ++i) {
        auto *caption = new QLabel(QString::fromLatin1(chosenCaptions[i]), this);
        caption->setObjectName(QStringLiteral("lbl(%1)").arg(3 + i));
        auto *value = new QLabel(this);
        value->setObjectName(i == 0 ? QStringLiteral("Label1") : QStringLiteral("Label3"));
        chosen->addWidget(caption);
        chosen->addWidget(value, 1);
        (i == 0 ? staircase_ : condominium_) = value;
    }

    // Starts with no rows; showRows creates them at the end of the constructor, once the work
    // table has been filled.
    grid_ = new QTableWidget(0, kAllocationColumns, this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setHorizontalHeaderLabels({condo ? QStringLiteral("Scala") : QStringLiteral("Condominio/Scala"),
                                      QStringLiteral("U.I."), QStringLiteral("Cognome"), QStringLiteral("Nome"),
                                      QString()});
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setWordWrap(false);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    grid_->setItemDelegateForColumn(kTypedColumn, new TypedValueDelegate(ModoRip, grid_));
    // The unit column is wider than first designed: unit codes such as "INT 0001" were cut in our font.
    loadColumnWidths(grid_, kAllocationWidths, {900, 1100, 2940, 3000, 3195}, kWidthSuffix);
    // Stays hidden until startTyping, since equal parts and table shares need no typing. showRows
    // also looks at this state to choose the current cell.
    grid_->setColumnHidden(kTypedColumn, true);
    // The totals follow each typed value, and an excess is told once for the value that makes it.
    platform::showStoredWhenTyped(
        grid_, kTypedColumn, [this](int row, const QString &typed) { return valueTyped(row, typed); },
        [this](int) { runningTotals(); });

    auto *controls = new QGridLayout;
    const auto button = [this](const char *name, const QString &caption, const QString &tip) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        // Push buttons in a QDialog are auto-default otherwise, and Enter pressed in an edit box
        // could then trigger one of them.
        b->setAutoDefault(false);
        return b;
    };
    auto *equal = button("Cmd_pau", QStringLiteral("&Parti uguali"), QStringLiteral("Ripartizione per parti uguali"));
    auto *table = button("Cmd_tab", QStringLiteral("&Tabella"), QStringLiteral("Ripartizione per tabella millesimale"));
    auto *quotas = button("Cmd_quo", QStringLiteral("&Quote"), QStringLiteral("Ripartizione per quote"));
    auto *amounts = button("Cmd_imp", QStringLiteral("&Importi"), QStringLiteral("Ripartizione per importi"));
    auto *invert = button("Cmd_inv", QStringLiteral("I&nverti selezione"), QStringLiteral("Inverti selezione"));
    auto *again = button("Cmd_rip", QStringLiteral("&Ripeti selez. U.I."), QStringLiteral("Ripeti selezione U.I."));
    auto *confirm = button("Cmd_con", QStringLiteral("&Conferma Quo. / Imp."),
                           QStringLiteral("Conferma ripartizione per quote o importi"));
    auto *preview = button("Cmd_sta", QStringLiteral("A&nteprima"), QStringLiteral("Stampa ripartizione movimento"));
    auto *exit = button("Cmd_esci", QStringLiteral("&Esci"),
                        QStringLiteral("Esci dalla maschera ripartizione spese personali"));
    tables_ = new QComboBox(this);
    tables_->setObjectName(QStringLiteral("Combokey(0)"));
    count_ = new QLineEdit(QStringLiteral("0"), this);
    count_->setObjectName(QStringLiteral("Text1"));
    count_->setMaxLength(kMaxTyped);
    count_->setAlignment(Qt::AlignRight);
    installKeyFilter(count_, SoloCifre);
    // Lets eventFilter notice when the user leaves the box, which starts quota entry without a
    // click on the quotas button.
    count_->installEventFilter(this);
    // Labels 0 to 2 hold captions and 3 to 5 their values, so caption i belongs to value i + 3;
    // the grid placement below relies on the same pairing.
    for (int i = 0; i < 6; ++i) {
        totals_[i] = new QLabel(this);
        totals_[i]->setObjectName(QStringLiteral("LabelQI(%1)").arg(i));
        if (i >= 3)
            totals_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    controls->addWidget(equal, 0, 0);
    controls->addWidget(table, 1, 0);
    controls->addWidget(tables_, 1, 1);
    controls->addWidget(quotas, 2, 0);
    controls->addWidget(count_, 2, 1);
    controls->addWidget(amounts, 3, 0);
    for (int i = 0; i < 3; ++i) {
        controls->addWidget(totals_[i], i, 2);
        controls->addWidget(totals_[i + 3], i, 3);
    }
    controls->addWidget(invert, 0, 5);
    controls->addWidget(again, 1, 5);
    controls->addWidget(confirm, 2, 5);
    controls->addWidget(preview, 3, 4);
    controls->addWidget(exit, 3, 5);
    controls->setColumnStretch(3, 1);
    // Confirm waits for an entry mode, which importi or startQuotas enables; the preview waits
    // until writeRows has succeeded.
    confirm->setEnabled(false);
    preview->setEnabled(false);
    connect(equal, &QPushButton::clicked, this, &frmRIPMOV04::partiUguali);
    connect(table, &QPushButton::clicked, this, &frmRIPMOV04::tabella);
    connect(quotas, &QPushButton::clicked, this, &frmRIPMOV04::quote);
    connect(amounts, &QPushButton::clicked, this, &frmRIPMOV04::importi);
    connect(invert, &QPushButton::clicked, this, &frmRIPMOV04::inverti);
    // Closes without setting leaveAll, which is what sets it apart from the exit button handled by
    // esci.
    connect(again, &QPushButton::clicked, this, &QDialog::close);
    connect(confirm, &QPushButton::clicked, this, &frmRIPMOV04::conferma);
    connect(preview, &QPushButton::clicked, this, &frmRIPMOV04::anteprima);
    connect(exit, &QPushButton::clicked, this, &frmRIPMOV04::esci);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header_);
    layout->addLayout(chosen);
    layout->addWidget(grid_, 1);
    layout->addLayout(controls);
    resize(790, 500);

    if (condo)
        staircase_->setText(context_.staircaseText);
    else
        condominium_->setText(context_.condominiumText);
    header_->fill(context_);
    // Must come before showRows, which reads the table built here. The value true matches the
    // initial showSelected_.
    ChargeList::fill(db_, true);
    const ExpenseMovement &m = context_.movement;
    // A condominium offers its own tables. A supercondominium offers those filed under its code
    // with no condominium, where IFNULL treats a missing code like an empty one.
    const auto tableRows =
        condo ? db_.rows(QStringLiteral("SELECT ATB_DESCR, ATB_CODTBM FROM ANTBMILL WHERE ATB_CODCON = ? "
                                        "ORDER BY ATB_DESCR"),
                         {m.codcon})
              : db_.rows(QStringLiteral("SELECT ATB_DESCR, ATB_CODTBM FROM ANTBMILL WHERE ATB_CODSUP = ? "
                                        "AND IFNULL(ATB_CODCON, '') = '' ORDER BY ATB_DESCR"),
                         {m.codsup});
    // The description is shown and the table code travels as item data, from which tabella reads
    // it.
    for (const QVariantList &row : tableRows)
        tables_->addItem(row.value(0).toString(), row.value(1).toString());
    // Adding the first item to an empty combo box selects it; clearing the selection makes the
    // user choose a table, and tabella refuses an index below 0.
    tables_->setCurrentIndex(-1);
    resetEntry();
    showRows();
}

QPushButton *frmRIPMOV04::button(const char *name) const
{
    return findChild<QPushButton *>(QString::fromLatin1(name));
}

// Used for the grid and for the lines that are written, so shares are worked out in the order the
// user sees.
ListOrder frmRIPMOV04::order() const
{
    return context_.byName ? ListOrder::ByName : ListOrder::ByPlace;
}

void frmRIPMOV04::showRows()
{
    // Read before the grid is touched, so a failed query leaves the rows on screen as they were.
    const UnitRows rows = ChargeList::rows(db_, order());
    // Filling cells would make the grid emit change signals, as if the user had typed each value.
    const QSignalBlocker block(grid_);
    // Going through zero rows deletes the old items along with their ids, instead of leaving them
    // until they are replaced.
    grid_->setRowCount(0);
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const UnitRow &u = rows[static_cast<size_t>(r)];
        const QString cells[kAllocationColumns] = {u.descr, u.descb, u.cognome, u.nome, context_.format(u.impquo)};
        for (int c = 0; c < kAllocationColumns; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (c == kTypedColumn) {
                // The row id links the cell to its work table record whatever the sort order; a
                // row number would point to another unit when the list is sorted by name.
                item->setData(Qt::UserRole, u.id);
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            } else {
                // Only the typed column may open an editor, although the edit triggers apply to
                // the whole grid.
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            }
            grid_->setItem(r, c, item);
        }
    }
    if (!rows.empty())
        grid_->setCurrentCell(0, grid_->isColumnHidden(kTypedColumn) ? 0 : kTypedColumn);
}

// The display of an entry starts again: no totals, no count, no typed column.
void frmRIPMOV04::resetEntry()
{
    // The mode in ModoRip is left as it is, so this disabled button is what keeps conferma from
    // being clicked for an entry that was abandoned.
    button("Cmd_con")->setEnabled(false);
    for (int i = 0; i < 6; ++i) {
        totals_[i]->clear();
        if (i >= 3)
            totals_[i]->hide();
    }
    count_->setText(QStringLiteral("0"));
    grid_->setColumnHidden(kTypedColumn, true);
}

// Tells the user and returns true, so callers have only to return. It looks at the grid rows,
// which showRows keeps in step with the work table.
bool frmRIPMOV04::listEmpty()
{
    if (grid_->rowCount() > 0)
        return false;
    critical(Allocation::kEmptyList);
    return true;
}

// An empty box, or zeros however many, declare no count.
double frmRIPMOV04::declaredCount() const
{
    return static_cast<double>(parseWholeNumber(count_->text()).value_or(0));
}

void frmRIPMOV04::startTyping(const QString &caption)
{
    // A table choice and typed values exclude each other, so the combo box is emptied as typing
    // begins.
    tables_->setCurrentIndex(-1);
    // Comes before showRows, which puts the current cell in the typed column only if that column
    // is visible.
    grid_->setColumnHidden(kTypedColumn, false);
    grid_->setHorizontalHeaderItem(kTypedColumn, new QTableWidgetItem(caption));
    // Values left from an earlier entry, or copied in with the units, would otherwise count in the
    // new sums. Zeroing before showRows makes the grid display the zeros.
    ChargeList::zeroTyped(db_);
    showRows();
}

void frmRIPMOV04::importi()
{
    guarded(objectName(), [&] {
        // Checked first, so that with no units neither the mode nor the labels change.
        if (listEmpty())
            return;
        for (int i = 3; i < 6; ++i)
            totals_[i]->show();
        button("Cmd_con")->setEnabled(true);
        totals_[0]->setText(QStringLiteral("Ripartito"));
        totals_[1]->setText(QStringLiteral("Da ripartire"));
        totals_[2]->clear();
        totals_[3]->setText(context_.format(0));
        // Nothing is allocated yet, so the whole amount is still to be divided; ContaImp lowers
        // this figure as values are typed.
        totals_[4]->setText(context_.format(context_.shownAmount()));
        totals_[5]->clear();
        count_->setText(QStringLiteral("0"));
        // Set before the grid takes the focus, because the editor's key filter, valueTyped and
        // runningTotals all depend on it.
        ModoRip = QStringLiteral("I");
        startTyping(QStringLiteral("Importi"));
        handOverToGrid();
    });
}

void frmRIPMOV04::startQuotas(bool counted)
{
    for (int i = 3; i < 6; ++i)
        totals_[i]->show();
    button("Cmd_con")->setEnabled(true);
    totals_[0]->setText(QStringLiteral("Quote inserite"));
    // Decides between the two quota modes: a count above 0 gives "QN", an empty or zero box gives
    // "QD".
    const double n = declaredCount();
    counted = counted && n > 0;
    ModoRip = counted ? QStringLiteral("QN") : QStringLiteral("QD");
    totals_[1]->setText(counted ? QStringLiteral("Quote da inserire") : QString());
    totals_[2]->setText(QStringLiteral("Importo quota"));
    totals_[3]->setText(context_.format(0));
    totals_[4]->setText(counted ? count_->text() : QString());
    // With a count the value of one quota is known at once: 100 euro over 3 quotas shows 33.33,
    // while in lire no decimals are kept. Without a count it shows 0, which also avoids dividing
    // by zero, and ContaImpQD works it out from the typed sum.
    totals_[5]->setText(context_.format(counted ? Arrotonda(context_.shownAmount() / n, context_.euro ? 2 : 0) : 0));
    startTyping(QStringLiteral("Quote"));
}

void frmRIPMOV04::quote()
{
    guarded(objectName(), [&] {
        if (listEmpty())
            return;
        // The count box has the last word: startQuotas drops to the uncounted mode when it holds
        // no positive number.
        startQuotas(true);
        handOverToGrid();
    });
}

// However the mode was chosen (a click, Space, its access key), what is typed next goes to the first cell
// to fill: a click leaves the focus on the button, where the amounts typed would be lost.
void frmRIPMOV04::handOverToGrid()
{
    // With no rows there is no cell to type in, so the focus stays where it is.
    if (grid_->rowCount() > 0)
        grid_->setFocus(Qt::OtherFocusReason);
}

void frmRIPMOV04::leaveCount()
{
    for (int i = 3; i < 6; ++i)
        totals_[i]->show();
    // Passing through the box without declaring a count must not start an entry, since startQuotas
    // zeroes the values typed so far.
    if (declaredCount() == 0)
        return;
    guarded(objectName(), [&] {
        if (listEmpty())
            return;
        // Unlike quote, this does not move the focus to the grid: the user is already on the way
        // to another control.
        startQuotas(true);
    });
}

QString frmRIPMOV04::valueTyped(int row, const QString &typed)
{
    // The flag is true for amounts only, the same distinction the cell editor makes for the minus
    // sign.
    const auto value = parseDecimal(typed, ModoRip == QLatin1String("I"));
    // Stays 0 if the id is no longer found in the list; otherwise it is replaced by the value read
    // back.
    double stored = 0;
    const bool read = guarded(objectName(), [&] {
        const qint64 id = grid_->item(row, kTypedColumn)->data(Qt::UserRole).toLongLong();
        // Length is checked again here, apart from the editor's own limit. Text that cannot be
        // read or is too long changes nothing: the user hears a beep and the cell returns to the
        // stored value.
        if (value && typed.trimmed().size() <= kMaxTyped)
            ChargeList::setTyped(db_, id, *value);
        else
            platform::beep();
        // Reads the value back instead of echoing the text, so the cell shows what later sums will
        // use. Order does not matter for a search by id.
        for (const UnitRow &u : ChargeList::rows(db_, ListOrder::Written))
            if (u.id == id)
                stored = u.impquo;
    });
    // What is stored is unknown after a failure, which its message told.
    return read ? context_.format(stored) : typed;
}

void frmRIPMOV04::runningTotals()
{
    // Before a mode is chosen ModoRip matches none of the cases and nothing happens.
    guarded(objectName(), [&] {
        if (ModoRip == QLatin1String("I"))
            ContaImp();
        else if (ModoRip == QLatin1String("QN"))
            ContaImpQN();
        else if (ModoRip == QLatin1String("QD"))
            ContaImpQD();
    });
}

std::optional<double> frmRIPMOV04::showTypedSum()
{
    for (int i = 3; i < 6; ++i)
        totals_[i]->show();
    // The sum comes from the work table, so it covers values already stored and not text still
    // open in an editor.
    const auto sum = ChargeList::typedSum(db_);
    if (sum)
        totals_[3]->setText(context_.format(*sum));
    return sum;
}

void frmRIPMOV04::ContaImp()
{
    const auto sum = showTypedSum();
    if (!sum)
        return;
    const double rest = context_.shownAmount() - *sum;
    totals_[4]->setText(context_.format(rest));
    // Rounded before the sign test, so a tiny negative remainder left by floating point does not
    // raise the message. With 100 euro and 60 plus 50 typed the rest is -10, and the user is told;
    // the values stay stored.
    if (Arrotonda(rest, context_.euro ? 2 : 0) < 0)
        critical(QStringLiteral("Superato importo movimento da ripartire!"));
}

void frmRIPMOV04::ContaImpQN()
{
    const auto sum = showTypedSum();
    if (!sum)
        return;
    // With 10 quotas declared and 4 typed, 6 remain; 12 typed give -2 and the message.
    const double rest = declaredCount() - *sum;
    totals_[4]->setText(context_.format(rest));
    // Quotas can have decimals whatever the currency, so the test uses 6 places instead of the
    // currency's 2 or 0.
    if (Arrotonda(rest, 6) < 0)
        critical(QStringLiteral("Superato numero quote da ripartire!"));
}

void frmRIPMOV04::ContaImpQD()
{
    const auto sum = showTypedSum();
    if (!sum)
        return;
    // Guards the division while nothing is typed. Without a declared count the typed sum is the
    // divisor: 100 euro over quotas adding up to 8 make 12.50 each.
    if (*sum > 0) {
        const double quota = Arrotonda(context_.shownAmount() / *sum, context_.euro ? 2 : 0);
        totals_[5]->setText(context_.format(quota));
        if (quota < 0)
            critical(QStringLiteral("Superato importo da ripartire!"));
    }
}

bool frmRIPMOV04::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed and always passed on, so the box still handles its own loss of
    // focus.
    if (watched == count_ && focusLeftByUser(event))
        leaveCount();
    return QDialog::eventFilter(watched, event);
}

void frmRIPMOV04::writeRows(const ShareRows &rows)
{
    // A refusal is shown and the window stays as it was, so the user can correct the entry and try
    // again.
    if (const auto refusal = Allocation::write(db_, context_.movement, rows)) {
        showRefusal(*refusal);
        return;
    }
    platform::MsgBox(Allocation::kDone, platform::Buttons::Ok, platform::Icon::Information);
    // Once the rows are written, every control that could write or alter the allocation is
    // switched off; only the preview and the exit button stay usable.
    for (const char *name : {"Cmd_pau", "Cmd_tab", "Cmd_quo", "Cmd_imp", "Cmd_inv", "Cmd_rip", "Cmd_con"})
        button(name)->setEnabled(false);
    tables_->setEnabled(false);
    count_->setEnabled(false);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    button("Cmd_sta")->setEnabled(true);
}

void frmRIPMOV04::tabella()
{
    // Abandons any typed entry but, unlike partiUguali, keeps the combo box selection, which is
    // needed just below.
    resetEntry();
    guarded(objectName(), [&] {
        if (listEmpty())
            return;
        if (tables_->currentIndex() < 0) {
            critical(QStringLiteral("Selezionare la tabella millesimale!"));
            return;
        }
        const QString tableText = tables_->currentText();
        if (platform::MsgBox(QStringLiteral("Confermi la ripartizione secondo la tabella ") + tableText
                                 + QStringLiteral(" ?"),
                             platform::Buttons::YesNo)
            != platform::Answer::Yes)
            return;
        // Units, shares and rows are matched by position, so all of them come from this one list.
        const auto lines = ChargeList::lines(db_, order());
        std::vector<QString> units;
        for (const ChargedLine &line : lines)
            units.push_back(line.codint);
        const auto shares = Allocation::tableShares(
            context_.movement.importo, units,
            Allocation::tableValues(db_, tables_->currentData().toString()));
        // No shares come back when the table gives nothing to divide by; the message names the
        // table and nothing is written.
        if (!shares) {
            critical(Allocation::noValuesMessage(tableText));
            return;
        }
        writeRows(Allocation::rowsOf(lines, *shares));
    });
}

void frmRIPMOV04::partiUguali()
{
    resetEntry();
    tables_->setCurrentIndex(-1);
    guarded(objectName(), [&] {
        if (listEmpty())
            return;
        const auto lines = ChargeList::lines(db_, order());
        const int n = static_cast<int>(lines.size());
        // Serves only the question. The rows written below come from equalShares, so a change in
        // how a part is computed concerns both functions.
        const double share = Allocation::equalShare(context_.movement.importo, n, context_.euro);
        const QString question = QStringLiteral("Confermi la ripartizione in ") + QString::number(n)
                                 + (context_.euro ? QStringLiteral(" parti uguali da Euro ")
                                                  : QStringLiteral(" parti uguali da Lire "))
                                 + context_.format(share) + QStringLiteral(" cadauna?");
        if (platform::MsgBox(question, platform::Buttons::YesNo) != platform::Answer::Yes)
            return;
        writeRows(Allocation::rowsOf(lines, Allocation::equalShares(context_.movement.importo, n)));
    });
}

void frmRIPMOV04::conferma()
{
    const bool amounts = ModoRip == QLatin1String("I");
    // Without an entry mode there are no typed values to confirm.
    if (!amounts && ModoRip != QLatin1String("QN") && ModoRip != QLatin1String("QD"))
        return;
    guarded(objectName(), [&] {
        // Typed values are taken from the work table together with their units, not from the grid,
        // so the two stay aligned by position.
        const auto lines = ChargeList::lines(db_, order());
        std::vector<double> typed;
        for (const ChargedLine &line : lines)
            typed.push_back(line.typed);
        // Amounts must match the movement and counted quotas must use up the declared number.
        // Uncounted quotas pass here, since their sum is itself the divisor; a sum that cannot be
        // divided is caught by quotaShares.
        const bool addsUp = amounts ? Allocation::amountsAddUp(context_.movement.importo, typed, context_.euro)
                                    : ModoRip == QLatin1String("QD") || Allocation::quotasUseCount(typed, declaredCount());
        if (!addsUp) {
            critical(Allocation::kNotAllocated);
            return;
        }
        if (platform::MsgBox(QStringLiteral("Confermi la ripartizione degli importi digitati?"),
                             platform::Buttons::YesNo)
            != platform::Answer::Yes)
            return;
        if (amounts) {
            // Amounts become shares directly, with the currency deciding their rounding, whereas
            // quotas first have to be turned into parts of the movement's amount.
            writeRows(Allocation::rowsOf(lines, Allocation::typedShares(typed, context_.euro)));
            return;
        }
        const auto shares = Allocation::quotaShares(context_.movement.importo, typed);
        if (!shares) {
            critical(Allocation::kNoQuota);
            return;
        }
        writeRows(Allocation::rowsOf(lines, *shares));
    });
}

void frmRIPMOV04::inverti()
{
    resetEntry();
    tables_->setCurrentIndex(-1);
    guarded(objectName(), [&] {
        // Rebuilds the work table with the other half of the candidates, which discards typed
        // values. The flag flips only after this returns, so after a failure it does not claim a
        // list that was never loaded.
        ChargeList::fill(db_, !showSelected_);
        showSelected_ = !showSelected_;
        showRows();
    });
}

void frmRIPMOV04::anteprima()
{
    guarded(objectName(), [&] { ExpensePrints::previewAllocation(db_, context_.movement, context_.euro, this); });
}

void frmRIPMOV04::esci()
{
    // Set before closing, because the context is shared with the code that opened the window and
    // tells it that the user wants out, not another selection.
    context_.leaveAll = true;
    close();
}

void frmRIPMOV04::closeEvent(QCloseEvent *event)
{
    // Done on closing, with the same key, column count and suffix as the load in the constructor.
    saveColumnWidths(grid_, kAllocationWidths, kAllocationColumns, kWidthSuffix);
    QDialog::closeEvent(event);
}
