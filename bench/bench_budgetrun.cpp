// One press of "&Ripartisci" (the shares, the instalment plan and the requests, in one transaction) for a
// condominium of 250, 500 and 1000 units with 60 budget accounts over 10 millesimal tables and 12
// instalments, against writing the same rows (the plan's work table and the requests) through the raw
// SQLCipher API with prepared statements in one transaction. Timed twice on a fresh copy of the file: the
// first run, which finds no requests, and a second one, which replaces them. Both sides must leave the
// same requests and the same print files: the raw side writes, inside its timed part, the bytes of the
// files the run wrote, with plain stdio. Prints the times and the ratios; the aim is at most 2 at 500 units, and times that grow
// in proportion to the units.

#include "closing_budget/budgetrun.h"
#include "schema/schema.h"
#include "shell/listingfile.h"
#include "shell/globals.h"

#include "platform/database.h"

// Builds one encrypted estate file per size, copies it for both sides, and times BudgetRun::run
// against the same writes through prepared statements. layer() has to run before raw(): it fills a
// Written with the rows and file bytes found after its second pass, and raw() replays exactly
// those in both of its own passes. main then compares what the two sides left, stops with exit
// code 1 on a difference, and keeps the lowest time of three rounds for each column. The macro
// must stand before the SQLCipher header, which declares sqlite3_key only when it is defined.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// Shared by makeEstate, layer and raw, since all three open the same file or a copy of it.
const QString kKey = QStringLiteral("chiave-di-prova");
constexpr int kAccounts = 60;
constexpr int kTables = 10;
// The cause number also serves as the month of the due date in makeEstate, so a value above 12
// would produce dates that do not exist.
constexpr int kCauses = 12;
constexpr int kStaircases = 4;
const QString kYear = QStringLiteral("0001");

// Pads with zeros on the left, so pad(7, 4) gives "0007" and codes sort as text in number order. A
// number wider than the width is not cut: unit codes keep their four characters up to 9999.
QString pad(int n, int width) { return QString::number(n).rightJustified(width, QLatin1Char('0')); }

double seconds(std::chrono::steady_clock::time_point since)
{
    // The steady clock is not moved by changes to the system time, so a difference cannot come out
    // negative.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A condominium of `units` units in four staircases, each with its principal owner, valued in every table.
void makeEstate(const QString &path, int units)
{
    platform::Database db;
    db.open(path, kKey, platform::Database::OpenMode::CreateIfMissing);
    schema::createDatabase(db);
    // One transaction holds the whole estate. At 1000 units the unit loop alone makes 13 inserts
    // per unit, 13000 in total, and each would otherwise be a commit of its own.
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    db.exec(QStringLiteral("INSERT INTO ANCONDO (ACO_CODCON, ACO_CODSUP, ACO_DESCRB) VALUES ('001', '', 'GRANDE')"));
    for (int s = 1; s <= kStaircases; ++s)
        db.exec(QStringLiteral("INSERT INTO ANSCALE (ASC_CODSCA, ASC_CODCON, ASC_DESCR) VALUES (?, '001', ?)"),
                {pad(s, 3), QStringLiteral("SCALA %1").arg(s)});
    // Sized one over the table count so that t, which runs from 1, indexes it directly; slot 0
    // stays unused.
    std::vector<double> totals(kTables + 1, 0.0);
    for (int u = 1; u <= units; ++u) {
        // Units go round the staircases in turn: units 1 to 4 get 001 to 004, and unit 5 starts
        // again at 001. Unit and person share the number but not the width, 0001 against 00001.
        const QString unit = pad(u, 4), person = pad(u, 5), staircase = pad((u - 1) % kStaircases + 1, 3);
        db.exec(QStringLiteral("INSERT INTO ANINTER (AIN_CODINT, AIN_CODCON, AIN_CODSCA, AIN_CODSUP, AIN_CODINTORD, "
                               "AIN_DESCB) VALUES (?, '001', ?, '', ?, ?)"),
                {unit, staircase, unit, QStringLiteral("I%1").arg(u)});
        db.exec(QStringLiteral("INSERT INTO ANPERS (APE_CODPER, APE_COGNOME, APE_NOME, APE_NOMRIP) VALUES (?, ?, 'MARIO', ?)"),
                {person, QStringLiteral("ROSSI %1").arg(u), QStringLiteral("ROSSI %1 MARIO").arg(u)});
        db.exec(QStringLiteral("INSERT INTO ANPROP (APR_CODINT, APR_CODCON, APR_CODSCA, APR_CODSUP, APR_CODPER, APR_PRISEC) "
                               "VALUES (?, '001', ?, '', ?, 'P')"),
                {unit, staircase, person});
        for (int t = 1; t <= kTables; ++t) {
            // Gives whole values from 1 to 97, never zero, that differ between units and tables
            // yet are the same on every run. Unit 10 in table 3 gives (70 + 39) % 97 + 1 = 13.
            const double value = (u * 7 + t * 13) % 97 + 1;
            totals[t] += value;
            db.exec(QStringLiteral("INSERT INTO ANMILL (AMI_CODSUP, AMI_CODCON, AMI_CODTBM, AMI_CODSCA, AMI_CODINT, "
                                   "AMI_VALORE) VALUES ('', '001', ?, ?, ?, ?)"),
                    {pad(t, 4), staircase, unit, value});
        }
    }
    // Written after the unit loop because ATB_TOT is the sum of the values inserted there; a
    // change to the formula above carries over to it.
    for (int t = 1; t <= kTables; ++t)
        db.exec(QStringLiteral("INSERT INTO ANTBMILL (ATB_CODTBM, ATB_CODCON, ATB_CODSUP, ATB_DESCR, ATB_DECIM, ATB_TOT) "
                               "VALUES (?, '001', '', ?, 0, ?)"),
                {pad(t, 4), QStringLiteral("TABELLA %1").arg(t), totals[t]});
    db.exec(QStringLiteral("INSERT INTO ANGEST (AGE_CODGES, AGE_CODCON, AGE_CODSUP, AGE_DESCR, AGE_DTINI, AGE_DTFIN) "
                           "VALUES (?, '001', '', '2026', '2026-01-01', '2026-12-31')"),
            {kYear});
    // Accounts go round the tables, six to each: accounts 1, 11 and 21 all use table 0001. Amounts
    // run from 1037.45 for the first account to 3247.00 for the last.
    for (int a = 1; a <= kAccounts; ++a)
        db.exec(QStringLiteral("INSERT INTO ANPREV (APV_CODSUP, APV_CODCON, APV_CODGES, APV_CONTO, APV_SOTTO, APV_DESCR, "
                               "APV_DAAV, APV_CODTBM, APV_IMPORTO) VALUES ('', '001', ?, ?, '', ?, 'D', ?, ?)"),
                {kYear, pad(a, 2), QStringLiteral("CONTO %1").arg(a), pad((a - 1) % kTables + 1, 4), 1000 + a * 37.45});
    // The number in ACA_QUOTA cycles 2, 3, 1, so the instalments are not all alike. Cause 4 gets
    // code 000004, due date 2026-04-15 and the value 2.
    for (int c = 1; c <= kCauses; ++c)
        db.exec(QStringLiteral("INSERT INTO ANCAUS (ACA_CODCAU, ACA_CODSUP, ACA_CODCON, ACA_CODGES, ACA_DESCR, ACA_DTSCAD, "
                               "ACA_QUOTA, ACA_PERS, ACA_CODCAU1) VALUES (?, '', '001', ?, ?, ?, ?, 'P', ?)"),
                {pad(c, 6), kYear, QStringLiteral("RATA %1").arg(c), QStringLiteral("2026-%1-15").arg(pad(c, 2)),
                 c % 3 + 1, pad(c, 3)});
    tx.commit();
}

Allocation::Choice choice()
{
    Allocation::Choice c;
    // The codes here and the year below must be those makeEstate inserted. Fields not set keep the
    // defaults of the type.
    c.codcon = QStringLiteral("001");
    c.codges = kYear;
    c.condominium = true;
    c.condominiumText = QStringLiteral("GRANDE");
    c.roundingText = QStringLiteral("1,00");
    return c;
}

// What both sides must leave, and what the raw side writes.
struct Written {
    // Read back sorted by unit and cause, so the comparison does not depend on the order in which
    // a side wrote its rows.
    QStringList requests;            // "unit cause person amount due"
    std::vector<QVariantList> plan;  // TMPRATEA rows
    // The positions of the columns matter: raw() takes its parameters from them by index.
    std::vector<QVariantList> asked; // ANRICH rows in the order written
    std::vector<std::pair<QString, QByteArray>> files;  // the print files: name and bytes
};

// The print files in a folder, by name.
std::vector<std::pair<QString, QByteArray>> filesIn(const QString &folder)
{
    std::vector<std::pair<QString, QByteArray>> out;
    const QDir dir(folder);
    // Sorting by name lets two folders be compared pair by pair. A folder that does not exist
    // lists no names and gives an empty result, which main then rejects by its count.
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + name.toStdString());
        out.emplace_back(name, f.readAll());
    }
    return out;
}

QString describe(const QVariantList &r)
{
    // The amount is compared in whole cents, so 12.5 becomes 1250 and tiny differences between
    // doubles do not count. The first three texts fill their places in one call; the later calls
    // take the lowest place still open, %4 and then %5.
    return QStringLiteral("%1 %2 %3 %4 %5").arg(r[0].toString(), r[1].toString(), r[2].toString()).arg(qRound64(r[3].toDouble() * 100)).arg(r[4].toString());
}

QStringList requestsOf(platform::Database &db)
{
    QStringList out;
    for (const QVariantList &r : db.rows(QStringLiteral("SELECT ARI_CODINT, ARI_CODCAU, ARI_CODPER, ARI_IMPORTO, "
                                                        "ARI_DTSCAD FROM ANRICH ORDER BY ARI_CODINT, ARI_CODCAU")))
        out << describe(r);
    return out;
}

// The run through the program's layers: first and second run, in seconds.
std::pair<double, double> layer(const QString &path, const QString &folder, Written &written)
{
    // Clears the files of the previous round, which would otherwise be counted among those of this
    // one.
    QDir(folder).removeRecursively();
    platform::Database db;
    db.open(path, kKey, platform::Database::OpenMode::Existing);
    schema::prepareConnection(db, kKey);
    const Allocation::Choice c = choice();
    // Messages go to stderr, so the table of results on stdout stays whole.
    const auto inform = [](const QString &text) { std::fprintf(stderr, "%s\n", qPrintable(text)); };
    double times[2];
    for (double &t : times) {
        const auto start = std::chrono::steady_clock::now();
        const BudgetRun::Result result = BudgetRun::run(db, c, {QString(), QStringLiteral("BENCH"), QString(), QStringLiteral("2026")}, false, inform);
        // The clock stops before the result is examined, and the reads that fill `written` come
        // after both passes, so neither is part of the times.
        t = seconds(start);
        if (result.refusal)
            throw std::runtime_error(result.refusal->message.toStdString());
    }
    written.requests = requestsOf(db);
    // Row order by rowid hands raw() the rows in the order of their rowids, with the three columns
    // in the order of its INSERT.
    written.plan = db.rows(QStringLiteral("SELECT PENALIZZ, IMPORTO, CONTA FROM TMPRATEA ORDER BY rowid"));
    written.asked = db.rows(QStringLiteral("SELECT ARI_CODSUP, ARI_CODCON, ARI_CODGES, ARI_CODINT, ARI_CODCAU, ARI_CODPER, "
                                           "ARI_IMPORTO, ARI_DTSCAD FROM ANRICH ORDER BY rowid"));
    written.files = filesIn(folder);
    return {times[0], times[1]};
}

void check(int rc, sqlite3 *db)
{
    // One test serves every kind of call: SQLITE_OK from open, exec and prepare, SQLITE_DONE or
    // SQLITE_ROW from a step.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

void bindText(sqlite3_stmt *s, int i, const QVariant &v)
{
    const QByteArray t = v.toString().toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `t` is gone when this
    // function returns. Parameter numbers start at 1. A null value is bound as empty text, not as
    // NULL.
    sqlite3_bind_text(s, i, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
}

// The same rows through the raw API: the plan's work table refilled, and per unit and cause the request
// deleted and inserted again; then the print files written whole into `folder`.
std::pair<double, double> raw(const QString &path, const QString &folder, const Written &w, QStringList &requests)
{
    QDir(folder).removeRecursively();
    // fopen does not create folders, so the one just removed has to be made again before the timed
    // part.
    QDir().mkpath(folder);
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    const QByteArray key = kKey.toUtf8();
    // The key must be given before anything reads the file. This call does not test it: a wrong
    // key shows up at the first statement that touches a page.
    check(sqlite3_key(db, key.constData(), key.size()), db);
    // The page size has to be set after the key and before the first read. A negative cache size
    // is counted in KiB, so this is 16 MiB.
    check(sqlite3_exec(db, "PRAGMA cipher_page_size = 4096; PRAGMA cache_size = -16384;", nullptr, nullptr, nullptr), db);
    // A temporary table belongs to this connection, so it is created here, and before the
    // statement that fills it is prepared.
    check(sqlite3_exec(db, "CREATE TEMP TABLE TMPRATEA (PENALIZZ REAL, IMPORTO REAL, CONTA REAL)", nullptr, nullptr,
                       nullptr),
          db);
    // Prepared once, outside the timed part, and reused by both passes, so the raw times hold no
    // compiling of these three statements.
    sqlite3_stmt *plan = nullptr, *remove = nullptr, *insert = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO TMPRATEA (PENALIZZ, IMPORTO, CONTA) VALUES (?, ?, ?)", -1, &plan, nullptr),
          db);
    check(sqlite3_prepare_v2(db, "DELETE FROM ANRICH WHERE ARI_CODGES = ? AND ARI_CODINT = ? AND ARI_CODCAU = ? "
                                 "AND ARI_CODPER = ?", -1, &remove, nullptr),
          db);
    check(sqlite3_prepare_v2(db, "INSERT INTO ANRICH (ARI_CODSUP, ARI_CODCON, ARI_CODGES, ARI_CODINT, ARI_CODCAU, "
                                 "ARI_CODPER, ARI_IMPORTO, ARI_DTSCAD) VALUES (?, ?, ?, ?, ?, ?, ?, ?)", -1, &insert, nullptr),
          db);
    double times[2];
    for (double &t : times) {
        const auto start = std::chrono::steady_clock::now();
        // IMMEDIATE takes the write lock at the start instead of at the first write. The DELETE
        // finds nothing on the first pass and clears the previous plan on the second.
        check(sqlite3_exec(db, "BEGIN IMMEDIATE; DELETE FROM TMPRATEA;", nullptr, nullptr, nullptr), db);
        for (const QVariantList &r : w.plan) {
            for (int i = 0; i < 3; ++i)
                sqlite3_bind_double(plan, i + 1, r[i].toDouble());
            check(sqlite3_step(plan), db);
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(plan);
        }
        for (const QVariantList &r : w.asked) {
            // The DELETE takes year, unit, cause and person from columns 2 to 5 of the row. On the
            // first pass it matches nothing, which still ends in SQLITE_DONE and passes the check.
            bindText(remove, 1, r[2]);
            bindText(remove, 2, r[3]);
            bindText(remove, 3, r[4]);
            bindText(remove, 4, r[5]);
            check(sqlite3_step(remove), db);
            sqlite3_reset(remove);
            // Columns 0 to 5 are the text codes for parameters 1 to 6; the amount follows as a
            // number and the due date as text.
            for (int i = 0; i < 6; ++i)
                bindText(insert, i + 1, r[i]);
            sqlite3_bind_double(insert, 7, r[6].toDouble());
            bindText(insert, 8, r[7]);
            check(sqlite3_step(insert), db);
            sqlite3_reset(insert);
        }
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
        for (const auto &[name, bytes] : w.files) {
            // Binary mode keeps the bytes as they are, and opening for writing empties the file
            // left by the first pass.
            std::FILE *f = std::fopen(QFile::encodeName(folder + QLatin1Char('/') + name).constData(), "wb");
            // The tests run left to right, so fwrite is not reached without a file. fclose counts
            // as part of the write because buffered bytes may fail to reach the disk only then.
            if (!f || std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f) != size_t(bytes.size()) || std::fclose(f) != 0)
                throw std::runtime_error("cannot write " + name.toStdString());
        }
        t = seconds(start);
    }
    // Statements go before the connection: sqlite3_close refuses to close while one is still open.
    sqlite3_finalize(plan);
    sqlite3_finalize(remove);
    sqlite3_finalize(insert);
    sqlite3_close(db);
    // From here the name hides the check() function. Reopening the file after the raw connection
    // is closed reads only what was committed, through the same requestsOf() as the other side.
    platform::Database check;
    check.open(path, kKey, platform::Database::OpenMode::Existing);
    requests = requestsOf(check);
    return {times[0], times[1]};
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    setProgramFolder(dir.path());  // the run's print files go there
    const QString printFolder = listingfile::folderPath(listingfile::Folder::Preventivi);
    const QString rawFolder = dir.filePath(QStringLiteral("RAW"));
    std::printf("%d accounts over %d tables, %d instalments; best of 3, seconds\n", kAccounts, kTables, kCauses);
    std::printf("%6s %10s %10s %7s %10s %10s %7s\n", "units", "run 1", "raw 1", "ratio", "run 2", "raw 2", "ratio");
    for (const int units : {250, 500, 1000}) {
        // The estate is built once per size and copied for each round, so the building is not
        // repeated and not timed.
        const QString estate = dir.filePath(QStringLiteral("estate%1.db").arg(units));
        makeEstate(estate, units);
        // Starts far above a real time, so the first round replaces it.
        double best[4] = {1e9, 1e9, 1e9, 1e9};
        for (int round = 0; round < 3; ++round) {
            // The round is part of the name because QFile::copy does not overwrite: a repeated
            // name would leave the used file of an earlier round in place.
            const QString layerFile = dir.filePath(QStringLiteral("layer%1-%2.db").arg(units).arg(round));
            const QString rawFile = dir.filePath(QStringLiteral("raw%1-%2.db").arg(units).arg(round));
            QFile::copy(estate, layerFile);
            QFile::copy(estate, rawFile);
            Written written;
            const auto [first, second] = layer(layerFile, printFolder, written);
            QStringList rawRequests;
            const auto [rawFirst, rawSecond] = raw(rawFile, rawFolder, written, rawRequests);
            // The count is tested as well as the equality, since two empty lists would also be
            // equal. At 250 units 3000 requests are expected, at 1000 units 12000.
            if (rawRequests != written.requests || written.requests.size() != units * kCauses) {
                std::fprintf(stderr, "the two sides left different requests (%lld and %lld)\n",
                             static_cast<long long>(written.requests.size()), static_cast<long long>(rawRequests.size()));
                return 1;
            }
            // Compares names and bytes; the raw folder still holds what its second pass wrote.
            if (written.files.size() != 2 || filesIn(rawFolder) != written.files) {
                std::fprintf(stderr, "the two sides left different print files (%lld written by the run)\n",
                             static_cast<long long>(written.files.size()));
                return 1;
            }
            // The lowest time is the one least disturbed by other work on the machine. Each of the
            // four is kept separately, so a ratio may set times of different rounds against each
            // other.
            best[0] = std::min(best[0], first);
            best[1] = std::min(best[1], rawFirst);
            best[2] = std::min(best[2], second);
            best[3] = std::min(best[3], rawSecond);
        }
        // A ratio above 1 means the run was slower: 0.30 s against 0.20 s prints 1.50.
        std::printf("%6d %10.4f %10.4f %7.2f %10.4f %10.4f %7.2f\n", units, best[0], best[1], best[0] / best[1], best[2],
                    best[3], best[2] / best[3]);
    }
    return 0;
}
