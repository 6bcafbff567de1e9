// A series of 500 new units in a condominium that already holds 0 or 4 500 units, with six
// millesimal tables of its own and two of its supercondominium: the time the series holds the file.

#include "platform/database.h"
#include "schema/schema.h"
#include "units/units.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times Units::insertSeries adding 500 units to a condominium in a database file. templateFile
// builds one file per starting size and hands back its path, and BM_UnitSeries copies that file
// afresh before each timed pass, so every pass starts from the same data. The templates and the
// working copy share one temporary directory, which lasts until the process ends. main passes the
// command line to the benchmark library and runs what BENCHMARK registered.
const QString kKey = QStringLiteral("chiave-di-prova");
constexpr int kSeries = 500;

QTemporaryDir &folder()
{
    // Created on the first call and destroyed at normal exit, when QTemporaryDir deletes the
    // directory with the databases in it.
    static QTemporaryDir dir;
    return dir;
}

// Pads with zeros on the left, so pad(7, 4) gives "0007"; a number already wider than width keeps
// all its digits.
QString pad(int n, int width) { return QString::number(n).rightJustified(width, QLatin1Char('0')); }

// The estate, built once per size: condominium 001 of supercondominium 01 with staircase 0001 and
// `existing` units, each with its owner row and a value in every table; a second condominium of the
// same supercondominium with as many units again, so the supercondominium's tables are shared.
QString templateFile(int existing)
{
    const QString path = folder().filePath(QStringLiteral("estate-%1.db").arg(existing));
    // The benchmark function can be entered more than once for a size, so a file already built is
    // reused.
    if (QFile::exists(path))
        return path;
    platform::Database db;
    db.open(path, kKey, platform::Database::OpenMode::CreateIfMissing);
    schema::createDatabase(db);
    // One transaction spans all the inserts; with 4500 units per condominium there are 45000 rows
    // in ANMILL alone.
    platform::Transaction t(db);
    db.exec(QStringLiteral("INSERT INTO ANSUPER (ASU_CODSUP, ASU_DESCRB) VALUES ('01', 'SUPER')"));
    for (const char *con : {"001", "002"}) {
        db.exec(QStringLiteral("INSERT INTO ANCONDO (ACO_CODCON, ACO_CODSUP, ACO_DESCRB) VALUES (?, '01', ?)"),
                {QString::fromLatin1(con), QStringLiteral("CONDOMINIO ") + QString::fromLatin1(con)});
        db.exec(QStringLiteral("INSERT INTO ANSCALE (ASC_CODSCA, ASC_CODCON, ASC_DESCR) VALUES (?, ?, 'A')"),
                {QLatin1Char('0') + QString::fromLatin1(con), QString::fromLatin1(con)});
    }
    QStringList tables;
    for (int i = 1; i <= 8; ++i) {
        // Tables 1 to 6 carry condominium 001; 7 and 8 have an empty condominium code and only the
        // supercondominium's.
        const bool ofSuper = i > 6;
        db.exec(QStringLiteral("INSERT INTO ANTBMILL (ATB_CODTBM, ATB_CODCON, ATB_CODSUP, ATB_DESCR, ATB_TOT) "
                               "VALUES (?, ?, '01', ?, 1000)"),
                {pad(i, 4), ofSuper ? QStringLiteral("") : QStringLiteral("001"), QStringLiteral("TABELLA %1").arg(i)});
        tables << pad(i, 4);
    }
    // The counter runs on across both condominiums: with existing = 4500, 002 takes codes 0001 to
    // 4500 and 001 takes 4501 to 9000, which still fit four digits. AIN_CODINTORD is built from n
    // and restarts at 0001 in each.
    int code = 0;
    for (const char *con : {"002", "001"})
        for (int n = 1; n <= existing; ++n) {
            const QString codint = pad(++code, 4);
            const QString codcon = QString::fromLatin1(con);
            const QString codsca = QLatin1Char('0') + codcon;
            db.exec(QStringLiteral("INSERT INTO ANINTER (AIN_CODINT, AIN_CODCON, AIN_CODSCA, AIN_CODSUP, "
                                   "AIN_CODINTORD, AIN_DESCB, AIN_DESCR) VALUES (?, ?, ?, '01', ?, ?, ?)"),
                    {codint, codcon, codsca, pad(n, 4), QString::number(n),
                     QStringLiteral("INT ") + QString::number(n)});
            db.exec(QStringLiteral("INSERT INTO ANPROP (APR_CODINT, APR_CODCON, APR_CODSCA, APR_CODSUP, APR_PRISEC, "
                                   "APR_RESID) VALUES (?, ?, ?, '01', 'P', 'S')"),
                    {codint, codcon, codsca});
            for (int i = 0; i < tables.size(); ++i)
                if (i >= 6 || codcon == QLatin1String("001"))
                    db.exec(QStringLiteral("INSERT INTO ANMILL (AMI_CODSUP, AMI_CODCON, AMI_CODTBM, AMI_CODSCA, "
                                           "AMI_CODINT, AMI_VALORE) VALUES ('01', ?, ?, ?, ?, 1)"),
                            {codcon, tables.at(i), codsca, codint});
        }
    t.commit();
    return path;
}

void BM_UnitSeries(benchmark::State &state)
{
    const QString source = templateFile(static_cast<int>(state.range(0)));
    const QString work = folder().filePath(QStringLiteral("work.db"));
    SeriesParams params;
    params.count = QString::number(kSeries);
    params.first = QStringLiteral("1");
    params.step = QStringLiteral("1");
    params.prefix = QStringLiteral("INTERNO");
    const std::optional<QStringList> labels = Units::seriesLabels(params.first, params.step, kSeries, false);
    for (auto _ : state) {
        state.PauseTiming();
        // QFile::copy does not overwrite, so the previous pass's file has to go first.
        QFile::remove(work);
        QFile::copy(source, work);
        platform::Database db;
        db.open(work, kKey, platform::Database::OpenMode::Existing);
        schema::prepareConnection(db, kKey);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Units::insertSeries(db, {QStringLiteral("001"), QStringLiteral("0001"),
                                                          QStringLiteral("01")},
                                                     params, *labels, false));
    }
    state.counters["units"] = kSeries;
}
// Each Arg reaches the function as state.range(0). Real time is measured instead of CPU time, so
// waiting on the disk counts too.
BENCHMARK(BM_UnitSeries)->Arg(0)->Arg(4500)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Initialize takes its own flags out of argv, so the check below sees only what it did not
    // recognize.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
