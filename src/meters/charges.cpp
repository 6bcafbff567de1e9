/*
 * Prices the stored readings of the listed units and, on request, books the result. The run reads
 * the tariff and the readings first and computes the bands in memory; one transaction then
 * replaces the print lines and, when posting, adds the personal expenses and a debit and a credit
 * of the same total. The run fetches the tariff itself but calls neither checkReadings nor
 * alreadyCharged, so a caller that needs those answers must ask before it.
 */
#include "charges.h"

#include "movements/movements.h"
#include "platform/clock.h"
#include "shell/contatori.h"
#include "shell/funzioni.h"

#include <QDate>
#include <QVariantMap>

#include <vector>

namespace WaterCharges {

using platform::DbError;

std::optional<WaterBands::Prices> prices(platform::Database &db)
{
    auto q = db.query(QStringLiteral(
        "SELECT TBT_USODOM, TBT_MINIMP, TBT_PRISUP, TBT_SECSUP, TBT_ECCEDE, TBT_CANCOM FROM TBTARACQ LIMIT 1"));
    // A missing row is kept apart from a row of zero prices: the first gives nullopt, which run
    // turns into an error, the second is a usable tariff.
    if (!q.next())
        return std::nullopt;
    return WaterBands::Prices{Arrotonda(q.real(0), 6), Arrotonda(q.real(1), 6), Arrotonda(q.real(2), 6),
                              Arrotonda(q.real(3), 6), Arrotonda(q.real(4), 6), Arrotonda(q.real(5), 6)};
}

std::optional<Refusal> checkReadings(platform::Database &db, const Input &in)
{
    // Selecting a constant makes the result valid exactly when a row exists, whatever the reading
    // columns hold.
    if (!db.scalar(QStringLiteral("SELECT 1 FROM ANLETT WHERE ALE_CODGES = ? AND ALE_CODTBM = ? LIMIT 1"),
                   {in.codges, in.codtbm})
             .isValid())
        return Refusal{QStringLiteral("Le letture della gestione non sono ancora inserite!")};
    return std::nullopt;
}

bool alreadyCharged(platform::Database &db, const Input &in)
{
    // The match rests on the causal text, so changing kCausal would hide debits posted under the
    // old wording. The meter is not part of the condition: a debit for another meter on the same
    // year and sub-account also counts.
    return db.scalar(QStringLiteral("SELECT 1 FROM ANMOVIME WHERE AMO_CODGES = ? AND AMO_CONTO = ? AND AMO_SOTTO = ?"
                                    " AND AMO_DAAV = 'D' AND AMO_CAUSALE = ? LIMIT 1"),
                     {in.codges, in.conto, in.sotto, kCausal})
        .isValid();
}

namespace {

// One priced reading, kept in memory so that the computing and the check for an empty list are
// over before the write transaction opens.
struct ChargedUnit {
    QString codint;
    QString descb;
    QString owner;
    double initial = 0;
    double final = 0;
    WaterBands::Bands bands;
};

}  // namespace

double run(platform::Database &db, const Input &in, bool post)
{
    const auto price = prices(db);
    if (!price)
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Tariffe acquedotto non presenti!"));

    // One row per reading: a unit with several principal links is charged once, under its first owner.
    std::vector<ChargedUnit> units;
    // The inner join drops units without a reading for this year and meter. The marks are not
    // consulted, so a listed unit is charged whether selected or not. The sort order is also the
    // order in which print lines and expenses are inserted.
    auto q = db.query(QStringLiteral(
                          "SELECT T.AIN_CODINT, T.AIN_DESCB, T.APE_COGNOME, T.APE_NOME, L.ALE_INIZIALE, L.ALE_FINALE,"
                          " L.ALE_CONSUMO, L.ALE_MINIMO, L.ALE_TARAGE"
                          " FROM TMPASSMIN T JOIN ANLETT L ON L.ALE_CODINT = T.AIN_CODINT"
                          " AND L.ALE_CODINTORD = T.AIN_CODINTORD"
                          " WHERE L.ALE_CODGES = ? AND L.ALE_CODTBM = ?"
                          " AND T.rowid = (SELECT MIN(U.rowid) FROM TMPASSMIN U WHERE U.AIN_CODINT = T.AIN_CODINT"
                          " AND U.AIN_CODINTORD = T.AIN_CODINTORD)"
                          " ORDER BY T.ASC_CODCON, T.ASC_CODSCA, T.AIN_CODINT, L.rowid"),
                      {in.codges, in.codtbm});
    while (q.next()) {
        ChargedUnit u;
        u.codint = q.text(0);
        u.descb = q.text(1);
        u.owner = q.text(2) + QLatin1Char(' ') + q.text(3);
        u.initial = Arrotonda(q.real(4), 6);
        u.final = Arrotonda(q.real(5), 6);
        // The bands start from the stored consumption, not from final minus initial; the two
        // readings are carried along for the print only.
        u.bands = WaterBands::compute(q.real(6), q.real(7), q.real(8), *price);
        units.push_back(u);
    }
    // Stopping here means that an empty list uses up no movement numbers and leaves the previous
    // print lines in place.
    if (units.empty())
        throw DbError(DbError::Kind::NotFound, QStringLiteral("Nessuna unità immobiliare da addebitare!"));

    QString debitNumber;
    QString creditNumber;
    if (post) {
        // The debit number must be known before the loop, because each expense row stores it as
        // the link to its movement.
        debitNumber = Movements::storedNumber(NuovoNumeroMovimento(db));
        creditNumber = Movements::storedNumber(NuovoNumeroMovimento(db));
    }

    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    // Clearing the print table belongs to the same transaction as the inserts, so the old lines
    // disappear only together with the arrival of the new ones.
    db.exec(QStringLiteral("DELETE FROM TMPSTACQPP"));
    double total = 0;
    for (const ChargedUnit &u : units) {
        const WaterBands::Bands &b = u.bands;
        db.exec(QStringLiteral("INSERT INTO TMPSTACQPP (DESCR1, DESCR2, DESCR3, INTR, DENOM, C01, C02, C03, C04, C05,"
                               " C06, C07, C08, C09, C10, C11, C12, C13, C14, C15, C16, C17)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {in.descr1, in.descr2, in.descr3, u.descb, u.owner, u.initial, u.final, b.consumption, b.withinBase,
                 b.reducedQty, b.reducedAmount, b.baseQty, b.baseAmount, b.firstQty, b.firstAmount, b.secondQty,
                 b.secondAmount, b.excessQty, b.excessAmount, b.sewerQty, b.sewerAmount, b.total});
        if (post)
            db.exec(QStringLiteral("INSERT INTO ANSPERS (ASS_CODMOV, ASS_CODINT, ASS_CONTO, ASS_SOTTO, ASS_IMPORTO,"
                                   " ASS_CODGES, ASS_CODCON, ASS_CODSUP, ASS_DAAV) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'D')"),
                    {debitNumber, u.codint, in.conto, in.sotto, b.total, in.codges, in.codcon, in.codsup});
        total += b.total;
    }
    // The unit totals are already rounded to 6 decimals; rounding their sum again removes
    // floating-point residue before it becomes the amount of both movements.
    total = Arrotonda(total, 6);
    if (post) {
        const QDate today = platform::today();
        // The two movements differ only in number, side and AMO_RIP; sharing the remaining fields
        // keeps them equal in amount, date and account.
        const auto movement = [&](const QString &number, const QString &daav, const QString &rip) {
            Movements::record(db, {{QStringLiteral("AMO_CODMOV"), number},
                                   {QStringLiteral("AMO_CODSUP"), in.codsup},
                                   {QStringLiteral("AMO_CODCON"), in.codcon},
                                   {QStringLiteral("AMO_CODGES"), in.codges},
                                   {QStringLiteral("AMO_TIPMOV"), QStringLiteral("001")},
                                   {QStringLiteral("AMO_DTMOV"), today},
                                   {QStringLiteral("AMO_CONTO"), in.conto},
                                   {QStringLiteral("AMO_SOTTO"), in.sotto},
                                   {QStringLiteral("AMO_CAUSALE"), kCausal},
                                   {QStringLiteral("AMO_IMPORTO"), total},
                                   {QStringLiteral("AMO_DAAV"), daav},
                                   {QStringLiteral("AMO_CODFOR"), QStringLiteral("")},
                                   {QStringLiteral("AMO_NOTE"), QStringLiteral("")},
                                   {QStringLiteral("AMO_RIP"), rip}});
        };
        // The debit has to use debitNumber, since the expense rows point to it; no expense refers
        // to the credit.
        movement(debitNumber, QStringLiteral("D"), QStringLiteral("S"));
        movement(creditNumber, QStringLiteral("A"), QStringLiteral("Z"));
    }
    t.commit();
    return total;
}

}  // namespace WaterCharges
