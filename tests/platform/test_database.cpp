/*
 * Drives the database layer against real keyed files and checks what its callers rely on: how
 * values bind and read back, which kind of error a failure gives, how transactions nest, how long
 * a lock is waited for and how long work keeps the window alive. Most cases take a fresh TestDb,
 * create T through makeTable and act on that connection, while a second Database on the same path
 * plays another workstation. Order matters in the lock cases, where the other side must hold the
 * file before the tested one acts, and in the progress cases, where the capture exists before the
 * work it records.
 */
#include "platform/database.h"
#include "platform/progress.h"
#include "platform/msgbox.h"
#include "support/asidewatch.h"
#include "support/loopwatch.h"
#include "support/testdb.h"

// Has to come before the SQLCipher header, which declares its key functions only when this is
// defined.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>

using platform::Database;
using platform::DbError;
using platform::Transaction;

namespace {

// Reads the file past the database layer, so that a test can compare its bytes before and after a
// call or look for the plain header. A file that cannot be opened reads as an empty array.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// NOCASE on code is what lets a lookup for 'ABC' find 'abc'. The other column types match how
// values are bound: a date goes in as ISO text, a boolean as 0 or 1.
void makeTable(Database &db)
{
    db.exec(QStringLiteral("CREATE TABLE T (code TEXT COLLATE NOCASE, amount REAL, day TEXT, flag INTEGER)"));
}

}  // namespace

TEST(Database, BoundParametersRoundTripEveryType)
{
    TestDb t(false);
    makeTable(t.db());
    // The apostrophe would end a quoted literal if the value were pasted into the SQL; bound, it
    // comes back as it went in.
    t->exec(QStringLiteral("INSERT INTO T VALUES (?, ?, ?, ?)"),
            {QStringLiteral("O'Brien"), 12.5, QDate(2024, 3, 4), true});
    // An invalid variant and an invalid date both have to arrive as NULL, while false is a value
    // of its own and arrives as 0.
    t->exec(QStringLiteral("INSERT INTO T VALUES (?, ?, ?, ?)"), {QVariant(), QVariant(), QDate(), false});

    auto rows = t->rows(QStringLiteral("SELECT code, amount, day, flag FROM T ORDER BY rowid"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("O'Brien"));
    EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 12.5);
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("2024-03-04"));
    EXPECT_EQ(rows[0][3].toInt(), 1);
    EXPECT_TRUE(rows[1][0].isNull());
    EXPECT_TRUE(rows[1][2].isNull());
    EXPECT_EQ(rows[1][3].toInt(), 0);
}

TEST(Database, ScalarAndFieldFallBackToDefault)
{
    TestDb t(false);
    makeTable(t.db());
    const QString sql = QStringLiteral("SELECT code, amount FROM T WHERE code = ?");
    // The table is still empty, so no row is found and the default 7 comes back.
    EXPECT_EQ(t->scalar(sql, {QStringLiteral("x")}, 7).toInt(), 7);
    t->exec(QStringLiteral("INSERT INTO T (code) VALUES ('abc')"));
    // Null field gives the default; text compares without regard to case.
    EXPECT_EQ(t->field(sql, QStringLiteral("AMOUNT"), {QStringLiteral("ABC")}, 3).toInt(), 3);
    EXPECT_EQ(t->field(sql, QStringLiteral("code"), {QStringLiteral("ABC")}).toString(), QStringLiteral("abc"));
    // The row exists here, so the default does not hide a misspelt column: an unknown name is an
    // error, unlike a missing row or a null field.
    EXPECT_THROW(t->field(sql, QStringLiteral("nope"), {QStringLiteral("abc")}), DbError);
}

TEST(Database, ParameterCountMismatchIsAnError)
{
    TestDb t(false);
    makeTable(t.db());
    // One placeholder and no value. SQLite itself would take the unbound parameter as NULL and
    // store a row, so the count has to be checked for this to throw.
    EXPECT_THROW(t->exec(QStringLiteral("INSERT INTO T (code) VALUES (?)")), DbError);
    // The statement cache is still usable afterwards.
    EXPECT_EQ(t->exec(QStringLiteral("INSERT INTO T (code) VALUES (?)"), {QStringLiteral("a")}), 1);
}

TEST(Database, WrongKeyIsClearAndLeavesFileUntouched)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.db"));
    {
        Database db;
        db.open(path, QStringLiteral("giusta"), Database::OpenMode::CreateIfMissing);
        makeTable(db);
        db.exec(QStringLiteral("INSERT INTO T (code) VALUES ('x')"));
    }
    // Taken after the creating connection has gone out of scope, so the comparison further down
    // shows only what the failed opening did to the file.
    const QByteArray before = fileBytes(path);
    Database db;
    try {
        db.open(path, QStringLiteral("sbagliata"));
        FAIL() << "opened with a wrong key";
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::WrongKey);
    }
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(fileBytes(path), before);
    // The file is really encrypted: the plain SQLite header is absent.
    EXPECT_FALSE(before.startsWith("SQLite format 3"));

    // The same object is used again: a refused key leaves it closed but able to open the file with
    // the right one.
    db.open(path, QStringLiteral("giusta"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 1);
}

TEST(Database, MissingFileIsNotCreatedUnlessAsked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("none.db"));
    Database db;
    try {
        // No mode is passed, and the default one must refuse a missing file instead of starting a
        // new database, so a mistyped path is not taken for an empty archive.
        db.open(path, QStringLiteral("k"));
        FAIL();
    } catch (const DbError &e) {
        EXPECT_EQ(e.kind(), DbError::Kind::NotFound);
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST(Database, TransactionRollsBackWhenNotCommitted)
{
    TestDb t(false);
    makeTable(t.db());
    {
        // Goes out of scope without commit, so its end undoes the insert and the count below is 0.
        Transaction tr(t.db());
        t->exec(QStringLiteral("INSERT INTO T (code) VALUES ('a')"));
    }
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);
    {
        Transaction tr(t.db(), Transaction::Mode::Immediate);
        t->exec(QStringLiteral("INSERT INTO T (code) VALUES ('a')"));
        tr.commit();
    }
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 1);
    EXPECT_FALSE(t->inTransaction());
}

TEST(Database, NestedCommitDoesNotCommitTheOuterTransaction)
{
    TestDb t(false);
    makeTable(t.db());
    {
        Transaction outer(t.db());
        t->exec(QStringLiteral("INSERT INTO T (code) VALUES ('outer')"));
        {
            // A transaction opened inside another must not end the outer one. Its commit only
            // keeps its row as part of the outer work, and one that is dropped undoes its own row
            // alone.
            Transaction inner(t.db());
            t->exec(QStringLiteral("INSERT INTO T (code) VALUES ('inner')"));
            inner.commit();
        }
        {
            Transaction dropped(t.db());
            t->exec(QStringLiteral("INSERT INTO T (code) VALUES ('dropped')"));
        }
        EXPECT_TRUE(t->inTransaction());
        // Three rows were inserted and one was undone: 'outer' and 'inner' remain, 'dropped' is
        // gone.
        EXPECT_EQ(t->scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 2);
        // outer goes out of scope without commit
    }
    // Dropping the outer transaction also takes back the row its inner one had committed, so the
    // count falls from 2 to 0.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 0);
}

TEST(Database, IntrospectionSeesTablesColumnsAndIndexes)
{
    TestDb t(false);
    t->execScript(QStringLiteral("CREATE TABLE ANX (axx_cod TEXT(5) COLLATE NOCASE DEFAULT '', axx_n REAL DEFAULT 0);"
                                 "CREATE INDEX ANX_cod ON ANX(axx_cod);"
                                 "CREATE TEMP TABLE TMPX (a TEXT);"));
    // Names are matched without regard to case, as SQLite does: 'anx' finds ANX here and 'AXX_N'
    // finds axx_n below.
    EXPECT_TRUE(t->tableExists(QStringLiteral("anx")));
    EXPECT_EQ(t->schemaOf(QStringLiteral("TMPX")), QStringLiteral("temp"));
    EXPECT_FALSE(t->tableExists(QStringLiteral("missing")));
    EXPECT_TRUE(t->tables().contains(QStringLiteral("ANX")));
    // The temporary table is found by name, in the schema temp, but is left out of the list of
    // tables.
    EXPECT_FALSE(t->tables().contains(QStringLiteral("TMPX")));
    const auto cols = t->columns(QStringLiteral("ANX"));
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_EQ(cols[0].name, QStringLiteral("axx_cod"));
    EXPECT_EQ(cols[1].type, QStringLiteral("REAL"));
    EXPECT_EQ(cols[1].defaultValue.toString(), QStringLiteral("0"));
    EXPECT_TRUE(t->columnExists(QStringLiteral("ANX"), QStringLiteral("AXX_N")));
    EXPECT_FALSE(t->columnExists(QStringLiteral("ANX"), QStringLiteral("AXX_Z")));
    EXPECT_TRUE(t->indexes(QStringLiteral("ANX")).contains(QStringLiteral("ANX_cod")));
}

TEST(Database, AttachedKeyedFileResolvesItsTables)
{
    QTemporaryDir dir;
    const QString second = dir.filePath(QStringLiteral("second.db"));
    {
        Database db;
        db.open(second, QStringLiteral("k2"), Database::OpenMode::CreateIfMissing);
        db.exec(QStringLiteral("CREATE TABLE LINKED (v TEXT)"));
        db.exec(QStringLiteral("INSERT INTO LINKED VALUES ('remote')"));
    }
    TestDb t(false);
    // The failed attempt must leave no alias behind, since the same name ext is attached again
    // below and would otherwise be taken.
    EXPECT_THROW(t->attach(second, QStringLiteral("wrong"), QStringLiteral("ext")), DbError);
    EXPECT_TRUE(t->attachedAliases().isEmpty());
    // The key is right this time, so it is the alias that is refused: it is not a plain name.
    EXPECT_THROW(t->attach(second, QStringLiteral("k2"), QStringLiteral("x; DROP")), DbError);

    t->attach(second, QStringLiteral("k2"), QStringLiteral("ext"));
    EXPECT_EQ(t->schemaOf(QStringLiteral("LINKED")), QStringLiteral("ext"));
    // LINKED is read without the ext prefix: SQLite looks for an unqualified name in the attached
    // files too, so long as no earlier schema has a table of that name.
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT v FROM LINKED")).toString(), QStringLiteral("remote"));
    EXPECT_EQ(t->attachedPath(QStringLiteral("ext")), second);
    t->detach(QStringLiteral("ext"));
    EXPECT_FALSE(t->tableExists(QStringLiteral("LINKED")));
}

TEST(Database, ExportCopyIsEncryptedAndConsistent)
{
    TestDb t(false);
    makeTable(t.db());
    t->exec(QStringLiteral("INSERT INTO T (code) VALUES ('kept')"));
    const QString copy = t.folder() + QStringLiteral("/copia.mdb");
    t->exportCopy(copy, TestDb::kKey);

    EXPECT_FALSE(fileBytes(copy).startsWith("SQLite format 3"));
    // Each attempt has a connection of its own, so a refused one cannot influence the next. Only
    // the one given the key passed to exportCopy gets in.
    Database noKey;
    EXPECT_THROW(noKey.open(copy, QString()), DbError);
    Database wrong;
    EXPECT_THROW(wrong.open(copy, QStringLiteral("altra")), DbError);
    Database right;
    right.open(copy, TestDb::kKey);
    EXPECT_EQ(right.scalar(QStringLiteral("SELECT code FROM T")).toString(), QStringLiteral("kept"));
    // The original is still usable after the copy.
    EXPECT_EQ(t->exec(QStringLiteral("INSERT INTO T (code) VALUES ('after')")), 1);
}

TEST(Database, ExportCopyFromAFileOpenedAsExisting)
{
    TestDb t(false);
    makeTable(t.db());
    // A second connection on a file that t still has open, opened in the default mode and not with
    // CreateIfMissing. Writing a new copy must not depend on how the source was opened.
    Database reopened;
    reopened.open(t.path(), TestDb::kKey);
    const QString copy = t.folder() + QStringLiteral("/copia2.mdb");
    reopened.exportCopy(copy, TestDb::kKey);
    Database check;
    check.open(copy, TestDb::kKey);
    EXPECT_TRUE(check.tableExists(QStringLiteral("T")));
}

// The page-for-page copy goes in steps that count up to the whole file; stopped at any step it leaves
// no file; it never writes over a file that is there.
TEST(Database, CopyToCountsItsStepsAndLeavesNothingWhenStopped)
{
    TestDb t(false);
    makeTable(t.db());
    {
        // One transaction for all the inserts, which would otherwise commit one by one. 1500 rows
        // of 1000 characters make about 1.5 MB, enough for the copy to need more than one step.
        platform::Transaction fill(t.db());
        for (int i = 0; i < 1500; ++i)
            t->exec(QStringLiteral("INSERT INTO T (code) VALUES (?)"), {QString(1000, QLatin1Char('a' + i % 26))});
        fill.commit();
    }
    // Read after the fill and before the copy. Nothing is written in between, so the total passed
    // to each step has to equal this number.
    const qint64 pages = t->scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    const QString copy = t.folder() + QStringLiteral("/passi.mdb");
    std::vector<qint64> steps;
    EXPECT_TRUE(t->copyTo(copy, TestDb::kKey, [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, pages);
        steps.push_back(done);
        return true;
    }));
    // With a single step, the sorted check would prove nothing and there would be no midway point
    // at which to stop the second copy.
    ASSERT_GE(steps.size(), 2u);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_EQ(steps.back(), pages);
    {
        Database check;
        check.open(copy, TestDb::kKey);
        EXPECT_EQ(check.scalar(QStringLiteral("SELECT count(*) FROM T")).toInt(), 1500);
        EXPECT_EQ(check.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_GE(check.pagesRead(), 1);
    }
    EXPECT_FALSE(fileBytes(copy).startsWith("SQLite format 3"));

    // The finished copy now stands at the target path. The second call must throw and leave these
    // bytes as they are, even though it comes with the right key.
    const QByteArray before = fileBytes(copy);
    EXPECT_THROW(t->copyTo(copy, TestDb::kKey, {}), DbError);
    EXPECT_EQ(fileBytes(copy), before);

    const QString stopped = t.folder() + QStringLiteral("/fermata.mdb");
    int calls = 0;
    // The first call makes calls 1 and returns true, the second makes it 2 and returns false, so
    // the copy ends there. Being stopped is a false result, not an exception.
    EXPECT_FALSE(t->copyTo(stopped, TestDb::kKey, [&calls](qint64, qint64) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(QFile::exists(stopped));
    // SQLite takes a leftover journal as the trace of an interrupted write and may roll it back
    // into the next file of that name, so it has to go together with the copy.
    EXPECT_FALSE(QFile::exists(stopped + QStringLiteral("-journal")));
    EXPECT_EQ(t->exec(QStringLiteral("INSERT INTO T (code) VALUES ('after')")), 1);
}

// Another workstation holding the file, in a thread of its own so that it can let go while this
// one waits.
class Holder {
public:
    // Returns only once the lock is really held: the thread opens a connection of its own, begins
    // with the given statement, writes a row and then fulfils the promise this waits on. The row
    // is committed holdMs later. The begin text is kept as a bare pointer, so it must stay valid
    // while the thread starts; the cases pass literals.
    Holder(const QString &path, const char *begin, int holdMs)
    {
        std::future<void> held = held_.get_future();
        thread_ = std::thread([this, path, begin, holdMs] {
            Database db;
            db.open(path, TestDb::kKey);
            db.execScript(QString::fromLatin1(begin));
            db.exec(QStringLiteral("INSERT INTO T (code) VALUES ('held')"));
            // Comes after the insert and not after the opening, so a test that goes on from here
            // is certain to meet the lock.
            held_.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            db.execScript(QStringLiteral("COMMIT"));
        });
        held.wait();
    }
    // Joining waits for the COMMIT too, so once the holder is gone its row is in the file and can
    // be counted.
    ~Holder() { thread_.join(); }

private:
    // Declared before the thread, so it is destroyed after it and outlives the code that fulfils
    // it.
    std::promise<void> held_;
    std::thread thread_;
};

TEST(DatabaseBusy, WaitsForALockLetGoWithinTheBound)
{
    struct Case {
        const char *name;
        const char *begin;  // how the other workstation holds the file
        std::function<void(Database &)> action;
    };
    // BEGIN IMMEDIATE keeps other writers out but lets readers in, so the two writing cases use
    // it. The reading case needs BEGIN EXCLUSIVE, which outside WAL mode shuts readers out as
    // well.
    const Case cases[] = {
        {"single write", "BEGIN IMMEDIATE",
         [](Database &db) { db.exec(QStringLiteral("INSERT INTO T (code) VALUES ('mine')")); }},
        {"transaction", "BEGIN IMMEDIATE",
         [](Database &db) {
             Transaction tx(db, Transaction::Mode::Immediate);
             db.exec(QStringLiteral("INSERT INTO T (code) VALUES ('mine')"));
             tx.commit();
         }},
        {"read of a file held alone", "BEGIN EXCLUSIVE",
         [](Database &db) {
             // A count of 1 shows that the read waited: the held row becomes visible only with the
             // other side's COMMIT.
             EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM T WHERE code = 'held'")).toInt(), 1);
             db.exec(QStringLiteral("INSERT INTO T (code) VALUES ('mine')"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestDb t(false);
        makeTable(t.db());
        platform::MsgBoxScript boxes;
        {
            // The lock lasts another 200 ms after the constructor returns. No busy timeout is set
            // here, so the connection's default bound has to be longer than that for the action to
            // get through.
            Holder other(t.path(), c.begin, 200);
            c.action(t.db());
        }
        // A wait that ends within the bound stays silent; the message box belongs to a wait that
        // runs past it.
        EXPECT_TRUE(boxes.shown().empty());
        EXPECT_EQ(t->scalar(QStringLiteral("SELECT count(*) FROM T WHERE code IN ('held', 'mine')")).toInt(), 2);
    }
}

TEST(DatabaseBusy, PastTheBoundAsksOnceThenFailsBusyInItalian)
{
    struct Case {
        const char *name;
        const char *begin;
        std::function<void(Database &)> action;
    };
    const Case cases[] = {
        {"single write", "BEGIN IMMEDIATE",
         [](Database &db) { db.exec(QStringLiteral("INSERT INTO T (code) VALUES ('mine')")); }},
        {"transaction start", "BEGIN IMMEDIATE", [](Database &db) { Transaction tx(db, Transaction::Mode::Immediate); }},
        {"read of a file held alone", "BEGIN EXCLUSIVE",
         [](Database &db) { db.scalar(QStringLiteral("SELECT count(*) FROM T")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestDb t(false);
        makeTable(t.db());
        // Here the other side needs no thread: it keeps its lock through the whole action and lets
        // go only after the checks.
        Database other;
        other.open(t.path(), TestDb::kKey);
        other.execScript(QString::fromLatin1(c.begin));
        other.exec(QStringLiteral("INSERT INTO T (code) VALUES ('held')"));
        platform::MsgBoxScript boxes;
        // Short, because the action has to run out of time on both attempts before it fails.
        t->setBusyTimeout(50);
        try {
            c.action(t.db());
            FAIL() << "went through a held lock";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.isBusy());
            EXPECT_EQ(e.message(), QStringLiteral("Archivio in uso, riprovare"));
            EXPECT_FALSE(e.detail().isEmpty());  // the engine's words, kept apart
        }
        // One box for two attempts: the first runs out and asks, the second runs out and throws
        // without asking again.
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Record in uso attendere!"));
        EXPECT_EQ(boxes.shown()[0].icon, platform::Icon::Information);
        // Holds for the transaction case too, where the failure comes from the constructor of
        // Transaction: a start that was refused leaves nothing open.
        EXPECT_FALSE(t->inTransaction());
        // Has to come before the count, which would itself be refused while the file is held
        // exclusively.
        other.execScript(QStringLiteral("COMMIT"));
        EXPECT_EQ(t->scalar(QStringLiteral("SELECT count(*) FROM T WHERE code = 'mine'")).toInt(), 0);
    }
}

TEST(DatabaseBusy, LetGoWhileAskingTheSecondAttemptGoesThrough)
{
    TestDb t(false);
    makeTable(t.db());
    Database other;
    other.open(t.path(), TestDb::kKey);
    t->setBusyTimeout(50);
    int asked = 0;
    // The prompt plays the moment in which the other workstation finishes: it commits the other
    // connection from inside the call that is waiting, so the attempt made after it finds the file
    // free.
    t->setBusyPrompt([&] {
        ++asked;
        other.execScript(QStringLiteral("COMMIT"));
    });
    other.execScript(QStringLiteral("BEGIN IMMEDIATE"));
    EXPECT_EQ(t->exec(QStringLiteral("INSERT INTO T (code) VALUES ('mine')")), 1);
    EXPECT_EQ(asked, 1);

    // Without a prompt there is no second attempt.
    t->setBusyPrompt({});
    other.execScript(QStringLiteral("BEGIN IMMEDIATE"));
    EXPECT_THROW(t->exec(QStringLiteral("INSERT INTO T (code) VALUES ('again')")), DbError);
    other.execScript(QStringLiteral("ROLLBACK"));
}

// A commit kept waiting by a reader never asks (meanwhile it keeps every reader out), fails busy and can be
// committed later. The commit of long work that has worked long (a deletion's, with much to write) keeps the
// window alive all the while: it pulses the work's progress and refuses, as busy, a statement asked from
// inside a pulse.
TEST(DatabaseBusy, ACommitWaitingForReadersNeverAsksAndCanBeCommittedLater)
{
    // The plain round has no Progress and gives up after 50 ms. The long one has a Progress, a
    // bound of 1000 ms and a timer that asks for a statement during the wait.
    for (const bool longWork : {false, true}) {
        SCOPED_TRACE(longWork ? "long work" : "a plain transaction");
        TestDb t(false);
        makeTable(t.db());
        t->exec(QStringLiteral("INSERT INTO T (code) VALUES ('a'), ('b')"));
        Database reader;
        reader.open(t.path(), TestDb::kKey);
        platform::MsgBoxScript boxes;
        t->setBusyTimeout(longWork ? 1000 : 50);  // long enough for a loaded machine to pulse a few times
        platform::ProgressCapture capture;
        // Optional, because the mere existence of a Progress is what makes the work long; the
        // plain round must not have one.
        std::optional<platform::Progress> progress;
        if (longWork)
            progress.emplace(QStringLiteral("Cancellazione della gestione in corso..."));
        Transaction tx(t.db(), Transaction::Mode::Immediate);
        t->exec(QStringLiteral("INSERT INTO T (code) VALUES ('mine')"));
        int refused = 0;
        QTimer inside;
        // A timer fires only when the event loop turns. While commit blocks this thread that can
        // happen only from within a pulse, so this statement reaches the connection in the middle
        // of the commit.
        QObject::connect(&inside, &QTimer::timeout, [&] {
            try {
                t->scalar(QStringLiteral("SELECT 1"));
            } catch (const DbError &e) {
                refused += e.isBusy() ? 1 : 0;
            }
        });
        if (longWork) {
            // Lets the work grow old before the commit, since the pulsing is meant for work that
            // has already gone on for a while.
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            inside.start(20);
        }
        {
            // A cursor that has not reached its end keeps a shared lock on the file, so the commit
            // cannot get the exclusive one it needs. The scope ends the cursor, and with it the
            // lock, before the second commit.
            auto reading = reader.query(QStringLiteral("SELECT code FROM T"));
            ASSERT_TRUE(reading.next());  // holds the file for reading
            try {
                tx.commit();
                FAIL() << "committed under a reader";
            } catch (const DbError &e) {
                EXPECT_TRUE(e.isBusy());
            }
            EXPECT_TRUE(boxes.shown().empty());
            // The refused commit leaves the transaction open with its row still in it, which is
            // what makes a later commit possible.
            EXPECT_TRUE(t->inTransaction());
        }
        inside.stop();
        if (longWork) {
            EXPECT_GT(capture.runs()[0].pulses, 5);
            EXPECT_GT(refused, 0);
        }
        // The same object commits now that the reader has let go; the count through the other
        // connection shows that the row reached the file and not just this connection.
        tx.commit();
        EXPECT_EQ(reader.scalar(QStringLiteral("SELECT count(*) FROM T WHERE code = 'mine'")).toInt(), 1);
    }
}

TEST(DatabaseErrors, EachKindReadsInItalianAndKeepsTheEngineWordsApart)
{
    struct Case {
        const char *name;
        const char *setup;
        const char *failing;
        DbError::Kind kind;
        const char *text;
    };
    // Each setup puts a fresh database in the state where the next statement fails with the wanted
    // kind. For the full disk, 5000 rows of 200 characters are 1,000,000 bytes, while 4 pages of
    // the largest size SQLite allows, 65,536 bytes, hold 262,144.
    const Case cases[] = {
        {"duplicate", "CREATE UNIQUE INDEX TU ON T (code); INSERT INTO T (code) VALUES ('a');",
         "INSERT INTO T (code) VALUES ('a')", DbError::Kind::Constraint,
         "Dati rifiutati dall'archivio: codice già presente o valore non ammesso"},
        {"read-only", "PRAGMA query_only = 1;", "INSERT INTO T (code) VALUES ('a')", DbError::Kind::ReadOnly,
         "Archivio in sola lettura: le modifiche non sono state salvate"},
        {"disk full", "PRAGMA max_page_count = 4;",
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
         "INSERT INTO T (code) SELECT printf('%0200d', i) FROM n",
         DbError::Kind::DiskFull, "Spazio su disco esaurito: le modifiche non sono state salvate"},
        {"generic", "", "SELECT * FROM NESSUNA", DbError::Kind::General, "Errore nell'accesso all'archivio dati"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestDb t(false);
        makeTable(t.db());
        if (*c.setup)
            t->execScript(QString::fromLatin1(c.setup));
        try {
            t->exec(QString::fromUtf8(c.failing));
            FAIL() << "no failure";
        } catch (const DbError &e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_EQ(e.message(), QString::fromUtf8(c.text));
            // Code that knows only std::exception gets the same Italian text, in UTF-8 so that the
            // accented letters survive.
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.text));
            EXPECT_FALSE(e.detail().isEmpty());
        }
    }

    // The kinds met only at opening or on a damaged file, and the program's own wording.
    const std::pair<DbError::Kind, const char *> others[] = {
        {DbError::Kind::Busy, "Archivio in uso, riprovare"},
        {DbError::Kind::WrongKey, "Archivio dati non valido o chiave errata"},
        {DbError::Kind::Corrupt, "Archivio dati danneggiato"},
        {DbError::Kind::NotFound, "Archivio dati non trovato"},
    };
    // fromEngine puts the fixed text of the kind in place of the engine's words. The plain
    // constructor, checked after the loop, keeps the text it is given, even for the same class of
    // error.
    for (const auto &[kind, text] : others)
        EXPECT_EQ(DbError::fromEngine(kind, QStringLiteral("engine words")).message(), QString::fromUtf8(text));
    EXPECT_EQ(DbError(DbError::Kind::General, QStringLiteral("Campo non trovato: X")).message(),
              QStringLiteral("Campo non trovato: X"));
}

TEST(DatabaseOpen, EmptyAndDamagedFilesAreNoDatabase)
{
    QTemporaryDir dir;
    TestDb t(false);
    makeTable(t.db());
    t->exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                           "INSERT INTO T (code) SELECT printf('%0200d', i) FROM n"));
    const QByteArray whole = fileBytes(t.path());
    // 300 rows of 200 characters are 60,000 bytes of text, so the half kept for the cut case still
    // holds a good many pages and is not just a stump.
    ASSERT_GT(whole.size(), 40000);

    // The empty file is a case apart: SQLite takes a file of no bytes as a new database and would
    // open it with whatever key is given.
    const std::pair<const char *, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"cut short", whole.left(whole.size() / 2)},
        {"random", QByteArray(8192, '\x5a')},
    };
    for (const auto &[name, bytes] : cases) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".db"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        Database db;
        try {
            db.open(path, TestDb::kKey);
            FAIL() << "opened";
        } catch (const DbError &e) {
            // All three come out as WrongKey and none as Corrupt: its message speaks of an archive
            // that is not valid or a key that is wrong, and so covers both.
            EXPECT_EQ(e.kind(), DbError::Kind::WrongKey);
        }
        // A refused opening writes nothing; in particular the empty file is not turned into a
        // database.
        EXPECT_EQ(fileBytes(path), bytes);
        // Nor is the empty file attached as a second file.
        if (bytes.isEmpty()) {
            EXPECT_THROW(t->attach(path, TestDb::kKey, QStringLiteral("second")), DbError);
        }
    }
}

TEST(DatabaseFold, FoldsUnicodeCaseAndKeepsAccents)
{
    TestDb t(false);
    // SQLite's own lower() changes only ASCII letters by default, so the accented and Greek ones
    // need this function. Accents stay, so 'ò' does not become 'o'. NULL stays NULL, and a number
    // stays a number and does not turn into text.
    const std::pair<QVariant, QVariant> cases[] = {
        {QStringLiteral("NICOLÒ"), QStringLiteral("nicolò")},
        {QStringLiteral("Perè D'ÀNGELO"), QStringLiteral("perè d'àngelo")},
        {QStringLiteral("ROSSI 12"), QStringLiteral("rossi 12")},
        {QStringLiteral("ΣΟΦΊΑ"), QStringLiteral("σοφία")},
        {QVariant(), QVariant()},
        {12, 12},
    };
    for (const auto &[in, out] : cases) {
        SCOPED_TRACE(in.toString().toStdString());
        EXPECT_EQ(t->scalar(QStringLiteral("SELECT fold(?)"), {in}), out);
        // The C++ function has to agree with the SQL one, or a comparison made in the program and
        // one made in a query could differ on the same name.
        if (in.typeId() == QMetaType::QString) {
            EXPECT_EQ(platform::foldCase(in.toString()), out.toString());
        }
    }
}

TEST(Database, QueryStatementsAreReusedSafely)
{
    TestDb t(false);
    makeTable(t.db());
    for (int i = 0; i < 5; ++i)
        t->exec(QStringLiteral("INSERT INTO T (code, amount) VALUES (?, ?)"), {QString::number(i), i});
    const QString sql = QStringLiteral("SELECT amount FROM T WHERE amount >= ? ORDER BY amount");
    auto outer = t->query(sql, {0});
    ASSERT_TRUE(outer.next());
    // The same text while the first cursor is open gets its own statement.
    auto inner = t->query(sql, {3});
    ASSERT_TRUE(inner.next());
    EXPECT_EQ(inner.value(0).toInt(), 3);
    // The outer cursor stood on amount 0 and goes on to 1. Had both shared one statement, binding
    // 3 for the inner one would have moved it.
    ASSERT_TRUE(outer.next());
    EXPECT_EQ(outer.value(0).toInt(), 1);
}

TEST(Database, NamedQueriesAreHeldPerConnection)
{
    TestDb t(false);
    makeTable(t.db());
    t->exec(QStringLiteral("INSERT INTO T (code, amount) VALUES ('a', 1), ('b', 2)"));
    // The values are held together with the text, so opening the query needs only its name: with
    // amount > 1 only 'b' is left.
    t->setNamedQuery(QStringLiteral("QSTX"), QStringLiteral("SELECT code FROM T WHERE amount > ?"), {1});
    EXPECT_TRUE(t->hasNamedQuery(QStringLiteral("qstx")));
    auto q = t->openNamedQuery(QStringLiteral("QSTX"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("b"));
    EXPECT_FALSE(q.next());

    Database other;
    other.open(t.path(), TestDb::kKey);
    // The second connection has the same file open and still does not know the name, so the query
    // lives with the connection and is not stored in the database.
    EXPECT_FALSE(other.hasNamedQuery(QStringLiteral("QSTX")));
    t->removeNamedQuery(QStringLiteral("QSTX"));
    EXPECT_THROW(t->namedQuery(QStringLiteral("QSTX")), DbError);
}

TEST(Database, EachValueTypeBindsAsTheMatchingSqlType)
{
    TestDb t(false);
    struct Case {
        QVariant value;
        const char *type;
        QVariant stored;
    };
    // A null string, byte array or date binds as NULL. The musical sign lies outside the 16-bit
    // range, two units in a QString and four bytes in UTF-8, and must not be split. 1 << 40 is
    // 1,099,511,627,776, which would not survive a 32-bit bind.
    const Case cases[] = {
        {QVariant(), "null", QVariant()},
        {QVariant(QString()), "null", QVariant()},
        {QString(), "null", QVariant()},
        {QStringLiteral(""), "text", QStringLiteral("")},
        {QStringLiteral("città € 𝄞"), "text", QStringLiteral("città € 𝄞")},
        {42, "integer", 42},
        {42u, "integer", 42},
        {qlonglong(1) << 40, "integer", qlonglong(1) << 40},
        {short(-3), "integer", -3},
        {true, "integer", 1},
        {2.5, "real", 2.5},
        {1.5f, "real", 1.5},
        {QByteArray("\0\1", 2), "blob", QByteArray("\0\1", 2)},
        {QByteArray(), "null", QVariant()},
        {QDate(2024, 12, 31), "text", QStringLiteral("2024-12-31")},
        {QDate(), "null", QVariant()},
        {QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), "text", QStringLiteral("2024-01-02T03:04:05")},
    };
    for (const Case &c : cases) {
        // An invalid variant has no type name to show.
        SCOPED_TRACE(c.value.typeName() ? c.value.typeName() : "invalid");
        // exec and query bind alike: exec without copying the text, query with a copy that must outlive
        // the parameter list.
        t->exec(QStringLiteral("DROP TABLE IF EXISTS V"));
        // The column has no declared type, so no affinity converts the value on its way in and
        // typeof reports exactly what was bound.
        t->exec(QStringLiteral("CREATE TABLE V (v)"));
        t->exec(QStringLiteral("INSERT INTO V VALUES (?)"), {c.value});
        // typeof(v) tells how exec bound the value and typeof(?) how query did, so one row checks
        // both paths against the same expectation.
        auto q = t->query(QStringLiteral("SELECT typeof(v), v, typeof(?) FROM V"), platform::Params{QVariant(c.value)});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QString::fromLatin1(c.type));
        EXPECT_EQ(q.value(2).toString(), QString::fromLatin1(c.type));
        EXPECT_EQ(q.value(1), c.stored);
    }
}

TEST(Database, TypedReadsFollowTheStoredValue)
{
    TestDb t(false);
    auto q = t->query(QStringLiteral("SELECT NULL, 'àb', 7, 2.5, '12'"));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(q.text(0).isNull());
    // NULL reads as a null text but as a plain 0, so a caller who must tell NULL from zero cannot
    // do it with integer.
    EXPECT_EQ(q.integer(0), 0);
    EXPECT_EQ(q.text(1), QStringLiteral("àb"));
    EXPECT_EQ(q.integer(2), 7);
    EXPECT_EQ(q.text(2), QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(q.real(3), 2.5);
    // The typed reads convert between types: the number 7 was read as the text '7' above, and the
    // text '12' gives the number 12 here.
    EXPECT_EQ(q.integer(4), 12);
    // The row has five columns; an index past the last reads as null and is not an error.
    EXPECT_TRUE(q.text(9).isNull());
}

TEST(Database, StatementCacheSurvivesManyTextsWhileACursorIsOpen)
{
    TestDb t(false);
    makeTable(t.db());
    for (int i = 0; i < 3; ++i)
        t->exec(QStringLiteral("INSERT INTO T (code, amount) VALUES (?, ?)"), {QString::number(i), i});
    const QString sql = QStringLiteral("SELECT amount FROM T ORDER BY amount");
    auto open = t->query(sql);
    ASSERT_TRUE(open.next());
    // More distinct texts than the cache keeps: it starts over under the open cursor.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(t->scalar(QStringLiteral("SELECT %1 + ?").arg(i), {1}).toInt(), i + 1);
    // The cursor stood on amount 0 before the 200 other statements ran and now moves on to 1, so
    // its statement was neither freed nor restarted.
    ASSERT_TRUE(open.next());
    EXPECT_EQ(open.value(0).toInt(), 1);
    open = t->query(sql);  // the first cursor goes back to the cache here
    ASSERT_TRUE(open.next());
    // Back at amount 0 and not 2: the new cursor begins at the first row, whatever position the
    // old one had reached.
    EXPECT_EQ(open.value(0).toInt(), 0);
    // A cached statement run again with shorter text keeps no trace of the longer one.
    const QString insert = QStringLiteral("INSERT INTO T (code, day) VALUES (?, ?)");
    t->exec(insert, {QStringLiteral("lungo-lungo-lungo"), QStringLiteral("2024-01-01")});
    // SQLite keeps the old bindings when a statement is reset, so the null day has to be bound
    // anew or the date of the previous row would be stored again.
    t->exec(insert, {QStringLiteral("c"), QString()});
    EXPECT_EQ(t->rows(QStringLiteral("SELECT code, day FROM T WHERE rowid > 3 ORDER BY rowid")),
              (std::vector<QVariantList>{{QStringLiteral("lungo-lungo-lungo"), QStringLiteral("2024-01-01")},
                                         {QStringLiteral("c"), QVariant()}}));
}

// Without a pulse of its own, a long statement pulses the progress of the work under way, so that long work
// keeps its window alive through every statement; the connection refuses, as busy, a statement asked of it
// from inside a pulse.
TEST(Database, ALongStatementPulsesTheProgressUnderWayAndRefusesAStatementInside)
{
    TestDb t(false);
    // The statement makes its own 100000 rows, so it runs long enough for several pulses without
    // any table to fill first.
    const QString count = QStringLiteral(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000) SELECT count(*) FROM c");
    platform::ProgressCapture capture;
    {
        platform::Progress progress(QStringLiteral("Cancellazione della gestione in corso..."));
        EXPECT_EQ(t->scalar(count).toInt(), 100000);
    }
    ASSERT_EQ(capture.runs().size(), 1u);
    EXPECT_GT(capture.runs()[0].pulses, 5);

    int refused = 0;
    // The pulse runs in the middle of the counting statement, so SELECT 1 asks the connection to
    // start a second one inside the first. The refusal is caught here and only counted, so that it
    // does not pass through the engine.
    t->setPulse([&] {
        try {
            t->scalar(QStringLiteral("SELECT 1"));
        } catch (const DbError &e) {
            refused += e.isBusy() ? 1 : 0;
        }
    });
    // The full count shows that the refused statements did not disturb the one under way.
    EXPECT_EQ(t->scalar(count).toInt(), 100000);
    EXPECT_GT(refused, 0);
    t->setPulse({});
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT 1")).toInt(), 1);
}

// A step that cannot pulse (a file removed, a connection opened or closed) runs aside under long work, the
// window pulsing meanwhile, and what it throws comes out of it; with no long work under way it runs in place.
TEST(Database, AStepThatCannotPulseRunsAsideUnderLongWork)
{
    TestDb t(false);
    makeTable(t.db());
    const QString file = t.folder() + QStringLiteral("/copia.mdb");
    const auto makeFile = [&file] {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("copia");
    };
    const LoopWatch loop;
    AsideWatch aside(loop);
    // No Progress exists yet, so the removal runs in place and the watch records nothing.
    makeFile();
    Database::removeFile(file);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(aside.files(), QStringList{});

    platform::ProgressCapture capture;
    // From here on there is long work under way, and the same removal goes aside.
    platform::Progress progress(QStringLiteral("Lavoro lungo"));
    makeFile();
    Database::removeFile(file);
    EXPECT_FALSE(QFile::exists(file));
    {
        // In a scope of its own, because both the opening and the closing at its end are steps set
        // aside, each noted under the name of the database file.
        Database other;
        other.open(t.path(), TestDb::kKey);
        EXPECT_EQ(other.scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    }
    // The step throws while it runs aside; the exception has to be carried over and thrown again
    // in the caller.
    EXPECT_THROW(Database::aside(file, [] { throw DbError(DbError::Kind::DiskFull, QStringLiteral("pieno")); }), DbError);
    const QString db = QFileInfo(t.path()).fileName();
    // In the order they ran: the removal of the copy, the opening, the closing, then the step that
    // threw, which was given the copy's path.
    EXPECT_EQ(aside.files(), (QStringList{QStringLiteral("copia.mdb"), db, db, QStringLiteral("copia.mdb")}));
    // One entry for two removals: the first ran in place before the work began, and the step that
    // threw removed nothing.
    EXPECT_EQ(aside.removed(), QStringList{QStringLiteral("copia.mdb")});
    EXPECT_EQ(aside.stalled(), QStringList{});
    EXPECT_GT(capture.runs().at(0).pulses, 0);
}

// A long statement calls the pulse while it runs, so that the program can repaint; none once it is taken away.
TEST(Database, ALongStatementPulsesWhileItRuns)
{
    TestDb t(false);
    int pulses = 0;
    t->setPulse([&pulses] { ++pulses; });
    const QString count = QStringLiteral(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000) SELECT count(*) FROM c");
    EXPECT_EQ(t->scalar(count).toInt(), 100000);
    EXPECT_GT(pulses, 5);
    const int seen = pulses;
    t->setPulse({});
    // The very statement that pulsed more than five times above, so an unchanged count means that
    // the pulse is gone and not that the statement was too short.
    t->scalar(count);
    EXPECT_EQ(pulses, seen);
}

// "Annulla" on work that allows stopping stops the statement under way too: the call throws WorkStopped,
// whatever the statement and the transaction around it wrote is undone (savepoints included), and the
// connection goes on. Work that does not allow stopping runs to its end, even inside stopped work.
TEST(Database, StoppedWorkInterruptsItsStatementOnlyWhereStoppingIsAllowed)
{
    TestDb t(false);
    t->exec(QStringLiteral("CREATE TABLE T (x INTEGER)"));
    t->exec(QStringLiteral("INSERT INTO T VALUES (0)"));
    const QString fill = QStringLiteral(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000) INSERT INTO T SELECT x FROM c");
    // Joins the rows of A below 3 with the whole of T, so that a plain read takes long enough to
    // be stopped. Once T holds 0 to 100000, the rows 0, 1 and 2 match and the count is 3 times
    // 100001, or 300003.
    const QString read = QStringLiteral("SELECT COUNT(*) FROM T A, T B WHERE A.x < 3");
    auto rowsOfT = [&] { return t->scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(); };

    platform::ProgressCapture capture;
    capture.cancelAt(1);
    {
        platform::Progress stopped(QStringLiteral("Stampa"), 1, platform::Progress::Cancel::Allowed);
        stopped.step(1);  // the user has asked to stop
        ASSERT_TRUE(stopped.stopAsked());
        {
            // Made without leave to stop, and being the innermost it decides: the fill runs to its
            // end although the work around it has already been asked to stop.
            platform::Progress unstoppable{QString()};
            EXPECT_EQ(t->exec(fill), 100000);
        }
        EXPECT_EQ(rowsOfT(), 100001);  // a short statement is never stopped

        {
            Transaction outer(t.db());
            // The -1 marks what was written before the stop, outside the interrupted statement;
            // the search for x < 0 at the end must not find it.
            t->exec(QStringLiteral("INSERT INTO T VALUES (-1)"));
            Transaction inner(t.db());
            // Neither transaction is committed: the exception ends the fill, then both go out of
            // scope and take the marked row with them.
            EXPECT_THROW(t->exec(fill), platform::WorkStopped);
        }
        EXPECT_FALSE(t->inTransaction());
        // A read outside a transaction is stopped just the same.
        EXPECT_THROW(t->scalar(read), platform::WorkStopped);
    }
    EXPECT_EQ(rowsOfT(), 100001);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE x < 0")).toInt(), 0);
    // The statement that was interrupted above now runs to its end, since the stopped work is over
    // and its request went with it.
    EXPECT_EQ(t->scalar(read).toInt(), 3 * 100001);
}

// A work table (TEMP, held in memory) that is emptied gives its pages back instead of keeping them for
// later rows, so the memory of a large print returns when its window closes.
TEST(Database, AnEmptiedWorkTableGivesItsPagesBack)
{
    TestDb t(false);
    t->exec(QStringLiteral("CREATE TEMP TABLE W (x TEXT)"));
    auto pages = [&] { return t->scalar(QStringLiteral("PRAGMA temp.page_count")).toInt(); };
    // Measured with the table already created, so that the comparison at the end counts only the
    // pages its rows took.
    const int empty = pages();
    t->exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 20000) "
                           "INSERT INTO W SELECT printf('%0100d', x) FROM c"));
    // 20000 rows of 100 characters are about 2 MB. The growth shows that page_count does follow
    // the table, without which the last check would pass for nothing.
    EXPECT_GT(pages(), empty + 500);
    t->exec(QStringLiteral("DELETE FROM W"));
    // SQLite by default keeps freed pages on a list for later use and page_count stays at its
    // peak, so a fall back to the starting size shows that they were given back. One page of slack
    // is allowed.
    EXPECT_LE(pages(), empty + 1);
}

// A step the engine takes in one go (a work table emptied whole) and a step that uses no connection (the heap
// handed back) run on a thread of their own while the window pulses: each waits there for the event loop of the
// window to turn, which it does only while the step is set aside.
TEST(Database, AStepSetAsideRunsWhileTheWindowTurns)
{
    TestDb t(false);
    platform::ProgressCapture capture;
    const LoopWatch watch;
    platform::Progress progress(QStringLiteral("Chiusura della stampa in corso..."));
    bool turned = false;
    // No file is named, since the step touches none. The result is written on the other thread and
    // read only after aside has returned.
    Database::aside(QString(), [&] { turned = watch.seesTurns(); });
    EXPECT_TRUE(turned);

    // Captures nothing, so it converts to the plain function pointer the engine takes; the watch
    // reaches it through the user data registered with the function.
    const auto turnsSeen = [](sqlite3_context *context, int, sqlite3_value **) {
        sqlite3_result_int(context, static_cast<const LoopWatch *>(sqlite3_user_data(context))->seesTurns() ? 1 : 0);
    };
    ASSERT_EQ(sqlite3_create_function(t->handle(), "turns_seen", 0, SQLITE_UTF8, const_cast<LoopWatch *>(&watch),
                                      turnsSeen, nullptr, nullptr),
              SQLITE_OK);
    t->exec(QStringLiteral("CREATE TEMP TABLE W (x INTEGER)"));
    t->exec(QStringLiteral("INSERT INTO W VALUES (1), (2), (3)"));
    // The condition is worked out inside the DELETE itself, so a row goes only if the window's
    // loop turned while the statement was running. Three rows deleted show that it did; run in the
    // window's own thread, the statement would hold up that loop.
    EXPECT_EQ(t->execAside(QStringLiteral("DELETE FROM W WHERE turns_seen() = 1")), 3);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT COUNT(*) FROM W")).toInt(), 0);
    EXPECT_GT(capture.runs().at(0).pulses, 0);
}
