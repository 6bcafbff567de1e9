#include "database.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QFileInfo>

namespace platform {

namespace {

constexpr size_t kStatementCacheSize = 64;

QString sqlError(sqlite3 *db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

DbError::Kind kindOf(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbError::Kind::Busy;
    case SQLITE_CONSTRAINT:
        return DbError::Kind::Constraint;
    case SQLITE_NOTADB:
        return DbError::Kind::WrongKey;
    default:
        return DbError::Kind::General;
    }
}

int keyConnection(sqlite3 *db, const QString &key)
{
    const QByteArray k = key.toUtf8();
    return sqlite3_key(db, k.constData(), k.size());
}

}  // namespace

DbError::DbError(Kind kind, const QString &message, const QString &source)
    : std::runtime_error(message.toStdString()), kind_(kind), message_(message), source_(source)
{
}

QVariant toSqlValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        return dt.isValid() ? QVariant(dt.toString(Qt::ISODate)) : QVariant();
    }
    case QMetaType::Bool:
        return QVariant(value.toBool() ? 1 : 0);
    default:
        return value;
    }
}

// ---------------------------------------------------------------- Query

Query::Query(Database *db, sqlite3_stmt *stmt, const QString &sql) : db_(db), stmt_(stmt), sql_(sql) {}

Query::Query(Query &&other) noexcept
    : db_(other.db_), stmt_(other.stmt_), sql_(std::move(other.sql_)), done_(other.done_)
{
    other.db_ = nullptr;
    other.stmt_ = nullptr;
}

Query &Query::operator=(Query &&other) noexcept
{
    if (this != &other) {
        release();
        db_ = other.db_;
        stmt_ = other.stmt_;
        sql_ = std::move(other.sql_);
        done_ = other.done_;
        other.db_ = nullptr;
        other.stmt_ = nullptr;
    }
    return *this;
}

Query::~Query() { release(); }

void Query::release()
{
    if (stmt_ && db_)
        db_->recycle(sql_, stmt_);
    stmt_ = nullptr;
    db_ = nullptr;
}

bool Query::next()
{
    if (!stmt_ || done_)
        return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    done_ = true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(stmt_);
    db_->fail(rc, sql_);
}

int Query::columnCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

QString Query::columnName(int column) const
{
    return stmt_ ? QString::fromUtf8(sqlite3_column_name(stmt_, column)) : QString();
}

int Query::columnIndex(const QString &name) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Query::value(int column) const
{
    if (!stmt_ || column < 0 || column >= columnCount())
        return {};
    // One call into the statement per value; the connection is used from one thread.
    sqlite3_value *v = sqlite3_column_value(stmt_, column);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
        return QVariant(QString::fromUtf8(text, sqlite3_value_bytes(v)));
    }
    case SQLITE_BLOB: {
        const auto *blob = static_cast<const char *>(sqlite3_value_blob(v));
        return QVariant(QByteArray(blob, sqlite3_value_bytes(v)));
    }
    default:
        return {};
    }
}

QVariant Query::value(const QString &name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw DbError(DbError::Kind::General, QStringLiteral("Campo non trovato: %1").arg(name), sql_);
    return value(i);
}

QString Query::text(int column) const
{
    if (!stmt_ || column < 0 || column >= columnCount())
        return {};
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column)) : QString();
}

qint64 Query::integer(int column) const
{
    return stmt_ && column >= 0 && column < columnCount() ? sqlite3_column_int64(stmt_, column) : 0;
}

double Query::real(int column) const
{
    return stmt_ && column >= 0 && column < columnCount() ? sqlite3_column_double(stmt_, column) : 0.0;
}

QVariantList Query::row() const
{
    QVariantList r;
    const int n = columnCount();
    r.reserve(n);
    for (int i = 0; i < n; ++i)
        r.append(value(i));
    return r;
}

// ---------------------------------------------------------------- Database

Database::Database() = default;

Database::~Database() { close(); }

void Database::open(const QString &path, const QString &key, OpenMode mode)
{
    close();
    const bool exists = QFileInfo::exists(path);
    if (!exists && mode == OpenMode::Existing)
        throw DbError(DbError::Kind::NotFound, QStringLiteral("File non trovato: %1").arg(path), path);

    // One thread uses a connection (the statement cache here is not guarded either), so SQLite's
    // own lock on every call would only cost time.
    // CREATE is given even for an existing file: attached files (the encrypted copies among them)
    // inherit these flags and must be able to come into being.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db ? sqlError(db) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw DbError(kindOf(rc), msg, path);
    }
    keyConnection(db, key);
    // Before the first read: another workstation may be writing while we open.
    sqlite3_busy_timeout(db, kDefaultBusyTimeoutMs);
    const QString setup = QStringLiteral("PRAGMA cipher_page_size = %1; PRAGMA cipher_default_page_size = %1; "
                                         "PRAGMA cache_size = -%2; PRAGMA foreign_keys = OFF;")
                              .arg(kPageSize)
                              .arg(kCacheKiB);
    rc = sqlite3_exec(db, setup.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        // The first read of the schema is where a wrong key shows.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = sqlError(db);
        sqlite3_close(db);
        if (!exists)
            QFile::remove(path);
        const auto kind = (rc & 0xff) == SQLITE_NOTADB ? DbError::Kind::WrongKey : kindOf(rc);
        throw DbError(kind, msg, path);
    }
    db_ = db;
    path_ = QFileInfo(path).absoluteFilePath();
    sqlite3_extended_result_codes(db_, 0);
    savepointDepth_ = 0;
}

void Database::close()
{
    if (!db_)
        return;
    clearStatementCache();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
    savepointDepth_ = 0;
}

void Database::checkOpen() const
{
    if (!db_)
        throw DbError(DbError::Kind::General, QStringLiteral("Archivio non aperto"));
}

void Database::fail(int rc, const QString &sql) const
{
    throw DbError(kindOf(rc), db_ ? sqlError(db_) : QStringLiteral("Archivio non aperto"), sql);
}

Database::IdleStatements &Database::idleFor(const QString &sql)
{
    auto it = cache_.find(sql);
    if (it == cache_.end()) {
        // Statements built on the fly would grow the cache without end: start again instead.
        if (cache_.size() >= kStatementCacheSize)
            clearStatementCache();
        it = cache_.emplace(sql, IdleStatements()).first;
    }
    return it->second;
}

sqlite3_stmt *Database::take(IdleStatements &idle, const QString &sql)
{
    if (!idle.empty()) {
        sqlite3_stmt *stmt = idle.back();
        idle.pop_back();
        --idleCount_;
        return stmt;
    }
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db_, utf8.constData(), utf8.size(), &stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(rc, sql);
    return stmt;
}

sqlite3_stmt *Database::prepare(const QString &sql)
{
    checkOpen();
    return take(idleFor(sql), sql);
}

void Database::putBack(IdleStatements &idle, sqlite3_stmt *stmt)
{
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (!db_ || idleCount_ >= kStatementCacheSize) {
        sqlite3_finalize(stmt);
        return;
    }
    idle.push_back(stmt);
    ++idleCount_;
}

void Database::recycle(const QString &sql, sqlite3_stmt *stmt)
{
    if (!db_) {
        sqlite3_finalize(stmt);
        return;
    }
    putBack(idleFor(sql), stmt);
}

void Database::clearStatementCache()
{
    for (auto &entry : cache_)
        for (sqlite3_stmt *stmt : entry.second)
            sqlite3_finalize(stmt);
    cache_.clear();
    idleCount_ = 0;
}

void Database::bind(sqlite3_stmt *stmt, const Params &params, const QString &sql, bool copy)
{
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != params.size()) {
        recycle(sql, stmt);
        throw DbError(DbError::Kind::General,
                      QStringLiteral("Parametri attesi %1, forniti %2").arg(expected).arg(params.size()), sql);
    }
    // All text goes to UTF-8 in one buffer sized up front, so that the pointers bound stay put.
    qsizetype room = 0;
    for (const QVariant &v : params)
        if (v.typeId() == QMetaType::QString)
            room += 3 * static_cast<const QString *>(v.constData())->size();
    if (static_cast<size_t>(room) > scratch_.size())
        scratch_.resize(static_cast<size_t>(room));
    char *out = scratch_.data();
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    const auto textLifetime = copy ? SQLITE_TRANSIENT : SQLITE_STATIC;

    for (int i = 0; i < params.size(); ++i) {
        const QVariant &p = params.at(i);
        const int pos = i + 1;
        const void *data = p.constData();
        int rc = SQLITE_OK;
        // The common types are read in place: the generic conversions cost more than the bind.
        switch (p.typeId()) {
        case QMetaType::UnknownType:
            rc = sqlite3_bind_null(stmt, pos);
            break;
        case QMetaType::QString: {
            const QString &text = *static_cast<const QString *>(data);
            if (text.isNull()) {
                rc = sqlite3_bind_null(stmt, pos);
                break;
            }
            char *end = encoder.appendToBuffer(out, text);
            rc = sqlite3_bind_text(stmt, pos, out, static_cast<int>(end - out), textLifetime);
            out = end;
            break;
        }
        case QMetaType::Int:
            rc = sqlite3_bind_int64(stmt, pos, *static_cast<const int *>(data));
            break;
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(stmt, pos, *static_cast<const qlonglong *>(data));
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(stmt, pos, *static_cast<const double *>(data));
            break;
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(stmt, pos, *static_cast<const bool *>(data) ? 1 : 0);
            break;
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
            rc = sqlite3_bind_int64(stmt, pos, p.toLongLong());
            break;
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt, pos, p.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray &b = *static_cast<const QByteArray *>(data);
            rc = b.isNull() ? sqlite3_bind_null(stmt, pos)
                            : sqlite3_bind_blob(stmt, pos, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Dates and anything else rarer: through the shared conversion.
            const QVariant v = toSqlValue(p);
            if (v.isNull()) {
                rc = sqlite3_bind_null(stmt, pos);
            } else {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, pos, t.constData(), t.size(), SQLITE_TRANSIENT);
            }
            break;
        }
        }
        if (rc != SQLITE_OK) {
            recycle(sql, stmt);
            fail(rc, sql);
        }
    }
}

int Database::exec(const QString &sql, const Params &params)
{
    checkOpen();
    IdleStatements &idle = idleFor(sql);
    sqlite3_stmt *stmt = take(idle, sql);
    // The statement is done before this returns, so its text can stay in the scratch buffer.
    bind(stmt, params, sql, false);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // Read the message before reset, which may replace it.
        const DbError error(kindOf(rc), sqlError(db_), sql);
        putBack(idle, stmt);
        throw error;
    }
    putBack(idle, stmt);
    return sqlite3_changes(db_);
}

void Database::execScript(const QString &sql)
{
    checkOpen();
    char *err = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : sqlError(db_);
        sqlite3_free(err);
        throw DbError(kindOf(rc), msg, sql);
    }
}

Query Database::query(const QString &sql, const Params &params)
{
    sqlite3_stmt *stmt = prepare(sql);
    bind(stmt, params, sql);
    return Query(this, stmt, sql);
}

QVariant Database::scalar(const QString &sql, const Params &params, const QVariant &defaultValue)
{
    Query q = query(sql, params);
    if (!q.next())
        return defaultValue;
    const QVariant v = q.value(0);
    return v.isNull() ? defaultValue : v;
}

QVariant Database::field(const QString &sql, const QString &fieldName, const Params &params,
                         const QVariant &defaultValue)
{
    Query q = query(sql, params);
    if (!q.next())
        return defaultValue;
    const QVariant v = q.value(fieldName);
    return v.isNull() ? defaultValue : v;
}

std::vector<QVariantList> Database::rows(const QString &sql, const Params &params)
{
    std::vector<QVariantList> out;
    Query q = query(sql, params);
    while (q.next())
        out.push_back(q.row());
    return out;
}

qint64 Database::lastInsertRowId() const
{
    checkOpen();
    return sqlite3_last_insert_rowid(db_);
}

int Database::changes() const
{
    checkOpen();
    return sqlite3_changes(db_);
}

QString Database::schemaOf(const QString &table) const
{
    checkOpen();
    // Unqualified names resolve temp first, then main, then attached files in order.
    auto *self = const_cast<Database *>(this);
    QStringList schemas{QStringLiteral("temp"), QStringLiteral("main")};
    schemas += attachedAliases();
    for (const QString &schema : schemas) {
        const QString sql = QStringLiteral("SELECT 1 FROM \"%1\".sqlite_master WHERE type IN ('table','view') "
                                           "AND name = ? COLLATE NOCASE")
                                .arg(schema == QLatin1String("temp") ? QStringLiteral("temp") : schema);
        const QString effective = schema == QLatin1String("temp")
                                      ? QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE type IN "
                                                       "('table','view') AND name = ? COLLATE NOCASE")
                                      : sql;
        if (self->scalar(effective, {table}).isValid())
            return schema;
    }
    return {};
}

bool Database::tableExists(const QString &name) const { return !schemaOf(name).isEmpty(); }

QStringList Database::tables(const QString &schema) const
{
    checkOpen();
    auto *self = const_cast<Database *>(this);
    const QString master = schema.compare(QLatin1String("temp"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("sqlite_temp_master")
                               : QStringLiteral("\"%1\".sqlite_master").arg(schema);
    QStringList out;
    Query q = self->query(QStringLiteral("SELECT name FROM %1 WHERE type = 'table' AND name NOT LIKE "
                                         "'sqlite\\_%' ESCAPE '\\' ORDER BY name")
                              .arg(master));
    while (q.next())
        out << q.value(0).toString();
    return out;
}

std::vector<ColumnInfo> Database::columns(const QString &table) const
{
    const QString schema = schemaOf(table);
    std::vector<ColumnInfo> out;
    if (schema.isEmpty())
        return out;
    auto *self = const_cast<Database *>(this);
    // PRAGMA arguments cannot be bound; the name is checked to exist above and quoted here.
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    Query q = self->query(QStringLiteral("PRAGMA \"%1\".table_info(\"%2\")").arg(schema, quoted));
    while (q.next()) {
        ColumnInfo c;
        c.name = q.value(1).toString();
        c.type = q.value(2).toString();
        c.notNull = q.value(3).toInt() != 0;
        c.defaultValue = q.value(4);
        c.primaryKey = q.value(5).toInt() != 0;
        out.push_back(c);
    }
    return out;
}

bool Database::columnExists(const QString &table, const QString &column) const
{
    for (const ColumnInfo &c : columns(table))
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList Database::indexes(const QString &table) const
{
    const QString schema = schemaOf(table);
    QStringList out;
    if (schema.isEmpty())
        return out;
    auto *self = const_cast<Database *>(this);
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    Query q = self->query(QStringLiteral("PRAGMA \"%1\".index_list(\"%2\")").arg(schema, quoted));
    while (q.next())
        out << q.value(1).toString();
    return out;
}

void Database::attach(const QString &path, const QString &key, const QString &alias)
{
    checkOpen();
    if (!QFileInfo::exists(path))
        throw DbError(DbError::Kind::NotFound, QStringLiteral("File non trovato: %1").arg(path), path);
    // The alias is an identifier and cannot be bound: accept only a plain name.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(alias).hasMatch())
        throw DbError(DbError::Kind::General, QStringLiteral("Nome non valido: %1").arg(alias));
    exec(QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(alias), {path, key});
    try {
        scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(alias));
    } catch (const DbError &e) {
        try {
            detach(alias);
        } catch (const DbError &) {
        }
        throw DbError(e.kind() == DbError::Kind::General ? DbError::Kind::WrongKey : e.kind(), e.message(), path);
    }
}

void Database::detach(const QString &alias)
{
    clearStatementCache();
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(alias).hasMatch())
        throw DbError(DbError::Kind::General, QStringLiteral("Nome non valido: %1").arg(alias));
    exec(QStringLiteral("DETACH DATABASE %1").arg(alias));
}

QStringList Database::attachedAliases() const
{
    checkOpen();
    auto *self = const_cast<Database *>(this);
    QStringList out;
    Query q = self->query(QStringLiteral("PRAGMA database_list"));
    while (q.next()) {
        const QString name = q.value(1).toString();
        if (name != QLatin1String("main") && name != QLatin1String("temp"))
            out << name;
    }
    return out;
}

QString Database::attachedPath(const QString &alias) const
{
    checkOpen();
    auto *self = const_cast<Database *>(this);
    Query q = self->query(QStringLiteral("PRAGMA database_list"));
    while (q.next())
        if (q.value(1).toString().compare(alias, Qt::CaseInsensitive) == 0)
            return q.value(2).toString();
    return {};
}

void Database::exportCopy(const QString &destPath, const QString &key)
{
    checkOpen();
    if (QFileInfo::exists(destPath) && !QFile::remove(destPath))
        throw DbError(DbError::Kind::General, QStringLiteral("Impossibile sostituire %1").arg(destPath), destPath);
    static const QString alias = QStringLiteral("tessaro_copy");
    exec(QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(alias), {destPath, key});
    try {
        scalar(QStringLiteral("SELECT sqlcipher_export('%1')").arg(alias));
    } catch (...) {
        detach(alias);
        QFile::remove(destPath);
        throw;
    }
    detach(alias);
}

void Database::setNamedQuery(const QString &name, const QString &sql, const Params &params)
{
    namedQueries_[name.toUpper()] = NamedQuery{sql, params};
}

void Database::removeNamedQuery(const QString &name) { namedQueries_.erase(name.toUpper()); }

bool Database::hasNamedQuery(const QString &name) const { return namedQueries_.count(name.toUpper()) > 0; }

Database::NamedQuery Database::namedQuery(const QString &name) const
{
    const auto it = namedQueries_.find(name.toUpper());
    if (it == namedQueries_.end())
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Query non trovata: %1").arg(name));
    return it->second;
}

QStringList Database::namedQueryNames() const
{
    QStringList out;
    for (const auto &entry : namedQueries_)
        out << entry.first;
    return out;
}

Query Database::openNamedQuery(const QString &name)
{
    const NamedQuery q = namedQuery(name);
    return query(q.sql, q.params);
}

void Database::setBusyTimeout(int ms)
{
    checkOpen();
    sqlite3_busy_timeout(db_, ms);
}

bool Database::inTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database &db, Mode mode) : db_(db)
{
    db_.checkOpen();
    if (db_.inTransaction()) {
        savepoint_ = QStringLiteral("sp%1").arg(++db_.savepointDepth_);
        db_.execScript(QStringLiteral("SAVEPOINT %1").arg(savepoint_));
    } else {
        db_.execScript(mode == Mode::Immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    }
}

Transaction::~Transaction()
{
    if (active_) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    if (!active_)
        return;
    if (savepoint_.isEmpty()) {
        db_.execScript(QStringLiteral("COMMIT"));
    } else {
        db_.execScript(QStringLiteral("RELEASE %1").arg(savepoint_));
        --db_.savepointDepth_;
    }
    active_ = false;
}

void Transaction::rollback()
{
    if (!active_)
        return;
    active_ = false;
    if (savepoint_.isEmpty()) {
        if (db_.inTransaction())
            db_.execScript(QStringLiteral("ROLLBACK"));
    } else {
        --db_.savepointDepth_;
        db_.execScript(QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(savepoint_));
    }
}

}  // namespace platform
