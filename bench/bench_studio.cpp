// One condominium's everyday actions in a studio's file against the same condominium alone in a file of its
// own. The studio has the shape of a large practice after ten years: 300 condominiums of about 33 units (the
// one timed has 70), ten years each with their budget, instalments, expenses, payments, final accounts and
// balances, and an eleventh year with its budget only: about 9 900 units, 3 000 years, 1.5 million movements
// and 400 000 requests and payments. The first argument scales the number of condominiums (1: full size,
// about two minutes; 0.02, a few seconds, shows that it runs), so the studio's tables grow and the timed
// condominium stays the same.
//
// The timed condominium and a model of the others are written through the program's own data work (years,
// budget runs, payments, final runs and balance generations; expenses straight into the movements, their
// totals rebuilt); the studio then takes the first as it is and the model once for every other condominium
// under codes of its own, year by year, so that each table holds the condominiums' rows mixed as years of
// work would leave them.
//
// Prints, for each action, its median time of five runs in the studio and alone, taken by turns so that the
// machine's load weighs on both alike, and their ratio; the memory the process took on top of what it held
// before the action (peak resident set, the most of the five); and, for its last run, the engine's steps over
// all its statements and the pages it asked for (from its cache or the file). The steps are the rows the
// statements visit, and do not change with the machine's load: where they are the same in the studio and
// alone the action reads nothing of the other condominiums, and the time's ratio is what a deeper tree costs,
// the pages it adds to every look-up. The backup copy and the compaction in MB/s. Goal: every ratio at most
// 1.2 at the full size, and no action's memory growing with the studio. Then the movement print of the whole
// studio: its pages, its time, its memory and the longest the window stood still (goal: under 0.5 s). Last,
// the longest the window stood still in every long wait a user may start on such a file, each under 0.5 s:
// the movement and cash prints' gathering of the whole studio, a large sorted report, the direct prints of a
// condominium of some 30 000 owners (their jobs recorded, as no print system is there) and the deletion of a
// large year on a copy of the studio. A second argument keeps a copy of the studio's file there, to try the
// program on, and the large condominium's beside it (NAME-grande.mdb).
//   cmake -DTESSARO_BENCH=ON ... && ninja bench_studio && bin/bench_studio 0.1 [studio.mdb]

#include "balances/generation.h"
#include "closing_budget/allocation.h"
#include "closing_budget/budgetrun.h"
#include "closing_final/adjustment.h"
#include "closing_final/causal.h"
#include "closing_final/finallisting.h"
#include "closing_final/finalrun.h"
#include "closing_final/rebuild.h"
#include "closing_final/unallocated.h"
#include "data_utilities/backupcopy.h"
#include "data_utilities/deletion.h"
#include "forms/worktables.h"
#include "movements/entry.h"
#include "notices/frmCIRETI.h"
#include "notices/frmSTA4.h"
#include "payments/matching.h"
#include "payments/payment.h"
#include "payments/receipt.h"
#include "prints_movements/frmMOVSTA.h"
#include "prints_movements/movementprint.h"
#include "register/accountingregister.h"
#include "schema/schema.h"
#include "schema/structure.h"
#include "shell/archivio.h"
#include "shell/compattazione.h"
#include "shell/contatori.h"
#include "shell/globals.h"
#include "slips_bank/frmSTBB.h"
#include "slips_postal/frmSTCC.h"
#include "slips_postal/frmSTCC3.h"
#include "summaries/summaries.h"
#include "years/years.h"

#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/report.h"
#include "platform/reportpreview.h"

#include "stallwatch.h"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using platform::Database;

constexpr int kCondominiums = 300;
constexpr int kTimedUnits = 70;
constexpr int kOtherUnits = 33;
constexpr int kFirstYear = 2016;
constexpr int kHistory = 10;      // 2016-2025 with their books; 2026 with its budget only
constexpr int kStaircases = 2;
constexpr int kTables = 3;
constexpr int kAccounts = 12;     // the last one charged to single units, without a table
constexpr int kInstalments = 4;
constexpr int kExpenses = 260;    // expense movements of a year
const QString kCondo = QStringLiteral("001");  // every condominium is built as "001" in its own file
const QString kBank = QStringLiteral("100");
const QString kCash = QStringLiteral("004");

QString pad(qint64 n, int width) { return QString::number(n).rightJustified(width, QLatin1Char('0')); }
QString typed(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void require(const std::optional<Refusal> &refusal, const char *what)
{
    if (refusal)
        throw std::runtime_error(std::string(what) + ": " + refusal->message.toStdString());
}

const auto kInform = [](const QString &) {};

// The longest the window stood still in each long wait, with the stage it stood still in.
struct Gap {
    std::string wait;
    qint64 ms = 0;
    QString stage;
};
std::vector<Gap> g_gaps;

void noteGap(const std::string &wait, StallWatch &watch)
{
    Gap gap{wait, watch.longestMs(), {}};
    qint64 worst = -1;
    for (const auto &[label, ms] : watch.longestByLabel())
        if (ms > worst) {
            worst = ms;
            gap.stage = label;
        }
    g_gaps.push_back(gap);
}

// WORK, under a watch of its own.
void watched(const std::string &wait, const std::function<void()> &work)
{
    StallWatch watch;
    work();
    noteGap(wait, watch);
}

// ------------------------------------------------------------------------------------------------ building

// One condominium with its books, in a file of its own, through the program's data work.
class Builder {
public:
    Builder(Database &db, int units) : db_(db), units_(units) {}

    void build()
    {
        registry();
        QString previous;
        for (int y = kFirstYear; y < kFirstYear + kHistory; ++y) {
            const QString year = addYear(y, previous);
            budgetRun(year, y);
            if (!previous.isEmpty())
                close(previous, years_[years_.size() - 2].second);
            expenses(year, y);
            payments(year, previous, y);
            RicalcolaTotaliConsuntivo(db_, year);
            previous = year;
        }
        addYear(kFirstYear + kHistory, previous);
    }

private:
    void registry()
    {
        platform::Transaction tx(db_, platform::Transaction::Mode::Immediate);
        db_.exec(QStringLiteral("INSERT INTO ANCONDO (ACO_CODCON, ACO_CODSUP, ACO_DESCRB, ACO_DESCR1, ACO_DESCR2,"
                                " ACO_CAP, ACO_CITTA, ACO_PFPG) VALUES (?, '', 'VIA DEI MILLE', 'CONDOMINIO VIA DEI MILLE',"
                                " 'VIA DEI MILLE 1', '10100', 'TORINO', '0')"),
                 {kCondo});
        db_.exec(QStringLiteral("INSERT INTO ANTIPCON (ATC_TIPMOV, ATC_CODCON, ATC_PRINCIP) VALUES (?, ?, 1)"), {kCash, kCondo});
        db_.exec(QStringLiteral("INSERT INTO ANTIPMOV (ATI_TIPMOV, ATI_DESCR, ATI_BCA) VALUES (?, 'BANCA VIA DEI MILLE', 'B')"),
                 {kBank});
        db_.exec(QStringLiteral("INSERT INTO ANTIPCON (ATC_TIPMOV, ATC_CODCON, ATC_PRINCIP) VALUES (?, ?, 0)"), {kBank, kCondo});
        for (int s = 1; s <= kStaircases; ++s)
            db_.exec(QStringLiteral("INSERT INTO ANSCALE (ASC_CODSCA, ASC_CODCON, ASC_DESCR) VALUES (?, ?, ?)"),
                     {pad(s, 3), kCondo, QStringLiteral("SCALA %1").arg(QChar(QLatin1Char('A' + s - 1)))});
        std::vector<double> totals(kTables + 1, 0.0);
        for (int u = 1; u <= units_; ++u) {
            const QString unit = pad(u, 4), person = pad(u, 5), staircase = pad((u - 1) % kStaircases + 1, 3);
            db_.exec(QStringLiteral("INSERT INTO ANINTER (AIN_CODINT, AIN_CODCON, AIN_CODSCA, AIN_CODSUP, AIN_CODINTORD,"
                                    " AIN_DESCB, AIN_DESCR) VALUES (?, ?, ?, '', ?, ?, ?)"),
                     {unit, kCondo, staircase, pad((u - 1) / kStaircases + 1, 4), QStringLiteral("INT %1").arg(u),
                      QStringLiteral("APPARTAMENTO %1").arg(u)});
            const QString surname = QStringLiteral("ROSSI %1").arg(u);
            db_.exec(QStringLiteral("INSERT INTO ANPERS (APE_CODPER, APE_COGNOME, APE_NOME, APE_NOMRIP, APE_NOMSTA1,"
                                    " APE_INDIRIZA, APE_CAP, APE_CITTA, APE_PROV) VALUES (?, ?, 'MARIO', ?, ?,"
                                    " 'VIA DEI MILLE 1', '10100', 'TORINO', 'TO')"),
                     {person, surname, surname + QStringLiteral(" MARIO"), surname + QStringLiteral(" MARIO")});
            db_.exec(QStringLiteral("INSERT INTO ANPROP (APR_CODINT, APR_CODCON, APR_CODSCA, APR_CODSUP, APR_CODPER,"
                                    " APR_PRISEC) VALUES (?, ?, ?, '', ?, 'P')"),
                     {unit, kCondo, staircase, person});
            for (int t = 1; t <= kTables; ++t) {
                const double value = (u * 7 + t * 13) % 29 + 5;
                totals[t] += value;
                db_.exec(QStringLiteral("INSERT INTO ANMILL (AMI_CODSUP, AMI_CODCON, AMI_CODTBM, AMI_CODSCA, AMI_CODINT,"
                                        " AMI_VALORE) VALUES ('', ?, ?, ?, ?, ?)"),
                         {kCondo, pad(t, 4), staircase, unit, value});
            }
        }
        static const char *const tables[] = {"PROPRIETA", "SCALE", "RISCALDAMENTO"};
        for (int t = 1; t <= kTables; ++t)
            db_.exec(QStringLiteral("INSERT INTO ANTBMILL (ATB_CODTBM, ATB_CODCON, ATB_CODSUP, ATB_DESCR, ATB_DECIM, ATB_TOT,"
                                    " ATB_CONTATORE, ATB_SEL) VALUES (?, ?, '', ?, 0, ?, 'N', '')"),
                     {pad(t, 4), kCondo, QLatin1String(tables[t - 1]), totals[t]});
        tx.commit();
    }

    // The year with its instalments, its adjustment causal, its budget and its final-accounts chart.
    QString addYear(int y, const QString &previous)
    {
        YearFields f;
        f.descr = QStringLiteral("ORDINARIA %1").arg(y);
        f.dtini = QDate(y, 1, 1);
        f.dtfin = QDate(y, 12, 31);
        f.rcodges = previous.isEmpty() ? QStringLiteral("") : previous;
        f.rdescr = previous.isEmpty() ? QStringLiteral("") : QStringLiteral("ORDINARIA %1").arg(y - 1);
        f.tipint = QStringLiteral("");
        const QString year = Years::insertYearWithPlan(db_, YearOwner{true, kCondo}, f, kInstalments);
        years_.push_back({year, y});
        platform::Transaction tx(db_, platform::Transaction::Mode::Immediate);
        static const int dueMonths[kInstalments] = {3, 6, 9, 12};
        for (int i = 1; i <= kInstalments; ++i)
            db_.exec(QStringLiteral("UPDATE ANCAUS SET ACA_DTSCAD = ?, ACA_QUOTA = 1 WHERE ACA_CODGES = ? AND ACA_CODCAU1 = ?"),
                     {QDate(y, dueMonths[i - 1], 15), year, pad(i, 3)});
        AdjustmentCausal::create(db_, {QStringLiteral(""), kCondo, year, false}, QStringLiteral("Saldi ") + f.descr,
                                 QDate(y + 1, 1, 31));
        for (int a = 1; a <= kAccounts; ++a) {
            const bool personal = a == kAccounts;
            const QString table = personal ? QStringLiteral("") : pad((a - 1) % kTables + 1, 4);
            const QString conto = pad(a, 2), descr = personal ? QStringLiteral("SPESE PERSONALI")
                                                              : QStringLiteral("SPESE %1").arg(a);
            db_.exec(QStringLiteral("INSERT INTO ANPREV (APV_CODSUP, APV_CODCON, APV_CODGES, APV_CONTO, APV_SOTTO,"
                                    " APV_DESCR, APV_DAAV, APV_CODTBM, APV_IMPORTO) VALUES ('', ?, ?, ?, '', ?, 'D', ?, ?)"),
                     {kCondo, year, conto, descr, table, personal ? 0.0 : units_ * (40.0 + a * 7)});
            finalRow(year, conto, QStringLiteral(""), descr, table);
            for (int s = 1; s <= 2; ++s)
                finalRow(year, conto, pad(s, 3), descr + QStringLiteral(" %1").arg(s), table);
        }
        tx.commit();
        return year;
    }

    void finalRow(const QString &year, const QString &conto, const QString &sotto, const QString &descr,
                  const QString &table)
    {
        db_.exec(QStringLiteral("INSERT INTO ANCONS (ACN_CODSUP, ACN_CODCON, ACN_CODGES, ACN_CONTO, ACN_SOTTO, ACN_DESCR,"
                                " ACN_DAAV, ACN_CODTBM, ACN_FLAG, ACN_DETTAGLIO, ACN_PCONDUT, ACN_CONTOF, ACN_SOTTOF)"
                                " VALUES ('', ?, ?, ?, ?, ?, 'D', ?, 'S', 'S', 100, '', '')"),
                 {kCondo, year, conto, sotto, descr, table});
    }

    void budgetRun(const QString &year, int y)
    {
        const BudgetRun::Result result =
            BudgetRun::run(db_, budgetChoice(year), {QString(), QStringLiteral("VIA DEI MILLE"), QString(),
                                                     QStringLiteral("ORDINARIA %1").arg(y)},
                           false, kInform);
        require(result.refusal, "budget run");
    }

    // Expenses on the accounts' sub-accounts from the bank or the cash, one in twenty charged to a unit.
    void expenses(const QString &year, int y)
    {
        QString causale, perCassa, perIva, perRit;
        double importo = 0;
        const QStringList numbers =
            NuoviNumeriMovimento(db_, kExpenses, causale, importo, perCassa, perIva, perRit);
        platform::Transaction tx(db_, platform::Transaction::Mode::Immediate);
        for (int i = 0; i < kExpenses; ++i) {
            const bool personal = i % 20 == 7;
            const QString conto = personal ? pad(kAccounts, 2) : pad(i % (kAccounts - 1) + 1, 2);
            const QString sotto = pad(i % 2 + 1, 3);
            const QDate date = QDate(y, 1, 1).addDays(i * 364 / kExpenses);
            const double amount = 20 + (i * 37 + y) % 900 + (i % 100) / 100.0;
            const QString number = numbers.at(i).trimmed().rightJustified(7);
            db_.exec(QStringLiteral("INSERT INTO ANMOVIME (AMO_CODMOV, AMO_CODSUP, AMO_CODCON, AMO_CODGES, AMO_CODFOR,"
                                    " AMO_TIPMOV, AMO_DTMOV, AMO_DTVAL, AMO_CONTO, AMO_SOTTO, AMO_CAUSALE, AMO_IMPORTO,"
                                    " AMO_DAAV, AMO_RIP, AMO_NOTE, AMO_PUNT) VALUES (?, '', ?, ?, '', ?, ?, ?, ?, ?, ?, ?,"
                                    " 'D', ?, '', '')"),
                     {number, kCondo, year, i % 5 == 0 ? kCash : kBank, date, date, conto, sotto,
                      QStringLiteral("SPESA %1 DEL %2").arg(i).arg(typed(date)), amount,
                      personal ? QStringLiteral("S") : QStringLiteral("Z")});
            if (personal) {
                const int u = (i / 20) % units_ + 1;
                db_.exec(QStringLiteral("INSERT INTO ANSPERS (ASS_CODCON, ASS_CODSUP, ASS_CODGES, ASS_CODMOV, ASS_CODINT,"
                                        " ASS_CONTO, ASS_SOTTO, ASS_IMPORTO, ASS_DAAV, ASS_CODPER) VALUES (?, '', ?, ?, ?,"
                                        " ?, ?, ?, 'D', ?)"),
                         {kCondo, year, number, pad(u, 4), conto, sotto, amount, pad(u, 5)});
            }
        }
        tx.commit();
    }

    // Each owner pays the first two instalments and the last year's balance in the spring and the other two
    // in the autumn; some pay half of the second one, some never pay the autumn ones.
    void payments(const QString &year, const QString &previous, int y)
    {
        for (int u = 1; u <= units_; ++u) {
            const QString owner = pad(u, 5), unit = pad(u, 4);
            for (int round = 0; round < 2; ++round) {
                if (round == 1 && u % 9 == 4)
                    continue;
                Matching::fill(db_, owner, false);
                bool any = false;
                for (const Payment::Row &row : Payment::openRows(db_, unit)) {
                    const Matching::Request &r = row.request;
                    const int number = r.codcau1.toInt();
                    const bool balance = r.codges == previous && !previous.isEmpty() && number == 998 && round == 0;
                    const bool instalment = r.codges == year && number >= 1 + 2 * round && number <= 2 + 2 * round;
                    if (!(balance || instalment) || r.owed <= 0)
                        continue;
                    const double amount = number == 2 && u % 7 == 3 ? std::round(r.owed * 50) / 100 : r.owed;
                    Payment::confirm(db_, row.id, amount);
                    any = true;
                }
                if (!any)
                    continue;
                const QDate paid(y, round == 0 ? 4 : 10, u % 28 + 1);
                Payment::Input in{owner, QStringLiteral("ROSSI %1 MARIO").arg(u), u % 6 == 0 ? kCash : kBank,
                                  typed(paid), typed(paid), false};
                require(Payment::check(db_, in), "payment");
                Payment::post(db_, in);
            }
        }
    }

    // The final-accounts run of a year and the balance generation that closes it.
    void close(const QString &year, int y)
    {
        const QString previous = years_.size() > 2 ? years_[years_.size() - 3].first : QString();
        finalRunOf(db_, year, previous, y);
        require(BalanceGeneration::run(db_, {false, kCondo, QStringLiteral(""), year,
                                             previous.isEmpty() ? QStringLiteral("") : previous, false}),
                "balance generation");
    }

public:
    static Allocation::Choice budgetChoice(const QString &year)
    {
        Allocation::Choice c;
        c.codcon = kCondo;
        c.codges = year;
        c.condominium = true;
        c.condominiumText = QStringLiteral("VIA DEI MILLE");
        c.roundingText = QStringLiteral("0,01");
        return c;
    }

    static FinalScope::Choice finalChoice(const QString &year, const QString &previous)
    {
        FinalScope::Choice c;
        c.codcon = kCondo;
        c.codges = year;
        c.codgesLinked = previous.isEmpty() ? QStringLiteral("") : previous;
        c.condominium = true;
        c.condominiumText = QStringLiteral("VIA DEI MILLE");
        return c;
    }

    // As the final-accounts window runs it, the listing files included when `listing`.
    static void finalRunOf(Database &db, const QString &year, const QString &previous, int y, bool listing = false)
    {
        const FinalScope::Choice c = finalChoice(year, previous);
        db.rows(QStringLiteral("SELECT COUNT(*) FROM (") + Unallocated::selectSql(false) + QLatin1Char(')'), {year});
        FinalRun::Run run;
        require(FinalRun::prepare(db, c, run), "final run");
        require(FinalRun::compute(db, c, run, kInform), "final run");
        const Adjustment::Found found = Adjustment::findCausal(db, c);
        require(found.refusal, "final run");
        if (!found.causal)
            throw std::runtime_error("final run: no adjustment causal");
        if (listing)
            require(FinalListing::write(run, c, {QString(), QStringLiteral("VIA DEI MILLE"), QString(),
                                                 QStringLiteral("ORDINARIA %1").arg(y)}),
                    "final listing");
        Adjustment::writeBalances(db, c, run.units, run.table, found.causal->code, found.causal->due);
    }

private:
    Database &db_;
    int units_;
    std::vector<std::pair<QString, int>> years_;  // code and calendar year
};

void openFile(Database &db, const QString &path, bool create)
{
    db.open(path, archiveKey(), create ? Database::OpenMode::CreateIfMissing : Database::OpenMode::Existing);
    if (create)
        schema::createDatabase(db);
    schema::prepareConnection(db, archiveKey());
}

void buildCondominium(const QString &path, int units)
{
    Database db;
    openFile(db, path, true);
    db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    Builder(db, units).build();
}

// ------------------------------------------------------------------------------------------------ the studio

// What a code column of a copied row becomes: each kind of code of the model moves by its own offset.
struct Offsets {
    QString codcon;     // the copy's condominium code
    qint64 unit = 0, person = 0, staircase = 0, table = 0, year = 0, cause = 0, movement = 0, bank = 0;
};

QString shifted(const QString &column, int width, qint64 offset, bool rightAligned = false)
{
    const QString format = (rightAligned ? QStringLiteral("%") : QStringLiteral("%0")) + QString::number(width)
                           + QStringLiteral("d");
    return QStringLiteral("CASE WHEN TRIM(IFNULL(") + column + QStringLiteral(", '')) = '' THEN ") + column
           + QStringLiteral(" ELSE printf('") + format + QStringLiteral("', CAST(TRIM(") + column
           + QStringLiteral(") AS INTEGER) + ") + QString::number(offset) + QStringLiteral(") END");
}

// The value a column of the model takes in the copy.
QString copiedValue(const QString &column, const Offsets &o)
{
    const QString c = column.toUpper();
    const auto ends = [&c](const char *suffix) { return c.endsWith(QLatin1String(suffix)); };
    if (ends("_CODCON"))
        return QStringLiteral("CASE WHEN %1 = '%2' THEN '%3' ELSE %1 END").arg(column, kCondo, o.codcon);
    if (ends("_CODINT"))
        return shifted(column, 4, o.unit);
    if (ends("_CODPER"))
        return shifted(column, 5, o.person);
    if (ends("_CODSCA"))
        return shifted(column, 3, o.staircase);
    if (ends("_CODTBM"))
        return shifted(column, 4, o.table);
    if (ends("_CODGES") || ends("_RCODGES"))
        return shifted(column, 4, o.year);
    if (ends("_CODCAU"))
        return shifted(column, 6, o.cause);
    if (ends("_CODMOV") || c == QLatin1String("AMO_PUNT"))
        return shifted(column, 7, o.movement, true);
    if (ends("_TIPMOV"))
        return QStringLiteral("CASE WHEN %1 = '%2' THEN '%3' ELSE %1 END").arg(column, kBank).arg(kBank.toInt() + o.bank);
    if (c == QLatin1String("ACO_DESCRB") || c == QLatin1String("ATI_DESCR"))
        return QStringLiteral("%1 || ' %2'").arg(column, o.codcon);
    return column;
}

// The rows of a table that belong to the condominium, in each file built alone.
struct Part {
    const char *table;
    const char *registry;   // the condition of the rows of the registry, or nullptr for the rows of a year
    const char *yearColumn; // the year of each row
};

const Part kParts[] = {
    {"ANCONDO", "1 = 1", nullptr},
    {"ANSCALE", "1 = 1", nullptr},
    {"ANINTER", "1 = 1", nullptr},
    {"ANPERS", "1 = 1", nullptr},
    {"ANPROP", "1 = 1", nullptr},
    {"ANTBMILL", "1 = 1", nullptr},
    {"ANMILL", "1 = 1", nullptr},
    {"ANTIPMOV", "ATI_TIPMOV = '100'", nullptr},
    {"ANTIPCON", "1 = 1", nullptr},
    {"ANGEST", nullptr, "AGE_CODGES"},
    {"ANCAUS", nullptr, "ACA_CODGES"},
    {"ANPREV", nullptr, "APV_CODGES"},
    {"ANCONS", nullptr, "ACN_CODGES"},
    {"ANRICH", nullptr, "ARI_CODGES"},
    {"ANPAGAM", nullptr, "APA_CODGES"},
    {"ANSPERS", nullptr, "ASS_CODGES"},
    {"ANMOVIME", nullptr, "AMO_CODGES"},
    {"TMPCONS", nullptr, "TTP_CODGES"},
};

void copyPart(Database &studio, const QString &from, const Part &part, const std::optional<Offsets> &offsets, int y)
{
    const QString table = QLatin1String(part.table);
    QStringList columns, values;
    for (const schema::Column *c : schema::table(table)->columnsAt(schema::kLastStep)) {
        columns << c->name;
        values << (offsets ? copiedValue(c->name, *offsets) : c->name);
    }
    QString where;
    platform::Params params;
    if (part.registry) {
        where = QLatin1String(part.registry);
    } else if (table == QLatin1String("ANMOVIME")) {
        // A payment's bank line has no year: its date places it.
        where = QStringLiteral("AMO_CODGES IN (SELECT AGE_CODGES FROM %1.ANGEST WHERE strftime('%Y', AGE_DTINI) = ?)"
                               " OR (IFNULL(AMO_CODGES, '') = '' AND strftime('%Y', AMO_DTMOV) = ?)")
                    .arg(from);
        params << QString::number(y) << QString::number(y);
    } else {
        where = QStringLiteral("%1 IN (SELECT AGE_CODGES FROM %2.ANGEST WHERE strftime('%Y', AGE_DTINI) = ?)")
                    .arg(QLatin1String(part.yearColumn), from);
        params << QString::number(y);
    }
    studio.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM %4.%1 WHERE %5 ORDER BY rowid")
                    .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), from, where),
                params);
}

qint64 highest(Database &db, const QString &schemaName, const char *table, const char *column)
{
    return db.scalar(QStringLiteral("SELECT MAX(CAST(TRIM(%1) AS INTEGER)) FROM %2.%3")
                         .arg(QLatin1String(column), schemaName, QLatin1String(table)),
                     {}, 0)
        .toLongLong();
}

// The timed condominium as it is, then the model once for each other condominium, year by year.
void buildStudio(const QString &path, const QString &timed, const QString &model, int condominiums)
{
    Database db;
    openFile(db, path, true);
    db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    db.attach(timed, archiveKey(), QStringLiteral("timed"));
    db.attach(model, archiveKey(), QStringLiteral("model"));
    struct Kind {
        qint64 Offsets::*field;
        const char *table;
        const char *column;
    };
    const Kind kinds[] = {{&Offsets::unit, "ANINTER", "AIN_CODINT"},   {&Offsets::person, "ANPERS", "APE_CODPER"},
                          {&Offsets::staircase, "ANSCALE", "ASC_CODSCA"}, {&Offsets::table, "ANTBMILL", "ATB_CODTBM"},
                          {&Offsets::year, "ANGEST", "AGE_CODGES"},     {&Offsets::cause, "ANCAUS", "ACA_CODCAU"},
                          {&Offsets::movement, "ANMOVIME", "AMO_CODMOV"}};
    std::vector<Offsets> copies;
    for (int k = 1; k < condominiums; ++k) {
        Offsets o;
        o.codcon = pad(k + 1, 3);
        o.bank = k;
        for (const Kind &kind : kinds)
            o.*kind.field = highest(db, QStringLiteral("timed"), kind.table, kind.column)
                            + (k - 1) * highest(db, QStringLiteral("model"), kind.table, kind.column);
        copies.push_back(o);
    }
    const auto copyAll = [&](int y) {
        platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
        for (const Part &part : kParts) {
            if ((y == 0) != (part.registry != nullptr))
                continue;
            copyPart(db, QStringLiteral("timed"), part, std::nullopt, y);
            for (const Offsets &o : copies)
                copyPart(db, QStringLiteral("model"), part, o, y);
        }
        tx.commit();
    };
    copyAll(0);
    for (int y = kFirstYear; y <= kFirstYear + kHistory; ++y)
        copyAll(y);
    db.exec(QStringLiteral("UPDATE TBMOV SET TBM_CTMOV = (SELECT MAX(CAST(TRIM(AMO_CODMOV) AS INTEGER)) FROM ANMOVIME)"));
    db.detach(QStringLiteral("timed"));
    db.detach(QStringLiteral("model"));
}

// ------------------------------------------------------------------------------------------------ timing

// The process's resident set and its peak since the last reset, in kB.
qint64 statusField(const char *name)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(qstrlen(name)).trimmed().split(' ').front().toLongLong();
    return 0;
}

void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The steps of the connection's statements since the last call: each statement adds its own as it ends.
qint64 gSteps = 0;

int countSteps(unsigned, void *, void *statement, void *)
{
    gSteps += sqlite3_stmt_status(static_cast<sqlite3_stmt *>(statement), SQLITE_STMTSTATUS_VM_STEP, 1);
    return 0;
}

qint64 stepsTaken()
{
    return std::exchange(gSteps, 0);
}

// The pages the connection has asked its cache for since the last call, hits and misses.
qint64 pagesRead(Database &db)
{
    qint64 pages = 0;
    for (const int op : {SQLITE_DBSTATUS_CACHE_HIT, SQLITE_DBSTATUS_CACHE_MISS}) {
        int current = 0, highest = 0;
        sqlite3_db_status(db.handle(), op, &current, &highest, 1);
        pages += current;
    }
    return pages;
}

struct Measure {
    double seconds = 0;    // the median run
    double megabytes = 0;  // the most any run took
    qint64 pages = 0;      // read by the last run
    qint64 steps = 0;      // taken by the last run
};

constexpr int kRuns = 5;

// One run on DB; a writing action's run is undone unless it is the last, so that every run finds the same
// rows. Its time goes to TIMES.
void runOnce(Database &db, bool writes, bool last, const std::function<void()> &action, Measure &m,
             std::vector<double> &times)
{
    std::optional<platform::Transaction> undone;
    if (writes && !last)
        undone.emplace(db);
    resetPeak();
    const qint64 before = statusField("VmRSS:");
    pagesRead(db);
    stepsTaken();
    const auto start = std::chrono::steady_clock::now();
    action();
    times.push_back(seconds(start));
    m.pages = pagesRead(db);
    m.steps = stepsTaken();
    m.megabytes = std::max(m.megabytes, std::max<qint64>(0, statusField("VmHWM:") - before) / 1024.0);
    if (undone)
        undone->rollback();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The action in the studio and alone, run by turns (studio, alone, studio, alone...), so that a change of the
// machine's load falls on both sides alike and the ratio is one measured side by side.
std::pair<Measure, Measure> measure(Database &studio, Database &alone, bool writes,
                                    const std::function<void(Database &)> &action)
{
    Measure s, a;
    std::vector<double> studioTimes, aloneTimes;
    for (int run = 0; run < kRuns; ++run) {
        const bool last = run == kRuns - 1;
        runOnce(studio, writes, last, [&] { action(studio); }, s, studioTimes);
        runOnce(alone, writes, last, [&] { action(alone); }, a, aloneTimes);
    }
    s.seconds = median(studioTimes);
    a.seconds = median(aloneTimes);
    return {s, a};
}

struct Timed {
    QString year, previous, oldest, budgetYear;
    int calendar = 0;
};

Timed timedYears(Database &db)
{
    const auto rows = db.rows(QStringLiteral("SELECT AGE_CODGES, strftime('%Y', AGE_DTINI) FROM ANGEST WHERE AGE_CODCON = ?"
                                             " ORDER BY AGE_DTINI"),
                              {kCondo});
    Timed t;
    t.oldest = rows.front().at(0).toString();
    t.budgetYear = rows.back().at(0).toString();
    t.year = rows.at(rows.size() - 2).at(0).toString();
    t.previous = rows.at(rows.size() - 3).at(0).toString();
    t.calendar = rows.at(rows.size() - 2).at(1).toInt();
    return t;
}

struct Action {
    const char *name;
    bool writes;
    std::function<void(Database &, const Timed &)> run;
};

std::vector<Action> actions()
{
    const auto summary = [](const Timed &) {
        Summaries::Choice c;
        c.group = kCondo;
        c.minimum = Summaries::kNoMinimum;
        return c;
    };
    const auto print = [](const Timed &t, PrintKind kind) {
        PrintRequest r;
        r.kind = kind;
        r.start = r.end = QStringLiteral("__/__/____");
        r.layout = QStringLiteral("1");
        r.codcon = kCondo;
        r.codges = t.year;
        if (kind == PrintKind::Banks)
            r.tipmov = kBank;
        return r;
    };
    return {
        {"matching (one owner)", false,
         [](Database &db, const Timed &) {
             Matching::fill(db, pad(1, 5), false);
             Matching::requests(db);
         }},
        {"arrears summary", false, [=](Database &db, const Timed &t) { Summaries::arrearsOfCondominium(db, summary(t)); }},
        {"condominium statement", false,
         [=](Database &db, const Timed &t) { Summaries::statementOfCondominium(db, summary(t)); }},
        {"one-year prints", false,
         [=](Database &db, const Timed &t) {
             for (const PrintKind kind : {PrintKind::Cash, PrintKind::Banks, PrintKind::Movements})
                 MovementPrint::fill(db, print(t, kind));
         }},
        {"register (one year)", false,
         [](Database &db, const Timed &t) {
             AccountingRegister::fill(db, {false, kCondo}, QDate(t.calendar, 1, 1), QDate(t.calendar, 12, 31), 0);
         }},
        {"budget run", true,
         [](Database &db, const Timed &t) {
             const Allocation::Choice c = Builder::budgetChoice(t.budgetYear);
             require(Allocation::check(db, c), "budget run");
             require(BudgetRun::run(db, c, {QString(), QStringLiteral("VIA DEI MILLE"), QString(), QStringLiteral("NUOVA")},
                                    false, kInform)
                         .refusal,
                     "budget run");
         }},
        {"posting", true,
         [](Database &db, const Timed &t) {
             MovementEntry::Input in;
             in.codcon = kCondo;
             in.codsup = QStringLiteral("");
             in.codges = t.year;
             in.bank = kBank;
             in.account = QStringLiteral("01");
             in.subAccount = QStringLiteral("001");
             in.flagRip = QStringLiteral("Z");
             in.debit = true;
             in.causale = QStringLiteral("MANUTENZIONE ASCENSORE");
             in.movementDate = in.valueDate = typed(QDate(t.calendar, 12, 20));
             in.invoiceDate = in.withholdingDate = in.paymentDate = QStringLiteral("__/__/____");
             in.amount = QStringLiteral("1.234,56");
             in.invoiceTotal = QStringLiteral("0");
             require(MovementEntry::check(db, in, [](const Refusal &) {}), "posting");
             require(MovementEntry::checkConfirmed(in), "posting");
             MovementEntry::save(db, in);
         }},
        {"payment with receipt", true,
         [](Database &db, const Timed &t) {
             // The fourth owner leaves the autumn instalments unpaid.
             const QString owner = pad(4, 5);
             Matching::fill(db, owner, false);
             double total = 0;
             for (const Payment::Row &row : Payment::openRows(db, pad(4, 4)))
                 if (row.request.codges == t.year && row.request.owed > 0) {
                     Payment::confirm(db, row.id, row.request.owed);
                     total += row.request.owed;
                 }
             const QString date = typed(QDate(t.calendar, 12, 20));
             Payment::Input in{owner, QStringLiteral("ROSSI 4 MARIO"), kBank, date, date, false};
             require(Payment::check(db, in), "payment");
             Receipt receipt;
             receipt.input = ReceiptInput{owner, date, false, QString::number(total, 'f', 2), false};
             receipt.owner = Receipts::owner(db, owner);
             receipt.units = Receipts::confirmedUnits(db);
             receipt.number = Receipts::takeNumber(db);
             receiptLines(receipt);
             Payment::post(db, in);
         }},
        {"final run", true,
         [](Database &db, const Timed &t) { Builder::finalRunOf(db, t.year, t.previous, t.calendar, true); }},
        {"balances generation", true,
         [](Database &db, const Timed &t) {
             require(BalanceGeneration::run(db, {false, kCondo, QStringLiteral(""), t.year, t.previous, false}),
                     "balance generation");
         }},
        {"year deletion", true,
         [](Database &db, const Timed &t) {
             require(Deletion::deleteYear(db, t.oldest, QStringLiteral(""), kCondo, Deletion::Mode::Complete),
                     "deletion");
         }},
    };
}

// The backup copy and the compaction of a closed file, in MB/s of the file's size.
std::pair<double, double> fileSpeeds(const QString &path, const QString &folder)
{
    const double mb = QFileInfo(path).size() / 1048576.0;
    auto start = std::chrono::steady_clock::now();
    BackupCopy::writeCheckedCopy(path, QDir(folder).filePath(QStringLiteral("copia.mdb")), archiveKey());
    const double backup = mb / seconds(start);
    start = std::chrono::steady_clock::now();
    if (!compactClosedFile(compactionFiles(path, folder)))
        throw std::runtime_error("compaction refused");
    return {backup, mb / seconds(start)};
}

// The movement print with nothing chosen (every condominium of the studio) as the user makes it: its window's
// "Anteprima", some pages turned, then the preview closed and the window closed. Its memory counts from
// before the window opened: the peak, with the preview open, and what is left once both windows are closed.
void wholeStudioPrint(const QString &path)
{
    constexpr int kTurns = 20;
    Database db;
    openFile(db, path, false);
    platform::returnFreedMemory();
    const qint64 before = statusField("VmRSS:");
    resetPeak();
    auto start = std::chrono::steady_clock::now();
    auto building = std::make_unique<StallWatch>();
    auto window = std::make_unique<frmMOVSTA>(db);
    window->show();
    {
        const platform::MsgBoxScript boxes;  // a message would wait for an answer nobody gives
        window->anteprima();
        if (!boxes.shown().empty())
            throw std::runtime_error("the movement print said: " + boxes.texts().join(QLatin1Char('\n')).toStdString());
    }
    auto *preview = window->findChild<platform::ReportPreview *>();
    if (!preview)
        throw std::runtime_error("the movement print showed no preview");
    QApplication::processEvents();  // its first page drawn
    const double built = seconds(start);
    const qint64 buildStall = building->longestMs();
    noteGap("movement print, whole studio: to its preview", *building);
    building.reset();
    const qint64 peak = statusField("VmHWM:") - before;
    const qint64 open = statusField("VmRSS:") - before;
    const int pages = preview->pageCount();
    const size_t held = preview->report().pages.bytes();

    start = std::chrono::steady_clock::now();
    for (int i = 1; i <= kTurns; ++i) {
        preview->showPage(int((qint64(i) * pages) / kTurns));
        QApplication::processEvents();
    }
    const double turn = seconds(start) / kTurns;

    // Where reading its rows waits: with an order no index gives, the engine sorts every row in the first
    // step of the read, in one go.
    const auto timedRead = [&db](const QString &order) {
        const auto at = std::chrono::steady_clock::now();
        platform::Query q = db.query(QStringLiteral("SELECT * FROM TMPMOVSTA") + order);
        q.next();
        const double first = seconds(at);
        while (q.next()) {
        }
        return std::pair(first, seconds(at) - first);
    };
    const auto [sortedFirst, sortedRest] =
        timedRead(QStringLiteral(" ORDER BY PERIODO, DESCRB, DTGES, CONTO, DTMOV, CODMOV"));
    const auto [plainFirst, plainRest] = timedRead(QString());

    auto closing = std::make_unique<StallWatch>();
    preview->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    const qint64 previewClosed = statusField("VmRSS:") - before;
    const qint64 previewStall = closing->longestMs();
    noteGap("movement print, whole studio: preview closed", *closing);
    closing = std::make_unique<StallWatch>();
    window->close();
    window.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    const qint64 closed = statusField("VmRSS:") - before;
    const qint64 windowStall = closing->longestMs();
    noteGap("movement print, whole studio: window closed", *closing);
    const qint64 kept = db.scalar(QStringLiteral("SELECT COUNT(*) FROM TMPMOVSTA")).toLongLong();

    std::printf("\nwhole-studio movement print: %d pages in %.1f s to the first page shown; a page turned in %.0f ms\n",
                pages, built, turn * 1000);
    std::printf("  memory: peak %.0f MB, %.0f MB with the preview open (its pages %.0f MB, %.1f KB a page),\n"
                "  %.0f MB once the preview is closed, %.0f MB once its window is closed (work table: %lld rows kept)\n",
                peak / 1024.0, open / 1024.0, held / 1048576.0, held / 1024.0 / std::max(1, pages),
                previewClosed / 1024.0, closed / 1024.0, kept);
    std::printf("  longest stall of the window: %lld ms up to the first page, %lld ms closing the preview, %lld ms"
                " closing the window\n",
                buildStall, previewStall, windowStall);
    std::printf("  its rows read in the print's order: %.0f ms to the first, %.0f ms the others; in the table's:"
                " %.0f ms, %.0f ms\n",
                sortedFirst * 1000, sortedRest * 1000, plainFirst * 1000, plainRest * 1000);
}

// The movement print's and the cash print's gathering of the whole studio, as their windows run it, each
// table emptied after, and a report of a large table in an order no index gives.
void studioGatherings(const QString &path, double scale)
{
    Database db;
    openFile(db, path, false);
    for (const PrintKind kind : {PrintKind::Movements, PrintKind::Cash}) {
        PrintRequest r;
        r.kind = kind;
        r.start = r.end = QStringLiteral("__/__/____");
        r.layout = QStringLiteral("D");
        const std::string name = kind == PrintKind::Cash ? "cash print" : "movement print";
        qint64 rows = 0;
        watched(name + ", whole studio: its rows gathered", [&] {
            gatherForPrint([&] { MovementPrint::fill(db, r); }, [&] { MovementPrint::empty(db); });
            rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM TMPMOVSTA")).toLongLong();
        });
        g_gaps.back().wait += " (" + std::to_string(rows) + " rows)";
        watched(name + ", whole studio: its rows emptied", [&] { emptyAfterStop([&] { MovementPrint::empty(db); }); });
    }

    const int rows = std::max(30000, int(std::lround(300000 * scale)));
    db.exec(QStringLiteral("CREATE TEMP TABLE TMPGRANDE (CONDO TEXT, DTMOV TEXT, CODMOV INTEGER, CAUSALE TEXT, IMPORTO REAL)"));
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "INSERT INTO TMPGRANDE SELECT printf('%03d', (i * 7919) % 97), "
                           "date('2016-01-01', '+' || ((i * 104729) % 3650) || ' days'), (i * 15485863) % ?, "
                           "'SPESA ' || i, 1.0 FROM n"),
            {rows - 1, rows});
    QTemporaryDir templates;
    const QString report = templates.filePath(QStringLiteral("GRANDE.RPT"));
    QFile file(report);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw std::runtime_error("the report's template could not be written");
    QTextStream(&file) << "[report]\nfont = Courier New, 8\nsource = table TMPGRANDE\nsort = DTMOV, CODMOV\n"
                          "total = Totale generale\n[page]\nfooter = | Pagina {PAGE} di {PAGES} |\n"
                          "[columns]\ncolumn = DTMOV | Data | 20 | left | date\n"
                          "column = CODMOV | Numero | 16 | right | integer\n"
                          "column = CAUSALE | Causale | 60 | left | text\n"
                          "column = IMPORTO | Importo | 30 | right | euro | sum\n"
                          "[group]\nfield = CONDO\nheader = Condominio {CONDO}\nfooter = Totale {CONDO}\n";
    file.close();
    watched("sorted report of " + std::to_string(rows) + " rows: laid out", [&] {
        const platform::RenderedReport r = platform::Report::render(db, report, QStringLiteral("Grande"));
        if (r.pages.size() == 0)
            throw std::runtime_error("the sorted report has no page");
    });
}

// One condominium of a large estate in a file of its own: UNITS units of three owners each (about 30 000
// owners at full size), four instalments of a year on each of them with the first one paid, a letter and a
// bank account with its numbered form.
void buildLarge(const QString &path, int units)
{
    Database db;
    openFile(db, path, true);
    db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    platform::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO ANCONDO (ACO_CODCON, ACO_CODSUP, ACO_DESCRB, ACO_DESCR1, ACO_CITTA) "
                           "VALUES ('001', '', 'GRANDE', 'CONDOMINIO GRANDE', 'TORINO')"));
    db.exec(QStringLiteral("INSERT INTO ANSCALE (ASC_CODSCA, ASC_CODCON, ASC_DESCR) VALUES ('001', '001', 'A')"));
    db.exec(QStringLiteral("INSERT INTO ANGEST (AGE_CODGES, AGE_CODCON, AGE_CODSUP, AGE_DESCR, AGE_DTINI, AGE_DTFIN, "
                           "AGE_RATE) VALUES ('0001', '001', '', '2026', '2026-01-01', '2026-12-31', 4)"));
    for (int i = 1; i <= 4; ++i)
        db.exec(QStringLiteral("INSERT INTO ANCAUS (ACA_CODCAU, ACA_CODCON, ACA_CODSUP, ACA_CODGES, ACA_DESCR, "
                               "ACA_DTSCAD, ACA_QUOTA, ACA_PERS, ACA_CODCAU1) VALUES (?, '001', '', '0001', ?, ?, 25, 'N', ?)"),
                {pad(i, 6), QStringLiteral("RATA %1").arg(i), QDate(2026, 3 * i, 10), pad(i, 3)});
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");
    db.exec(numbers + QStringLiteral("INSERT INTO ANINTER (AIN_CODINT, AIN_CODCON, AIN_CODSCA, AIN_CODSUP, AIN_CODINTORD, "
                                     "AIN_DESCB, AIN_DESCR) SELECT printf('%04d', i), '001', '001', '', printf('%04d', i), "
                                     "'INT ' || i, 'APPARTAMENTO ' || i FROM n"),
            {units});
    const int owners = 3 * units;
    db.exec(numbers + QStringLiteral("INSERT INTO ANPERS (APE_CODPER, APE_COGNOME, APE_NOME, APE_NOMSTA1, APE_INDIRIZA, "
                                     "APE_CAP, APE_CITTA, APE_PROV, APE_NAZIONE) SELECT printf('%05d', i), 'COGNOME ' || i, "
                                     "'NOME', 'COGNOME ' || i || ' NOME', 'VIA ROMA ' || i, '10100', 'TORINO', 'TO', "
                                     "'ITALIA' FROM n"),
            {owners});
    db.exec(numbers + QStringLiteral("INSERT INTO ANPROP (APR_CODINT, APR_CODCON, APR_CODSCA, APR_CODSUP, APR_CODPER, "
                                     "APR_PRISEC) SELECT printf('%04d', (i - 1) / 3 + 1), '001', '001', '', "
                                     "printf('%05d', i), CASE i % 3 WHEN 1 THEN 'P' ELSE 'S' END FROM n"),
            {owners});
    db.exec(numbers + QStringLiteral("INSERT INTO ANRICH (ARI_CODSUP, ARI_CODCON, ARI_CODGES, ARI_CODINT, ARI_CODPER, "
                                     "ARI_CODCAU, ARI_IMPORTO, ARI_DTSCAD) SELECT '', '001', '0001', "
                                     "printf('%04d', (i - 1) / 3 + 1), printf('%05d', i), ACA_CODCAU, 100 + i % 97, "
                                     "ACA_DTSCAD FROM n, ANCAUS ORDER BY i, ACA_CODCAU"),
            {owners});
    db.exec(numbers + QStringLiteral("INSERT INTO ANPAGAM (APA_CODGES, APA_CODINT, APA_CODPER, APA_CODCAU, APA_CODMOV, "
                                     "APA_IMPORTO, APA_DTPAGA, APA_CODCON, APA_CODSUP) SELECT '0001', "
                                     "printf('%04d', (i - 1) / 3 + 1), printf('%05d', i), '000001', printf('%07d', i), "
                                     "100 + i % 97, '2026-03-08', '001', '' FROM n"),
            {owners});
    db.exec(QStringLiteral("INSERT INTO ANTESTI (ATA_CODTES, ATA_CODCON, ATA_CODSUP, ATA_DESCR, ATA_TESTO) VALUES "
                           "('00001', '001', '', 'Avviso', '<p>Gentile condomino,</p><p>le ricordiamo le rate.</p>')"));
    db.exec(QStringLiteral("INSERT INTO ANTIPMOV (ATI_TIPMOV, ATI_DESCR, ATI_CODBAN, ATI_CONTO, ATI_DESCONT1) VALUES "
                           "('100', 'BANCA NOVARA', 'NOV', '12345678', 'CONDOMINIO GRANDE')"));
    db.exec(QStringLiteral("INSERT INTO ANTIPCON (ATC_TIPMOV, ATC_CODCON) VALUES ('100', '001')"));
    tx.commit();
}

// The prints that gather the amounts due owner by owner and print a letter or a form each, made from their
// windows on the large condominium, the jobs recorded as no print system is there; then the pre-printed
// slips' preview and the circulars' recipients.
void directPrints(const QString &path, int units)
{
    Database db;
    openFile(db, path, false);
    CondominioCorrente = QStringLiteral("GRANDE");
    platform::MsgBoxScript boxes;
    const std::string owners = " (" + std::to_string(3 * units) + " owners)";
    const auto print = [&](const std::string &wait, QWidget *window, const std::function<void()> &click) {
        const platform::PrinterCapture printers;
        window->show();
        QApplication::processEvents();
        boxes.clear();
        boxes.answer(platform::Answer::Yes);
        watched(wait + owners, click);
        const QStringList said = boxes.texts();
        if (said.size() > 1 || (said.size() == 1 && !said.front().startsWith(QLatin1String("Confermi"))))
            throw std::runtime_error(wait + " said: " + said.join(QLatin1Char('\n')).toStdString());
        if (printers.recordings().empty() || printers.last()->documents == 0)
            throw std::runtime_error(wait + " printed nothing");
    };
    {
        frmSTCC3 w(db);
        print("postal slips, continuous forms", &w, [&] { w.stampa(); });
    }
    {
        frmSTBB w(db);
        w.accounts()->setCurrentIndex(0);
        w.chooseAccount(0);
        print("bank slips, numbered forms", &w, [&] { w.stampa(); });
    }
    {
        auto *w = new frmSTA4(db);  // deletes itself once closed
        w->Combokey(2)->setCurrentIndex(0);
        print("notices", w, [&] { w->stampa(); });
        w->close();
    }
    {
        frmSTCC w(db);
        w.show();
        watched("postal slips, pre-printed: to the preview" + owners, [&] { w.stampa(); });
        auto *preview = w.findChild<platform::ReportPreview *>();
        if (!preview)
            throw std::runtime_error("the pre-printed slips showed no preview");
        watched("postal slips, pre-printed: windows closed", [&] {
            preview->close();
            w.close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        });
    }
    frmCIRETI w(db);
    w.show();
    w.invertiSelezione();
    w.Combokey(3)->setCurrentIndex(0);
    print("circulars", &w, [&] { w.circolari(); });
}

// A large year deleted in both modes, on a copy of the studio's file: two years of the timed condominium, each
// given MOVEMENTS cash movements more, as a year of a very large condominium would hold.
void yearDeletions(const QString &path, const QString &copy, int movements)
{
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        throw std::runtime_error("the studio file could not be copied");
    Database db;
    openFile(db, copy, false);
    const Timed t = timedYears(db);
    const struct {
        const char *name;
        QString year;
        Deletion::Mode mode;
    } deletions[] = {{"keeping its balances", t.year, Deletion::Mode::KeepBalances},
                     {"complete", t.previous, Deletion::Mode::Complete}};
    for (const auto &d : deletions) {
        db.exec(QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                    "INSERT INTO ANMOVIME (AMO_CODMOV, AMO_CODSUP, AMO_CODCON, AMO_CODGES, AMO_TIPMOV, AMO_DTMOV, "
                    "AMO_DTVAL, AMO_CONTO, AMO_SOTTO, AMO_CAUSALE, AMO_IMPORTO, AMO_DAAV, AMO_RIP, AMO_PUNT, AMO_CODFOR) "
                    "SELECT printf('%07d', ? + i), '', AGE_CODCON, AGE_CODGES, ?, date(AGE_DTINI, '+' || (i % 300) || "
                    "' days'), date(AGE_DTINI, '+' || (i % 300) || ' days'), '10', '001', 'movimento ' || i, "
                    "(i % 997) + 0.5, CASE i % 2 WHEN 0 THEN 'D' ELSE 'A' END, '', '', '' FROM n, ANGEST "
                    "WHERE AGE_CODGES = ?"),
                {movements, highest(db, QStringLiteral("main"), "ANMOVIME", "AMO_CODMOV"), kCash, d.year});
        const qint64 held =
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANMOVIME WHERE AMO_CODGES = ?"), {d.year}).toLongLong();
        watched(std::string("year deletion, ") + d.name + " (" + std::to_string(held) + " movements)", [&] {
            if (const auto refusal = Deletion::deleteYear(db, d.year, QString(), kCondo, d.mode))
                throw std::runtime_error("the year deletion refused: " + refusal->message.toStdString());
        });
    }
    db.close();
    QFile::remove(copy);
}

void printGaps()
{
    std::printf("\nlongest stall of the window in each long wait (goal: under 500 ms)\n");
    for (const Gap &g : g_gaps)
        std::printf("  %-72s %6lld ms  %s\n", g.wait.c_str(), g.ms, qPrintable(g.stage));
}

void counts(const QString &path, const char *label)
{
    Database db;
    openFile(db, path, false);
    std::printf("%-7s %4lld condominiums, %5lld units, %5lld years, %8lld movements, %7lld requests, %7lld payments,"
                " %6.1f MiB\n",
                label, db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANCONDO")).toLongLong(),
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANINTER")).toLongLong(),
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANGEST")).toLongLong(),
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANMOVIME")).toLongLong(),
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANRICH")).toLongLong(),
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM ANPAGAM")).toLongLong(), QFileInfo(path).size() / 1048576.0);
}

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const double scale = argc > 1 ? QString::fromLocal8Bit(argv[1]).toDouble() : 0.1;
    const int condominiums = std::clamp(static_cast<int>(std::lround(kCondominiums * scale)), 2, kCondominiums);
    QTemporaryDir dir;
    setProgramFolder(dir.path());  // the runs' print files go there
    const QString built = dir.filePath(QStringLiteral("costruito.mdb")), model = dir.filePath(QStringLiteral("modello.mdb"));
    const QString studio = dir.filePath(QStringLiteral("studio.mdb")), timed = dir.filePath(QStringLiteral("solo.mdb"));
    try {
        auto start = std::chrono::steady_clock::now();
        buildCondominium(built, kTimedUnits);
        buildCondominium(model, kOtherUnits);
        std::printf("scale %.3g: the two condominiums built in %.1f s\n", scale, seconds(start));
        start = std::chrono::steady_clock::now();
        // The file alone is copied as the studio is, so that the two differ only by the other condominiums.
        buildStudio(studio, built, model, condominiums);
        buildStudio(timed, built, model, 1);
        std::printf("studio built in %.1f s\n", seconds(start));
        counts(studio, "studio:");
        counts(timed, "alone:");
        if (argc > 2) {
            const QString kept = QString::fromLocal8Bit(argv[2]);
            QFile::remove(kept);
            if (!QFile::copy(studio, kept))
                throw std::runtime_error("the studio file could not be kept");
        }

        std::vector<std::pair<Measure, Measure>> results;
        const std::vector<Action> list = actions();
        {
            Database studioDb, aloneDb;
            openFile(studioDb, studio, false);
            openFile(aloneDb, timed, false);
            for (Database *db : {&studioDb, &aloneDb})
                sqlite3_trace_v2(db->handle(), SQLITE_TRACE_PROFILE, countSteps, nullptr);
            const Timed ts = timedYears(studioDb), ta = timedYears(aloneDb);
            for (const Action &action : list)
                results.push_back(measure(studioDb, aloneDb, action.writes, [&](Database &db) {
                    action.run(db, &db == &studioDb ? ts : ta);
                }));
        }
        std::printf("\n%-24s %10s %10s %7s %10s %10s %12s %12s %7s %12s %12s %7s\n", "action", "studio ms",
                    "alone ms", "ratio", "studio MB", "alone MB", "studio steps", "alone steps", "ratio",
                    "studio pages", "alone pages", "ratio");
        for (size_t i = 0; i < list.size(); ++i) {
            const auto &[s, a] = results[i];
            std::printf("%-24s %10.1f %10.1f %7.2f %10.1f %10.1f %12lld %12lld %7.2f %12lld %12lld %7.2f\n",
                        list[i].name, s.seconds * 1000, a.seconds * 1000, s.seconds / a.seconds, s.megabytes,
                        a.megabytes, s.steps, a.steps, double(s.steps) / std::max<qint64>(a.steps, 1), s.pages,
                        a.pages, double(s.pages) / std::max<qint64>(a.pages, 1));
        }
        wholeStudioPrint(studio);
        studioGatherings(studio, scale);
        const int largeUnits = std::clamp(int(std::lround(9999 * scale)), 300, 9999);
        const QString large = dir.filePath(QStringLiteral("grande.mdb"));
        buildLarge(large, largeUnits);
        if (argc > 2) {
            const QFileInfo kept(QString::fromLocal8Bit(argv[2]));
            const QString keptLarge = kept.dir().filePath(kept.completeBaseName() + QStringLiteral("-grande.mdb"));
            QFile::remove(keptLarge);
            if (!QFile::copy(large, keptLarge))
                throw std::runtime_error("the large condominium's file could not be kept");
        }
        directPrints(large, largeUnits);
        const QString studioCopies = dir.filePath(QStringLiteral("copie-studio"));
        const QString timedCopies = dir.filePath(QStringLiteral("copie-solo"));
        QDir().mkpath(studioCopies);
        QDir().mkpath(timedCopies);
        const auto [studioBackup, studioCompaction] = fileSpeeds(studio, studioCopies);
        const auto [timedBackup, timedCompaction] = fileSpeeds(timed, timedCopies);
        std::printf("%-24s %10s %10s\n", "", "studio MB/s", "alone MB/s");
        std::printf("%-24s %10.1f %10.1f\n", "backup copy", studioBackup, timedBackup);
        std::printf("%-24s %10.1f %10.1f\n", "compaction", studioCompaction, timedCompaction);
        yearDeletions(studio, dir.filePath(QStringLiteral("cancellazione.mdb")),
                      std::max(20000, int(std::lround(200000 * scale))));
        printGaps();
    } catch (const platform::DbError &e) {
        std::fprintf(stderr, "%s\n%s\n%s\n", qPrintable(e.message()), qPrintable(e.detail()), qPrintable(e.source()));
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
