// Posting 100 000 movements of the three kinds of the movement entry (a plain movement, a supplier's
// movement, a supplier invoice as four linked movements) on an encrypted file, against the same
// statements issued through the raw SQLCipher API in the same transactions: one write transaction per
// save, each movement inserted and its two chart rows read and rewritten. Movement numbers are given,
// so that the counter's own short transaction is left out of both sides. Prints the ratio; the aim is
// at most 1.3.

#include "movements/movements.h"
#include "schema/schema.h"

#include "platform/database.h"

// Builds one list of saves in memory and posts it twice a round, through the movement code and
// through prepared statements, each time into a new encrypted file. Both sides start from the same
// structure and chart rows, made by the same preparation, which stays outside the timing. A save
// is one transaction on either side; for every movement the raw side inserts a row, then reads and
// rewrites the sub-account's row and the account's row. The fastest run of each side gives the
// ratio. The macro below must precede the SQLCipher header, which declares sqlite3_key only when
// it is defined.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

constexpr int kMovements = 100000;
const QString kKey = QStringLiteral("chiave-di-prova");

// One save: kind 1 and 2 write one movement, kind 3 four (withholding, payment, invoice, counter).
struct Movement {
    // conto and sotto name the chart row to update; daav is D or A and decides whether the amount
    // goes to its debit or its credit total.
    QString number, tipmov, conto, sotto, causale, daav, codfor;
    double amount;
};

// Built once before any timing, so both sides post the same movements. The kinds take turns, so
// three saves make six movements.
std::vector<std::vector<Movement>> saves()
{
    std::vector<std::vector<Movement>> out;
    int n = 0;
    // The limit is checked between saves, never inside one, so the last group of four can pass it:
    // after 99 998 movements a whole invoice still follows, ending at 100 002 movements in 50 001
    // saves.
    while (n < kMovements) {
        const int kind = out.size() % 3 + 1;
        // Each call takes the next number, padded with spaces to seven places. Inside the braces
        // below the calls run from left to right, so the movements of an invoice get consecutive
        // numbers in the order written.
        const auto number = [&] { return QString::number(++n).rightJustified(7); };
        // Read before the save takes its numbers, so it depends on the last number used: 100 for
        // the first save, 100.37 for the second, 100.74 for the third.
        const double amount = 100 + (n % 997) * 0.37;
        if (kind < 3) {
            out.push_back({{number(), QStringLiteral("100"), QStringLiteral("10"), QStringLiteral("001"),
                            QStringLiteral("PULIZIA SCALE"), kind == 1 ? QStringLiteral("D") : QStringLiteral("A"),
                            kind == 1 ? QString() : QStringLiteral("00001"), amount}});
        } else {
            const double withholding = 20.0;
            // The four amounts balance on the $ account: the first invoice puts 20 and 100.74 in
            // debit, and its counter movement puts 120.74 in credit. The invoice's own 120.74 goes
            // to sub-account 002 of account 10.
            out.push_back({{number(), QStringLiteral("002"), QStringLiteral("$"), QStringLiteral("00"),
                            QStringLiteral("RIT FATTURA"), QStringLiteral("D"), QStringLiteral("00002"), withholding},
                           {number(), QStringLiteral("003"), QStringLiteral("$"), QStringLiteral("00"),
                            QStringLiteral("PAG FATTURA"), QStringLiteral("D"), QStringLiteral("00002"), amount},
                           {number(), QStringLiteral("001"), QStringLiteral("10"), QStringLiteral("002"),
                            QStringLiteral("FATTURA"), QStringLiteral("D"), QStringLiteral("00002"), amount + withholding},
                           {number(), QStringLiteral("001"), QStringLiteral("$"), QStringLiteral("00"),
                            QStringLiteral("CONTRO FATTURA"), QStringLiteral("A"), QString(), amount + withholding}});
        }
    }
    return out;
}

// Expects a path with no database yet. Both sides call it, so the structure and the opening totals
// of zero are the same.
void prepare(platform::Database &db, const QString &path)
{
    db.open(path, kKey, platform::Database::OpenMode::CreateIfMissing);
    schema::createDatabase(db);
    // Leaves the waits for the disk out of the measure; they would hide the difference between the
    // two sides.
    db.execScript(QStringLiteral("PRAGMA synchronous = OFF;"));
    // Each entry is account|sub-account. One with nothing after the bar is the account's own row,
    // which collects the movements of all its sub-accounts; every pair used by the saves needs
    // both rows here.
    for (const char *row : {"$|", "$|00", "10|", "10|001", "10|002"}) {
        const QStringList codes = QString::fromLatin1(row).split(QLatin1Char('|'));
        db.exec(QStringLiteral("INSERT INTO ANCONS (ACN_CODSUP, ACN_CODCON, ACN_CODGES, ACN_CONTO, ACN_SOTTO, ACN_DESCR, "
                               "ACN_DAAV, ACN_IMPORTOD, ACN_IMPORTOA, ACN_SALDO) VALUES ('', '001', '0001', ?, ?, 'X', 'D', 0, 0, 0)"),
                {codes[0], codes[1]});
    }
}

// The values fixed here, such as the Z, the single blank and the zero, are the ones written out in
// the raw insert; change them in both places or the two sides no longer store the same row.
QVariantMap fieldsOf(const Movement &m, const QDate &date)
{
    return {{QStringLiteral("AMO_CODMOV"), m.number},    {QStringLiteral("AMO_CODSUP"), QString()},
            {QStringLiteral("AMO_CODCON"), QStringLiteral("001")}, {QStringLiteral("AMO_CODGES"), QStringLiteral("0001")},
            {QStringLiteral("AMO_CODFOR"), m.codfor},    {QStringLiteral("AMO_TIPMOV"), m.tipmov},
            {QStringLiteral("AMO_DTMOV"), date},         {QStringLiteral("AMO_DTVAL"), date},
            {QStringLiteral("AMO_CONTO"), m.conto},      {QStringLiteral("AMO_SOTTO"), m.sotto},
            {QStringLiteral("AMO_CAUSALE"), m.causale},  {QStringLiteral("AMO_IMPORTO"), m.amount},
            {QStringLiteral("AMO_DAAV"), m.daav},        {QStringLiteral("AMO_RIP"), QStringLiteral("Z")},
            {QStringLiteral("AMO_NOTE"), QStringLiteral(" ")}, {QStringLiteral("AMO_TOTFAT"), 0.0}};
}

// The time covers building the field maps as well as recording, but not making the file.
double layer(const std::vector<std::vector<Movement>> &all, const QString &path)
{
    platform::Database db;
    prepare(db, path);
    const QDate date(2026, 3, 5);
    const auto start = std::chrono::steady_clock::now();
    for (const auto &save : all) {
        // Takes the write lock at the start, as BEGIN IMMEDIATE does on the raw side, and groups
        // the one or four movements of the save into a single commit.
        platform::Transaction tx(db, platform::Transaction::Mode::Immediate);
        for (const Movement &m : save)
            Movements::record(db, fieldsOf(m, date));
        tx.commit();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Issues by hand five statements for each movement: one insert, then a read and an update for each
// of the two chart rows.
double raw(const std::vector<std::vector<Movement>> &all, const QString &path)
{
    {
        // The inner block ends this connection's life before the raw one opens the same file.
        platform::Database db;  // the same structure and chart rows, made through the layer
        prepare(db, path);
    }
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    const QByteArray key = kKey.toUtf8();
    // The key comes first and the page size before the first read, or the file cannot be
    // decrypted. The synchronous setting belongs to a connection, not to the file, so it has to be
    // repeated here.
    check(sqlite3_key(db, key.constData(), key.size()), db);
    check(sqlite3_exec(db, "PRAGMA cipher_page_size = 4096; PRAGMA synchronous = OFF;", nullptr, nullptr, nullptr), db);
    const char *insert = "INSERT INTO ANMOVIME (AMO_CODMOV, AMO_CODSUP, AMO_CODCON, AMO_CODGES, AMO_CODFOR, AMO_TIPMOV, "
                         "AMO_DTMOV, AMO_DTVAL, AMO_CONTO, AMO_SOTTO, AMO_CAUSALE, AMO_IMPORTO, AMO_DAAV, AMO_RIP, "
                         "AMO_NOTE, AMO_TOTFAT) VALUES (?, '', '001', '0001', ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Z', ' ', 0)";
    const char *read = "SELECT IFNULL(ACN_IMPORTOD, 0), IFNULL(ACN_IMPORTOA, 0), ACN_DAAV FROM ANCONS "
                       "WHERE ACN_CODGES = '0001' AND ACN_CONTO = ? AND ACN_SOTTO = ?";
    const char *write = "UPDATE ANCONS SET ACN_IMPORTOA = ?, ACN_IMPORTOD = ?, ACN_SALDO = ? "
                        "WHERE ACN_CODGES = '0001' AND ACN_CONTO = ? AND ACN_SOTTO = ?";
    // Prepared once and reused for every movement, so the parsing of the SQL is not in the
    // measured time.
    sqlite3_stmt *ins = nullptr, *sel = nullptr, *upd = nullptr;
    check(sqlite3_prepare_v2(db, insert, -1, &ins, nullptr), db);
    check(sqlite3_prepare_v2(db, read, -1, &sel, nullptr), db);
    check(sqlite3_prepare_v2(db, write, -1, &upd, nullptr), db);
    // SQLITE_TRANSIENT makes SQLite copy the text, as most callers pass a temporary string that is
    // gone when the call returns.
    const auto text = [](sqlite3_stmt *s, int i, const std::string &t) {
        sqlite3_bind_text(s, i, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    };
    const auto start = std::chrono::steady_clock::now();
    for (const auto &save : all) {
        check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
        for (const Movement &m : save) {
            text(ins, 1, m.number.toStdString());
            text(ins, 2, m.codfor.toStdString());
            text(ins, 3, m.tipmov.toStdString());
            text(ins, 4, "2026-03-05");
            text(ins, 5, "2026-03-05");
            text(ins, 6, m.conto.toStdString());
            text(ins, 7, m.sotto.toStdString());
            text(ins, 8, m.causale.toStdString());
            sqlite3_bind_double(ins, 9, m.amount);
            text(ins, 10, m.daav.toStdString());
            check(sqlite3_step(ins), db);
            // A statement has to be reset before new values can be bound to it for the next
            // movement.
            sqlite3_reset(ins);
            // First the sub-account's row, then the account's row with an empty sub-account. A
            // movement on 10 and 001 therefore adds its amount to both 10|001 and 10|.
            for (const std::string &sotto : {m.sotto.toStdString(), std::string()}) {
                text(sel, 1, m.conto.toStdString());
                text(sel, 2, sotto);
                check(sqlite3_step(sel), db);
                double debit = sqlite3_column_double(sel, 0);
                double credit = sqlite3_column_double(sel, 1);
                // Copied into a string before the reset below, which makes SQLite's pointer
                // invalid.
                const bool debitRow = std::string(reinterpret_cast<const char *>(sqlite3_column_text(sel, 2))) == "D";
                sqlite3_reset(sel);
                (m.daav == QLatin1String("D") ? debit : credit) += m.amount;
                // The credit total is bound first because the update names ACN_IMPORTOA before
                // ACN_IMPORTOD, the reverse of the order in which the read returns them.
                sqlite3_bind_double(upd, 1, credit);
                sqlite3_bind_double(upd, 2, debit);
                // The balance is taken from the row's own side, not the movement's. On 10|001, a
                // debit row, the first save gives 100 - 0 = 100 and the second, 100.37 in credit,
                // gives 100 - 100.37 = -0.37.
                sqlite3_bind_double(upd, 3, debitRow ? debit - credit : credit - debit);
                text(upd, 4, m.conto.toStdString());
                text(upd, 5, sotto);
                check(sqlite3_step(upd), db);
                sqlite3_reset(upd);
            }
        }
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    sqlite3_finalize(ins);
    sqlite3_finalize(sel);
    sqlite3_finalize(upd);
    sqlite3_close(db);
    return seconds;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const auto all = saves();
    // Alternate the two sides, on fresh files, and keep each side's best.
    double best[2] = {1e9, 1e9};
    for (int round = 0; round < 3; ++round) {
        // The round number in the name gives every run a file of its own; on a used one the
        // movement numbers would repeat and the chart totals would not start from zero.
        best[0] = std::min(best[0], layer(all, dir.filePath(QStringLiteral("layer%1.db").arg(round))));
        best[1] = std::min(best[1], raw(all, dir.filePath(QStringLiteral("raw%1.db").arg(round))));
    }
    // A ratio of 1.3 means that the movement code takes 30% longer than the bare statements.
    std::printf("movements %d, saves %zu\nlayer %.2f s, raw %.2f s, layer/raw %.2f\n", kMovements, all.size(), best[0],
                best[1], best[0] / best[1]);
    return 0;
}
