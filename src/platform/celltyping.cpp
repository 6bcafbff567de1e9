#include "celltyping.h"

#include "appfilter.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTextEdit>

namespace platform {
namespace {

// The editor open on a grid's current cell, found from the editor or a part of it.
struct OpenCell {
    QTableView *grid = nullptr;
    QWidget *editor = nullptr;
    QPersistentModelIndex index;
};

OpenCell openCellOf(QObject *o)
{
    if (!o || !o->isWidgetType())
        return {};
    for (auto *child = static_cast<QWidget *>(o); child && !child->isWindow(); child = child->parentWidget()) {
        QWidget *viewport = child->parentWidget();
        auto *grid = viewport ? qobject_cast<QTableView *>(viewport->parentWidget()) : nullptr;
        if (!grid || viewport != grid->viewport())
            continue;
        const QModelIndex index = grid->currentIndex();
        // The grid names the editor it has open on a cell; one it has closed waits hidden to be deleted.
        if (!index.isValid() || grid->indexWidget(index) != child)
            return {};
        return {grid, child, index};
    }
    return {};
}

// W is the editor or a part of it, its pop-ups (a list's, a calendar's) included.
bool within(const QObject *o, const QWidget *editor)
{
    for (; o; o = o->parent())
        if (o == editor)
            return true;
    return false;
}

// Writes what the editor holds into the cell and closes it, as the grid does when the cell is left by a click.
void store(const OpenCell &cell)
{
    QAbstractItemDelegate *delegate = cell.grid->itemDelegateForIndex(cell.index);
    emit delegate->commitData(cell.editor);
    emit delegate->closeEditor(cell.editor, QAbstractItemDelegate::NoHint);
}

// The cell after (before) FROM in reading order, row by row, that takes typing: shown, enabled and editable.
QModelIndex nextTypingCell(const QTableView *grid, const QModelIndex &from, bool forward)
{
    const QAbstractItemModel *model = grid->model();
    const QHeaderView *columns = grid->horizontalHeader();
    const int rowCount = model->rowCount(grid->rootIndex());
    const int columnCount = model->columnCount(grid->rootIndex());
    int row = from.row();
    int place = columns->visualIndex(from.column());
    const int step = forward ? 1 : -1;
    for (;;) {
        place += step;
        if (place >= columnCount || place < 0) {
            place = forward ? 0 : columnCount - 1;
            row += step;
        }
        if (row < 0 || row >= rowCount)
            return {};
        if (grid->isRowHidden(row))
            continue;
        const int column = columns->logicalIndex(place);
        if (column < 0 || grid->isColumnHidden(column))
            continue;
        const QModelIndex cell = model->index(row, column, grid->rootIndex());
        if ((cell.flags() & Qt::ItemIsEditable) && (cell.flags() & Qt::ItemIsEnabled))
            return cell;
    }
}

// The focus goes to the control after (before) the grid, as Tab does in a grid that does not move between cells.
void leaveGrid(QTableView *grid, bool forward)
{
    const bool cells = grid->tabKeyNavigation();
    grid->setTabKeyNavigation(false);
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(grid, &tab);
    grid->setTabKeyNavigation(cells);
}

void tabFrom(const OpenCell &cell, bool forward)
{
    QTableView *grid = cell.grid;
    const QPersistentModelIndex from = cell.index;
    store(cell);
    const QModelIndex next = from.isValid() ? nextTypingCell(grid, from, forward) : QModelIndex();
    if (!next.isValid()) {
        leaveGrid(grid, forward);
        return;
    }
    grid->setCurrentIndex(next);
    if (!(grid->editTriggers() & QAbstractItemView::CurrentChanged))
        grid->edit(next);
}

void enterFrom(const OpenCell &cell)
{
    QTableView *grid = cell.grid;
    const QPersistentModelIndex from = cell.index;
    store(cell);
    if (!from.isValid())
        return;
    for (int row = from.row() + 1; row < grid->model()->rowCount(from.parent()); ++row)
        if (!grid->isRowHidden(row)) {
            grid->setCurrentIndex(QModelIndex(from).siblingAtRow(row));
            return;
        }
}

// A text of several lines takes Enter for a new line; a list's or a date's editor takes the arrows for itself.
bool takesEnter(const QWidget *editor)
{
    return qobject_cast<const QTextEdit *>(editor) || qobject_cast<const QPlainTextEdit *>(editor);
}

bool takesArrows(const QWidget *editor)
{
    const QWidget *typed = editor->focusProxy() ? editor->focusProxy() : editor;
    return !qobject_cast<const QLineEdit *>(typed);
}

class CellTyping : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (const OpenCell cell = openCellOf(watched); cell.grid)
                return keyed(cell, static_cast<QKeyEvent *>(event));
            break;
        case QEvent::MouseButtonPress:
            // A click on another cell of the grid is the grid's own to store; one on any other control, whether
            // it takes the focus or not, stores it here before it acts.
            if (const OpenCell cell = openCellOf(QApplication::focusWidget());
                cell.grid && !within(watched, cell.editor) && watched != cell.grid->viewport())
                store(cell);
            break;
        case QEvent::Shortcut:
            if (const OpenCell cell = openCellOf(QApplication::focusWidget()); cell.grid && !within(watched, cell.editor))
                store(cell);
            break;
        default:
            break;
        }
        return false;
    }

private:
    static bool keyed(const OpenCell &cell, QKeyEvent *key)
    {
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        // An access key taken by the window (it can be passed on without a shortcut event) acts on the cell stored.
        if ((modifiers & Qt::AltModifier) && key->key() >= Qt::Key_0 && key->key() <= Qt::Key_Z) {
            store(cell);
            return false;
        }
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (modifiers != Qt::NoModifier || takesEnter(cell.editor))
                return false;
            enterFrom(cell);
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (modifiers & ~Qt::ShiftModifier)
                return false;
            tabFrom(cell, key->key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            if (takesArrows(cell.editor))
                return false;
            QTableView *grid = cell.grid;
            store(cell);
            QKeyEvent move(QEvent::KeyPress, key->key(), key->modifiers());
            QCoreApplication::sendEvent(grid, &move);
            return true;
        }
        default:
            return false;
        }
    }
};

}  // namespace

void storeOpenCell()
{
    if (const OpenCell cell = openCellOf(QApplication::focusWidget()); cell.grid)
        store(cell);
}

void storeTypedCells()
{
    installApplicationFilter<CellTyping>("typedCellsStored");
}

void showStoredWhenTyped(QTableWidget *grid, int column, std::function<QString(int row, const QString &typed)> take,
                         std::function<void(int row)> afterShown)
{
    const auto typed = [grid, column, take = std::move(take),
                        afterShown = std::move(afterShown)](QTableWidgetItem *item) {
        if (item->column() != column)
            return;
        const QPersistentModelIndex cell = grid->model()->index(item->row(), column);
        const QPointer<QTableWidget> alive(grid);
        const QString stored = take(cell.row(), item->text());
        // TAKE may have filled the grid again, or closed its window.
        if (!alive || !cell.isValid())
            return;
        if (QTableWidgetItem *shown = grid->item(cell.row(), column)) {
            const QSignalBlocker quiet(grid);
            shown->setText(stored);
        }
        if (afterShown)
            afterShown(cell.row());
    };
    QObject::connect(grid, &QTableWidget::itemChanged, grid, typed);
}

}  // namespace platform
