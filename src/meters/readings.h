#pragma once

#include "platform/database.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <QVariant>

#include <vector>

class QTableView;

// The reading rows (ANLETT) of one year and meter as the readings grids show and edit them: one grid
// row per reading row, with its unit and principal owner. Edits stay in the model until save().
class ReadingsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Progressive: the last two columns are the base allowance ("Tariffa base") and the reduced one;
    // constant: the minimum ("Minimo imp.") and the table value, the larger of consumption and minimum.
    enum class Kind { Progressive, Constant };
    enum Column { Descr, Unit, Surname, Name, Initial, Final, Consumption, Minimum, Last, ColumnCount };

    struct Row {
        qint64 rowid = 0;
        QString descr, descb, surname, name;
        QVariant initial, final, consumption, minimum, reduced;  // Null while never written
    };

    ReadingsModel(Kind kind, QObject *parent = nullptr);

    // Empties the grid; with a year and a meter, lists their reading rows.
    void load(platform::Database &db, bool super, const QString &codges, const QString &codtbm);
    // Writes every row back in one transaction.
    void save(platform::Database &db) const;
    const std::vector<Row> &readings() const { return rows_; }
    bool super() const { return super_; }

    // The totals under the grid: consumption, minimum (base allowance), reduced or table value.
    double total(Column column) const;
    static double tableValue(const Row &row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Takes the typed text; a text that is not a number is refused with "Valore non valido!".
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    Kind kind_;
    bool super_ = false;
    std::vector<Row> rows_;
};

// The editor of the readings' number cells: typed keys filtered, the length capped for printable keys.
class ReadingsDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    ReadingsDelegate(ReadingsModel::Kind kind, QObject *parent);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    ReadingsModel::Kind kind_;
};

// "0,00": two decimals, the comma, no thousands separator.
QString readingsTotalText(double value);

// Column widths kept as PREFIX + column + "Width" (twips).
void loadReadingWidths(QTableView *grid, const QString &prefix, const std::vector<int> &defaultTwips);
void saveReadingWidths(const QTableView *grid, const QString &prefix, int columns);
