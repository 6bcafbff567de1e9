/*
 * Exercises the movement counter kept in TBMOV and the slip counters kept in TBCONTATORI on a real
 * database. Most tests set the row by SQL, call the shell function and read the row back, so that
 * both what the caller gets and what is stored are checked. Contention comes in two forms: a
 * second connection in the same process that holds the write lock, and two child processes of this
 * same test program taking numbers from one database. The children get their paths through
 * environment variables and start together by means of marker files in the database's folder.
 */
#include "shell/contatori.h"

#include "platform/msgbox.h"
#include "shell/funzioni.h"
#include "support/testdb.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <set>

using platform::Database;
using platform::DbError;

namespace {

// The tests address the result by position: 0 is the counter, 1 to 5 the stored defaults, 6 the
// flag. A column added in the middle would shift them. The table must hold a row, or at(0) fails.
QVariantList movRow(Database &db)
{
    return db.rows(QStringLiteral("SELECT TBM_CTMOV, TBM_CAUSALE, TBM_IMPORTO, TBM_PERCAS, TBM_PERIVA, TBM_PERRIT, "
                                  "TBM_FLAG FROM TBMOV"))
        .at(0);
}

// A second workstation on the same file.
struct OtherWorkstation {
    Database db;
    explicit OtherWorkstation(const TestDb &t) { db.open(t.path(), TestDb::kKey); }
    // BEGIN IMMEDIATE takes SQLite's write lock at once, before any data is changed, so a write
    // from another connection finds the database busy until release().
    void lock() { db.execScript(QStringLiteral("BEGIN IMMEDIATE")); }
    void release() { db.execScript(QStringLiteral("COMMIT")); }
};

}  // namespace

TEST(Contatori, NumbersAndStoredDefaults)
{
    TestDb t;
    // The flag starts at 1 so that the row check after the call shows it put back to 0.
    t->exec(QStringLiteral("UPDATE TBMOV SET TBM_CTMOV = 123, TBM_CAUSALE = 'FATTURA', TBM_IMPORTO = 10.5, "
                           "TBM_PERCAS = '4', TBM_PERIVA = '22', TBM_PERRIT = '20', TBM_FLAG = 1"));

    // Empty causale, amount 0, cash "0" and empty percentages take the stored defaults.
    QString causale, perCassa = QStringLiteral("0"), perIva, perRit;
    double importo = 0.0;
    EXPECT_EQ(NuovoNumeroMovimento(t.db(), causale, importo, perCassa, perIva, perRit), QStringLiteral("124"));
    EXPECT_EQ(causale, QStringLiteral("FATTURA"));
    EXPECT_EQ(importo, 10.5);
    EXPECT_EQ(perCassa, QStringLiteral("4"));
    EXPECT_EQ(perIva, QStringLiteral("22"));
    EXPECT_EQ(perRit, QStringLiteral("20"));
    EXPECT_EQ(movRow(t.db()), (QVariantList{124, QStringLiteral("FATTURA"), 10.5, QStringLiteral("4"),
                                            QStringLiteral("22"), QStringLiteral("20"), 0}));

    // Given values are kept and stored for the next call.
    causale = QStringLiteral("PAGAMENTO");
    importo = 7.25;
    perCassa = QStringLiteral("2");
    perIva = QStringLiteral("10");
    // A "0" here counts as given and replaces the stored 20, whereas the "0" in perCassa above
    // counted as missing and took the stored 4.
    perRit = QStringLiteral("0");
    EXPECT_EQ(NuovoNumeroMovimento(t.db(), causale, importo, perCassa, perIva, perRit), QStringLiteral("125"));
    EXPECT_EQ(movRow(t.db()), (QVariantList{125, QStringLiteral("PAGAMENTO"), 7.25, QStringLiteral("2"),
                                            QStringLiteral("10"), QStringLiteral("0"), 0}));

    // Callers that use only the number leave the defaults as they are.
    const QVariantList defaults = movRow(t.db()).mid(1, 5);
    // mid(1, 5) leaves out the counter, which has to change, and the flag.
    EXPECT_EQ(NuovoNumeroMovimento(t.db()), QStringLiteral("126"));
    EXPECT_EQ(movRow(t.db()).mid(1, 5), defaults);

    // A posting that fails after taking its number leaves a gap, never a reused number.
    const QString number = NuovoNumeroMovimento(t.db());
    {
        // The number was taken before this transaction began, so leaving the scope without a
        // commit undoes the insert but not the step of the counter: the next number is 128, not
        // 127 again.
        platform::Transaction posting(t.db());
        t->exec(QStringLiteral("INSERT INTO ANMOVIME (AMO_CODMOV) VALUES (?)"), {AllineaDestra(number, 7)});
    }  // not committed
    EXPECT_EQ(number, QStringLiteral("127"));
    EXPECT_EQ(NuovoNumeroMovimento(t.db()), QStringLiteral("128"));
}

TEST(Contatori, ConsecutiveNumbersAtOnce)
{
    TestDb t;
    t->exec(QStringLiteral("UPDATE TBMOV SET TBM_CTMOV = 9"));
    QString causale = QStringLiteral("FATT."), perCassa, perIva, perRit;
    double importo = 100.0;
    // From 9, four numbers are 10 to 13 and the counter is left on the last one, so the next
    // single call gives 14.
    EXPECT_EQ(NuoviNumeriMovimento(t.db(), 4, causale, importo, perCassa, perIva, perRit),
              (QStringList{QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("13")}));
    EXPECT_EQ(perIva, QStringLiteral("22"));  // the new database's default
    EXPECT_EQ(NuovoNumeroMovimento(t.db()), QStringLiteral("14"));
    // Asking for no numbers must leave the counter at 14, which the 15 of the next call proves.
    EXPECT_TRUE(NuoviNumeriMovimento(t.db(), 0, causale, importo, perCassa, perIva, perRit).isEmpty());
    EXPECT_EQ(NuovoNumeroMovimento(t.db()), QStringLiteral("15"));

    // A missing counter row is a failure of its own, not a busy record: no message, no retry.
    platform::MsgBoxScript script;
    t->exec(QStringLiteral("DELETE FROM TBMOV"));
    EXPECT_THROW(NuovoNumeroMovimento(t.db()), DbError);
    EXPECT_TRUE(script.shown().empty());
}

TEST(Contatori, PercentagesAndLastMovement)
{
    TestDb t;
    t->exec(QStringLiteral("UPDATE TBMOV SET TBM_CTMOV = 50, TBM_PERCAS = '4', TBM_PERIVA = '22', TBM_PERRIT = NULL"));
    QString perCassa, perIva = QStringLiteral("10"), perRit;
    LeggiPercentualiMov(t.db(), perCassa, perIva, perRit);
    EXPECT_EQ(perCassa, QStringLiteral("4"));
    EXPECT_EQ(perIva, QStringLiteral("10"));  // a value already given stays
    // The Null column comes out as empty text. QString's comparison treats null and empty strings
    // alike, so either would pass.
    EXPECT_EQ(perRit, QString());

    // The counter never moves back, even when the number given is older.
    ScriviUltimoMovimento(t.db(), QStringLiteral(" 40"), QStringLiteral("l'acconto"), 1.5, QStringLiteral("1"),
                          QStringLiteral("2"), QStringLiteral("3"));
    // 40 is below 50, so the counter stays, yet the five defaults are still replaced. The
    // apostrophe must arrive in the column as it was given.
    EXPECT_EQ(movRow(t.db()), (QVariantList{50, QStringLiteral("l'acconto"), 1.5, QStringLiteral("1"),
                                            QStringLiteral("2"), QStringLiteral("3"), 0}));
    // 60 is above 50, so this time the counter does move.
    ScriviUltimoMovimento(t.db(), QStringLiteral("60"), QString(), 0, QString(), QString(), QString());
    EXPECT_EQ(movRow(t.db()).at(0), QVariant(60));

    t->exec(QStringLiteral("UPDATE TBMOV SET TBM_FLAG = 1"));
    SbloccaMovimenti(t.db());
    EXPECT_EQ(movRow(t.db()).at(6), QVariant(0));
}

TEST(Contatori, BusyCounterGivesMessageAndOneRetry)
{
    TestDb t;
    OtherWorkstation other(t);
    platform::MsgBoxScript script;

    // Still held at the second attempt: the failure reaches the caller after one message.
    t->setBusyTimeout(20);
    // The short timeout set above keeps both failing attempts brief while the lock is held.
    other.lock();
    // The exception itself is examined, so EXPECT_THROW would not do: isBusy() is what tells a
    // lock from other database failures.
    try {
        NuovoNumeroMovimento(t.db());
        FAIL() << "no failure";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.isBusy());
    }
    // This has to stop the test when it fails, because the next lines index the first message.
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Record in uso attendere!"));
    EXPECT_EQ(script.shown()[0].icon, platform::Icon::Information);
    EXPECT_EQ(script.shown()[0].buttons, platform::Buttons::Ok);
    EXPECT_THROW(ScriviContatore(t.db(), QStringLiteral("NOV"), 5), DbError);
    other.release();
    // Neither of the failed attempts may have moved the counter of the new database.
    EXPECT_EQ(movRow(t.db()).at(0), QVariant(0));

    // Released while the message is up: the second attempt takes the number.
    script.clear();
    other.lock();
    // SQLite takes a plain function pointer for the handler, so the lambda cannot capture
    // anything; what it needs travels through this struct as the void pointer.
    struct Waits {
        platform::MsgBoxScript *script;
        OtherWorkstation *other;
    } waits{&script, &other};
    // SQLite calls this when the connection under test meets the lock. With no message recorded
    // yet it returns 0, which lets the first attempt fail as busy. Once the message has been shown
    // it ends the other connection's transaction and returns 1, which makes SQLite try again. That
    // is why the script had to be cleared beforehand.
    sqlite3_busy_handler(
        t->handle(),
        [](void *p, int) -> int {
            auto *w = static_cast<Waits *>(p);
            if (w->script->shown().empty())
                return 0;
            // The handler may be called more than once, and a COMMIT with no open transaction is
            // an error.
            if (w->other->db.inTransaction())
                w->other->release();
            return 1;
        },
        &waits);
    EXPECT_EQ(NuovoNumeroMovimento(t.db()), QStringLiteral("1"));
    EXPECT_EQ(script.texts(), QStringList{QStringLiteral("Record in uso attendere!")});
    // SQLite keeps one busy handler per connection, so setting a timeout drops the one that points
    // at waits before waits goes out of scope.
    t->setBusyTimeout(Database::kDefaultBusyTimeoutMs);
}

TEST(Contatori, SlipCounters)
{
    TestDb t;
    EXPECT_EQ(LeggiContatore(t.db(), QStringLiteral("NOV")), 0);
    ScriviContatore(t.db(), QStringLiteral("NOV"), 17);
    ScriviContatore(t.db(), QStringLiteral("PAS"), 3);
    ScriviContatore(t.db(), QStringLiteral("nov"), 99);  // codes are exact
    ScriviContatore(t.db(), QStringLiteral("XYZ"), 99);
    // The 99 written under "nov" and "XYZ" has neither reached this counter nor raised an error.
    EXPECT_EQ(LeggiContatore(t.db(), QStringLiteral("NOV")), 17);
    EXPECT_EQ(LeggiContatore(t.db(), QStringLiteral("PAS")), 3);
    EXPECT_EQ(LeggiContatore(t.db(), QStringLiteral("BRE")), 0);
    EXPECT_EQ(LeggiContatore(t.db(), QStringLiteral("nov")), 0);

    // A run of another workstation wrote a higher number meanwhile: it stays.
    ScriviContatore(t.db(), QStringLiteral("NOV"), 12);
    EXPECT_EQ(LeggiContatore(t.db(), QStringLiteral("NOV")), 17);

    // Reserving numbers for a run: the first of them, the counter moved past them.
    EXPECT_EQ(PrendiContatore(t.db(), QStringLiteral("BRE"), 5), 0);
    // The result is the counter as it stood before the call: the first run got 0 and moved it to
    // 5, this one gets 5 and moves it to 7.
    EXPECT_EQ(PrendiContatore(t.db(), QStringLiteral("BRE"), 2), 5);
    EXPECT_EQ(LeggiContatore(t.db(), QStringLiteral("BRE")), 7);
    EXPECT_EQ(PrendiContatore(t.db(), QStringLiteral("ABC"), 2), 0);

    // A Null counter reads 0; a missing row reads 0 and is created on writing.
    t->exec(QStringLiteral("UPDATE TBCONTATORI SET CONT_PAS = NULL"));
    EXPECT_EQ(LeggiContatore(t.db(), QStringLiteral("PAS")), 0);
    // In SQL a comparison with Null is not true, so a bare "only if higher" condition would keep
    // the 4 out; the Null has to count as 0.
    ScriviContatore(t.db(), QStringLiteral("PAS"), 4);
    EXPECT_EQ(LeggiContatore(t.db(), QStringLiteral("PAS")), 4);
    t->exec(QStringLiteral("DELETE FROM TBCONTATORI"));
    EXPECT_EQ(LeggiContatore(t.db(), QStringLiteral("NOV")), 0);
    ScriviContatore(t.db(), QStringLiteral("NOV"), 8);
    EXPECT_EQ(t->rows(QStringLiteral("SELECT CONT_NOV, CONT_PAS, CONT_BRE FROM TBCONTATORI")),
              (std::vector<QVariantList>{{8, 0, 0}}));
}

// Run by TwoWorkstationsNeverShareANumber in a process of its own.
TEST(Contatori, DISABLED_TakeNumbersAsAnotherWorkstation)
{
    // The DISABLED_ prefix keeps this out of ordinary runs. The parent test selects it by name,
    // allows disabled tests and passes the paths in the environment.
    const auto env = QProcessEnvironment::systemEnvironment();
    platform::MsgBoxScript script;  // a long wait must not open a real box
    Database db;
    db.open(env.value(QStringLiteral("TESSARO_COUNTER_DB")), TestDb::kKey);
    const QString out_ = env.value(QStringLiteral("TESSARO_COUNTER_OUT"));
    // Both workstations open first, then start together.
    QFile(out_ + QStringLiteral(".ready")).open(QIODevice::WriteOnly);
    // Waits about 30 seconds at most for the parent's marker, then goes on without it.
    for (int i = 0; i < 3000 && !QFile::exists(QFileInfo(out_).path() + QStringLiteral("/go")); ++i)
        QThread::msleep(10);
    QFile out(out_);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Text));
    QString causale, perCassa, perIva, perRit;
    double importo = 0.0;
    // Blocks of four are taken at i = 0, 3, ... 27, so ten times: 30 + 40 = 70 numbers for each
    // process. A single number fills a line, a block is one line separated by spaces, and the
    // parent relies on this layout.
    for (int i = 0; i < 30; ++i) {
        out.write(NuovoNumeroMovimento(db).toLatin1() + '\n');
        if (i % 3 == 0)
            out.write(NuoviNumeriMovimento(db, 4, causale, importo, perCassa, perIva, perRit).join(' ').toLatin1() + '\n');
    }
}

TEST(Contatori, TwoWorkstationsNeverShareANumber)
{
    TestDb t;
    QProcess workstations[2];
    for (int i = 0; i < 2; ++i) {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TESSARO_COUNTER_DB"), t.path());
        env.insert(QStringLiteral("TESSARO_COUNTER_OUT"), t.folder() + QStringLiteral("/numbers%1.txt").arg(i));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        workstations[i].setProcessEnvironment(env);
        // Starts this same executable again, limited by the filter to the worker test.
        workstations[i].start(QCoreApplication::applicationFilePath(),
                              {QStringLiteral("--gtest_filter=Contatori.DISABLED_TakeNumbersAsAnotherWorkstation"),
                               QStringLiteral("--gtest_also_run_disabled_tests")});
    }
    for (int i = 0; i < 2; ++i) {
        const QString ready = t.folder() + QStringLiteral("/numbers%1.txt.ready").arg(i);
        // Each child creates its marker after opening the database. Without this wait one could be
        // finished before the other had started, and they would not compete.
        for (int wait = 0; wait < 3000 && !QFile::exists(ready); ++wait)
            QThread::msleep(10);
    }
    QFile(t.folder() + QStringLiteral("/go")).open(QIODevice::WriteOnly);
    for (auto &w : workstations) {
        ASSERT_TRUE(w.waitForFinished(120000));
        // A failed check inside a child is visible here only through its exit code; the output it
        // printed is added to explain it.
        ASSERT_EQ(w.exitCode(), 0) << w.readAll().toStdString();
    }

    std::set<long long> taken;
    int count = 0;
    for (int i = 0; i < 2; ++i) {
        QFile in(t.folder() + QStringLiteral("/numbers%1.txt").arg(i));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly | QIODevice::Text));
        long long previous = 0;
        for (const QByteArray &line : in.readAll().split('\n')) {
            // The newline after the last number leaves an empty piece at the end.
            if (line.isEmpty())
                continue;
            const QList<QByteArray> block = line.split(' ');
            for (int k = 0; k < block.size(); ++k) {
                const long long n = block[k].toLongLong();
                // Numbers from one call must follow each other without a gap, even while the other
                // process is taking its own. A line with a single number skips this check.
                if (k > 0) {
                    EXPECT_EQ(n, block[k - 1].toLongLong() + 1) << "block " << line.toStdString();
                }
                EXPECT_GT(n, previous);  // each workstation sees its numbers grow
                previous = n;
                taken.insert(n);
                ++count;
            }
        }
    }
    EXPECT_EQ(count, 2 * (30 + 10 * 4));
    // The set drops duplicates, so equal sizes mean that no number was handed out twice.
    EXPECT_EQ(taken.size(), std::size_t(count));
    // Numbering starts from 1, so 140 different numbers with 140 as the highest also leave no gap.
    EXPECT_EQ(*taken.rbegin(), count);
    EXPECT_EQ(t->scalar(QStringLiteral("SELECT TBM_CTMOV FROM TBMOV")), QVariant(count));
}
