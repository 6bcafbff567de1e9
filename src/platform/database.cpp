#include "database.h"
#include "aside.h"
#include "progress.h"

#include "names.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "platform/msgbox.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <thread>

#include <fcntl.h>
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

namespace {

constexpr size_t kStatementCacheSize = 64;
// Some thousands of the engine's steps take a few milliseconds.
constexpr int kStepsAPulse = 20000;

#if defined(__GLIBC__)
// Work set aside on a thread of its own (a sort of every row of a print, a commit) allocates from the one
// heap of the program: what it frees then serves the pages laid out next, instead of lying idle in a heap
// of that thread's and adding itself to the program's peak.
const int g_oneHeap = [] { return mallopt(M_ARENA_MAX, 1); }();
#endif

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
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:  // a journal the folder cannot take
        return DbError::Kind::ReadOnly;
    case SQLITE_FULL:
        return DbError::Kind::DiskFull;
    case SQLITE_CORRUPT:
        return DbError::Kind::Corrupt;
    default:
        return DbError::Kind::General;
    }
}

bool isBusyCode(int rc) { return kindOf(rc) == DbError::Kind::Busy; }

DbError engineError(int rc, const QString &detail, const QString &source)
{
    return DbError::fromEngine(kindOf(rc), detail, source);
}

// A statement's failure. Only the progress handler interrupts statements, where the user stopped work
// that allows it: that is no failure to report.
[[noreturn]] void raise(int rc, const QString &detail, const QString &source)
{
    if ((rc & 0xff) == SQLITE_INTERRUPT)
        throw WorkStopped{};
    throw engineError(rc, detail, source);
}

// The normal pointer while the box is up: the caller's busy pointer comes back after it.
void recordInUse()
{
    const bool busyPointer = QApplication::overrideCursor() != nullptr;
    if (busyPointer)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    MsgBox(QStringLiteral("Record in uso attendere!"), Buttons::Ok, Icon::Information);
    if (busyPointer)
        QApplication::restoreOverrideCursor();
}

bool writable(const QString &path) { return ::access(QFile::encodeName(path).constData(), W_OK) == 0; }

// SQL's fold(x): the same folding as foldCase, ASCII text without a detour through QString.
void foldFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    sqlite3_value *value = argv[0];
    if (sqlite3_value_type(value) != SQLITE_TEXT) {
        sqlite3_result_value(context, value);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    const int size = sqlite3_value_bytes(value);
    bool ascii = true;
    for (int i = 0; i < size && ascii; ++i)
        ascii = static_cast<unsigned char>(text[i]) < 0x80;
    if (ascii) {
        std::string out(text, static_cast<size_t>(size));
        for (char &c : out)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        sqlite3_result_text(context, out.data(), size, SQLITE_TRANSIENT);
        return;
    }
    const QByteArray folded = foldCase(QString::fromUtf8(text, size)).toUtf8();
    sqlite3_result_text(context, folded.constData(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

// SQL's COLLATE NAMES: the order of persons' names that compareNames gives.
int namesCollation(void *, int sizeA, const void *a, int sizeB, const void *b)
{
    return compareNames(QString::fromUtf8(static_cast<const char *>(a), sizeA),
                        QString::fromUtf8(static_cast<const char *>(b), sizeB));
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

DbError DbError::fromEngine(Kind kind, const QString &detail, const QString &source)
{
    DbError error(kind, dbErrorText(kind), source);
    error.detail_ = detail;
    return error;
}

QString dbErrorText(DbError::Kind kind)
{
    switch (kind) {
    case DbError::Kind::Busy:
        return QStringLiteral("Archivio in uso, riprovare");
    case DbError::Kind::WrongKey:
        return QStringLiteral("Archivio dati non valido o chiave errata");
    case DbError::Kind::NotFound:
        return QStringLiteral("Archivio dati non trovato");
    case DbError::Kind::ReadOnly:
        return QStringLiteral("Archivio in sola lettura: le modifiche non sono state salvate");
    case DbError::Kind::DiskFull:
        return QStringLiteral("Spazio su disco esaurito: le modifiche non sono state salvate");
    case DbError::Kind::Corrupt:
        return QStringLiteral("Archivio dati danneggiato");
    case DbError::Kind::Constraint:
        return QStringLiteral("Dati rifiutati dall'archivio: codice già presente o valore non ammesso");
    case DbError::Kind::General:
        break;
    }
    return QStringLiteral("Errore nell'accesso all'archivio dati");
}

QString foldCase(const QString &text) { return text.toCaseFolded(); }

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

// ---------------------------------------------------------------- busy wait

// SQLite's own wait sleeps ever longer and keeps no queue, so under many writers one of them may
// starve past any bound; short jittered sleeps keep every waiter in the race. Some conflicts are
// returned at once without the wait: the loop gives those the same bounded retries.
template <typename Attempt>
int Database::retryWhileBusy(int rc, Attempt attempt, bool mayPrompt)
{
    for (int round = 0; isBusyCode(rc); ++round) {
        while (isBusyCode(rc) && waitWhileBusy())
            rc = attempt();
        if (!isBusyCode(rc) || round > 0 || !mayPrompt || !busyPrompt_)
            break;
        busyPrompt_();
        startOperation();
        rc = attempt();
    }
    return rc;
}

int Database::onBusy(void *self, int) { return static_cast<Database *>(self)->waitWhileBusy() ? 1 : 0; }

bool Database::waitWhileBusy()
{
    const auto now = std::chrono::steady_clock::now();
    if (!busyWait_.active) {
        busyWait_.active = true;
        busyWait_.deadline = now + std::chrono::milliseconds(busyTimeoutMs_);
    }
    if (now >= busyWait_.deadline)
        return false;
    const auto pause = std::chrono::milliseconds(1 + QRandomGenerator::global()->bounded(8));
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(pause, busyWait_.deadline - now));
    return true;
}

void Database::setBusyTimeout(int ms)
{
    busyTimeoutMs_ = std::max(ms, 0);
    if (db_)
        sqlite3_busy_handler(db_, &Database::onBusy, this);
}

void Database::setBusyPrompt(BusyPrompt prompt) { busyPrompt_ = std::move(prompt); }

// ---------------------------------------------------------------- Query

Query::Query(Database *db, sqlite3_stmt *stmt, const QString &sql) : db_(db), stmt_(stmt), sql_(sql) {}

Query::Query(Query &&other) noexcept
    : db_(other.db_), stmt_(other.stmt_), sql_(std::move(other.sql_)), done_(other.done_), started_(other.started_),
      sortsFirst_(other.sortsFirst_)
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
        started_ = other.started_;
        sortsFirst_ = other.sortsFirst_;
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
    db_->startOperation();
    const bool retryable = !started_ && !db_->inTransaction();
    Progress *progress = started_ || !sortsFirst_ ? nullptr : Progress::current();
    const auto step = [this, progress] {
        return progress ? db_->aside(*progress, true, [this] { return sqlite3_step(stmt_); }) : sqlite3_step(stmt_);
    };
    int rc = step();
    // Nothing was read yet: the statement may start again.
    if (retryable)
        rc = db_->retryWhileBusy(rc, [this, &step] {
            sqlite3_reset(stmt_);
            return step();
        });
    started_ = true;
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

Database::Database() : busyPrompt_(&recordInUse) {}

Database::~Database() { close(); }

void Database::open(const QString &path, const QString &key, OpenMode mode)
{
    close();
    const QFileInfo info(path);
    const bool exists = info.exists();
    if (!exists && mode == OpenMode::Existing)
        throw DbError(DbError::Kind::NotFound, QStringLiteral("File non trovato: %1").arg(path), path);
    // The engine would take an empty file for a new database and open it without a table.
    if (exists && info.isFile() && info.size() == 0)
        throw DbError::fromEngine(DbError::Kind::WrongKey, QStringLiteral("empty file"), path);

    // One thread uses a connection (the statement cache here is not guarded either), so SQLite's
    // own lock on every call would only cost time.
    // CREATE is given even for an existing file: attached files (the encrypted copies among them)
    // inherit these flags and must be able to come into being. A file that cannot be written, or
    // whose folder cannot take the engine's journal, opens read-only, so that every write fails
    // the same clear way instead of half-way through.
    const bool readOnly = exists && (!writable(path) || !writable(info.absolutePath()));
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                      SQLITE_OPEN_NOMUTEX;
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db ? sqlError(db) : QStringLiteral("out of memory");
        sqlite3_close(db);
        const auto kind = (rc & 0xff) == SQLITE_CANTOPEN ? DbError::Kind::NotFound : kindOf(rc);
        throw DbError::fromEngine(kind, msg, path);
    }
    keyConnection(db, key);
    rc = sqlite3_create_function_v2(db, "fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &foldFunction,
                                    nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_collation_v2(db, "NAMES", SQLITE_UTF8, nullptr, &namesCollation, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = sqlError(db);
        sqlite3_close(db);
        throw engineError(rc, msg, path);
    }
    // Before the first read: another workstation may be writing while we open.
    db_ = db;
    path_ = info.absoluteFilePath();
    sqlite3_busy_handler(db_, &Database::onBusy, this);
    sqlite3_progress_handler(db_, kStepsAPulse, &Database::onProgress, this);
    startOperation();
    // The work tables (TEMP) are held in memory; with the temp schema's auto-vacuum, set before its first
    // table, emptying one gives its memory back instead of keeping the pages for later rows.
    const QString setup = QStringLiteral("PRAGMA cipher_page_size = %1; PRAGMA cipher_default_page_size = %1; "
                                         "PRAGMA cache_size = -%2; PRAGMA foreign_keys = OFF; "
                                         "PRAGMA temp.auto_vacuum = FULL;")
                              .arg(kPageSize)
                              .arg(kCacheKiB);
    // The first read of the schema derives the key from the passphrase, a long moment in the engine's own code
    // that no pulse interrupts: under long work it goes aside. It is where a wrong key shows, and a file cut short.
    const auto firstRead = [db, utf8 = setup.toUtf8()] {
        const int done = sqlite3_exec(db, utf8.constData(), nullptr, nullptr, nullptr);
        return done != SQLITE_OK ? done : sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    };
    try {
        Progress *progress = Progress::current();
        rc = progress ? aside(*progress, false, firstRead) : firstRead();
    } catch (...) {
        sqlite3_close(db);
        db_ = nullptr;
        path_.clear();
        throw;
    }
    if (rc != SQLITE_OK) {
        const QString msg = sqlError(db);
        sqlite3_close(db);
        db_ = nullptr;
        path_.clear();
        if (!exists)
            QFile::remove(path);
        // Whatever keeps the file from reading as a database, short of a lock, makes it no archive.
        const auto kind = isBusyCode(rc) ? DbError::Kind::Busy : DbError::Kind::WrongKey;
        throw DbError::fromEngine(kind, msg, path);
    }
    sqlite3_extended_result_codes(db_, 0);
    savepointDepth_ = 0;
}

bool Database::isReadOnly(const QString &schema) const
{
    checkOpen();
    return sqlite3_db_readonly(db_, schema.toUtf8().constData()) == 1;
}

void Database::setPulse(std::function<void()> pulse)
{
    checkOpen();
    pulse_ = std::move(pulse);
}

int Database::onProgress(void *self)
{
    auto *db = static_cast<Database *>(self);
    if (db->pulsing_)
        return 0;
    db->pulsing_ = true;
    try {
        if (db->pulse_)
            db->pulse_();
        else if (Progress *progress = Progress::current())
            progress->pulse();
    } catch (...) {
        // Nothing may leave the engine's callback; the work goes on and the next pulse tries again.
    }
    db->pulsing_ = false;
    // Stopping work that allows it stops its statement too: the engine undoes what the statement wrote
    // (and, for a write, the transaction around it).
    const Progress *progress = Progress::current();
    return progress && progress->stopAsked() ? 1 : 0;
}

void Database::close()
{
    if (!db_)
        return;
    pulse_ = nullptr;
    clearStatementCache();
    sqlite3 *db = db_;
    const QString path = path_;
    db_ = nullptr;
    path_.clear();
    savepointDepth_ = 0;
    // Once no statement is left on it nothing reaches the engine's connection any more: under long work it
    // hands back its memory (the cache, the work tables) aside. It is closed whatever the observer says.
    bool closed = false;
    if (!sqlite3_next_stmt(db, nullptr)) {
        try {
            aside(path, [db, &closed] {
                sqlite3_close_v2(db);
                closed = true;
            });
        } catch (...) {
        }
    }
    if (!closed)
        sqlite3_close_v2(db);
}

void Database::checkOpen() const
{
    if (!db_)
        throw DbError(DbError::Kind::General, QStringLiteral("Archivio non aperto"));
}

void Database::fail(int rc, const QString &sql) const
{
    raise(rc, db_ ? sqlError(db_) : QStringLiteral("no connection"), sql);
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
    // Reading the structure needs the file: another workstation may hold it.
    const bool retryable = !inTransaction();
    int rc = sqlite3_prepare_v2(db_, utf8.constData(), utf8.size(), &stmt, nullptr);
    if (retryable)
        rc = retryWhileBusy(rc, [&] {
            sqlite3_finalize(stmt);
            stmt = nullptr;
            return sqlite3_prepare_v2(db_, utf8.constData(), utf8.size(), &stmt, nullptr);
        });
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail(rc, sql);
    }
    return stmt;
}

sqlite3_stmt *Database::prepare(const QString &sql)
{
    checkOpen();
    startOperation();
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
    ++cacheGeneration_;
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

int Database::exec(const QString &sql, const Params &params, std::source_location caller)
{
    observe(sql, caller);
    // A statement that failed inside a transaction cannot start again on its own; one outside
    // was undone whole and can.
    return run(sql, params, !inTransaction(), true);
}

int Database::run(const QString &sql, const Params &params, bool retryable, bool mayPrompt)
{
    checkOpen();
    startOperation();
    return runStarted(sql, params, retryable, mayPrompt);
}

int Database::runStarted(const QString &sql, const Params &params, bool retryable, bool mayPrompt)
{
    const unsigned generation = cacheGeneration_;
    IdleStatements &idle = idleFor(sql);
    sqlite3_stmt *stmt = take(idle, sql);
    // The statement is done before this returns, so its text can stay in the scratch buffer.
    bind(stmt, params, sql, false);
    auto step = [stmt] {
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        return rc;
    };
    int rc = step();
    if (retryable && isBusyCode(rc)) {
        // Whatever runs while the wait shows its box reuses the scratch buffer: the text is copied.
        sqlite3_reset(stmt);
        bind(stmt, params, sql, true);
        rc = retryWhileBusy(
            rc,
            [&] {
                sqlite3_reset(stmt);
                return step();
            },
            mayPrompt);
    }
    // Read the message before reset, which may replace it.
    const QString message = rc == SQLITE_DONE ? QString() : sqlError(db_);
    // While a busy box was up the statement cache may have been emptied: `idle` is gone then.
    if (generation == cacheGeneration_)
        putBack(idle, stmt);
    else
        recycle(sql, stmt);
    if (rc != SQLITE_DONE)
        raise(rc, message, sql);
    return sqlite3_changes(db_);
}

void Database::execScript(const QString &sql)
{
    checkOpen();
    startOperation();
    char *err = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : sqlError(db_);
        sqlite3_free(err);
        raise(rc, msg, sql);
    }
}

Query Database::query(const QString &sql, const Params &params, std::source_location caller)
{
    observe(sql, caller);
    sqlite3_stmt *stmt = prepare(sql);
    bind(stmt, params, sql);
    return Query(this, stmt, sql);
}

QVariant Database::scalar(const QString &sql, const Params &params, const QVariant &defaultValue,
                          std::source_location caller)
{
    Query q = query(sql, params, caller);
    if (!q.next())
        return defaultValue;
    const QVariant v = q.value(0);
    return v.isNull() ? defaultValue : v;
}

QVariant Database::field(const QString &sql, const QString &fieldName, const Params &params,
                         const QVariant &defaultValue, std::source_location caller)
{
    Query q = query(sql, params, caller);
    if (!q.next())
        return defaultValue;
    const QVariant v = q.value(fieldName);
    return v.isNull() ? defaultValue : v;
}

int Database::execAside(const QString &sql, const Params &params, std::source_location caller)
{
    Query q = query(sql, params, caller);
    q.setSortsFirst();
    q.next();
    return changes();
}

std::vector<QVariantList> Database::rows(const QString &sql, const Params &params, std::source_location caller)
{
    std::vector<QVariantList> out;
    Query q = query(sql, params, caller);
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
    const QFileInfo info(path);
    if (!info.exists())
        throw DbError(DbError::Kind::NotFound, QStringLiteral("File non trovato: %1").arg(path), path);
    if (info.isFile() && info.size() == 0)
        throw DbError::fromEngine(DbError::Kind::WrongKey, QStringLiteral("empty file"), path);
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
        throw DbError::fromEngine(e.isBusy() ? DbError::Kind::Busy : DbError::Kind::WrongKey, e.detail(), path);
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

namespace {

// What a long copy has written so far is sent on to the disk as it goes, without waiting for it, so that
// its commit, which waits until the whole file is on the disk, finds little left and stalls nobody. It must
// go only once the engine has let go of the file: closing a descriptor drops every lock the process holds
// on the file.
class Writeback {
public:
    explicit Writeback(const QString &path) : path_(QFile::encodeName(path)) {}
    ~Writeback() { letGo(); }
    Writeback(const Writeback &) = delete;
    Writeback &operator=(const Writeback &) = delete;

    // Before the file is removed: an open descriptor would keep its room taken until it closed.
    void letGo()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    void push()
    {
        if (fd_ < 0)
            fd_ = ::open(path_.constData(), O_RDONLY | O_CLOEXEC);
        if (fd_ >= 0)
            ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    }

private:
    QByteArray path_;
    int fd_ = -1;
};

}  // namespace

void Database::exportCopy(const QString &destPath, const QString &key)
{
    checkOpen();
    removeFile(destPath);
    if (QFileInfo::exists(destPath))
        throw DbError(DbError::Kind::General, QStringLiteral("Impossibile sostituire %1").arg(destPath), destPath);
    static const QString alias = QStringLiteral("tessaro_copy");
    Writeback writeback(destPath);
    exec(QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(alias), {destPath, key});
    // The copy's key is derived at its first write, a long moment in the engine's own code: under long
    // work that comes on a thread of its own (the export sets the value anew at its end).
    const QString firstWrite = QStringLiteral("PRAGMA %1.user_version = 0").arg(alias);
    try {
        startOperation();
        if (Progress *progress = Progress::current())
            aside(*progress, true, [this, &firstWrite] { return runStarted(firstWrite, {}, true, false); });
        else
            runStarted(firstWrite, {}, true, false);
    } catch (...) {
        detach(alias);
        writeback.letGo();
        removeFile(destPath);
        throw;
    }
    // The export runs a statement of its own for each table and index, most of a few heavy steps (the
    // schema read anew, a row copied and encrypted), and the handler counts the steps of one statement
    // only: it must come after a few, or it would not come until the tables are made and then seldom.
    constexpr int kExportStepsAPulse = 8;
    sqlite3_progress_handler(db_, kExportStepsAPulse, &Database::onProgress, this);
    const std::function<void()> pulse = pulse_;
    QElapsedTimer sinceWriteback;
    sinceWriteback.start();
    pulse_ = [&] {
        if (pulse)
            pulse();
        else if (Progress *progress = Progress::current())
            progress->pulse();
        if (sinceWriteback.elapsed() >= 50) {
            writeback.push();
            sinceWriteback.restart();
        }
    };
    const auto restore = [&] {
        pulse_ = pulse;
        sqlite3_progress_handler(db_, kStepsAPulse, &Database::onProgress, this);
    };
    try {
        scalar(QStringLiteral("SELECT sqlcipher_export('%1')").arg(alias));
    } catch (...) {
        restore();
        detach(alias);
        writeback.letGo();
        removeFile(destPath);
        throw;
    }
    restore();
    detach(alias);
}

QString quoteIdentifier(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

bool Database::copyTo(const QString &destPath, const QString &key, const std::function<bool(qint64, qint64)> &step)
{
    checkOpen();
    if (QFileInfo::exists(destPath))
        throw DbError(DbError::Kind::General, QStringLiteral("Impossibile sostituire %1").arg(destPath), destPath);
    // A megabyte a step: a few milliseconds between two looks at the user.
    constexpr int kPagesPerStep = 256;
    // One read over every step: no other connection writes meanwhile, so the copy never starts over.
    Transaction reading(*this);
    scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    Writeback writeback(destPath);  // outlives dest's connection
    Database dest;
    dest.open(destPath, key, OpenMode::CreateIfMissing);
    sqlite3_backup *backup = sqlite3_backup_init(dest.db_, "main", db_, "main");
    if (!backup) {
        const int rc = sqlite3_errcode(dest.db_);
        const QString msg = sqlError(dest.db_);
        dest.close();
        writeback.letGo();
        removeFile(destPath);
        throw engineError(rc, msg, destPath);
    }
    int rc = SQLITE_OK;
    bool stopped = false;
    try {
        do {
            startOperation();
            dest.startOperation();
            rc = sqlite3_backup_step(backup, kPagesPerStep);
            writeback.push();
            if ((rc == SQLITE_OK || rc == SQLITE_DONE) && step) {
                const qint64 total = sqlite3_backup_pagecount(backup);
                stopped = !step(total - sqlite3_backup_remaining(backup), total);
            }
        } while (rc == SQLITE_OK && !stopped);
    } catch (...) {
        sqlite3_backup_finish(backup);
        dest.close();
        writeback.letGo();
        removeFile(destPath);
        throw;
    }
    const int finished = sqlite3_backup_finish(backup);
    const QString msg = sqlError(dest.db_);
    dest.close();
    if (stopped || rc != SQLITE_DONE || finished != SQLITE_OK) {
        writeback.letGo();
        removeFile(destPath);
        if (stopped)
            return false;
        throw engineError(rc != SQLITE_DONE ? rc : finished, msg, destPath);
    }
    return true;
}

qint64 Database::pagesRead() const
{
    checkOpen();
    int current = 0;
    int highest = 0;
    sqlite3_db_status(db_, SQLITE_DBSTATUS_CACHE_MISS, &current, &highest, 0);
    return current;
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

// A transaction that worked long has much to write at its COMMIT, which no pulse interrupts (a deletion's
// journal is flushed to disk, maybe a slow shared one). Under long work the engine then commits on a thread
// of its own while this one pulses the work's Progress, refusing statements meanwhile as any pulse does.
void Database::commit(std::chrono::steady_clock::duration lasted)
{
    checkOpen();
    startOperation();
    // A busy COMMIT keeps the transaction and may be tried again; no box while this connection holds the
    // file against every reader.
    const QString sql = QStringLiteral("COMMIT");
    Progress *progress = Progress::current();
    if (!progress || lasted < std::chrono::milliseconds(100)) {
        runStarted(sql, {}, true, false);
        return;
    }
    // The commit goes on whatever the user asks: its own outcome is what counts.
    aside(*progress, false, [this, &sql] { return runStarted(sql, {}, true, false); });
}

int Database::aside(Progress &progress, bool stoppable, const std::function<int()> &work)
{
    pulsing_ = true;
    bool interrupted = false;
    int rc = 0;
    try {
        runAside(progress, path_, [&rc, &work] { rc = work(); }, [&] {
            if (stoppable && !interrupted && progress.stopAsked()) {
                sqlite3_interrupt(db_);
                interrupted = true;
            }
        });
    } catch (...) {
        pulsing_ = false;
        throw;
    }
    pulsing_ = false;
    return rc;
}

void Database::aside(const QString &file, const std::function<void()> &step) { asideUnderWork(file, step); }

void Database::setAsideObserver(AsideObserver observer) { platform::setAsideObserver(std::move(observer)); }

void Database::removeFile(const QString &path)
{
    const QString journal = path + QStringLiteral("-journal");
    if (!QFileInfo::exists(path) && !QFileInfo::exists(journal))
        return;
    aside(path, [&path, &journal] {
        QFile::remove(path);
        QFile::remove(journal);
    });
}

bool Database::inTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database &db, Mode mode) : db_(db)
{
    db_.checkOpen();
    if (db_.inTransaction()) {
        savepoint_ = QStringLiteral("sp%1").arg(++db_.savepointDepth_);
        db_.exec(QStringLiteral("SAVEPOINT %1").arg(savepoint_));
    } else {
        // Nothing is held yet: a busy start waits, asks and tries again like a single write.
        db_.exec(mode == Mode::Immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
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
        db_.commit(std::chrono::steady_clock::now() - begun_);
    } else {
        db_.exec(QStringLiteral("RELEASE %1").arg(savepoint_));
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
        // A stopped write has undone the whole transaction, savepoints included.
        if (db_.inTransaction())
            db_.execScript(QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(savepoint_));
    }
}

}  // namespace platform
