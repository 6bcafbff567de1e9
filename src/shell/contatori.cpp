/*
 * Hands out movement numbers from the TBMOV row and slip numbers from TBCONTATORI, and looks after
 * the defaults stored beside the movement counter. Taking a number reads the counter and writes it
 * back raised within one immediate transaction, so no other workstation can write between the two.
 * TBM_CTMOV holds the last number used, while the TBCONTATORI columns hold the next one to use.
 * The routines that write a counter back go through MAX, so a stale value cannot lower it.
 */
#include "contatori.h"

#include "funzioni.h"

#include "platform/waitcursor.h"

#include <algorithm>

namespace {

using platform::Database;
using platform::DbError;
using platform::Transaction;

// Under the busy pointer. A counter held by another workstation is the database layer's to wait
// for: it shows "Record in uso attendere!" and tries once more, as for every write.
template <typename Step>
auto withWaitCursor(Step step) -> decltype(step())
{
    // Lives until step has returned or thrown, so its scope covers the whole database work.
    platform::WaitCursor wait;
    return step();
}

long long wholeNumber(const QVariant &value)
{
    return static_cast<long long>(nVal(value));
}

// Carries the caller's values into takeNumbers and the completed ones out.
struct Defaults {
    QString causale;
    double importo = 0.0;
    QString perCassa;
    QString perIva;
    QString perRit;
};

// Takes `count` numbers and returns the first; `d` receives the stored defaults where it is empty.
long long takeNumbers(Database &db, int count, Defaults &d)
{
    // Immediate takes the write lock before the SELECT; with a lock taken only at the UPDATE, two
    // workstations could read the same last number.
    Transaction tx(db, Transaction::Mode::Immediate);
    long long last = 0;
    {
        // The inner block ends the read query before the UPDATE and the commit run.
        auto q = db.query(QStringLiteral(
            "SELECT TBM_CTMOV, TBM_CAUSALE, TBM_IMPORTO, TBM_PERCAS, TBM_PERIVA, TBM_PERRIT FROM TBMOV"));
        if (!q.next())
            throw DbError(DbError::Kind::NotFound, QStringLiteral("Manca la riga del contatore movimenti (TBMOV)"),
                          QStringLiteral("NuovoNumeroMovimento"));
        last = wholeNumber(q.value(0));
        if (d.causale.isEmpty())
            d.causale = q.value(1).toString();
        if (d.importo == 0.0)
            d.importo = q.value(2).toDouble();
        // Only the cash percentage treats "0" as missing; a VAT or withholding percentage of "0"
        // is kept and stored.
        if (d.perCassa.isEmpty() || d.perCassa == QLatin1String("0"))
            d.perCassa = q.value(3).toString();
        if (d.perIva.isEmpty())
            d.perIva = q.value(4).toString();
        if (d.perRit.isEmpty())
            d.perRit = q.value(5).toString();
    }
    // With 120 stored and a count of 3, this writes 123 and the function returns 121, so the
    // caller owns 121 to 123. Values the caller supplied become the new defaults; those filled
    // above are written back unchanged.
    db.exec(QStringLiteral("UPDATE TBMOV SET TBM_CTMOV = ?, TBM_CAUSALE = ?, TBM_IMPORTO = ?, TBM_PERCAS = ?, "
                           "TBM_PERIVA = ?, TBM_PERRIT = ?, TBM_FLAG = 0"),
            {last + count, d.causale, d.importo, d.perCassa, d.perIva, d.perRit});
    tx.commit();
    return last + 1;
}

QStringList numbers(Database &db, int count, QString &causale, double &importo, QString &perCassa, QString &perIva,
                    QString &perRit)
{
    // Returns before the transaction, so a count of 0 or less touches neither the counter nor the
    // defaults.
    if (count < 1)
        return {};
    Defaults d;
    const long long first = withWaitCursor([&] {
        // Works on a copy: the caller's arguments change only once the numbers are committed, and
        // a throw leaves them as they were.
        d = Defaults{causale, importo, perCassa, perIva, perRit};
        return takeNumbers(db, count, d);
    });
    causale = d.causale;
    importo = d.importo;
    perCassa = d.perCassa;
    perIva = d.perIva;
    perRit = d.perRit;
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString::number(first + i);
    return out;
}

// The column of a slip counter, or empty for an unknown code.
QString counterColumn(const QString &codice)
{
    // The column name is pasted into the SQL text, since a name cannot be a bound parameter; only
    // these fixed literals get there, never the caller's code.
    if (codice == QLatin1String("NOV"))
        return QStringLiteral("CONT_NOV");
    if (codice == QLatin1String("PAS"))
        return QStringLiteral("CONT_PAS");
    if (codice == QLatin1String("BRE"))
        return QStringLiteral("CONT_BRE");
    return {};
}

// Callers hold an immediate transaction, so two workstations cannot both find the table empty and
// insert a row each.
void ensureCounterRow(Database &db)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM TBCONTATORI")).toLongLong() == 0)
        db.exec(QStringLiteral("INSERT INTO TBCONTATORI (CONT_NOV, CONT_PAS, CONT_BRE) VALUES (0, 0, 0)"));
}

}  // namespace

QString NuovoNumeroMovimento(Database &db, QString &causale, double &importo, QString &perCassa, QString &perIva,
                             QString &perRit)
{
    return numbers(db, 1, causale, importo, perCassa, perIva, perRit).value(0);
}

QString NuovoNumeroMovimento(Database &db)
{
    // Empty values make takeNumbers fill in the stored defaults and write the same ones back.
    QString causale, perCassa, perIva, perRit;
    double importo = 0.0;
    return NuovoNumeroMovimento(db, causale, importo, perCassa, perIva, perRit);
}

QStringList NuoviNumeriMovimento(Database &db, int count, QString &causale, double &importo, QString &perCassa,
                                 QString &perIva, QString &perRit)
{
    return numbers(db, count, causale, importo, perCassa, perIva, perRit);
}

void LeggiPercentualiMov(Database &db, QString &perCassa, QString &perIva, QString &perRit)
{
    const QVariantList row = withWaitCursor([&] {
        const auto rows = db.rows(QStringLiteral("SELECT TBM_PERCAS, TBM_PERIVA, TBM_PERRIT FROM TBMOV LIMIT 1"));
        return rows.empty() ? QVariantList{} : rows.front();
    });
    if (row.isEmpty())
        return;
    if (perCassa.isEmpty())
        perCassa = row.at(0).toString();
    if (perIva.isEmpty())
        perIva = row.at(1).toString();
    if (perRit.isEmpty())
        perRit = row.at(2).toString();
}

void ScriviUltimoMovimento(Database &db, const QString &numero, const QString &causale, double importo,
                           const QString &perCassa, const QString &perIva, const QString &perRit)
{
    const long long number = static_cast<long long>(Val(numero));
    // With 130 stored and 125 passed the counter stays at 130, yet the defaults are still replaced
    // by the arguments.
    withWaitCursor([&] {
        // Another workstation may have taken numbers meanwhile: keep the higher one.
        db.exec(QStringLiteral("UPDATE TBMOV SET TBM_CTMOV = MAX(CAST(IFNULL(TBM_CTMOV, 0) AS INTEGER), ?), "
                               "TBM_CAUSALE = ?, TBM_IMPORTO = ?, TBM_PERCAS = ?, TBM_PERIVA = ?, "
                               "TBM_PERRIT = ?, TBM_FLAG = 0"),
                {number, causale, importo, perCassa, perIva, perRit});
    });
}

void SbloccaMovimenti(Database &db)
{
    withWaitCursor([&] { db.exec(QStringLiteral("UPDATE TBMOV SET TBM_FLAG = 0")); });
}

int LeggiContatore(Database &db, const QString &codice)
{
    const QString column = counterColumn(codice);
    if (column.isEmpty())
        return 0;
    return withWaitCursor([&] {
        return static_cast<int>(wholeNumber(db.scalar(QStringLiteral("SELECT %1 FROM TBCONTATORI LIMIT 1").arg(column))));
    });
}

void ScriviContatore(Database &db, const QString &codice, int valore)
{
    const QString column = counterColumn(codice);
    if (column.isEmpty())
        return;
    withWaitCursor([&] {
        Transaction tx(db, Transaction::Mode::Immediate);
        ensureCounterRow(db);
        // A slip run of another workstation may have written a higher number meanwhile.
        db.exec(QStringLiteral("UPDATE TBCONTATORI SET %1 = MAX(CAST(IFNULL(%1, 0) AS INTEGER), ?)").arg(column),
                {valore});
        tx.commit();
    });
}

int PrendiContatore(Database &db, const QString &codice, int count)
{
    const QString column = counterColumn(codice);
    if (column.isEmpty())
        return 0;
    return withWaitCursor([&] {
        Transaction tx(db, Transaction::Mode::Immediate);
        ensureCounterRow(db);
        const int first = static_cast<int>(
            wholeNumber(db.scalar(QStringLiteral("SELECT %1 FROM TBCONTATORI LIMIT 1").arg(column))));
        // With 40 stored and a count of 5 it returns 40 and stores 45, so the caller owns 40 to
        // 44. A negative count reserves nothing.
        db.exec(QStringLiteral("UPDATE TBCONTATORI SET %1 = ?").arg(column), {first + std::max(count, 0)});
        tx.commit();
        return first;
    });
}
