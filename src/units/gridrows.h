#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace platform { class Database; }

// A grid's rows read once from a statement. Columns are chosen fields; cells of editable columns
// go through the write hook, which returns false to refuse the value.
class GridRows : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString caption;
        int maxLength = 0;  // 0: not editable
    };
    using WriteHook = std::function<bool(int row, const QString &field, const QString &value)>;

    explicit GridRows(QObject *parent = nullptr) : QAbstractTableModel(parent) {}
    void setColumns(std::vector<Column> columns) { columns_ = std::move(columns); }
    void setWriteHook(WriteHook hook) { write_ = std::move(hook); }
    void setDateFields(const QStringList &fields) { dateFields_ = fields; }
    void setCaption(int column, const QString &caption);
    const Column &column(int c) const { return columns_[static_cast<size_t>(c)]; }

    void load(platform::Database &db, const QString &sql, const QVariantList &params);
    void clear();
    int size() const { return static_cast<int>(rows_.size()); }
    QVariant value(int row, const QString &field) const;
    void setValue(int row, const QString &field, const QVariant &value);
    // First row from `from` whose field begins with text, case ignored; -1 when none.
    int findPrefix(const QString &field, const QString &text, int from = 0) const;
    int find(const QString &field, const QVariant &value) const;
    void removeRowAt(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    std::vector<Column> columns_;
    QStringList fields_;  // upper-case field names of the statement
    std::vector<QVariantList> rows_;
    WriteHook write_;
    QStringList dateFields_;
};
