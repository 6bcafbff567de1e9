#pragma once

#include "platform/database.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform {

// A navigable result with a current row, as the windows use it.
//
// A dynaset over a plain single-table select ("SELECT list FROM T [alias] [WHERE] [ORDER BY] [LIMIT]")
// is editable: it holds only the rowids of its rows and reads the rows it is asked for, a page at a
// time, so opening a large table costs one pass over its keys. Any other query (a join, a grouping,
// a view), and every snapshot, is a read-only copy of the rows taken when it opens or requeries.
//
// Positions: -1 is before the first row (BOF), recordCount() is past the last one (EOF); an empty
// set is at BOF and EOF at once. Moving past an end that is already reached, reading or editing
// without a current row throws DbError.
class Recordset {
public:
    enum class Type { Dynaset, Snapshot };
    enum class EditMode { None, Edit, AddNew };
    // Identifies a row for the life of the record set (and across requery for a dynaset).
    using Bookmark = qint64;

    Recordset(Database &db, const QString &sql, const Params &params = {}, Type type = Type::Dynaset);
    ~Recordset();
    Recordset(Recordset &&) noexcept;
    Recordset &operator=(Recordset &&) noexcept;
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    Type type() const { return type_; }
    bool isEditable() const { return keyed_; }
    QString sql() const { return sql_; }
    QString tableName() const { return table_; }  // the edited table; empty when read-only

    // Reads the rows again with the same statement and parameters; the first row becomes current.
    void requery();

    int recordCount() const;
    bool bof() const;
    bool eof() const;
    bool hasCurrent() const;

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();

    // 0-based position of the current row, -1 when there is none.
    int absolutePosition() const;
    void setAbsolutePosition(int position);

    Bookmark bookmark() const;
    void setBookmark(Bookmark bookmark);
    // The row last added or changed through this record set, kept across requery; none before the
    // first update.
    std::optional<Bookmark> lastModified() const { return lastModified_; }

    // The condition is a SQL boolean expression over the record set's field names, with its own
    // bound parameters ("ape_cognome LIKE ? ESCAPE '\'"). A match becomes the current row; without
    // one, noMatch() is true and the current row stays where it was.
    bool findFirst(const QString &condition, const Params &params = {});
    bool findNext(const QString &condition, const Params &params = {});
    bool noMatch() const { return noMatch_; }

    int fieldCount() const { return fieldNames_.size(); }
    QStringList fieldNames() const { return fieldNames_; }
    int fieldIndex(const QString &name) const;  // without regard to case; -1 when absent
    // A field that can be written: a column of the edited table (not an expression).
    bool isFieldUpdatable(int field) const;

    // Values of the current row (of the edit buffer while editing). A field name that is absent throws.
    QVariant value(int field) const;
    QVariant value(const QString &name) const;
    // A row by position without moving the current row (what a grid paints).
    QVariant valueAt(int position, int field) const;

    // addNew/edit open the edit buffer; update writes it, cancelUpdate drops it. Moving to
    // another row drops it too. After update of a new row, that row is the current row.
    void addNew();
    void edit();
    void setValue(int field, const QVariant &value);
    void setValue(const QString &name, const QVariant &value);
    void update();
    void cancelUpdate();
    EditMode editMode() const { return editMode_; }
    // Deletes the current row. The position stays on the gap: moveNext goes to the row that
    // followed, movePrevious to the one before; reading the gap throws.
    void deleteCurrent();

    // Pessimistic locking: edit() takes the file's write lock (a Busy DbError when another
    // workstation holds it) and re-reads the row, keeping it until update or cancelUpdate, so a
    // value read and written back cannot be changed by anyone in between.
    void setLockEdits(bool lock) { lockEdits_ = lock; }
    bool lockEdits() const { return lockEdits_; }

    // Rows read from the database since the record set opened (the keys of a dynaset not included).
    qint64 rowsRead() const { return rowsRead_; }

private:
    struct Page {
        std::vector<QVariantList> rows;  // empty list: the row is gone
        std::list<int>::iterator lru;
    };

    void open();
    bool analyse();
    void loadKeys();
    void loadCopy();
    void readFieldInfo(Query &query, int firstField);
    void invalidate();
    void dropPage(int position);

    const QVariantList *rowAt(int position) const;
    const QVariantList &currentRow() const;
    void requireCurrent() const;
    void requireEditable() const;
    void requireField(int field) const;
    void leaveRow();
    void setPosition(int position);
    int positionOfKey(qint64 key) const;

    bool findFrom(int start, const QString &condition, const Params &params, bool fresh);
    std::vector<qint64> matchingKeys(const QString &condition, const Params &params);
    QString copyConditionSql(const QString &condition) const;

    Database *db_;
    QString sql_;
    Params params_;
    Type type_;

    // Analysis of a plain single-table select.
    bool keyed_ = false;
    QString table_;        // as written in the statement (may be schema-qualified, quoted)
    QString tableBare_;    // unquoted name, for the catalogue
    QString qualifier_;    // alias or table as written, for "qualifier.rowid"
    QString source_;       // the FROM item text (table and alias)
    QString selectList_;
    int selectParams_ = 0;
    QString keySql_;
    bool keyWithList_ = false;
    QString pageSql_;

    QStringList fieldNames_;
    QHash<QString, int> fieldByName_;   // upper-case name -> first field with it
    QStringList originColumns_;         // column of the edited table per field, empty for expressions
    QStringList collations_;            // collating sequence per field for conditions over a copy

    std::vector<qint64> keys_;          // dynaset
    std::vector<QVariantList> copy_;    // read-only copy

    mutable std::unordered_map<int, Page> pages_;
    mutable std::list<int> pageLru_;
    mutable qint64 rowsRead_ = 0;

    int pos_ = -1;
    std::optional<Bookmark> lastModified_;
    bool onGap_ = false;  // the current row was deleted
    bool noMatch_ = false;

    // findNext reuses the keys matched by the last condition until the rows change.
    QString matchCondition_;
    Params matchParams_;
    std::vector<qint64> matches_;  // sorted
    bool matchesValid_ = false;

    EditMode editMode_ = EditMode::None;
    QVariantList buffer_;
    std::vector<bool> changed_;
    bool lockEdits_ = false;
    std::unique_ptr<Transaction> editLock_;
};

}  // namespace platform
