/*
 * Shows the rows of a record set in a grid and keeps two cursors in step, the record set's and the
 * grid's. User moves in the grid go to the record set through onGridCurrentChanged; moves made by
 * code go to the grid through showCurrent, with syncing_ raised so that they don't come back.
 * Inserting, changing and deleting go through virtual hooks that subclasses fill in, run inside
 * runGuarded, and then read the rows again. Model columns are record-set field indexes, while
 * fieldOfColumn_ translates from the columns as configured; mixing up the two numberings addresses
 * the wrong field.
 */
#include "listwindow.h"

#include "fieldwidgets.h"
#include "likesearch.h"

#include "guard.h"
#include "windowstate.h"
#include "platform/recordsetmodel.h"
#include "platform/settings.h"
#include "platform/units.h"
#include "platform/waitcursor.h"
#include "shell/fMDIMain.h"
#include "shell/funzioni.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The grid's view of the rows: amounts in the Italian format, at most one field open to typing.
class ListModel : public platform::RecordsetModel {
public:
    // Both amountFields and editableField are field indexes of the record set, not positions on
    // screen; -1 as editableField means that no field takes typing.
    ListModel(platform::Recordset &rs, QSet<int> amountFields, int editableField,
              std::function<void(int row, const QString &text)> edited)
        : platform::RecordsetModel(rs), amounts_(std::move(amountFields)), editable_(editableField),
          edited_(std::move(edited))
    {
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (amounts_.contains(index.column())) {
            if (role == Qt::TextAlignmentRole)
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            if (role == Qt::DisplayRole) {
                // The edit role is read to get the value itself for formatting; a null amount
                // gives an empty cell instead of a formatted zero.
                const QVariant v = platform::RecordsetModel::data(index, Qt::EditRole);
                return v.isNull() ? QVariant(QString()) : QVariant(FormatoImporto(v.toDouble()));
            }
        }
        return platform::RecordsetModel::data(index, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Without an editable field the base class decides; with one, each other column can be
        // selected but not typed into.
        if (editable_ < 0)
            return platform::RecordsetModel::flags(index);
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() == editable_)
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // The check on editable_ is needed besides the comparison, since an invalid index has
        // column -1 and would equal an editable_ of -1.
        if (role != Qt::EditRole || index.column() != editable_ || editable_ < 0)
            return false;
        // Nothing is stored in the model here: the text goes to onCellEdited, and the cell shows
        // the written value once the rows have been read again.
        edited_(index.row(), value.toString());
        return true;
    }

private:
    QSet<int> amounts_;
    int editable_;
    std::function<void(int, const QString &)> edited_;
};

// Caps the typed length when Qt's default editor is a line edit; an editor of another kind is
// passed on as created.
class LimitedDelegate : public QStyledItemDelegate {
public:
    LimitedDelegate(int maxLength, QObject *parent) : QStyledItemDelegate(parent), max_(maxLength) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setMaxLength(max_);
        return editor;
    }

private:
    int max_;
};

}  // namespace

int gridKeyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Space: return 32;
    default: break;
    }
    // Tested after the switch, so the keys named there keep their code with modifiers held:
    // Ctrl+Enter is still 13, while Ctrl+A is -1 and stays a shortcut instead of becoming search
    // text.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return -1;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;  // Qt's letter codes are the upper-case letters, as the Windows codes are
    // Digits typed on the keypad carry KeypadModifier and end up as -1.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9 && !(modifiers & Qt::KeypadModifier))
        return qtKey;
    return -1;
}

ListWindow::ListWindow(platform::Database &db, ListWindowParams params, QWidget *parent)
    : QWidget(parent), db_(db), params_(std::move(params))
{
    setObjectName(params_.name);
    setWindowTitle(params_.caption);

    auto *layout = new QVBoxLayout(this);
    selectorBar_ = new QHBoxLayout;
    layout->addLayout(selectorBar_);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    if (params_.editableField.isEmpty()) {
        grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    } else {
        grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                               | QAbstractItemView::EditKeyPressed);
        grid_->setItemDelegate(new LimitedDelegate(params_.editableMaxLength, grid_));
    }
    grid_->verticalHeader()->hide();
    // Two filters are needed because key presses arrive at the grid itself, whereas mouse events
    // arrive at its viewport; eventFilter tells them apart by the watched object.
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    layout->addWidget(grid_, 1);
    buttonBar_ = new QHBoxLayout;
    layout->addLayout(buttonBar_);

    // The lambda calls the virtual method at click time, so a subclass's override runs although
    // the connection is made in the base constructor.
    connect(addButton(QStringLiteral("Cmd_ins"), QStringLiteral("&Inserimento"), params_.insertTip),
            &QPushButton::clicked, this, [this] { inserimento(); });
    connect(addButton(QStringLiteral("Cmd_mod"), QStringLiteral("&Modifica"), params_.modifyTip),
            &QPushButton::clicked, this, [this] { modifica(); });
    connect(addButton(QStringLiteral("Cmd_del"), QStringLiteral("E&limina"), params_.deleteTip),
            &QPushButton::clicked, this, [this] { elimina(); });
    exit_ = addButton(QStringLiteral("Cmd_esci"), QStringLiteral("&Esci"), params_.exitTip);
    connect(exit_, &QPushButton::clicked, this, [this] { esci(); });

    {
        platform::WaitCursor wait;
        // Must come before buildGrid, which reads field indexes from rs_; the enclosing block ends
        // the wait cursor as soon as the record set is built.
        rs_ = std::make_unique<platform::Recordset>(db_, params_.recordSource, params_.recordSourceParams);
    }
    buildGrid();
    loadColumnWidths();
    showCurrent();
}

ListWindow::~ListWindow()
{
    // The model reads the record set: it must go first.
    grid_->setModel(nullptr);
    // The model is created without a parent, so nobody else deletes it. rs_ is still alive here,
    // because members are destroyed only after the destructor's body.
    delete model_;
}

QPushButton *ListWindow::addButton(const QString &objectName, const QString &caption, const QString &tip, int index)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(objectName);
    button->setToolTip(tip);
    button->setAutoDefault(false);
    fitToCaption(button);
    // A negative index makes the box layout append the button.
    buttonBar_->insertWidget(index, button);
    return button;
}

int ListWindow::exitButtonIndex() const { return buttonBar_->indexOf(exit_); }

QComboBox *ListWindow::addSelectorList(int index, const QString &caption)
{
    auto *label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("lbl(%1)").arg(index));
    auto *list = new QComboBox(this);
    list->setObjectName(QStringLiteral("Combokey(%1)").arg(index));
    selectorBar_->addWidget(label);
    selectorBar_->addWidget(list, 1);
    return list;
}

void ListWindow::setSelectorBar(QWidget *bar)
{
    // The cast relies on the constructor having installed a QVBoxLayout; replacing that layout
    // with another type would break this method and addBelowGrid.
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->insertWidget(column->indexOf(grid_), bar);
}

void ListWindow::addBelowGrid(QWidget *strip)
{
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->insertWidget(column->indexOf(grid_) + 1, strip);
}

// Puts a new model over the present rs_ into the grid and redoes all that hangs on it: captions,
// hidden and moved columns, signal connections. It doesn't delete the previous model, which
// setRecordSource holds until this is done.
void ListWindow::buildGrid()
{
    QSet<int> amounts;
    for (const GridColumn &c : params_.columns)
        if (c.amount)
            amounts.insert(rs_->fieldIndex(c.field));
    const int editable = params_.editableField.isEmpty() ? -1 : rs_->fieldIndex(params_.editableField);
    model_ = new ListModel(*rs_, amounts, editable, [this](int row, const QString &text) { onCellEdited(row, text); });
    model_->setObjectName(QStringLiteral("Data1"));
    // setModel gives the view a new selection model and leaves the old one undeleted, so it's
    // fetched first and deleted afterwards. For the same reason the currentRowChanged connection
    // below has to be made anew at each build.
    QItemSelectionModel *oldSelection = grid_->selectionModel();
    grid_->setModel(model_);
    delete oldSelection;

    // The grid shows the configured fields only, in the configured order.
    fieldOfColumn_.clear();
    QHeaderView *header = grid_->horizontalHeader();
    if (params_.columns.empty()) {
        for (int f = 0; f < rs_->fieldCount(); ++f) {
            fieldOfColumn_.push_back(f);
            grid_->setColumnHidden(f, false);
        }
    } else {
        for (int f = 0; f < rs_->fieldCount(); ++f)
            grid_->setColumnHidden(f, true);
        for (int c = 0; c < static_cast<int>(params_.columns.size()); ++c) {
            const GridColumn &column = params_.columns[static_cast<size_t>(c)];
            const int f = rs_->fieldIndex(column.field);
            // A field missing from the record set still takes its place as a negative entry, so
            // that positions in fieldOfColumn_ keep matching params_.columns and the width keys;
            // loops over it must skip such entries.
            fieldOfColumn_.push_back(f);
            if (f < 0)
                continue;
            model_->setCaption(f, column.caption);
            grid_->setColumnHidden(f, false);
            // Only the visual order changes, the logical index stays the field index. With fields
            // A, B, C and configured columns C, A, the first pass moves C from 2 to 0, giving C,
            // A, B; the second finds A already at 1, and hidden B ends last.
            header->moveSection(header->visualIndex(f), c);
        }
    }

    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                const int row = current.isValid() ? current.row() : -1;
                // The record set is moved before the signal goes out, so a listener that asks for
                // currentValues() gets the new row. During a sync onGridCurrentChanged returns at
                // once, yet the signal is still emitted.
                onGridCurrentChanged(row);
                emit currentRowChanged(row);
            });
    connect(model_, &platform::RecordsetModel::databaseError, this,
            [this](const platform::DbError &e) { platform::showError(params_.name, e.message()); });
}

QString ListWindow::widthKey(int column) const
{
    // Keys are numbered by configured position, not by field, so reordering params_.columns hands
    // each stored width to whichever column now stands there.
    return params_.bareWidthKeys ? bareColumnWidthKey(params_.widthKeyPrefix, column)
                                 : columnWidthKey(params_.widthKeyPrefix, column);
}

int ListWindow::defaultWidth(int column) const
{
    // With no configured columns there is no entry to index, and the common width serves every
    // field.
    return params_.columns.empty() ? params_.defaultColumnWidth
                                   : params_.columns[static_cast<size_t>(column)].defaultWidth;
}

void ListWindow::loadColumnWidths()
{
    for (int c = 0; c < columnCount(); ++c) {
        const int f = fieldOfColumn_[static_cast<size_t>(c)];
        if (f < 0)
            continue;
        int width = storedWidth(widthKey(c), defaultWidth(c));
        // Until the user sets a width, no heading is cut.
        if (!platform::Settings::contains(platform::Settings::kMain, widthKey(c)))
            width = std::max(width, grid_->horizontalHeader()->sectionSizeHint(f));
        grid_->setColumnWidth(f, width);
    }
}

void ListWindow::setRecordSource(const QString &sql, const platform::Params &params)
{
    // Taken before the rebuild and by list position, since the new statement may place the same
    // fields at other indexes. Zero marks a column without a field, which is skipped when the
    // widths are put back.
    std::vector<int> widths;
    for (int c = 0; c < columnCount(); ++c) {
        const int f = fieldOfColumn_[static_cast<size_t>(c)];
        widths.push_back(f >= 0 ? grid_->columnWidth(f) : 0);
    }
    // Built before any member changes: if the statement fails with an exception, the list stays
    // whole on its old record set and parameters.
    auto rs = std::make_unique<platform::Recordset>(db_, sql, params);
    params_.recordSource = sql;
    params_.recordSourceParams = params;
    // The old model reads the old record set until the grid has the new one.
    const std::unique_ptr<platform::Recordset> oldRs = std::move(rs_);
    // Declared after oldRs and therefore destroyed before it on return, so the old model never
    // outlives the record set it refers to.
    const std::unique_ptr<platform::RecordsetModel> oldModel(model_);
    rs_ = std::move(rs);
    buildGrid();
    // Bounded by both counts because, when every field is shown, the new statement may return more
    // or fewer columns than the old one.
    for (int c = 0; c < columnCount() && c < static_cast<int>(widths.size()); ++c) {
        const int f = fieldOfColumn_[static_cast<size_t>(c)];
        if (f >= 0 && widths[static_cast<size_t>(c)] > 0)
            grid_->setColumnWidth(f, widths[static_cast<size_t>(c)]);
    }
    showCurrent();
}

void ListWindow::saveColumnWidths()
{
    for (int c = 0; c < columnCount(); ++c) {
        const int f = fieldOfColumn_[static_cast<size_t>(c)];
        if (f >= 0)
            storeWidth(widthKey(c), grid_->columnWidth(f));
    }
}

bool ListWindow::hasCurrentRow() const { return rs_->hasCurrent(); }

QString ListWindow::currentCode() const
{
    return rs_->hasCurrent() ? rs_->value(params_.codeField).toString() : QString();
}

QVariantMap ListWindow::currentValues() const
{
    QVariantMap values;
    if (!rs_->hasCurrent())
        return values;
    const QStringList names = rs_->fieldNames();
    // Upper-casing the keys frees callers from the case used in the statement; of two names
    // differing only in case, the later field's value remains.
    for (int f = 0; f < names.size(); ++f)
        values.insert(names.at(f).toUpper(), rs_->value(f));
    return values;
}

void ListWindow::onCellEdited(int row, const QString &text)
{
    runGuarded([&] {
        // The record set must stand on the edited row before currentValues() is read, or
        // cellEdited would get the values of another row. If cellEdited throws a DbError, no
        // reread is queued.
        rs_->setAbsolutePosition(row);
        cellEdited(currentValues(), text);
        // The grid is still closing its editor: show the written row once it is done.
        QMetaObject::invokeMethod(this, [this, row] { reread(row); }, Qt::QueuedConnection);
    });
}

void ListWindow::reload()
{
    // Remembered first, because resetting the model loses the grid's current index and with it the
    // column.
    const int column = grid_->currentIndex().column();
    syncing_ = true;
    model_->reload();
    syncing_ = false;
    showCurrent(column);
}

// Copies the record set's position to the grid, never the other way. It lowers syncing_ on return
// instead of restoring it, so a caller that needs the flag afterwards has to raise it again.
void ListWindow::showCurrent(int column)
{
    syncing_ = true;
    QItemSelectionModel *selection = grid_->selectionModel();
    if (rs_->hasCurrent()) {
        // The cursor stays in its column (the one typed into, or searched in).
        if (column < 0)
            column = grid_->currentIndex().isValid() ? grid_->currentIndex().column()
                                                     : grid_->horizontalHeader()->logicalIndex(0);
        const QModelIndex index = model_->index(rs_->absolutePosition(), column);
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        grid_->scrollTo(index);
    } else {
        selection->clear();
    }
    syncing_ = false;
}

void ListWindow::onGridCurrentChanged(int row)
{
    // While syncing_ is up the grid is following the record set or its model is being refreshed;
    // passing on those moves would overwrite the position about to be shown.
    if (syncing_ || row < 0 || row >= rs_->recordCount())
        return;
    rs_->setAbsolutePosition(row);
}

bool ListWindow::runGuarded(const std::function<void()> &action) { return guarded(params_.name, action); }

void ListWindow::activate()
{
    runGuarded([this] {
        syncing_ = true;
        model_->refresh();
        syncing_ = false;
        showCurrent();
    });
    grid_->setFocus();
}

void ListWindow::showRow(const QString &code)
{
    syncing_ = true;
    model_->refresh();
    syncing_ = false;
    // Searched only after the refresh, so that a row just inserted can be found. The code is bound
    // as a parameter, while codeField goes into the SQL text and must therefore stay program text.
    rs_->findFirst(params_.codeField + QStringLiteral(" = ?"), {code});
    showCurrent();
}

void ListWindow::reread(int position)
{
    syncing_ = true;
    model_->refresh();
    syncing_ = false;
    if (rs_->recordCount() > 0)
        rs_->setAbsolutePosition(position >= 0 && position < rs_->recordCount() ? position : 0);
    showCurrent();
}

// Back from its record window the keyboard returns to the list, unless what the user answered there opened
// another window (a new condominium's units and owners): that one stays in front with the focus.
void ListWindow::focusGridUnlessAnotherWindowCameUp()
{
    // Outside an MDI frame the cast gives null and the grid simply takes the focus.
    const auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (frame && frame->mdiArea() && frame->mdiArea()->activeSubWindow() &&
        frame->mdiArea()->activeSubWindow() != frame)
        return;
    grid_->setFocus();
}

void ListWindow::inserimento()
{
    runGuarded([this] {
        // Set before the record window opens, since runRecord reads M_Ins to choose the mode and
        // the code it passes.
        M_Ins = true;
        const QString code = runRecordWindow();
        // An empty code means nothing was written: the rows aren't read again and the current row
        // stays.
        if (!code.isEmpty())
            showRow(code);
    });
    focusGridUnlessAnotherWindowCameUp();
}

void ListWindow::modifica()
{
    if (!rs_->hasCurrent()) {
        platform::MsgBox(params_.emptySelectionMessage, platform::Buttons::Ok, platform::Icon::Critical);
        return;
    }
    runGuarded([this] {
        M_Ins = false;
        // Taken before the window opens, so the list returns to the row the user started from. The
        // rows are read again whether or not anything was written.
        const QString code = currentCode();
        runRecordWindow();
        showRow(code);
    });
    focusGridUnlessAnotherWindowCameUp();
}

void ListWindow::elimina()
{
    if (!rs_->hasCurrent()) {
        platform::MsgBox(params_.emptySelectionMessage, platform::Buttons::Ok, platform::Icon::Critical);
        return;
    }
    if (!confirmed(QStringLiteral("Confermi cancellazione ?"), params_.deleteHelpContext))
        return;
    bool deleted = false;
    runGuarded([&] {
        // Noted before the deletion, as the row can't be located afterwards. Deleting position 2
        // of five rows leaves four, and position 2 now holds the former row 3.
        const int position = rs_->absolutePosition();
        if (const std::optional<Refusal> refusal = deleteRow(currentCode())) {
            showRefusal(*refusal);
            return;
        }
        deleted = true;
        // The row that followed the deleted one becomes current; after the last row, none.
        syncing_ = true;
        model_->refresh();
        syncing_ = false;
        // Deleting position 4 of five rows leaves four, so 4 < 4 fails; moveLast and moveNext then
        // step past the end, which leaves no current row and makes a second "E&limina" ask for a
        // selection.
        if (position < rs_->recordCount()) {
            rs_->setAbsolutePosition(position);
        } else if (rs_->recordCount() > 0) {
            rs_->moveLast();
            rs_->moveNext();
        }
        showCurrent();
    });
    // Runs outside the guarded block and only for a real deletion; a refusal or a failed delete
    // leaves the flag false.
    if (deleted)
        rowDeleted();
}

bool ListWindow::confirmed(const QString &question, int helpContext)
{
    return platform::MsgBox(question, platform::Buttons::YesNo, platform::Icon::None, helpContext)
           == platform::Answer::Yes;
}

void ListWindow::esci()
{
    close();
    if (fMDIMain *main = fMDIMain::instance())
        main->stmpform = nullptr;
}

void ListWindow::closeEvent(QCloseEvent *event)
{
    // Stored here and not in esci(), so closing the window by its frame keeps the widths too.
    saveColumnWidths();
    QWidget::closeEvent(event);
}

void ListWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!showFirstTimeMaximized(this, shownOnce_))
        return;
    // The zero timer fires when control is back in the event loop, after the focus moves made
    // during this showing; until then opened() is false.
    QTimer::singleShot(0, this, [this] { opened_ = true; });
    if (params_.rereadOnActivation)
        onComingBack(this, [this] { activate(); });
    grid_->setFocus();
}

void ListWindow::findTypeAhead(const QString &text)
{
    // An empty text gives the pattern "%", which matches any non-null value, so the search then
    // stops at the first such row.
    rs_->findFirst(likeCondition(params_.typeAheadField), {likePrefixPattern(text)});
}

bool ListWindow::handleKey(int keyCode)
{
    if (keyCode < 0)
        return false;
    switch (keyCode) {
    case 8:
        // Backspace shortens the search text and searches again from the start: "ROS" becomes
        // "RO". With nothing typed it goes to the first row instead.
        if (!S_posiz.isEmpty()) {
            S_posiz.chop(1);
            if (!params_.typeAheadField.isEmpty())
                findTypeAhead(S_posiz);
        } else if (rs_->recordCount() > 0) {
            rs_->moveFirst();
        }
        showCurrent();
        return true;
    case 13:
        modifica();
        return true;
    case 27:
        S_posiz.clear();
        if (rs_->recordCount() > 0)
            rs_->moveFirst();
        reload();
        return true;
    case 33:
    case 34:
    case 38:
    case 39:
    case 40:
        // Left to the grid, whose own move comes back through onGridCurrentChanged and takes the
        // record set along.
        return false;
    case 45:
        inserimento();
        return true;
    case 46:
        elimina();
        return true;
    default:
        break;
    }
    // Unused letters and digits go back to the grid, where in an editable list they can open the
    // cell editor.
    if (params_.typeAheadField.isEmpty())
        return false;
    // Letters arrive in upper case, which doesn't matter as the pattern is folded. The longer text
    // is kept only if a row matches: after "RO", key 83 tries "ROS", and without a match S_posiz
    // stays "RO" though the key counts as used.
    const QString candidate = S_posiz + QChar(keyCode);
    findTypeAhead(candidate);
    if (!rs_->noMatch())
        S_posiz = candidate;
    showCurrent();
    return true;
}

bool ListWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        // Outside the search column keys go to the grid, which types them into the editable field.
        const QModelIndex current = grid_->currentIndex();
        // current.column() is a field index, so it's turned into the position on screen before the
        // comparison. Elsewhere this lets even Enter, Insert and Delete through to the grid.
        if (params_.searchColumn >= 0 && current.isValid()
            && grid_->horizontalHeader()->visualIndex(current.column()) != params_.searchColumn)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const int code = gridKeyCode(key->key(), key->modifiers());
        if (code < 0)
            return false;
        bool handled = false;
        runGuarded([&] { handled = handleKey(code); });
        return handled;
    }
    if (watched == grid_->viewport() && event->type() == QEvent::MouseButtonDblClick && params_.doubleClickModifies) {
        modifica();
        // Consuming the double click keeps it from the grid, which would otherwise open an editor
        // in an editable cell.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
