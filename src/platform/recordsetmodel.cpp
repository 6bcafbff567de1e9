/*
 * Presents a Recordset as a Qt table model for grids. Painting reads cells by position through
 * valueAt, so it leaves the record set's current row alone. A typed cell is written through the
 * record set's edit buffer, and that does move the current row. Captions live here, apart from the
 * field names they replace. Database errors met while reading or writing a cell go out as the
 * databaseError signal, whereas refresh lets them reach its caller.
 */
#include "recordsetmodel.h"

namespace platform {

RecordsetModel::RecordsetModel(Recordset &recordset, QObject *parent) : QAbstractTableModel(parent), rs_(&recordset)
{
}

void RecordsetModel::setCaption(int column, const QString &caption)
{
    if (column < 0 || column >= columnCount())
        return;
    // The gap is filled with null strings, which caption() reads as "no caption": setting column 3
    // first leaves 0 to 2 showing their field names.
    while (captions_.size() <= column)
        captions_.append(QString());
    captions_[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void RecordsetModel::setCaptions(const QStringList &captions)
{
    captions_ = captions;
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QString RecordsetModel::caption(int column) const
{
    // An empty caption that is not null counts as set and gives a blank heading.
    if (column < captions_.size() && !captions_.at(column).isNull())
        return captions_.at(column);
    return column >= 0 && column < rs_->fieldCount() ? rs_->fieldNames().at(column) : QString();
}

void RecordsetModel::refresh()
{
    beginResetModel();
    try {
        rs_->requery();
    } catch (...) {
        // The reset must be closed before the error goes on, or attached views would stay waiting
        // for its end.
        endResetModel();
        throw;
    }
    endResetModel();
}

void RecordsetModel::reload()
{
    beginResetModel();
    endResetModel();
}

int RecordsetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rs_->recordCount();
}

int RecordsetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rs_->fieldCount();
}

QVariant RecordsetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    try {
        return rs_->valueAt(index.row(), index.column());
    } catch (const DbError &e) {
        emit databaseError(e);
        return {};
    }
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return caption(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool RecordsetModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0 ||
        section >= columnCount())
        return false;
    setCaption(section, value.toString());
    return true;
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && editable_ && rs_->isFieldUpdatable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool RecordsetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    try {
        rs_->setAbsolutePosition(index.row());
        rs_->edit();
        rs_->setValue(index.column(), value);
        rs_->update();
    } catch (const DbError &e) {
        // Drops the edit buffer, and with pessimistic locking the write lock, when a step after
        // edit() failed.
        rs_->cancelUpdate();
        emit databaseError(e);
        return false;
    }
    // The whole row is announced, since an expression column may depend on the cell written.
    emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columnCount() - 1),
                     {Qt::DisplayRole, Qt::EditRole});
    return true;
}

}  // namespace platform
