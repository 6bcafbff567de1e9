// An owner's requests matched with his payments (Matching::fill, then Matching::requests for the open
// ones) over a studio of 200 condominiums in 20 supercondominiums, 6 000 units, 4 000 owners and
// 300 000 requests and payments, for a sample of 200 owners, against one hand-written statement through
// the raw SQLCipher API that computes the same open amounts: each request of the owner less the sum paid
// on the same cause and unit, kept beyond two cents either way. Both sides must give the same rows.
// Prints the ratio; the aim is at most 2.

#include "payments/matching.h"
#include "schema/schema.h"

#include "platform/database.h"

// Fills one encrypted file with a synthetic studio, then times two ways of listing what the
// sampled owners still owe or have overpaid. The filling runs once, through the database layer;
// each round then sends the same owners through the matching code and through the prepared
// statement, on separate connections to that file. Both sides turn every open request into the
// same kind of text line, so their results can be compared owner by owner, order included, before
// the ratio is printed. The macro below must precede the SQLCipher header, which declares
// sqlite3_key only when it is defined.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

const QString kKey = QStringLiteral("chiave-di-prova");
constexpr int kSupers = 20;
constexpr int kCondos = 200;        // ten in each supercondominium
constexpr int kUnitsPerCondo = 30;  // 6 000 units
// Units are dealt to owners in turn, so owner 1 gets units 1 and 4 001, owner 2 000 gets 2 000 and
// 6 000, and owner 2 001 only unit 2 001.
constexpr int kOwners = 4000;       // the first 2 000 own two units
constexpr int kCondoYears = 4;
constexpr int kCondoCauses = 5;     // a year's instalments
constexpr int kSuperYears = 2;
constexpr int kSuperCauses = 2;
constexpr int kAdvances = 2;        // payments of each unit on a cause it was never asked
constexpr int kSample = 200;        // owners timed: every twentieth

// A number with more digits than the width is kept whole, not cut, so each width must cover the
// largest code it is used for.
QString pad(int n, int width) { return QString::number(n).rightJustified(width, QLatin1Char('0')); }

// One of codsup and codcon is filled and the other stays empty: a condominium's cause carries
// codcon, a supercondominium's carries codsup. The requests and payments on the cause copy both as
// they are.
struct Cause {
    QString code, codges, codsup, codcon;
    QString due;  // empty: none
    int year;
};

// The payments of one request, in cents, by the unit and the request's place among the unit's ones:
// none, in full, in two halves, a part, all but two cents (settled), more than asked.
std::vector<qint64> paymentsOf(qint64 asked, int unit, int i)
{
    // The second half is a subtraction so that an odd amount loses no cent: 5001 gives 2500 and
    // 2501. Of the six cases, none, a part and more than asked leave the request open; the last
    // gives an owed amount of -1500 cents, which still counts as open.
    switch ((unit + i) % 6) {
    case 0: return {};
    case 1: return {asked};
    case 2: return {asked / 2, asked - asked / 2};
    case 3: return {asked / 3};
    case 4: return {asked - 2};
    default: return {asked + 1500};
    }
}

// Returns the number of requests and payments only, not the other rows. Each unit has 20
// condominium and 4 supercondominium requests; those 24 run through the six payment cases four
// times, giving 24 payments, and two advances follow. That is 50 rows for each of 6 000 units, or
// 300 000.
int fillStudio(platform::Database &db)
{
    int written = 0;
    // One transaction holds the whole filling, which spares a commit for each row.
    platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
    for (int s = 1; s <= kSupers; ++s)
        db.exec(QStringLiteral("INSERT INTO ANSUPER (ASU_CODSUP, ASU_DESCRB) VALUES (?, ?)"),
                {pad(s, 2), QStringLiteral("SUPER %1").arg(s)});
    for (int c = 1; c <= kCondos; ++c)
        db.exec(QStringLiteral("INSERT INTO ANCONDO (ACO_CODCON, ACO_CODSUP, ACO_DESCRB) VALUES (?, ?, ?)"),
                {pad(c, 3), pad((c - 1) / 10 + 1, 2), QStringLiteral("CONDOMINIO %1").arg(c)});
    for (int p = 1; p <= kOwners; ++p)
        db.exec(QStringLiteral("INSERT INTO ANPERS (APE_CODPER, APE_COGNOME, APE_NOME) VALUES (?, ?, 'MARIO')"),
                {pad(p, 5), QStringLiteral("ROSSI %1").arg(p)});

    const auto addYear = [&](const QString &codges, const QString &codsup, const QString &codcon, int year) {
        db.exec(QStringLiteral("INSERT INTO ANGEST (AGE_CODGES, AGE_CODSUP, AGE_CODCON, AGE_DESCR, AGE_DTINI, AGE_DTFIN)"
                               " VALUES (?, ?, ?, ?, ?, ?)"),
                {codges, codsup, codcon, QStringLiteral("ORDINARIA %1").arg(year),
                 QStringLiteral("%1-01-01").arg(year), QStringLiteral("%1-12-31").arg(year)});
    };
    // Sets the due date on the caller's cause as well as writing the row, so it must run before
    // the cause is copied into the lists: the requests take their due date from there. Cause 1
    // falls due in month 02, cause 12 in month 01, and cause 11 has none.
    const auto addCause = [&](Cause &cause, int n) {
        // One instalment in twelve has no due date.
        cause.due = n % 12 == 11 ? QString() : QStringLiteral("%1-%2-15").arg(cause.year).arg(pad(n % 12 + 1, 2));
        db.exec(QStringLiteral("INSERT INTO ANCAUS (ACA_CODCAU, ACA_CODSUP, ACA_CODCON, ACA_CODGES, ACA_DESCR,"
                               " ACA_DTSCAD, ACA_QUOTA, ACA_CODCAU1) VALUES (?, ?, ?, ?, ?, ?, 0, ?)"),
                {cause.code, cause.codsup, cause.codcon, cause.codges, QStringLiteral("RATA %1 %2").arg(n).arg(cause.year),
                 cause.due.isEmpty() ? QVariant() : QVariant(cause.due), pad(n % 3 + 1, 3)});
    };

    // Indexed by the condominium or supercondominium number, which starts from 1; element 0 stays
    // empty.
    std::vector<std::vector<Cause>> condoCauses(kCondos + 1), superCauses(kSupers + 1);
    int yearCode = 0, causeCode = 0;
    for (int c = 1; c <= kCondos; ++c)
        for (int y = 0; y < kCondoYears; ++y) {
            // The year and cause counters run on through the supercondominiums below, so no code
            // is used twice: condominium years take 0001 to 0800 and supercondominium years 0801
            // to 0840.
            const QString codges = pad(++yearCode, 4);
            addYear(codges, QString(), pad(c, 3), 2022 + y);
            for (int n = 0; n < kCondoCauses; ++n) {
                Cause cause{QLatin1Char('C') + pad(++causeCode, 5), codges, QString(), pad(c, 3), {}, 2022 + y};
                addCause(cause, causeCode);
                condoCauses[c].push_back(cause);
            }
        }
    for (int s = 1; s <= kSupers; ++s)
        for (int y = 0; y < kSuperYears; ++y) {
            const QString codges = pad(++yearCode, 4);
            addYear(codges, pad(s, 2), QString(), 2024 + y);
            for (int n = 0; n < kSuperCauses; ++n) {
                Cause cause{QLatin1Char('S') + pad(++causeCode, 5), codges, pad(s, 2), QString(), {}, 2024 + y};
                addCause(cause, causeCode);
                superCauses[s].push_back(cause);
            }
        }

    const QString request = QStringLiteral(
        "INSERT INTO ANRICH (ARI_CODSUP, ARI_CODCON, ARI_CODGES, ARI_CODINT, ARI_CODPER, ARI_CODCAU, ARI_IMPORTO,"
        " ARI_DTSCAD) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    const QString payment = QStringLiteral(
        "INSERT INTO ANPAGAM (APA_CODGES, APA_CODINT, APA_CODPER, APA_CODCAU, APA_CODMOV, APA_IMPORTO, APA_DTPAGA,"
        " APA_CODCON, APA_CODSUP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int movement = 0;
    for (int u = 1; u <= kCondos * kUnitsPerCondo; ++u) {
        // Units, condominiums and supercondominiums count from 1, hence the shift before and after
        // each division: unit 30 is in condominium 1, unit 31 in 2, and condominium 11 opens
        // supercondominium 2.
        const int c = (u - 1) / kUnitsPerCondo + 1;
        const int s = (c - 1) / 10 + 1;
        const QString unit = pad(u, 4), owner = pad((u - 1) % kOwners + 1, 5);
        db.exec(QStringLiteral("INSERT INTO ANINTER (AIN_CODINT, AIN_CODCON, AIN_CODSCA, AIN_CODSUP, AIN_CODINTORD,"
                               " AIN_DESCB) VALUES (?, ?, ?, ?, ?, ?)"),
                {unit, pad(c, 3), QLatin1Char('0') + pad(c, 3), pad(s, 2), unit, QStringLiteral("INT %1").arg(u)});
        // A copy, because the supercondominium's causes are added for this unit alone. The place
        // in this joined list is the i that picks both the amount and the payment case.
        std::vector<Cause> asked = condoCauses[c];
        asked.insert(asked.end(), superCauses[s].begin(), superCauses[s].end());
        int i = 0;
        for (const Cause &cause : asked) {
            // Whole cents from 5000 to 44999, divided by 100 only when stored. For unit 1 the
            // third request (i = 2) asks 5033 cents and is paid a third, 1677, leaving 3356; the
            // fourth asks 5046 and is paid 5044, so it counts as settled.
            const qint64 cents = 5000 + (u * 7 + i * 13) % 40000;
            db.exec(request, {cause.codsup, cause.codcon, cause.codges, unit, owner, cause.code, cents / 100.0,
                              cause.due.isEmpty() ? QVariant() : QVariant(cause.due)});
            ++written;
            for (const qint64 paid : paymentsOf(cents, u, i)) {
                db.exec(payment, {cause.codges, unit, owner, cause.code, QString::number(++movement).rightJustified(7),
                                  paid / 100.0, QStringLiteral("%1-%2-20").arg(cause.year).arg(pad(i % 12 + 1, 2)),
                                  cause.codcon, cause.codsup});
                ++written;
            }
            ++i;
        }
        // Advances on the next condominium's causes: matched with no request of this owner.
        for (int a = 0; a < kAdvances; ++a) {
            // The remainder wraps the last condominium round to the first: 200 % 200 + 1 is 1.
            const Cause &cause = condoCauses[c % kCondos + 1][a];
            db.exec(payment, {cause.codges, unit, owner, cause.code, QString::number(++movement).rightJustified(7),
                              10.0 + a, QStringLiteral("2025-06-01"), cause.codcon, cause.codsup});
            ++written;
        }
    }
    tx.commit();
    return written;
}

QStringList sampleOwners()
{
    // Steps of 20 give owners 1, 21, 41 up to 3981. The 100 of them up to 1981 own two units, so
    // the sample covers 300 units.
    QStringList out;
    for (int p = 1; p <= kOwners && out.size() < kSample; p += kOwners / kSample)
        out << pad(p, 5);
    return out;
}

// One open request, as both sides give it: amounts in cents.
QString described(const QString &codsup, const QString &codcon, const QString &codges, const QString &codcau,
                  const QString &unit, const QDate &due, const QString &descr, double asked, double paid, double owed)
{
    // Rounding to whole cents keeps the tiny differences of floating-point sums from making equal
    // amounts look different. An invalid date prints as nothing, so a request without a due date
    // reads the same from both sides.
    return QStringLiteral("%1/%2 %3 %4 %5 %6 %7 %8 %9 %10")
        .arg(codsup, codcon, codges, codcau, unit, due.toString(Qt::ISODate), descr)
        .arg(qRound64(asked * 100))
        .arg(qRound64(paid * 100))
        .arg(qRound64(owed * 100));
}

// Returns the seconds spent on all the owners. Each fill must be followed by its own read before
// the next owner is filled, since the read is given no owner.
double layer(platform::Database &db, const QStringList &owners, std::vector<QStringList> &out)
{
    // Clears the rows of the round before; without this the lines would pile up from round to
    // round.
    out.assign(owners.size(), {});
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < owners.size(); ++i) {
        Matching::fill(db, owners[i], false);
        for (const Matching::Request &r : Matching::requests(db))
            out[i] << described(r.codsup, r.codcon, r.codges, r.codcau, r.unit, r.due, r.descr, r.asked, r.paid,
                                r.owed);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Row and done are the normal results of a step, so they pass along with OK; any other code
// becomes an exception with SQLite's message.
void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// A NULL column comes back as a null pointer and becomes an empty string. The text is copied at
// once, because SQLite's pointer is good only until the next step, reset or conversion of that
// column.
QString textAt(sqlite3_stmt *s, int i)
{
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
    return t ? QString::fromUtf8(t) : QString();
}

// Opens a connection of its own each time and returns only the seconds spent running the statement
// and building the lines; opening, keying and preparing come before the clock starts.
double raw(const QString &path, const QStringList &owners, std::vector<QStringList> &out)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    const QByteArray key = kKey.toUtf8();
    // The key has to be given before anything reads the file, and the cipher page size after the
    // key but before the first read, otherwise the pages cannot be decrypted.
    check(sqlite3_key(db, key.constData(), key.size()), db);
    check(sqlite3_exec(db, "PRAGMA cipher_page_size = 4096; PRAGMA cache_size = -16384;", nullptr, nullptr, nullptr),
          db);
    // The payments are summed by cause and unit before the join, so a request paid in two halves
    // stays one row instead of two. The left join keeps requests with no payment, counted as 0.
    // ABS keeps overpaid ones too, and rounding to cents makes a difference of exactly two cents
    // compare as 2, which is dropped. The IS NULL term puts requests without a due date last.
    const char *open =
        "SELECT R.ARI_CODSUP, R.ARI_CODCON, R.ARI_CODGES, R.ARI_CODCAU, R.ARI_CODINT, R.ARI_DTSCAD, C.ACA_DESCR,"
        " R.ARI_IMPORTO, IFNULL(P.PAID, 0), IFNULL(R.ARI_IMPORTO, 0) - IFNULL(P.PAID, 0) AS OWED"
        " FROM ANRICH R JOIN ANCAUS C ON C.ACA_CODCAU = R.ARI_CODCAU"
        " LEFT JOIN (SELECT APA_CODCAU, APA_CODINT, SUM(APA_IMPORTO) AS PAID FROM ANPAGAM WHERE APA_CODPER = ?1"
        "            GROUP BY APA_CODCAU, APA_CODINT) P ON P.APA_CODCAU = R.ARI_CODCAU AND P.APA_CODINT = R.ARI_CODINT"
        " WHERE R.ARI_CODPER = ?1 AND ROUND(ABS(IFNULL(R.ARI_IMPORTO, 0) - IFNULL(P.PAID, 0)) * 100) > 2"
        " ORDER BY R.ARI_DTSCAD IS NULL, R.ARI_DTSCAD, R.ARI_CODGES, R.ARI_CODCAU, R.ARI_CODINT, R.ARI_CODSUP,"
        " R.ARI_CODCON";
    sqlite3_stmt *q = nullptr;
    check(sqlite3_prepare_v2(db, open, -1, &q, nullptr), db);
    out.assign(owners.size(), {});
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < owners.size(); ++i) {
        const std::string owner = owners[i].toStdString();
        // ?1 stands twice in the statement but is bound once. SQLITE_TRANSIENT makes SQLite take
        // its own copy of the text, which dies at the end of this turn.
        sqlite3_bind_text(q, 1, owner.c_str(), static_cast<int>(owner.size()), SQLITE_TRANSIENT);
        int rc;
        while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
            // Only the first ten characters are parsed, the yyyy-mm-dd part, so a time after the
            // date would not matter.
            const QString due = textAt(q, 5);
            out[i] << described(textAt(q, 0), textAt(q, 1), textAt(q, 2), textAt(q, 3), textAt(q, 4),
                                due.isEmpty() ? QDate() : QDate::fromString(due.left(10), Qt::ISODate), textAt(q, 6),
                                sqlite3_column_double(q, 7), sqlite3_column_double(q, 8), sqlite3_column_double(q, 9));
        }
        // The loop ends on done or on an error alike; this tells them apart, so a failed read is
        // not taken for a short list.
        check(rc, db);
        // The statement must be reset before the next owner can be bound to it.
        sqlite3_reset(q);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sqlite3_finalize(q);
    sqlite3_close(db);
    return seconds;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Declared before the database, so it is destroyed after it and the directory is removed last.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("studio.db"));
    platform::Database db;
    db.open(path, kKey, platform::Database::OpenMode::CreateIfMissing);
    schema::createDatabase(db);
    // Runs before the filling and the timing, so both use the connection as set up here.
    schema::prepareConnection(db, kKey);
    const auto made = std::chrono::steady_clock::now();
    const int written = fillStudio(db);
    std::printf("studio: %d condominiums, %d units, %d requests and payments, made in %.1f s\n", kCondos,
                kCondos * kUnitsPerCondo, written,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - made).count());

    const QStringList owners = sampleOwners();
    // Alternate the two sides on the same file and keep each side's best.
    double best[2] = {1e9, 1e9};
    // Each round overwrites these, so the comparison below looks at the rows of the last round.
    std::vector<QStringList> byLayer, byHand;
    for (int round = 0; round < 5; ++round) {
        best[0] = std::min(best[0], layer(db, owners, byLayer));
        best[1] = std::min(best[1], raw(path, owners, byHand));
    }
    int rows = 0;
    for (int i = 0; i < owners.size(); ++i) {
        rows += byLayer[i].size();
        // Compares the lines in order as well as in content, so both sides must also sort alike.
        // The first owner that differs ends the run with both lists printed and exit code 1,
        // before any ratio is given.
        if (byLayer[i] != byHand[i]) {
            std::printf("owner %s: the two sides differ\nmatching:\n  %s\nby hand:\n  %s\n", qPrintable(owners[i]),
                        qPrintable(byLayer[i].join(QStringLiteral("\n  "))),
                        qPrintable(byHand[i].join(QStringLiteral("\n  "))));
            return 1;
        }
    }
    // Half of each unit's 24 requests stay open, so the 300 sampled units should give 3 600. A
    // ratio above 1 means the matching code is the slower side.
    std::printf("owners %lld, open requests %d (the same on both sides)\n"
                "matching %.3f s, one statement %.3f s, matching/statement %.2f\n",
                static_cast<long long>(owners.size()), rows, best[0], best[1], best[0] / best[1]);
    return 0;
}
