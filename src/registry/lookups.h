#pragma once

#include "platform/database.h"
#include "shell/refusal.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>
#include <vector>

// The lookup lists that the record windows offer in their drop-down lists: cities with their
// province, titles and typologies. The three small windows correct, delete and order their entries;
// new entries come only from the record windows.

// Rows of one lookup table, addressed by position in the list as the window shows it.
class LookupList {
public:
    virtual ~LookupList() = default;

    int count() const { return static_cast<int>(rows_.size()); }
    int columnCount() const { return static_cast<int>(fields_.size()); }
    QString field(int column) const { return fields_.at(column); }
    // Null when the cell is empty.
    QVariant value(int row, int column) const { return rows_.at(row).values.at(column); }

    // An empty text is stored as Null; a value that another row of the table already carries is
    // refused and the row keeps its own.
    virtual std::optional<Refusal> setValue(int row, int column, const QString &text) = 0;
    virtual void remove(int row) = 0;
    // Reads the table again in the list's order.
    virtual void load() = 0;

protected:
    struct Row {
        qint64 rowid = 0;
        QVariantList values;
        QVariant indice;  // titles and typologies only
    };

    LookupList(platform::Database &db, QStringList fields) : db_(db), fields_(std::move(fields)) {}

    platform::Database &db_;
    QStringList fields_;
    std::vector<Row> rows_;
};

// The cities (TBCITTA): every change is kept here until save() writes them all in one transaction,
// so that leaving without saving leaves the table as it was and no other workstation waits on a
// transaction held open while the window is.
class CityList : public LookupList {
public:
    enum Column { Citta, Pr, Codice };

    explicit CityList(platform::Database &db);

    void load() override;
    std::optional<Refusal> setValue(int row, int column, const QString &text) override;
    void remove(int row) override;

    bool hasChanges() const { return !journal_.empty(); }
    // Writes the changes in the order they were made, all or none; a failure throws DbError and
    // keeps them here.
    void save();

private:
    struct Change {
        qint64 rowid;
        int column;  // -1: the row was deleted
        QVariant value;
    };
    std::vector<Change> journal_;
};

// Titles (TBTITOLO) and typologies (TBTIPOLOGIA): one text and an order number, listed highest
// number first. Every change is written at once.
class OrderedLookup : public LookupList {
public:
    enum class Kind { Titles, Typologies };
    enum class Direction { Up, Down };

    OrderedLookup(platform::Database &db, Kind kind);

    Kind kind() const { return kind_; }
    void load() override;
    std::optional<Refusal> setValue(int row, int column, const QString &text) override;
    void remove(int row) override;

    QVariant indice(int row) const { return rows_.at(row).indice; }
    // Exchanges the order numbers of the row and its neighbour in the list (Up: the row above) and
    // reads the list again. Returns the position of the first row that now carries the neighbour's
    // former number: the moved row, one place up or down. Returns the row itself, with nothing
    // written, when the neighbour would be outside the list.
    int move(int row, Direction direction);

private:
    Kind kind_;
    QString table_;
};

// The rule that a character typed into a cell of these grids passes.
enum class LookupColumn { CityName, Province, CityCode, Title, Typology };

// Given the code of a typed character (Backspace = 8) and the length of the text the key leaves in the
// cell (its text less the selection it replaces, keptLength), returns the code to enter (letters turned
// to upper case where the column wants it) or 0 to drop the key. Digits, and a character that finds the
// cell full, sound the warning beep; quotes are dropped silently; Backspace always passes.
int filterLookupKey(LookupColumn column, int key, qsizetype keptLength);

// The grid's view of a lookup list. A cell that the list refuses keeps its value and is reported
// through `refused`; a database failure, which cannot travel through the view, through `databaseError`.
class LookupModel : public QAbstractTableModel {
    Q_OBJECT

public:
    LookupModel(LookupList &list, QStringList captions, QObject *parent = nullptr);

    LookupList &list() { return *list_; }
    // Shows the list as it is now, after a deletion, a move or a reload.
    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void refused(const Refusal &refusal) const;
    void databaseError(const QString &description) const;

private:
    LookupList *list_;
    QStringList captions_;
};

// Cell editors of these grids, each with its column's key rule.
class LookupDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    LookupDelegate(std::vector<LookupColumn> columns, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;

    // Stores the cell being edited, if any, and closes its editor: a button pressed by its access
    // key takes no focus from the cell, so its edit would otherwise be missed.
    void commitOpenEditor();

private:
    std::vector<LookupColumn> columns_;
    mutable QPointer<QWidget> editor_;
};
