#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <source_location>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class Progress;

// A database failure. The window's top handler shows message() with the critical icon. A failure of
// the engine carries the Italian text of its kind as its message and the engine's own words only in
// detail(), which is never shown.
class DbError : public std::runtime_error {
public:
    // WrongKey: the file does not open as an archive (not a database, another key, cut short).
    // Busy: another workstation holds the file past the wait (and the one more attempt).
    enum class Kind { General, WrongKey, NotFound, Busy, Constraint, ReadOnly, DiskFull, Corrupt };

    // A failure worded by the program: its message is shown as it is.
    DbError(Kind kind, const QString &message, const QString &source = {});
    // A failure of the engine: the message is dbErrorText(kind).
    static DbError fromEngine(Kind kind, const QString &detail, const QString &source = {});

    Kind kind() const { return kind_; }
    bool isBusy() const { return kind_ == Kind::Busy; }
    QString message() const { return message_; }
    QString detail() const { return detail_; }
    QString source() const { return source_; }

private:
    Kind kind_;
    QString message_;
    QString detail_;
    QString source_;
};

// What the user reads for a failure of the engine of each kind.
QString dbErrorText(DbError::Kind kind);

// The text that search conditions compare: Unicode case folded, accents kept ("NICOLÒ" gives
// "nicolò", never "nicolo"). Every connection offers the same folding to SQL as fold(x).
QString foldCase(const QString &text);

// Bound values: an invalid QVariant and a null QString (QString()) bind NULL; an empty but non-null
// QString (QStringLiteral("")) binds the empty text. Dates bind as ISO text, booleans as 0/1.
using Params = QVariantList;

struct ColumnInfo {
    QString name;
    QString type;
    bool notNull = false;
    QVariant defaultValue;  // the declared default as SQL text, or null
    bool primaryKey = false;
};

class Database;

// Forward-only cursor over one statement. Values come back as: null QVariant for NULL,
// qlonglong, double, QString or QByteArray.
class Query {
public:
    Query(Query &&other) noexcept;
    Query &operator=(Query &&other) noexcept;
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;
    ~Query();

    bool next();
    // The statement sorts or groups all its rows before its first one (an ORDER BY no index serves): the
    // engine does that in a single step that no pulse interrupts, so under long work the first row is
    // fetched on a thread of its own while this one pulses the work's Progress, and "Annulla" stops it.
    void setSortsFirst() { sortsFirst_ = true; }
    int columnCount() const;
    QString columnName(int column) const;
    int columnIndex(const QString &name) const;  // without regard to case; -1 when absent
    QVariant value(int column) const;
    QVariant value(const QString &name) const;   // throws when the column is absent
    QVariantList row() const;
    // Typed reads for loops over many rows, without a QVariant per value; NULL reads as a null
    // string, 0 or 0.0, other types convert as SQLite converts them.
    QString text(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;

private:
    friend class Database;
    friend class Recordset;  // reads the column origins of the statement
    Query(Database *db, sqlite3_stmt *stmt, const QString &sql);
    void release();

    Database *db_ = nullptr;
    sqlite3_stmt *stmt_ = nullptr;
    QString sql_;
    bool done_ = false;
    bool started_ = false;
    bool sortsFirst_ = false;
};

class Database {
public:
    enum class OpenMode { Existing, CreateIfMissing };

    static constexpr int kDefaultBusyTimeoutMs = 5000;
    static constexpr int kPageSize = 4096;
    static constexpr int kCacheKiB = 16384;

    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens a keyed file. A wrong key, a file that is not a database, an empty (0-byte) file and
    // a file cut short throw WrongKey and leave the file as it was; a missing file throws NotFound
    // unless CreateIfMissing; a file held by another connection past the busy wait throws Busy.
    // A file or folder this process may not write opens read-only (see isReadOnly).
    void open(const QString &path, const QString &key, OpenMode mode = OpenMode::Existing);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    QString path() const { return path_; }
    // The main file, or an attached one, cannot be written: every write fails with ReadOnly.
    bool isReadOnly(const QString &schema = QStringLiteral("main")) const;

    // One statement with bound parameters; returns the rows changed.
    int exec(const QString &sql, const Params &params = {}, std::source_location caller = std::source_location::current());
    // One statement whose work the engine does in a single step that no pulse interrupts (a work table
    // emptied whole): under long work it runs on a thread of its own while this one pulses the work's
    // Progress, as a sort does (Query::setSortsFirst). Returns the rows changed.
    int execAside(const QString &sql, const Params &params = {},
                  std::source_location caller = std::source_location::current());
    // Several statements without parameters (structure scripts).
    void execScript(const QString &sql);
    Query query(const QString &sql, const Params &params = {},
                std::source_location caller = std::source_location::current());
    // First column of the first row, or the default when there is no row or the value is null.
    QVariant scalar(const QString &sql, const Params &params = {}, const QVariant &defaultValue = {},
                    std::source_location caller = std::source_location::current());
    // The named field of the first row, or the default when there is no row or the value is null.
    QVariant field(const QString &sql, const QString &fieldName, const Params &params = {},
                   const QVariant &defaultValue = {}, std::source_location caller = std::source_location::current());
    std::vector<QVariantList> rows(const QString &sql, const Params &params = {},
                                   std::source_location caller = std::source_location::current());

    // For the tests only: while an observer is set it hears every statement that exec, query, scalar,
    // field and rows run, with the source file that asked for it. The plan check reads the program's
    // statements this way; nothing sets one in the program.
    using StatementObserver = void (*)(const QString &sql, const char *callerFile);
    static void setStatementObserver(StatementObserver observer) { statementObserver_ = observer; }
    qint64 lastInsertRowId() const;
    int changes() const;

    // Introspection over main, temp and attached schemas.
    bool tableExists(const QString &name) const;
    QString schemaOf(const QString &table) const;  // "main", "temp", an alias, or empty
    QStringList tables(const QString &schema = QStringLiteral("main")) const;
    std::vector<ColumnInfo> columns(const QString &table) const;
    bool columnExists(const QString &table, const QString &column) const;
    QStringList indexes(const QString &table) const;

    void attach(const QString &path, const QString &key, const QString &alias);
    void detach(const QString &alias);
    QStringList attachedAliases() const;
    QString attachedPath(const QString &alias) const;

    // A consistent, encrypted copy of the main file while it is open, packed: free pages are left out.
    // One long statement.
    void exportCopy(const QString &destPath, const QString &key);
    // A consistent, encrypted copy of the main file page for page into DESTPATH, which must not exist, a
    // few hundred pages at a time. After each, STEP hears the pages copied and the pages in all; when it
    // answers false the copy stops, its file goes and copyTo answers false. Other connections may read
    // meanwhile but not write. Throws DbError.
    bool copyTo(const QString &destPath, const QString &key, const std::function<bool(qint64 done, qint64 total)> &step);
    // Pages this connection has read from its files, not from its cache, since it opened: how far a long
    // read of a whole file (a check) has got.
    qint64 pagesRead() const;

    // One step of long work that cannot pulse (a large file removed or renamed, a connection opened or closed)
    // and reaches nothing that the program may use meanwhile: under long work, on the program's own thread,
    // it runs on a thread of its own while this one pulses the work's Progress, and goes to its end whatever
    // the user asks; elsewhere it just runs. What it throws comes out here. FILE is the file it concerns.
    // Opening and closing a connection under long work go aside this way by themselves.
    static void aside(const QString &file, const std::function<void()> &step);
    // For the tests only: while set, every step set aside (these, a long sort, a long commit) is handed to it,
    // with the file it concerns, on the thread that runs it; the step runs when the observer runs it, and what
    // the observer throws is the step's failure.
    using AsideObserver = std::function<void(const QString &file, const std::function<void()> &step)>;
    static void setAsideObserver(AsideObserver observer);
    // Removes a database file and the engine's journal beside it, aside (freeing a file of hundreds of
    // megabytes is a long moment for the file system) when there is one.
    static void removeFile(const QString &path);

    // Stored queries: named SQL with bound parameters that this program holds for the session (never
    // views in the file, so workstations cannot overwrite each other's). A report names one as its source.
    struct NamedQuery {
        QString sql;
        Params params;
    };
    void setNamedQuery(const QString &name, const QString &sql, const Params &params = {});
    void removeNamedQuery(const QString &name);
    bool hasNamedQuery(const QString &name) const;
    NamedQuery namedQuery(const QString &name) const;  // throws NotFound
    QStringList namedQueryNames() const;
    Query openNamedQuery(const QString &name);

    // While another connection holds the file, a statement waits up to the busy timeout (a bounded
    // total, with short retries). Outside a transaction (a single write, a read before its first
    // row, the BEGIN of a transaction) it then calls the busy prompt and waits once more as long;
    // a failure after that throws Busy. A COMMIT waits but never prompts: meanwhile it keeps every
    // reader out. A statement inside a transaction waits but is not started again. The timeout
    // holds for the opening too and stays across open and close.
    void setBusyTimeout(int ms);
    // By default the "Record in uso attendere!" box; an empty prompt means no second attempt.
    using BusyPrompt = std::function<void()>;
    void setBusyPrompt(BusyPrompt prompt);
    bool inTransaction() const;
    sqlite3 *handle() const { return db_; }

    // A statement that works at length (a copy or a check of the whole file) calls PULSE now and then
    // while it runs, so that the program can repaint meanwhile. PULSE must not use this connection.
    // Empty: the pulse of the Progress under way, if any, so that every long statement of long work keeps
    // the window alive. Holds until the connection closes. A statement asked of this connection from
    // inside a pulse (a timer's, say) is refused as busy: the engine cannot run two at once. Once the user
    // has asked to stop work that allows it (Progress::stopAsked), the statement running under it is
    // interrupted and throws WorkStopped.
    void setPulse(std::function<void()> pulse);

private:
    friend class Query;
    friend class Transaction;
    using IdleStatements = std::vector<sqlite3_stmt *>;
    sqlite3_stmt *prepare(const QString &sql);
    sqlite3_stmt *take(IdleStatements &idle, const QString &sql);
    IdleStatements &idleFor(const QString &sql);
    // Text values are bound from scratch_; with copy false they are only valid until the next bind.
    void bind(sqlite3_stmt *stmt, const Params &params, const QString &sql, bool copy = true);
    void recycle(const QString &sql, sqlite3_stmt *stmt);
    void putBack(IdleStatements &idle, sqlite3_stmt *stmt);
    void clearStatementCache();
    [[noreturn]] void fail(int rc, const QString &sql) const;
    void checkOpen() const;
    // The bounded wait of one operation on a file held by another connection.
    static int onBusy(void *self, int count);
    static int onProgress(void *self);
    void startOperation()
    {
        if (pulsing_)
            throw DbError(DbError::Kind::Busy, QStringLiteral("Archivio occupato: riprovare al termine dell'operazione in corso."));
        busyWait_.active = false;
    }
    bool waitWhileBusy();
    template <typename Attempt>
    int retryWhileBusy(int rc, Attempt attempt, bool mayPrompt = true);
    // One statement to its end; a busy failure tried again when `retryable`, after the prompt
    // when `mayPrompt`.
    int run(const QString &sql, const Params &params, bool retryable, bool mayPrompt);
    int runStarted(const QString &sql, const Params &params, bool retryable, bool mayPrompt);
    // The COMMIT of a transaction that has worked for LASTED.
    void commit(std::chrono::steady_clock::duration lasted);
    // WORK, which uses this connection, runs aside (see the static aside) while this one pulses PROGRESS,
    // refusing statements meanwhile as any pulse does. With `stoppable`, a stop the user asks interrupts
    // the statement running.
    int aside(Progress &progress, bool stoppable, const std::function<int()> &work);

    static void observe(const QString &sql, const std::source_location &caller)
    {
        if (statementObserver_)
            statementObserver_(sql, caller.file_name());
    }
    static inline StatementObserver statementObserver_ = nullptr;

    sqlite3 *db_ = nullptr;
    QString path_;
    // Prepared statements not in use, by SQL text: a statement run again skips parsing.
    std::unordered_map<QString, IdleStatements> cache_;
    size_t idleCount_ = 0;
    unsigned cacheGeneration_ = 0;  // counts the emptyings of cache_
    std::string scratch_;
    std::map<QString, NamedQuery> namedQueries_;  // keyed by upper-case name
    int savepointDepth_ = 0;
    int busyTimeoutMs_ = kDefaultBusyTimeoutMs;
    struct {
        bool active = false;
        std::chrono::steady_clock::time_point deadline;
    } busyWait_;
    BusyPrompt busyPrompt_;
    std::function<void()> pulse_;
    bool pulsing_ = false;
};

// All or nothing. Nested inside another transaction it becomes a savepoint, so committing the
// inner one never commits the outer one's work. The commit of a long transaction of long work pulses the
// work's progress while the engine writes.
class Transaction {
public:
    enum class Mode { Deferred, Immediate };

    explicit Transaction(Database &db, Mode mode = Mode::Deferred);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();

private:
    Database &db_;
    QString savepoint_;
    bool active_ = true;
    std::chrono::steady_clock::time_point begun_ = std::chrono::steady_clock::now();
};

// Value conversions shared by the layer: dates travel as ISO text.
QVariant toSqlValue(const QVariant &value);

// A table's or a column's name as SQL text: in double quotes, a quote inside doubled.
QString quoteIdentifier(const QString &name);

}  // namespace platform
