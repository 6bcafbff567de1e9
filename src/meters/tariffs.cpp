/*
 * Reads and writes the tariff row of TBTARACQ, which holds the typed net prices beside the gross
 * prices worked out from them. load takes the net columns alone, while save recomputes every gross
 * price from the net values it is given, so the two sets agree after each save.
 */
#include "tariffs.h"

namespace WaterTariff {

// The surcharge is taxed too: net 1.00, surcharge 0.20 and VAT 10 give 1.1 x 1.2 = 1.32.
double gross(double net, double surcharge, double vat) { return (100 + vat) / 100 * (net + surcharge); }

std::optional<Net> load(platform::Database &db)
{
    auto q = db.query(QStringLiteral("SELECT TBT_USODOMV, TBT_MINIMPV, TBT_PRISUPV, TBT_SECSUPV, TBT_ECCEDEV,"
                                     " TBT_CANCOMV, TBT_CCV, TBT_IVAV FROM TBTARACQ LIMIT 1"));
    if (!q.next())
        return std::nullopt;
    Net n;
    for (int i = 0; i < 6; ++i)
        n.prices[i] = q.real(i);
    n.surcharge = q.real(6);
    n.vat = q.real(7);
    return n;
}

void save(platform::Database &db, const Net &n)
{
    // The values must follow the order of the columns below: six gross, six net, surcharge, VAT,
    // fourteen in all for the fourteen placeholders.
    QVariantList values;
    for (double p : n.prices)
        values << gross(p, n.surcharge, n.vat);
    for (double p : n.prices)
        values << p;
    values << n.surcharge << n.vat;
    const QString columns = QStringLiteral("TBT_USODOM, TBT_MINIMP, TBT_PRISUP, TBT_SECSUP, TBT_ECCEDE, TBT_CANCOM,"
                                           " TBT_USODOMV, TBT_MINIMPV, TBT_PRISUPV, TBT_SECSUPV, TBT_ECCEDEV,"
                                           " TBT_CANCOMV, TBT_CCV, TBT_IVAV");
    // The immediate mode takes the write lock before the test for a row, so no other connection
    // can add one between the test and the INSERT.
    platform::Transaction t(db, platform::Transaction::Mode::Immediate);
    if (db.scalar(QStringLiteral("SELECT 1 FROM TBTARACQ LIMIT 1")).isValid())
        db.exec(QStringLiteral("UPDATE TBTARACQ SET (%1) = (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(columns),
                values);
    else
        db.exec(QStringLiteral("INSERT INTO TBTARACQ (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(columns),
                values);
    t.commit();
}

}  // namespace WaterTariff
