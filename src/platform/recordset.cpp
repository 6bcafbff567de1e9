/*
 * Runs a SELECT and lets the caller move through its rows, search them and, where possible, edit
 * them. Opening a dynaset first parses the statement: if it reads a single table whose rows have
 * rowids, just the rowids are loaded, and rows are fetched from the database in pages when asked
 * for; any other statement is copied whole into memory and stays read-only. Moves and searches
 * change the current position, and reads turn that position into a row. An edit starts with addNew
 * or edit, collects values in a buffer and reaches the table with update; moving away before that
 * drops it. A deletion leaves the position on a gap, which the next move or search resolves.
 */
#include "recordset.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <algorithm>

namespace platform {

namespace {

// Both the divisor that turns a position into a page and the number of marks in the page
// statement. Position 130 is page 2, slot 2.
constexpr int kPageRows = 64;
constexpr size_t kMaxPages = 64;  // rows kept in memory: kPageRows * kMaxPages

// ---------------------------------------------------------------- statement analysis

struct Token {
    // Punct is a single character, so "<=" gives two tokens. Quoted keeps its quotes in the text,
    // which is how a quoted name stays distinct from a keyword.
    enum Kind { Word, Quoted, String, Number, Param, Punct } kind;
    int start;
    int end;    // one past the last character
    // A parenthesis and its partner both carry the depth outside them: "(a)" gives 0, 1, 0. A
    // keyword at depth 0 therefore belongs to the outer statement and not to a subselect.
    int depth;  // parenthesis depth at the token
    QString text;
};

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// Splits a statement into tokens; comments and white space are dropped.
std::vector<Token> tokenize(const QString &sql)
{
    std::vector<Token> out;
    const int n = sql.size();
    int depth = 0;
    int i = 0;
    // Returns the index one past the closing quote, or the end of the text when the quote is never
    // closed. A doubled quote is part of the content: for 'it''s' starting at 0, the pair at 3 and
    // 4 is skipped and the result is 7.
    auto closeQuote = [&](int from, QChar close) {
        int j = from + 1;
        while (j < n) {
            if (sql.at(j) == close) {
                // Square brackets have no doubled form, so the first closing bracket ends the
                // name.
                if (close != QLatin1Char(']') && j + 1 < n && sql.at(j + 1) == close) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int endComment = sql.indexOf(QLatin1String("*/"), i + 2);
            i = endComment < 0 ? n : endComment + 2;
        } else if (c == QLatin1Char('\'')) {
            const int e = closeQuote(i, c);
            out.push_back({Token::String, i, e, depth, sql.mid(i, e - i)});
            i = e;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const int e = closeQuote(i, c == QLatin1Char('[') ? QLatin1Char(']') : c);
            out.push_back({Token::Quoted, i, e, depth, sql.mid(i, e - i)});
            i = e;
        } else if (c == QLatin1Char('?') || c == QLatin1Char(':') || c == QLatin1Char('@')) {
            // Takes "?", "?12", ":name" and "@name" alike; parsePlainSelect then accepts just the
            // bare "?".
            int e = i + 1;
            while (e < n && isWordChar(sql.at(e)))
                ++e;
            out.push_back({Token::Param, i, e, depth, sql.mid(i, e - i)});
            i = e;
        } else if (c.isDigit()) {
            int e = i + 1;
            while (e < n && (isWordChar(sql.at(e)) || sql.at(e) == QLatin1Char('.')))
                ++e;
            out.push_back({Token::Number, i, e, depth, sql.mid(i, e - i)});
            i = e;
        } else if (isWordChar(c)) {
            int e = i + 1;
            while (e < n && isWordChar(sql.at(e)))
                ++e;
            out.push_back({Token::Word, i, e, depth, sql.mid(i, e - i)});
            i = e;
        } else {
            // The depth drops before a closing parenthesis is stored and rises after an opening
            // one is stored, which gives the pair the same depth.
            if (c == QLatin1Char(')'))
                --depth;
            out.push_back({Token::Punct, i, i + 1, depth, QString(c)});
            if (c == QLatin1Char('('))
                ++depth;
            ++i;
        }
    }
    return out;
}

bool isWord(const Token &t, const char *word)
{
    // A quoted identifier is not a Word, so a column written "order" is not mistaken for the
    // keyword.
    return t.kind == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isAnyWord(const Token &t, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (isWord(t, w))
            return true;
    return false;
}

// Undoes the quoting of an identifier: "a""b" in double quotes becomes a"b. A name without quotes
// comes back as it is.
QString unquote(const QString &name)
{
    if (name.size() >= 2) {
        const QChar first = name.front();
        if (first == QLatin1Char('"') || first == QLatin1Char('`'))
            return name.mid(1, name.size() - 2).replace(QString(2, first), QString(first));
        if (first == QLatin1Char('['))
            return name.mid(1, name.size() - 2);
    }
    return name;
}

// The parts of "SELECT list FROM table [alias] [WHERE ...] [ORDER BY ...] [LIMIT ...]".
struct PlainSelect {
    QString selectList;
    QString schema;     // unquoted, empty when not qualified
    QString table;      // unquoted
    QString tableText;  // as written
    QString qualifier;  // alias or table as written
    QString source;     // table and alias as written
    QString fromClause; // from FROM to the end
    int selectParams = 0;
    bool ordered = false;
};

// Accepts a statement only if its result rows can be matched one to one with rows of a single
// table; whatever it refuses ends up as a read-only copy. OUT may be partly filled when the result
// is false, so it must not be used then.
bool parsePlainSelect(const QString &sql, PlainSelect &out)
{
    std::vector<Token> t = tokenize(sql);
    while (!t.empty() && t.back().kind == Token::Punct && t.back().text == QLatin1String(";"))
        t.pop_back();
    // The shortest statement accepted has four tokens, as in "SELECT a FROM t".
    if (t.size() < 4 || !isWord(t[0], "SELECT"))
        return false;
    size_t i = 1;
    // DISTINCT merges equal rows, so a result row would no longer stand for one rowid.
    if (isWord(t[i], "DISTINCT"))
        return false;
    if (isWord(t[i], "ALL"))
        ++i;
    const size_t listStart = i;
    // Zero can mean "not found" because token 0 is SELECT. The search looks at depth 0, so the
    // FROM of a subselect in the list is passed over.
    size_t from = 0;
    for (size_t j = i; j < t.size(); ++j) {
        if (t[j].depth == 0 && isWord(t[j], "FROM")) {
            from = j;
            break;
        }
    }
    if (from == 0 || from == listStart)
        return false;
    for (size_t j = listStart; j < from; ++j) {
        // A grouping gives one row per group, not one per table row.
        if (isAnyWord(t[j], {"count", "sum", "avg", "min", "max", "total", "group_concat"}) && j + 1 < from &&
            t[j + 1].text == QLatin1String("("))
            return false;
        // The list's parameters are later split off by count and bound again in other statements.
        // That works for bare marks taken in order; a numbered or named one would lose its place.
        if (t[j].kind == Token::Param) {
            if (t[j].text != QLatin1String("?"))
                return false;
            ++out.selectParams;
        }
    }
    size_t k = from + 1;
    // Keywords are excluded so that in "FROM t WHERE" the word after the table is not taken for
    // its alias.
    auto isName = [&](size_t idx) {
        return idx < t.size() && (t[idx].kind == Token::Word || t[idx].kind == Token::Quoted) &&
               !isAnyWord(t[idx], {"SELECT", "WHERE", "ORDER", "LIMIT", "GROUP", "JOIN", "LEFT", "INNER", "CROSS",
                                   "NATURAL", "OUTER", "UNION", "INTERSECT", "EXCEPT", "HAVING", "INDEXED", "NOT",
                                   "ON", "USING", "AS", "VALUES"});
    };
    if (!isName(k))
        return false;
    const size_t nameStart = k;
    out.table = unquote(t[k].text);
    if (k + 2 < t.size() && t[k + 1].text == QLatin1String(".") && isName(k + 2)) {
        out.schema = out.table;
        out.table = unquote(t[k + 2].text);
        k += 2;
    }
    out.tableText = sql.mid(t[nameStart].start, t[k].end - t[nameStart].start);
    // Without an alias the columns are qualified by the table just as written, schema included.
    out.qualifier = out.tableText;
    ++k;
    if (k < t.size() && isWord(t[k], "AS"))
        ++k;
    if (isName(k)) {
        out.qualifier = t[k].text;
        ++k;
    }
    out.source = sql.mid(t[nameStart].start, t[k - 1].end - t[nameStart].start);
    // A comma, a join or a parenthesis after the table means more than one source, and the
    // statement is refused: "FROM t, u" stops at the comma.
    if (k < t.size() && !isAnyWord(t[k], {"WHERE", "ORDER", "LIMIT"}))
        return false;
    // Checks the tail. Grouping and set operators matter at depth 0 only, as inside a subselect
    // they do not change which rows of the table come out. A semicolon still present here
    // separates two statements.
    for (size_t j = k; j < t.size(); ++j) {
        if (t[j].depth == 0 && (isAnyWord(t[j], {"GROUP", "HAVING", "UNION", "INTERSECT", "EXCEPT"}) ||
                                t[j].text == QLatin1String(";")))
            return false;
        if (t[j].kind == Token::Param && t[j].text != QLatin1String("?"))
            return false;
        if (t[j].depth == 0 && isWord(t[j], "ORDER"))
            out.ordered = true;
    }
    // The end of the last token kept, so closing semicolons and comments after it stay out of the
    // clause, which is later placed inside other statements.
    const int tailEnd = t.back().end;
    out.selectList = sql.mid(t[listStart].start, t[from].start - t[listStart].start).trimmed();
    out.fromClause = sql.mid(t[from].start, tailEnd - t[from].start);
    return true;
}

QString text(const char *s) { return s ? QString::fromUtf8(s) : QString(); }

}  // namespace

// ---------------------------------------------------------------- opening

Recordset::Recordset(Database &db, const QString &sql, const Params &params, Type type)
    : db_(&db), sql_(sql), params_(params), type_(type)
{
    open();
}

Recordset::~Recordset() = default;
Recordset::Recordset(Recordset &&) noexcept = default;
Recordset &Recordset::operator=(Recordset &&) noexcept = default;

void Recordset::open()
{
    // analyse can fail after it has already stored the table, so the name is cleared again below
    // when the set falls back to a copy.
    keyed_ = type_ == Type::Dynaset && analyse();
    if (!keyed_)
        table_.clear();
    if (keyed_)
        loadKeys();
    else
        loadCopy();
    // With no rows the position is -1, and bof and eof are both true.
    pos_ = recordCount() > 0 ? 0 : -1;
}

// Decides whether the rows can be addressed by rowid and, if so, prepares the key statement, the
// page statement and the field information. False means that open loads a copy instead.
bool Recordset::analyse()
{
    PlainSelect p;
    if (!parsePlainSelect(sql_, p))
        return false;

    // Only a real table has rowids: a view or a WITHOUT ROWID table stays read-only.
    const QString schema = p.schema.isEmpty() ? db_->schemaOf(p.table) : p.schema;
    if (schema.isEmpty())
        return false;
    // The temp schema keeps its catalogue under a table name of its own.
    const QString master = schema.compare(QLatin1String("temp"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("sqlite_temp_master")
                               : QStringLiteral("%1.sqlite_master").arg(quoteIdentifier(schema));
    const auto catalogue = db_->rows(
        QStringLiteral("SELECT type, sql FROM %1 WHERE name = ? COLLATE NOCASE").arg(master), {p.table});
    if (catalogue.empty() || catalogue.front().at(0).toString() != QLatin1String("table") ||
        catalogue.front().at(1).toString().contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive))
        return false;

    table_ = p.tableText;
    tableBare_ = p.table;
    qualifier_ = p.qualifier;
    source_ = p.source;
    selectList_ = p.selectList;
    selectParams_ = p.selectParams;
    // ORDER BY may name the list's aliases or positions: the key query then keeps the list.
    keyWithList_ = p.ordered;
    // The rowid goes after the list, so "ORDER BY 2" still means the list's second column.
    // loadKeys relies on it being the last column in both forms.
    keySql_ = keyWithList_ ? QStringLiteral("SELECT %1, %2.rowid %3").arg(selectList_, qualifier_, p.fromClause)
                           : QStringLiteral("SELECT %1.rowid %2").arg(qualifier_, p.fromClause);
    // The number of marks is fixed, so one statement text serves every page; places a short page
    // does not use are bound to null, which matches no rowid.
    QString marks = QStringLiteral("?");
    for (int i = 1; i < kPageRows; ++i)
        marks += QLatin1String(",?");
    // The rowid comes first here, so field 0 is column 1. The original WHERE is left out: a row
    // whose key is loaded is still shown after a change makes it fail the condition.
    pageSql_ = QStringLiteral("SELECT %1.rowid, %2 FROM %3 WHERE %1.rowid IN (%4)")
                   .arg(qualifier_, selectList_, source_, marks);
    if (params_.size() < selectParams_)
        return false;
    try {
        // A trial run with null for every rowid: it finds no rows, but shows whether SQLite
        // accepts the statement and supplies the columns for readFieldInfo.
        Params pageParams = params_.mid(0, selectParams_);
        for (int i = 0; i < kPageRows; ++i)
            pageParams.append(QVariant());
        Query q = db_->query(pageSql_, pageParams);
        readFieldInfo(q, 1);
    } catch (const DbError &) {
        // Not a shape we can address by rowid after all: the copy reports any real error.
        return false;
    }
    return true;
}

// Rebuilds the names, origins and collations as lists with one entry per field. FIRSTFIELD skips
// leading columns that are not fields: 1 for the page statement with its rowid, 0 for a copy.
void Recordset::readFieldInfo(Query &query, int firstField)
{
    fieldNames_.clear();
    fieldByName_.clear();
    originColumns_.clear();
    collations_.clear();
    sqlite3 *handle = db_->handle();
    sqlite3_stmt *stmt = query.stmt_;
    for (int i = firstField; i < query.columnCount(); ++i) {
        const QString name = query.columnName(i);
        const int field = fieldNames_.size();
        fieldNames_ << name;
        // When two columns share a name, ignoring case, the name finds the first one; the other
        // can be reached by index.
        if (!fieldByName_.contains(name.toUpper()))
            fieldByName_.insert(name.toUpper(), field);

        // SQLite gives null for these when the column is an expression, and it has these functions
        // only when built with column metadata enabled.
        const char *dbName = sqlite3_column_database_name(stmt, i);
        const char *table = sqlite3_column_table_name(stmt, i);
        const char *origin = sqlite3_column_origin_name(stmt, i);
        // An empty origin marks a field that cannot be written: a computed value, or a column that
        // comes from another table through a subselect.
        originColumns_ << (table && origin && !tableBare_.isEmpty() &&
                                   text(table).compare(tableBare_, Qt::CaseInsensitive) == 0
                               ? text(origin)
                               : QString());
        // SQLite's default collation, kept for computed columns. copyConditionSql uses the list to
        // compare values as the source column would.
        QString collation = QStringLiteral("BINARY");
        if (dbName && table && origin) {
            const char *coll = nullptr;
            if (sqlite3_table_column_metadata(handle, dbName, table, origin, nullptr, &coll, nullptr, nullptr,
                                              nullptr) == SQLITE_OK &&
                coll)
                collation = text(coll);
        }
        collations_ << collation;
    }
}

void Recordset::loadKeys()
{
    keys_.clear();
    // Without the list in the key statement its parameters must go too: with one mark in the list
    // and two in WHERE, binding starts at the second value.
    Query q = db_->query(keySql_, keyWithList_ ? params_ : params_.mid(selectParams_));
    const int column = q.columnCount() - 1;
    while (q.next())
        keys_.push_back(sqlite3_column_int64(q.stmt_, column));
}

void Recordset::loadCopy()
{
    copy_.clear();
    Query q = db_->query(sql_, params_);
    readFieldInfo(q, 0);
    // Never writable: the fields name no table of ours.
    for (QString &origin : originColumns_)
        origin.clear();
    while (q.next())
        copy_.push_back(q.row());
    rowsRead_ += static_cast<qint64>(copy_.size());
}

// Forgets cached rows and search results but keeps the keys. The pages and their usage list go
// together, because each page holds an iterator into that list.
void Recordset::invalidate()
{
    pages_.clear();
    pageLru_.clear();
    matchesValid_ = false;
}

// Makes the next read of this position fetch its whole page again. The list entry is erased first,
// while the page that holds its iterator still exists.
void Recordset::dropPage(int position)
{
    const auto it = pages_.find(position / kPageRows);
    if (it != pages_.end()) {
        pageLru_.erase(it->second.lru);
        pages_.erase(it);
    }
}

void Recordset::requery()
{
    // Any edit in progress is dropped. The statement is not analysed again: a keyed set reloads
    // its keys, a copy its rows, and the position returns to the first row.
    leaveRow();
    invalidate();
    if (keyed_)
        loadKeys();
    else
        loadCopy();
    pos_ = recordCount() > 0 ? 0 : -1;
    onGap_ = false;
    noMatch_ = false;
}

// ---------------------------------------------------------------- rows

const QVariantList *Recordset::rowAt(int position) const
{
    // Gives null outside the set. Otherwise the pointer stays good only until the page is dropped
    // or evicted, or the copy reloaded, so callers take what they need at once.
    if (position < 0 || position >= recordCount())
        return nullptr;
    if (!keyed_)
        return &copy_[static_cast<size_t>(position)];

    const int page = position / kPageRows;
    auto it = pages_.find(page);
    if (it != pages_.end()) {
        // Moves the page to the front of the usage list; splice keeps the stored iterator valid.
        pageLru_.splice(pageLru_.begin(), pageLru_, it->second.lru);
        return &it->second.rows[static_cast<size_t>(position - page * kPageRows)];
    }

    // The last page may be short: with 130 rows, page 2 starts at 128 and has 2 rows, and the
    // other 62 marks are bound to null.
    const int first = page * kPageRows;
    const int count = std::min(kPageRows, recordCount() - first);
    Params params = params_.mid(0, selectParams_);
    params.reserve(selectParams_ + kPageRows);
    // The rows of an IN query come back in no promised order, so this maps each rowid to its place
    // in the page.
    QHash<qint64, int> slot;
    for (int i = 0; i < kPageRows; ++i) {
        if (i < count) {
            const qint64 key = keys_[static_cast<size_t>(first + i)];
            slot.insert(key, i);
            params.append(key);
        } else {
            params.append(QVariant());
        }
    }
    Page fresh;
    // Slots start as empty lists. A row deleted since the keys were loaded is not returned, so its
    // slot stays empty, and currentRow reports it as deleted.
    fresh.rows.resize(static_cast<size_t>(count));
    Query q = db_->query(pageSql_, params);
    const int columns = q.columnCount();
    while (q.next()) {
        const auto found = slot.constFind(q.value(0).toLongLong());
        if (found == slot.constEnd())
            continue;
        QVariantList row;
        row.reserve(columns - 1);
        // Column 0 is the rowid and is left out, so an index into the stored row is a field index.
        for (int c = 1; c < columns; ++c)
            row.append(q.value(c));
        fresh.rows[static_cast<size_t>(*found)] = std::move(row);
        ++rowsRead_;
    }

    // Evicts the page used longest ago, at the back of the list, before the new one is added.
    if (pages_.size() >= kMaxPages) {
        pages_.erase(pageLru_.back());
        pageLru_.pop_back();
    }
    pageLru_.push_front(page);
    fresh.lru = pageLru_.begin();
    auto inserted = pages_.emplace(page, std::move(fresh)).first;
    return &inserted->second.rows[static_cast<size_t>(position - first)];
}

void Recordset::requireCurrent() const
{
    // The gap is tested first because hasCurrent is false there too, and the caller would get the
    // more general message.
    if (onGap_)
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Record eliminato."), sql_);
    if (!hasCurrent())
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Nessun record corrente."), sql_);
}

void Recordset::requireEditable() const
{
    if (!keyed_)
        throw DbError(DbError::Kind::General, QStringLiteral("Il recordset non è aggiornabile."), sql_);
}

void Recordset::requireField(int field) const
{
    if (field < 0 || field >= fieldCount())
        throw DbError(DbError::Kind::General, QStringLiteral("Campo non trovato: %1").arg(field), sql_);
}

const QVariantList &Recordset::currentRow() const
{
    requireCurrent();
    const QVariantList *row = rowAt(pos_);
    if (!row || row->isEmpty())
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Record eliminato."), sql_);
    return *row;
}

int Recordset::fieldIndex(const QString &name) const { return fieldByName_.value(name.toUpper(), -1); }

bool Recordset::isFieldUpdatable(int field) const
{
    return keyed_ && field >= 0 && field < originColumns_.size() && !originColumns_.at(field).isEmpty();
}

QVariant Recordset::value(int field) const
{
    requireField(field);
    // During an edit the pending values are read back. After addNew this needs no current row, and
    // fields not yet set are invalid variants.
    if (editMode_ != EditMode::None)
        return buffer_.at(field);
    return currentRow().at(field);
}

QVariant Recordset::value(const QString &name) const
{
    const int field = fieldIndex(name);
    if (field < 0)
        throw DbError(DbError::Kind::General, QStringLiteral("Campo non trovato: %1").arg(name), sql_);
    return value(field);
}

// Reads a row without moving to it, and ignores the edit buffer. A wrong position or field, or a
// row that has vanished, gives an invalid variant instead of an exception.
QVariant Recordset::valueAt(int position, int field) const
{
    if (field < 0 || field >= fieldCount())
        return {};
    const QVariantList *row = rowAt(position);
    return row && field < row->size() ? row->at(field) : QVariant();
}

// ---------------------------------------------------------------- navigation

int Recordset::recordCount() const
{
    return keyed_ ? static_cast<int>(keys_.size()) : static_cast<int>(copy_.size());
}

bool Recordset::bof() const { return recordCount() == 0 || pos_ < 0; }

bool Recordset::eof() const { return recordCount() == 0 || pos_ >= recordCount(); }

bool Recordset::hasCurrent() const { return !onGap_ && pos_ >= 0 && pos_ < recordCount(); }

// Pending values are discarded, not saved: update must be called before moving.
void Recordset::leaveRow()
{
    if (editMode_ != EditMode::None)
        cancelUpdate();
}

// Does no range check. Callers may pass -1 or the record count, which are the places before the
// first row and after the last.
void Recordset::setPosition(int position)
{
    leaveRow();
    pos_ = position;
    onGap_ = false;
}

void Recordset::moveFirst() { setPosition(recordCount() > 0 ? 0 : -1); }

void Recordset::moveLast() { setPosition(recordCount() - 1); }

void Recordset::moveNext()
{
    // After a deletion the position already holds the row that followed. With keys 10, 20, 30 and
    // 20 deleted at position 1, moving next stays at 1, now 30, while moving back goes to 0.
    if (onGap_) {
        setPosition(pos_);
        return;
    }
    // Stepping past the last row is allowed once and reaches eof; a further step throws.
    // movePrevious mirrors this at the start.
    if (eof())
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Nessun record corrente."), sql_);
    setPosition(pos_ + 1);
}

void Recordset::movePrevious()
{
    if (onGap_) {
        setPosition(pos_ - 1);
        return;
    }
    if (bof())
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Nessun record corrente."), sql_);
    setPosition(pos_ - 1);
}

int Recordset::absolutePosition() const { return hasCurrent() ? pos_ : -1; }

void Recordset::setAbsolutePosition(int position)
{
    if (position < 0 || position >= recordCount())
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Posizione non valida: %1").arg(position), sql_);
    setPosition(position);
}

Recordset::Bookmark Recordset::bookmark() const
{
    requireCurrent();
    // For a keyed set the bookmark is the rowid, so it still finds its row after positions shift.
    // In a copy it is just the position.
    return keyed_ ? keys_[static_cast<size_t>(pos_)] : pos_;
}

int Recordset::positionOfKey(qint64 key) const
{
    const auto it = std::find(keys_.begin(), keys_.end(), key);
    return it == keys_.end() ? -1 : static_cast<int>(it - keys_.begin());
}

void Recordset::setBookmark(Bookmark bookmark)
{
    const int position = keyed_ ? positionOfKey(bookmark) : static_cast<int>(bookmark);
    // The last test catches a bookmark too large for an int: 4294967296 would be narrowed to 0 and
    // pass as the first row.
    if (position < 0 || position >= recordCount() || (!keyed_ && bookmark != position))
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Segnalibro non valido."), sql_);
    setPosition(position);
}

// ---------------------------------------------------------------- find

bool Recordset::findFirst(const QString &condition, const Params &params)
{
    // The final argument forces the matches to be looked up again, so a new search sees the table
    // as it is now; findNext may reuse them.
    return findFrom(0, condition, params, true);
}

bool Recordset::findNext(const QString &condition, const Params &params)
{
    // From the gap left by a deletion, the row that followed is the next one.
    const int start = onGap_ ? pos_ : (pos_ < 0 ? 0 : pos_ + 1);
    return findFrom(start, condition, params, false);
}

// Finds the first matching row at or after START in the set's order. Without a match the position
// and any pending edit stay as they were, and noMatch_ is set.
bool Recordset::findFrom(int start, const QString &condition, const Params &params, bool fresh)
{
    const int n = recordCount();
    int found = -1;
    if (keyed_) {
        if (fresh || !matchesValid_ || matchCondition_ != condition || matchParams_ != params) {
            matches_ = matchingKeys(condition, params);
            // Sorted by rowid for the binary search alone; the walk over the keys keeps the set's
            // order. With keys 30, 10, 20 and matches 10, 20, a search from 0 stops at position 1.
            std::sort(matches_.begin(), matches_.end());
            matchCondition_ = condition;
            matchParams_ = params;
            matchesValid_ = true;
        }
        for (int i = std::max(start, 0); i < n && !matches_.empty(); ++i) {
            if (std::binary_search(matches_.begin(), matches_.end(), keys_[static_cast<size_t>(i)])) {
                found = i;
                break;
            }
        }
    } else {
        const QString sql = copyConditionSql(condition);
        for (int i = std::max(start, 0); i < n; ++i) {
            // The row's values fill the numbered marks and the condition's own follow: with three
            // fields, SQLite numbers the first bare mark in the condition 4. A valid result means
            // the row matched.
            if (db_->scalar(sql, copy_[static_cast<size_t>(i)] + params).isValid()) {
                found = i;
                break;
            }
        }
    }
    noMatch_ = found < 0;
    if (found >= 0)
        setPosition(found);
    return found >= 0;
}

// One statement over the table finds every match at once, using its indexes; the record set's
// order is then applied by walking the keys. The condition names the record set's fields, which
// may be aliases, so the select list is kept around the table; a condition on a table column
// left out of the list falls back to the table itself.
std::vector<qint64> Recordset::matchingKeys(const QString &condition, const Params &params)
{
    std::vector<qint64> out;
    // The set's own WHERE is not applied, so rows outside the set can be returned. They do no
    // harm, as findFrom looks up just the keys it holds.
    const QString overFields =
        QStringLiteral("SELECT rs_key_ FROM (SELECT %1.rowid AS rs_key_, %2 FROM %3) WHERE (%4)")
            .arg(qualifier_, selectList_, source_, condition);
    try {
        Query q = db_->query(overFields, params_.mid(0, selectParams_) + params);
        while (q.next())
            out.push_back(q.value(0).toLongLong());
        return out;
    } catch (const DbError &first) {
        // Only a general error, such as an unknown column, is worth a second attempt; other kinds
        // go straight to the caller.
        if (first.kind() != DbError::Kind::General)
            throw;
        try {
            // The select list is gone from this form, so its parameters are not bound either.
            Query q = db_->query(
                QStringLiteral("SELECT %1.rowid FROM %2 WHERE (%3)").arg(qualifier_, source_, condition), params);
            while (q.next())
                out.push_back(q.value(0).toLongLong());
            return out;
        } catch (const DbError &) {
            // If the fallback fails too, the error reported is that of the first form, the one
            // built on the set's fields.
            throw first;
        }
    }
}

// A copy has no table to ask: each row's values are bound as a one-row source for the condition,
// keeping the collating sequence of the columns they came from.
QString Recordset::copyConditionSql(const QString &condition) const
{
    QStringList columns;
    for (int i = 0; i < fieldCount(); ++i)
        columns << QStringLiteral("?%1 COLLATE %2 AS %3")
                       .arg(i + 1)
                       .arg(quoteIdentifier(collations_.at(i)), quoteIdentifier(fieldNames_.at(i)));
    // Both texts go in through a single arg call, so a "%2" inside a field name is not replaced by
    // the condition.
    return QStringLiteral("SELECT 1 FROM (SELECT %1) WHERE (%2)").arg(columns.join(QLatin1String(", ")), condition);
}

// ---------------------------------------------------------------- editing

void Recordset::addNew()
{
    requireEditable();
    leaveRow();
    // Starts with all fields invalid and unmarked. The position does not change until update has
    // inserted the row.
    buffer_ = QVariantList(fieldCount());
    changed_.assign(static_cast<size_t>(fieldCount()), false);
    editMode_ = EditMode::AddNew;
}

void Recordset::edit()
{
    requireEditable();
    // Ends an earlier edit first, which also lets go of its transaction before a new one is begun.
    leaveRow();
    requireCurrent();
    // An immediate transaction takes SQLite's write lock now, before the row is read, so no other
    // connection can change the row between this read and update.
    if (lockEdits_)
        editLock_ = std::make_unique<Transaction>(*db_, Transaction::Mode::Immediate);
    try {
        // Start from the row as it is now, not as it was read earlier.
        dropPage(pos_);
        buffer_ = currentRow();
    } catch (...) {
        // A failed read must not leave the transaction open, since the edit mode has not been set
        // and leaveRow would not clean up.
        editLock_.reset();
        throw;
    }
    changed_.assign(static_cast<size_t>(fieldCount()), false);
    editMode_ = EditMode::Edit;
}

void Recordset::setValue(int field, const QVariant &value)
{
    if (editMode_ == EditMode::None)
        throw DbError(DbError::Kind::General, QStringLiteral("Aggiornamento senza AddNew o Edit."), sql_);
    requireField(field);
    if (!isFieldUpdatable(field))
        throw DbError(DbError::Kind::General,
                      QStringLiteral("Campo non aggiornabile: %1").arg(fieldNames_.at(field)), sql_);
    // Touches the buffer alone. The field counts as changed even if the value is the same, and
    // update writes just the marked fields.
    buffer_[field] = value;
    changed_[static_cast<size_t>(field)] = true;
}

void Recordset::setValue(const QString &name, const QVariant &value)
{
    const int field = fieldIndex(name);
    if (field < 0)
        throw DbError(DbError::Kind::General, QStringLiteral("Campo non trovato: %1").arg(name), sql_);
    setValue(field, value);
}

void Recordset::update()
{
    if (editMode_ == EditMode::None)
        throw DbError(DbError::Kind::General, QStringLiteral("Aggiornamento senza AddNew o Edit."), sql_);

    QStringList columns;
    Params values;
    for (int i = 0; i < fieldCount(); ++i) {
        // Two fields may come from one column, as in "SELECT name, name AS n". SQL should name the
        // column once, so the first changed field supplies the value.
        if (changed_[static_cast<size_t>(i)] && !columns.contains(originColumns_.at(i), Qt::CaseInsensitive)) {
            columns << originColumns_.at(i);
            values << buffer_.at(i);
        }
    }

    // On failure the buffer stays open, so the caller can retry a busy write or cancel.
    if (editMode_ == EditMode::Edit) {
        // With nothing changed no UPDATE is sent, but the edit still ends normally and its
        // transaction is committed.
        if (!columns.isEmpty()) {
            QStringList sets;
            for (const QString &c : columns)
                sets << quoteIdentifier(c) + QLatin1String(" = ?");
            const int written = db_->exec(
                QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table_, sets.join(QLatin1String(", "))),
                values + Params{keys_[static_cast<size_t>(pos_)]});
            // No row written means the row was deleted meanwhile.
            if (written == 0)
                throw DbError(DbError::Kind::NotFound, QStringLiteral("Record eliminato."), sql_);
        }
        if (editLock_)
            editLock_->commit();
        // The page is read again on next use, so computed fields and changes made by triggers show
        // up.
        dropPage(pos_);
    } else {
        if (columns.isEmpty()) {
            db_->exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table_));
        } else {
            QStringList quoted;
            for (const QString &c : columns)
                quoted << quoteIdentifier(c);
            // One mark and then one more for each further column: three columns give "?, ?, ?".
            const QString marks = QStringLiteral("?") + QStringLiteral(", ?").repeated(columns.size() - 1);
            db_->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(table_, quoted.join(QLatin1String(", ")), marks),
                      values);
        }
        // The new row goes to the end of the set whatever the ORDER BY or WHERE says, and becomes
        // current. A requery puts it in its proper place or leaves it out.
        keys_.push_back(db_->lastInsertRowId());
        pos_ = recordCount() - 1;
        onGap_ = false;
        // The last page may be cached without the new row: with 10 rows, page 0 holds 10 slots and
        // the new position 10 would lie past its end.
        dropPage(pos_);
    }
    editLock_.reset();
    editMode_ = EditMode::None;
    buffer_.clear();
    // The written values may change which rows match the last search, so findNext has to ask
    // again.
    matchesValid_ = false;
    lastModified_ = keys_[static_cast<size_t>(pos_)];
}

void Recordset::cancelUpdate()
{
    editMode_ = EditMode::None;
    buffer_.clear();
    changed_.clear();
    // The transaction is let go without a commit; nothing was written under it, since setValue
    // fills just the buffer.
    editLock_.reset();
}

void Recordset::deleteCurrent()
{
    requireEditable();
    leaveRow();
    requireCurrent();
    db_->exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table_), {keys_[static_cast<size_t>(pos_)]});
    // The following row moves into this position, so pos_ stays unchanged and onGap_ tells that
    // the row there has not been moved to yet.
    keys_.erase(keys_.begin() + pos_);
    onGap_ = true;
    // All later rows move up by one, so row 64 becomes row 63 and belongs to page 0; cached pages
    // would show the wrong rows.
    invalidate();
}

}  // namespace platform
