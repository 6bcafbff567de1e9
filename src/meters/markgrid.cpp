/*
 * Presents the work table of units as a grid and writes each mark straight to the database. reload
 * copies the table into rows_, and the other methods address that copy by row position. A single
 * mark updates one record and its copy, while inverting or clearing changes the whole table in SQL
 * and then reloads. attachMarkGrid ties a view to the model: typed keys pass through an event
 * filter, double clicks go directly to mark.
 */
#include "markgrid.h"

#include "platform/msgbox.h"
#include "shell/keyfilters.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include <algorithm>

UnitMarks::UnitMarks(platform::Database &db, QObject *parent) : QAbstractTableModel(parent), db_(db) {}

void UnitMarks::reload(bool super, const QString &staircaseCaption)
{
    // A reset makes attached views drop their current cell, so after invert or clearMarks the user
    // has to pick a cell again before typing.
    beginResetModel();
    super_ = super;
    staircaseCaption_ = staircaseCaption;
    // Means that a reload was started, not that there are units: it is true for an empty table
    // too.
    loaded_ = true;
    rows_.clear();
    auto q = db_.query(QStringLiteral("SELECT rowid, APR_SELEZ, ASC_DESCR, AIN_DESCB, APE_COGNOME, APE_NOME FROM TMPASSMIN"
                                      " ORDER BY rowid"));
    while (q.next())
        rows_.push_back({q.value(0).toLongLong(), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5)});
    endResetModel();
}

void UnitMarks::mark(int row)
{
    if (row < 0 || row >= total())
        return;
    // The database comes first: if the update throws, the copy and the grid keep showing the old
    // mark.
    db_.exec(QStringLiteral("UPDATE TMPASSMIN SET APR_SELEZ = 'S' WHERE rowid = ?"), {rows_[size_t(row)].rowid});
    rows_[size_t(row)].selez = QStringLiteral("S");
    emit dataChanged(index(row, 0), index(row, 0));
}

void UnitMarks::invert()
{
    if (!loaded_)
        return;
    // Whatever is not 'S', a null included, becomes 'S'. Marks S, empty, S turn into empty, S,
    // empty.
    db_.exec(QStringLiteral("UPDATE TMPASSMIN SET APR_SELEZ = CASE WHEN APR_SELEZ = 'S' THEN '' ELSE 'S' END"));
    reload(super_, staircaseCaption_);
}

void UnitMarks::clearMarks()
{
    db_.exec(QStringLiteral("UPDATE TMPASSMIN SET APR_SELEZ = ''"));
    reload(super_, staircaseCaption_);
}

int UnitMarks::marked() const
{
    int n = 0;
    for (const Row &r : rows_)
        n += r.selez == QLatin1String("S") ? 1 : 0;
    return n;
}

int UnitMarks::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : total(); }
int UnitMarks::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 5; }

QVariant UnitMarks::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const Row &r = rows_[size_t(index.row())];
    switch (index.column()) {
    case 0: return r.selez;
    case 1: return r.descr;
    case 2: return r.descb;
    case 3: return r.surname;
    default: return r.name;
    }
}

QVariant UnitMarks::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case 0: return QStringLiteral("Selez.");
    case 1: return super_ ? QStringLiteral("Condominio") : staircaseCaption_;
    case 2: return QStringLiteral("U.I.");
    case 3: return QStringLiteral("Cognome");
    default: return QStringLiteral("Nome");
    }
}

namespace {

// Turns typed keys into marks. The grid is its parent and deletes it; the model is only referred
// to and must live as long as the grid takes keys.
class MarkKeys : public QObject {
public:
    MarkKeys(QTableView *grid, UnitMarks *marks) : QObject(grid), grid_(grid), marks_(marks) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const bool moving = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        // Tab, keys without text such as the arrows, and Ctrl combinations go on to the grid, so
        // moving about still works. Other key presses end in this filter.
        if (moving || key->text().isEmpty() || (key->modifiers() & Qt::ControlModifier))
            return false;
        const QModelIndex current = grid_->currentIndex();
        if (!current.isValid())
            return true;
        const bool empty = marks_->index(current.row(), 0).data().toString().isEmpty();
        // Upper-cased first, so a typed "s" marks as well.
        const int code = key->text().toUpper().at(0).unicode();
        if (!empty)
            platform::beep();
        else if (SoloS(code) == 'S')  // SoloS beeps at any other key
            marks_->mark(current.row());
        return true;
    }

private:
    QTableView *grid_;
    UnitMarks *marks_;
};

}  // namespace

void attachMarkGrid(QTableView *grid, UnitMarks *marks)
{
    grid->setModel(marks);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->installEventFilter(new MarkKeys(grid, marks));
    QObject::connect(grid, &QTableView::doubleClicked, grid, [grid, marks](const QModelIndex &index) {
        if (!index.isValid())
            return;
        marks->mark(index.row());
        // Stops at the last row: with 5 units, a double click on row 1 moves to row 2, but on row
        // 4 it gives min(5, 4) and stays there.
        const int next = std::min(index.row() + 1, marks->total() - 1);
        grid->setCurrentIndex(marks->index(next, 0));
    });
}
