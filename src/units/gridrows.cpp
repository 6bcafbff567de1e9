/*
 * Holds the result of one statement in memory and presents it to a Qt view. load() fills rows_ and
 * fields_, and the column list maps each grid column to a field by name, so the statement may
 * select fields that are not displayed. Edits go through setData() to the write hook, and only an
 * accepted value reaches rows_.
 */
#include "gridrows.h"

#include "platform/database.h"
#include "shell/fieldtext.h"

#include <QDate>

void GridRows::setCaption(int column, const QString &caption)
{
    columns_[static_cast<size_t>(column)].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

// Column definitions survive a reload; only rows and field names are replaced. Names are
// upper-cased here because value() and setValue() upper-case the name they look for.
void GridRows::load(platform::Database &db, const QString &sql, const QVariantList &params)
{
    beginResetModel();
    rows_.clear();
    fields_.clear();
    auto q = db.query(sql, params);
    for (int c = 0; c < q.columnCount(); ++c)
        fields_ << q.columnName(c).toUpper();
    while (q.next())
        rows_.push_back(q.row());
    endResetModel();
}

void GridRows::clear()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

// An unknown field or a row out of range gives an invalid QVariant. If two fields share a name,
// the first one wins.
QVariant GridRows::value(int row, const QString &field) const
{
    const int f = fields_.indexOf(field.toUpper());
    if (row < 0 || row >= size() || f < 0)
        return {};
    return rows_[static_cast<size_t>(row)][f];
}

void GridRows::setValue(int row, const QString &field, const QVariant &value)
{
    const int f = fields_.indexOf(field.toUpper());
    if (row < 0 || row >= size() || f < 0)
        return;
    rows_[static_cast<size_t>(row)][f] = value;
    // The whole row is announced because f is a position in the statement, not a grid column.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// A negative start counts as 0, and an empty text matches the first row examined.
int GridRows::findPrefix(const QString &field, const QString &text, int from) const
{
    for (int r = std::max(0, from); r < size(); ++r)
        if (value(r, field).toString().startsWith(text, Qt::CaseInsensitive))
            return r;
    return -1;
}

int GridRows::find(const QString &field, const QVariant &wanted) const
{
    for (int r = 0; r < size(); ++r)
        if (value(r, field) == wanted)
            return r;
    return -1;
}

// The row must exist; no range test is made here.
void GridRows::removeRowAt(int row)
{
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

int GridRows::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : size(); }
int GridRows::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant GridRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const Column &col = column(index.column());
    const QVariant v = value(index.row(), col.field);
    // Only the display is reformatted: "2024-03-05" shows as "05/03/2024", while the edit role
    // still gets the stored text.
    if (dateFields_.contains(col.field, Qt::CaseInsensitive) && role == Qt::DisplayRole && !v.isNull())
        return QDate::fromString(v.toString(), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
    return v.isNull() ? QVariant(QString()) : v;
}

QVariant GridRows::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < columnCount())
        return column(section).caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags GridRows::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Editing needs both a column width above 0 and a hook to receive the value.
    if (index.isValid() && column(index.column()).maxLength > 0 && write_)
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridRows::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !write_)
        return false;
    const Column &col = column(index.column());
    if (col.maxLength <= 0)
        return false;
    const QString text = cutToWidth(value.toString(), col.maxLength);
    // The hook runs before the model changes, so a refused value leaves the cell as the hook left
    // it.
    if (!write_(index.row(), col.field, text))
        return false;
    setValue(index.row(), col.field, text);
    return true;
}
