#include "yearsfixture.h"

void YearsTest::addCondo(const QString &code, const QString &descrb)
{
    estate().condominium(code, descrb, {}, {{"ACO_DESCR1", QVariant()}, {"ACO_CITTA", QVariant()}});
}

void YearsTest::addSuper(const QString &code, const QString &descrb)
{
    estate().supercondominium(code, descrb, {{"ASU_DESCR1", QVariant()}, {"ASU_CITTA", QVariant()}});
}

// A year of a single day: the tests choose by start.
void YearsTest::addYear(const QString &code, const QString &con, const QString &sup, const QString &descr,
                        const QString &dtini, int rate)
{
    estate().year(code, con, sup, descr, dtini, dtini, rate,
                  {{"AGE_CODCON", con}, {"AGE_CODSUP", sup}, {"AGE_DTINI", dtini}, {"AGE_DTFIN", dtini}});
}

// The cause belongs to the condominium given, whatever the year's owner, and its "ZZ" sub-account
// carries only its codes.
void YearsTest::addCause(const QString &code, const QString &year, const QString &number, double quota,
                         const QString &due, const QString &pers, const QString &con)
{
    const QVariant none;
    estate()
        .causeRow(code, year, number, quota, due, pers, {{"ACA_CODCON", con}, {"ACA_CODSUP", "  "}})
        .finalRow(year, "ZZ", number, {}, "A", {}, 0, 0,
                  {{"ACN_CODCON", con}, {"ACN_CODSUP", "  "}, {"ACN_DESCR", none}, {"ACN_CODTBM", none},
                   {"ACN_FLAG", none}, {"ACN_DETTAGLIO", none}, {"ACN_PCONDUT", none}, {"ACN_CONTOF", none},
                   {"ACN_SOTTOF", none}});
}
