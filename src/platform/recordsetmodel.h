#pragma once

#include "platform/recordset.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace platform {

// A grid's view of a record set. Cells are read from the record set when the view asks for them,
// so a grid over a large dynaset reads only the rows it shows. The record set stays the caller's
// and must outlive the model.
class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit RecordsetModel(Recordset &recordset, QObject *parent = nullptr);

    Recordset &recordset() { return *rs_; }

    // Column captions; a column without one shows its field name.
    void setCaption(int column, const QString &caption);
    void setCaptions(const QStringList &captions);
    QString caption(int column) const;

    // Cells typed in the grid are written through the record set (only its updatable fields).
    void setEditable(bool editable) { editable_ = editable; }
    bool isEditable() const { return editable_; }

    // Reads the rows again (requery) and shows them.
    void refresh();
    // Shows the record set as it is now, after the caller added, changed or deleted rows through it.
    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // A read or write failed inside the view's machinery, where an exception cannot travel; the
    // window shows it (a Busy error is the "record in use" case).
    void databaseError(const platform::DbError &error) const;

private:
    Recordset *rs_;
    QStringList captions_;
    bool editable_ = false;
};

}  // namespace platform
