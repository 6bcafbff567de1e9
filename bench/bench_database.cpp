// Inserting and reading back 100 000 rows through Database, side by side with the same work through
// the raw SQLCipher API on a file with the same key, open flags and page/cache settings. The
// counters "layer/raw" give the median ratio per piece of work (the aim: within 1.2).

#include "platform/database.h"
#include "platform/recordset.h"

// Registers five benchmarks with Google Benchmark that share one table layout and one set of
// generated rows. The insert and read ones time both sides themselves with seconds(), collect the
// times under the name of each side and pass them to report(), which works out averages and
// ratios. The dynaset walk and the two searches measure the layer alone. Rows, folder and
// connections are function statics made at first use, so the benchmarks work on the same files,
// and each rebuilds the table before measuring. The macro makes the SQLCipher header declare
// sqlite3_key.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Also the count that readSideBySide expects from each reader.
constexpr int kRows = 100000;
const QString kKey = QStringLiteral("chiave-di-prova");

// Dropping first lets the same script empty the table between runs, and takes any index on it away
// too. NOCASE on the description is what lets the lower-case search texts in main match rows that
// begin with a capital.
const char *const kCreate = "DROP TABLE IF EXISTS ANMOV; CREATE TABLE ANMOV (amo_codmov TEXT COLLATE NOCASE, "
                            "amo_descr TEXT COLLATE NOCASE, amo_importo REAL, amo_data TEXT, amo_flag INTEGER);";
const char *const kInsert =
    "INSERT INTO ANMOV (amo_codmov, amo_descr, amo_importo, amo_data, amo_flag) VALUES (?, ?, ?, ?, ?)";
// The readers address these columns by position, 0 to 4. There is no ORDER BY, so the dynaset
// benchmarks can append their own.
const char *const kSelect = "SELECT amo_codmov, amo_descr, amo_importo, amo_data, amo_flag FROM ANMOV";

// The rows, made once, in the form each side's caller holds them.
struct Data {
    std::vector<QString> codes, descriptions, dates;
    // The same texts as UTF-8, converted in advance so that the raw insert is not charged for a
    // conversion its caller would not need.
    std::vector<std::string> codesUtf8, descriptionsUtf8, datesUtf8;
    std::vector<double> amounts;

    Data()
    {
        for (int i = 0; i < kRows; ++i) {
            // Padded with blanks to seven characters, so that text order is also number order: row
            // 42 comes before row 100.
            codes.push_back(QString::number(i).rightJustified(7));
            descriptions.push_back(QStringLiteral("Quota condominiale %1 scala %2").arg(i).arg(i % 7));
            // Months run from 1 to 12 and days from 1 to 28, so the date exists in any month. Row
            // 30 gives 30 % 12 + 1 = 7 and 30 % 28 + 1 = 3, that is 2024-07-03.
            dates.push_back(QStringLiteral("2024-%1-%2").arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                                .arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
            // Multiples of 1.25 of this size are exact in a double, so no rounding enters the
            // amounts.
            amounts.push_back(i * 1.25);
            codesUtf8.push_back(codes.back().toStdString());
            descriptionsUtf8.push_back(descriptions.back().toStdString());
            datesUtf8.push_back(dates.back().toStdString());
        }
    }
};

const Data &data()
{
    // Built at the first call. main makes that call before it runs the benchmarks, so the time is
    // not charged to one of them.
    static const Data d;
    return d;
}

QTemporaryDir &folder()
{
    // Holds both database files, and the destructor of QTemporaryDir removes the folder when the
    // program exits.
    static QTemporaryDir dir;
    return dir;
}

// ---------------------------------------------------------------- our layer

platform::Database &layerDb()
{
    static platform::Database db;
    // Opened on the first call only; later benchmarks get the same connection with its cache
    // already in use.
    if (!db.isOpen())
        db.open(folder().filePath(QStringLiteral("layer.db")), kKey, platform::Database::OpenMode::CreateIfMissing);
    return db;
}

void layerInsertAll(platform::Database &db)
{
    const Data &d = data();
    // One transaction around the whole loop, as on the raw side. Without it the inserts would be
    // timed as separate commits.
    platform::Transaction tr(db);
    const QString sql = QString::fromLatin1(kInsert);
    // The same SQL text is passed for every row, whereas rawInsertAll keeps one prepared
    // statement; what the layer adds per call is part of the ratio.
    for (int i = 0; i < kRows; ++i)
        db.exec(sql, {d.codes[i], d.descriptions[i], d.amounts[i], d.dates[i], i % 2});
    tr.commit();
}

qint64 layerReadAll(platform::Database &db)
{
    qint64 rows = 0;
    platform::Query q = db.query(QString::fromLatin1(kSelect));
    while (q.next()) {
        const QString code = q.value(0).toString();
        const QString description = q.value(1).toString();
        const double amount = q.value(2).toDouble();
        const QString date = q.value(3).toString();
        const qlonglong flag = q.value(4).toLongLong();
        // Feeding something from every column into DoNotOptimize keeps the compiler from dropping
        // reads whose results are otherwise unused. The other readers do the same, which keeps the
        // work alike.
        benchmark::DoNotOptimize(code.size() + description.size() + amount + date.size() + flag);
        ++rows;
    }
    return rows;
}

// The same walk as layerReadAll, but through the accessors that return the final type, without a
// QVariant in between. The gap between the two shows what the QVariant costs.
qint64 layerReadTyped(platform::Database &db)
{
    qint64 rows = 0;
    platform::Query q = db.query(QString::fromLatin1(kSelect));
    while (q.next()) {
        const QString code = q.text(0);
        const QString description = q.text(1);
        const double amount = q.real(2);
        const QString date = q.text(3);
        const qint64 flag = q.integer(4);
        benchmark::DoNotOptimize(code.size() + description.size() + amount + date.size() + flag);
        ++rows;
    }
    return rows;
}

// A dynaset over the whole table walked end to end, for scale (no raw counterpart).
void walkDynaset(benchmark::State &state)
{
    // Google Benchmark times only the loop over `state`, so creating and filling the table is left
    // out. It may call this function more than once to settle the number of iterations, and the
    // script makes each call start from the same table.
    platform::Database &db = layerDb();
    db.execScript(QString::fromLatin1(kCreate));
    layerInsertAll(db);
    for (auto _ : state) {
        // Opened inside the loop, so the time covers opening and sorting as well as the walk.
        platform::Recordset rs(db, QString::fromLatin1(kSelect) + QStringLiteral(" ORDER BY amo_codmov"));
        double sum = 0;
        for (; !rs.eof(); rs.moveNext())
            sum += rs.value(2).toDouble();
        benchmark::DoNotOptimize(sum);
    }
}

// The type-ahead search of a list: the first row, in the list's order, whose text starts so.
void findInDynaset(benchmark::State &state, const QString &condition, const QString &text)
{
    platform::Database &db = layerDb();
    db.execScript(QString::fromLatin1(kCreate));
    layerInsertAll(db);
    // Created after the rows are in, and again at each call, because the script above drops it
    // together with the table.
    db.execScript(QStringLiteral("CREATE INDEX ANMOV_descr ON ANMOV (amo_descr)"));
    // Opened once, before the loop, so that just findFirst is timed. Row 99998 is the last but one
    // in this order, so a search that went through the rows in turn would pass nearly the whole
    // table.
    platform::Recordset rs(db, QString::fromLatin1(kSelect) + QStringLiteral(" ORDER BY amo_codmov"));
    for (auto _ : state) {
        // A search that finds nothing is reported as an error, so that its time is not taken for a
        // result.
        if (!rs.findFirst(condition, {text}))
            state.SkipWithError("not found");
    }
}

// ---------------------------------------------------------------- raw API

void check(sqlite3 *db, int rc)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

sqlite3 *rawDb()
{
    static sqlite3 *db = nullptr;
    if (!db) {
        const QByteArray path = folder().filePath(QStringLiteral("raw.db")).toUtf8();
        // NOMUTEX leaves out the lock on the connection, which is allowed as long as two threads
        // do not use it at the same time.
        check(db, sqlite3_open_v2(path.constData(), &db,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr));
        const QByteArray key = kKey.toUtf8();
        // Has to come before the settings below and before any access to the tables, since even
        // the schema is encrypted.
        check(db, sqlite3_key(db, key.constData(), key.size()));
        // Page size and cache come from the constants of Database, so a change made there reaches
        // this side too. The minus sign makes the cache size a number of KiB.
        const std::string setup = "PRAGMA cipher_page_size = " + std::to_string(platform::Database::kPageSize) +
                                  "; PRAGMA cipher_default_page_size = " +
                                  std::to_string(platform::Database::kPageSize) + "; PRAGMA cache_size = -" +
                                  std::to_string(platform::Database::kCacheKiB) + "; PRAGMA foreign_keys = OFF;";
        check(db, sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr));
        sqlite3_busy_timeout(db, platform::Database::kDefaultBusyTimeoutMs);
    }
    return db;
}

void rawInsertAll(sqlite3 *db)
{
    const Data &d = data();
    check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    sqlite3_stmt *stmt = nullptr;
    // Prepared once for the whole loop, but within the timed function, so its cost is spread over
    // 100 000 rows.
    check(db, sqlite3_prepare_v2(db, kInsert, -1, &stmt, nullptr));
    for (int i = 0; i < kRows; ++i) {
        // Parameters count from 1, while the columns read later count from 0. SQLITE_TRANSIENT has
        // SQLite copy each text.
        sqlite3_bind_text(stmt, 1, d.codesUtf8[i].data(), int(d.codesUtf8[i].size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, d.descriptionsUtf8[i].data(), int(d.descriptionsUtf8[i].size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_double(stmt, 3, d.amounts[i]);
        sqlite3_bind_text(stmt, 4, d.datesUtf8[i].data(), int(d.datesUtf8[i].size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt, 5, i % 2);
        check(db, sqlite3_step(stmt));
        // Without the reset, the next bind on the stepped statement would be refused.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
}

// Reading rows means handing the program its own values: text becomes QString here as it does in
// the layer. rawReadUtf8, for scale, leaves text as UTF-8 bytes.
qint64 rawReadQt(sqlite3 *db)
{
    auto text = [](sqlite3_stmt *stmt, int column) {
        // The pointer SQLite returns is good only until the next step, so the text is turned into
        // a QString of its own at once. The length is in bytes of UTF-8, not in characters.
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                                 sqlite3_column_bytes(stmt, column));
    };
    qint64 rows = 0;
    sqlite3_stmt *stmt = nullptr;
    check(db, sqlite3_prepare_v2(db, kSelect, -1, &stmt, nullptr));
    // The loop ends on an error just as it does at the end of the rows; a read cut short is
    // noticed by the row count in readSideBySide.
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QString code = text(stmt, 0);
        const QString description = text(stmt, 1);
        const double amount = sqlite3_column_double(stmt, 2);
        const QString date = text(stmt, 3);
        const sqlite3_int64 flag = sqlite3_column_int64(stmt, 4);
        benchmark::DoNotOptimize(code.size() + description.size() + amount + date.size() + flag);
        ++rows;
    }
    sqlite3_finalize(stmt);
    return rows;
}

// Reads like rawReadQt but skips the conversion to QString, so the difference between the two is
// the price of that conversion.
qint64 rawReadUtf8(sqlite3 *db)
{
    qint64 rows = 0;
    sqlite3_stmt *stmt = nullptr;
    check(db, sqlite3_prepare_v2(db, kSelect, -1, &stmt, nullptr));
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        // Text is copied out, as any caller must before the next step.
        const std::string code(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)),
                               sqlite3_column_bytes(stmt, 0));
        const std::string description(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)),
                                      sqlite3_column_bytes(stmt, 1));
        const double amount = sqlite3_column_double(stmt, 2);
        const std::string date(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)),
                               sqlite3_column_bytes(stmt, 3));
        const sqlite3_int64 flag = sqlite3_column_int64(stmt, 4);
        benchmark::DoNotOptimize(code.size() + description.size() + amount + date.size() + flag);
        ++rows;
    }
    sqlite3_finalize(stmt);
    return rows;
}

// ---------------------------------------------------------------- side by side

template <class Work>
double seconds(Work &&work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    // Sorts its own copy, so the caller's order is kept. With an even count it takes the upper of
    // the two middle values: 1.0, 1.1, 1.3 and 1.4 give 1.3. An empty list gives 0.
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Each iteration runs both sides, in turns first, so that a busy machine weighs on both alike.
// The reported time is the layer's; the counters give each side in ms and the median ratio.
void report(benchmark::State &state, const std::map<std::string, std::vector<double>> &times)
{
    for (const auto &[side, t] : times) {
        double total = 0;
        for (double x : t)
            total += x;
        // The mean, turned from seconds into milliseconds: runs of 0.2 and 0.4 s show as 300.
        state.counters[side + "_ms"] = total / static_cast<double>(t.size()) * 1e3;
    }
    for (const auto &[layerSide, layer] : times) {
        // rfind with position 0 tests whether the name starts with the prefix. The names in the
        // map therefore decide the pairs: the read benchmark, with two sides of each kind, gets
        // four ratios.
        if (layerSide.rfind("layer", 0) != 0)
            continue;
        for (const auto &[rawSide, raw] : times) {
            if (rawSide.rfind("raw", 0) != 0)
                continue;
            std::vector<double> ratios;
            // Entry i of both lists comes from the same iteration, so the lists must be equally
            // long. Dividing before taking the median cancels a slowdown that hit both sides of
            // one iteration.
            for (size_t i = 0; i < raw.size(); ++i)
                ratios.push_back(layer[i] / raw[i]);
            state.counters[layerSide + "/" + rawSide] = median(ratios);
        }
    }
}

void insertSideBySide(benchmark::State &state)
{
    platform::Database &layer = layerDb();
    sqlite3 *raw = rawDb();
    std::map<std::string, std::vector<double>> times;
    // Flipped at the end of each iteration: the raw side goes first in the first, the layer in the
    // second, and so on.
    bool rawFirst = true;
    for (auto _ : state) {
        // Both tables are emptied outside seconds(), so dropping the old rows is in neither time.
        layer.execScript(QString::fromLatin1(kCreate));
        check(raw, sqlite3_exec(raw, kCreate, nullptr, nullptr, nullptr));
        double l = 0, r = 0;
        if (rawFirst)
            r = seconds([&] { rawInsertAll(raw); });
        l = seconds([&] { layerInsertAll(layer); });
        if (!rawFirst)
            r = seconds([&] { rawInsertAll(raw); });
        rawFirst = !rawFirst;
        times["layer"].push_back(l);
        times["raw"].push_back(r);
        // The framework adds up the layer's time alone to decide when it has run enough
        // iterations.
        state.SetIterationTime(l);
    }
    report(state, times);
}

void readSideBySide(benchmark::State &state)
{
    platform::Database &layer = layerDb();
    sqlite3 *raw = rawDb();
    // Both tables are filled once, before the loop, because reading leaves them unchanged.
    layer.execScript(QString::fromLatin1(kCreate));
    layerInsertAll(layer);
    check(raw, sqlite3_exec(raw, kCreate, nullptr, nullptr, nullptr));
    rawInsertAll(raw);
    std::map<std::string, std::vector<double>> times;
    // Reading through value() (a QVariant per value, what most callers do) and through the typed reads.
    const char *const sides[] = {"layer", "layer_typed", "raw", "raw_utf8"};
    int turn = 0;
    for (auto _ : state) {
        double t[4] = {};
        for (int k = 0; k < 4; ++k) {
            // Moves the starting side on by one per iteration: the order is 0, 1, 2, 3 at first,
            // then 1, 2, 3, 0. The case numbers follow the order of sides[], which names the times
            // further down; a new side needs changes in both places and in the counts of 4.
            const int which = (turn + k) % 4;
            qint64 rows = 0;
            switch (which) {
            case 0: t[0] = seconds([&] { rows = layerReadAll(layer); }); break;
            case 1: t[1] = seconds([&] { rows = layerReadTyped(layer); }); break;
            case 2: t[2] = seconds([&] { rows = rawReadQt(raw); }); break;
            default: t[3] = seconds([&] { rows = rawReadUtf8(raw); }); break;
            }
            // A reader that stopped early would look fast, so a wrong count marks the benchmark as
            // failed.
            if (rows != kRows)
                state.SkipWithError("wrong row count");
        }
        ++turn;
        for (int k = 0; k < 4; ++k)
            times[sides[k]].push_back(t[k]);
        state.SetIterationTime(t[0]);
    }
    report(state, times);
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    data();
    // UseManualTime makes the framework take the value given to SetIterationTime, not its own
    // clock. The minimum time of 3 seconds is therefore counted in layer time; the real run takes
    // longer.
    benchmark::RegisterBenchmark("insert_100k", insertSideBySide)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(3.0);
    benchmark::RegisterBenchmark("read_100k", readSideBySide)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);
    // Measured by wall clock instead of processor time, so waiting for the disk counts.
    benchmark::RegisterBenchmark("dynaset_walk_100k", walkDynaset)->Unit(benchmark::kMillisecond)->UseRealTime();
    // LIKE with ESCAPE cannot use an index before SQLite 3.21; equality can.
    benchmark::RegisterBenchmark("dynaset_find_like_100k", findInDynaset,
                                 QStringLiteral("amo_descr LIKE ? ESCAPE '\\'"),
                                 QStringLiteral("quota condominiale 99998%"))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    // Equality needs the full text, and 99998 % 7 = 3 gives the staircase. It names the same row
    // as the pattern above, so the two searches can be compared.
    benchmark::RegisterBenchmark("dynaset_find_equal_100k", findInDynaset, QStringLiteral("amo_descr = ?"),
                                 QStringLiteral("quota condominiale 99998 scala 3"))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    // Takes the framework's own options, such as a filter by name, out of the arguments before the
    // run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
