/*
 * Keeps the rows of a lookup table in memory, applies edits, deletions and moves to them, and
 * connects them to a Qt grid. CityList collects its changes in a journal until save(), while
 * OrderedLookup writes to the table first and changes its rows afterwards. LookupModel reads the
 * cells from the list and turns refusals and database errors into signals; LookupDelegate makes
 * the editors and filters their keys. The lists do not notify the model, so whoever calls
 * remove(), move() or load() on a list must then call LookupModel::reload().
 */
#include "lookups.h"

#include "shell/keyfilters.h"

#include <QLineEdit>

using platform::Database;
using platform::Transaction;

namespace {

QVariant storedText(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Case counts here, unlike in sameTextNoCase(), so correcting "roma" to "ROMA" is a change and
// gets stored.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.toString() == b.toString();
}

// Text columns compare as SQLite's NOCASE does: ASCII letters without regard to case, the rest as is.
bool sameTextNoCase(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a.at(i).unicode();
        const char16_t y = b.at(i).unicode();
        const auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; };
        if (fold(x) != fold(y))
            return false;
    }
    return true;
}

bool sameIndice(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.toLongLong() == b.toLongLong();
}

Refusal duplicate() { return Refusal{QStringLiteral("Valore già presente in archivio!")}; }

}  // namespace

// ------------------------------------------------------------------------------------------ cities

CityList::CityList(Database &db)
    : LookupList(db, {QStringLiteral("CITTA"), QStringLiteral("PR"), QStringLiteral("CODICE")})
{
}

void CityList::load()
{
    rows_.clear();
    // Reading again discards the changes not yet saved.
    journal_.clear();
    auto q = db_.query(QStringLiteral("SELECT rowid, CITTA, PR, CODICE FROM TBCITTA ORDER BY CITTA"));
    while (q.next())
        rows_.push_back({q.integer(0), {q.value(1), q.value(2), q.value(3)}, {}});
}

std::optional<Refusal> CityList::setValue(int row, int column, const QString &text)
{
    Row &r = rows_.at(row);
    const QVariant value = storedText(text);
    // A cell left as it was adds nothing to the journal, so hasChanges() stays false. Changing a
    // value and changing it back does leave two entries.
    if (sameValue(r.values.at(column), value))
        return std::nullopt;
    // The city carries the table's unique index: refuse here what the table would refuse at save.
    if (column == Citta && !value.isNull()) {
        // Compared with the rows in memory, since the table does not know the pending changes:
        // once A has been renamed to B here, another city may become A. Empty names are left out,
        // so several rows may have none.
        for (const Row &other : rows_) {
            if (&other != &r && !other.values.at(Citta).isNull() &&
                sameTextNoCase(other.values.at(Citta).toString(), text))
                return duplicate();
        }
    }
    r.values[column] = value;
    journal_.push_back({r.rowid, column, value});
    return std::nullopt;
}

void CityList::remove(int row)
{
    // The rowid has to be noted before the row is erased.
    journal_.push_back({rows_.at(row).rowid, -1, {}});
    rows_.erase(rows_.begin() + row);
}

void CityList::save()
{
    // Replayed in the order made, each change meets the table as the list showed it at that moment,
    // so renaming B to C and then A to B never trips the unique index half-way.
    Transaction transaction(db_, Transaction::Mode::Immediate);
    for (const Change &change : journal_) {
        if (change.column < 0) {
            db_.exec(QStringLiteral("DELETE FROM TBCITTA WHERE rowid = ?"), {change.rowid});
        } else {
            // Indexed by CityList::Column, so the statements must stay in the order Citta, Pr,
            // Codice.
            static const QString kUpdate[] = {
                QStringLiteral("UPDATE TBCITTA SET CITTA = ? WHERE rowid = ?"),
                QStringLiteral("UPDATE TBCITTA SET PR = ? WHERE rowid = ?"),
                QStringLiteral("UPDATE TBCITTA SET CODICE = ? WHERE rowid = ?"),
            };
            db_.exec(kUpdate[change.column], {change.value, change.rowid});
        }
    }
    transaction.commit();
    // Emptied only after the commit: when a statement throws, the journal is still whole and
    // save() can be called again.
    journal_.clear();
}

// ---------------------------------------------------------------------------- titles, typologies

OrderedLookup::OrderedLookup(Database &db, Kind kind)
    : LookupList(db, {kind == Kind::Titles ? QStringLiteral("TITOLO") : QStringLiteral("TIPOLOGIA")}),
      kind_(kind),
      table_(kind == Kind::Titles ? QStringLiteral("TBTITOLO") : QStringLiteral("TBTIPOLOGIA"))
{
}

void OrderedLookup::load()
{
    rows_.clear();
    // Table and column names cannot be bound as parameters, so they are put into the text; both
    // come from the fixed names chosen in the constructor.
    auto q = db_.query(QStringLiteral("SELECT rowid, %1, INDICE FROM %2 ORDER BY INDICE DESC").arg(fields_.at(0), table_));
    while (q.next())
        rows_.push_back({q.integer(0), {q.value(1)}, q.value(2)});
}

std::optional<Refusal> OrderedLookup::setValue(int row, int column, const QString &text)
{
    Row &r = rows_.at(row);
    const QVariant value = storedText(text);
    if (sameValue(r.values.at(column), value))
        return std::nullopt;
    const QString field = fields_.at(column);
    // The table is asked, so a value written by someone else since load() is found too. Excluding
    // the row's own rowid lets a mere change of case through, and an empty text is not checked at
    // all.
    if (!value.isNull() &&
        db_.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND rowid <> ?").arg(table_, field),
                   {value, r.rowid}, 0)
                .toLongLong() > 0)
        return duplicate();
    db_.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?").arg(table_, field), {value, r.rowid});
    // Changed only after the UPDATE has succeeded, so a DbError leaves the row showing what the
    // table holds.
    r.values[column] = value;
    return std::nullopt;
}

void OrderedLookup::remove(int row)
{
    db_.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table_), {rows_.at(row).rowid});
    rows_.erase(rows_.begin() + row);
}

int OrderedLookup::move(int row, Direction direction)
{
    // The list runs from the highest number down, so the row above is the one with the next higher
    // number.
    const int neighbour = direction == Direction::Up ? row - 1 : row + 1;
    if (neighbour < 0 || neighbour >= count())
        return row;
    // With the numbers 9, 7, 4 and Up on row 1, a is 7 and b is 9. The neighbour receives 7 and
    // the moved row 9, so after load() the loop finds 9 at row 0 and returns 0.
    const QVariant a = rows_.at(row).indice;
    const QVariant b = rows_.at(neighbour).indice;
    {
        // Both numbers change or neither: a half-done exchange would leave two rows with one number.
        Transaction transaction(db_, Transaction::Mode::Immediate);
        const QString sql = QStringLiteral("UPDATE %1 SET INDICE = ? WHERE rowid = ?").arg(table_);
        db_.exec(sql, {a, rows_.at(neighbour).rowid});
        db_.exec(sql, {b, rows_.at(row).rowid});
        transaction.commit();
    }
    load();
    for (int i = 0; i < count(); ++i) {
        if (sameIndice(rows_.at(i).indice, b))
            return i;
    }
    // Reached when no row carries that number after the new reading; the first row then stands in,
    // or -1 for an empty list.
    return count() > 0 ? 0 : -1;
}

// ------------------------------------------------------------------------------------- key rules

int filterLookupKey(LookupColumn column, int key, qsizetype keptLength)
{
    struct Rule {
        bool upperCase;
        bool digits;
        bool quotes;
        int length;
    };
    // In the order of LookupColumn, whose value is the index here; a new column needs its rule at
    // the same place.
    static const Rule kRules[] = {
        {true, false, false, 30},  // CityName
        {true, false, false, 2},   // Province
        {false, true, true, 4},    // CityCode
        {true, false, false, 20},  // Title
        {true, false, false, 40},  // Typology
    };
    const Rule &rule = kRules[static_cast<int>(column)];

    // Done first, so the later checks and the result use the capital letter. The range test keeps
    // the cast to char16_t from cutting the code.
    if (rule.upperCase && key > 0 && key <= 0xFFFF)
        key = QChar(char16_t(key)).toUpper().unicode();
    if (!rule.digits && NoNumeri(key) == 0)
        return 0;
    if (!rule.quotes && (key == '"' || key == '\''))
        return 0;
    // Checked last, so a quote typed into a full cell is still dropped silently. In a Province
    // cell 'r' gives 'R' while one character is kept, and 0 when two are.
    return withinLength(key, keptLength, rule.length);
}

// ------------------------------------------------------------------------------------ grid glue

LookupModel::LookupModel(LookupList &list, QStringList captions, QObject *parent)
    : QAbstractTableModel(parent), list_(&list), captions_(std::move(captions))
{
}

void LookupModel::reload()
{
    // The list has already changed, so nothing stands between the two calls. The reset makes the
    // views read everything again and lose their current cell, which the caller has to set anew.
    beginResetModel();
    endResetModel();
}

int LookupModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : list_->count();
}

int LookupModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : list_->columnCount();
}

QVariant LookupModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // A Null cell shows and edits as an empty text.
    return list_->value(index.row(), index.column()).toString();
}

QVariant LookupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < captions_.size())
        return captions_.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags LookupModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid())
        f |= Qt::ItemIsEditable;
    return f;
}

bool LookupModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    try {
        if (const auto refusal = list_->setValue(index.row(), index.column(), value.toString())) {
            emit refused(*refusal);
            return false;
        }
    } catch (const platform::DbError &e) {
        emit databaseError(e.message());
        return false;
    }
    // Also sent when the list found the value unchanged, which counts as accepted.
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

LookupDelegate::LookupDelegate(std::vector<LookupColumn> columns, QObject *parent)
    : QStyledItemDelegate(parent), columns_(std::move(columns))
{
    // Forgets an editor that the view closes by itself, so commitOpenEditor() does not commit it a
    // second time. The comparison keeps the entry of a newer editor.
    connect(this, &QAbstractItemDelegate::closeEditor, this, [this](QWidget *editor) {
        if (editor_ == editor)
            editor_.clear();
    });
}

QWidget *LookupDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    const LookupColumn column = columns_.at(index.column());
    // keptLength() is asked at each key, so the limit follows the text and selection of that
    // moment.
    installKeyFilter(edit, [edit, column](int key) { return filterLookupKey(column, key, keptLength(edit)); });
    editor_ = edit;
    return edit;
}

void LookupDelegate::commitOpenEditor()
{
    if (QWidget *editor = editor_.data()) {
        // Cleared before the signals, so a call that comes back here while they run finds no
        // editor.
        editor_.clear();
        // Commit must come before close, because closing gives up the editor and its text. NoHint
        // keeps the view from opening another cell.
        emit commitData(editor);
        emit closeEditor(editor, NoHint);
    }
}
