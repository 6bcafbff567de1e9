/*
 * Seeds the estate that the millesimal tests work on. The add calls hand their codes to the shared
 * estate builder one row at a time, while buildEstate chains the same builder calls into one fixed
 * set of owners, staircases and units. Tables and values are added afterwards by the tests and
 * refer to these codes, so the codes here are part of what the expected results rest on.
 */
#include "millfixture.h"

void MillTest::addSuper(const QString &code, const QString &descrb) { estate().supercondominium(code, descrb); }

void MillTest::addCondo(const QString &code, const QString &descrb, const QString &codsup)
{
    estate().condominium(code, descrb, codsup, {{"ACO_CODSUP", codsup}});
}

void MillTest::addStaircase(const QString &code, const QString &codcon, const QString &descr)
{
    estate().staircase(code, codcon, descr);
}

void MillTest::addUnit(const QString &codint, const QString &codcon, const QString &codsca, const QString &ordinal,
                       const QString &descr)
{
    estate().unit(codint, codcon, codsca, ordinal, descr);
}

void MillTest::addPerson(const QString &code, const QString &surname, const QString &name)
{
    estate().person(code, surname, name, {{"APE_NOME", name}});
}

void MillTest::addOwnership(const QString &codint, const QString &codper, const QString &prisec)
{
    estate().ownership(codint, codper, prisec);
}

// A table without owner codes holds blanks, as the windows write them.
void MillTest::addTable(const QString &code, const QString &codcon, const QString &codsup, const QString &descr,
                        double tot, const QString &mis)
{
    // Only an empty code is replaced, with three blanks for the condominium and two for the
    // supercondominium. A code that is already blank is not empty and goes through as it is.
    estate().table(code, codcon, codsup, descr, tot, mis,
                   {{"ATB_CODCON", codcon.isEmpty() ? QStringLiteral("   ") : codcon},
                    {"ATB_CODSUP", codsup.isEmpty() ? QStringLiteral("  ") : codsup},
                    {"ATB_MIS", mis}});
}

void MillTest::addValue(const QString &table, const QString &codint, double value)
{
    estate().value(table, codint, value);
}

double MillTest::value(const QString &table, const QString &codint)
{
    // The three-argument call goes to the inherited value, which the header's using declaration
    // keeps visible beside this overload. The fallback of -999 sets a missing row apart from a
    // stored 0.
    return value(QStringLiteral("select AMI_VALORE from ANMILL where AMI_CODTBM = ? and AMI_CODINT = ?"),
                 {table, codint}, -999.0).toDouble();
}

void MillTest::buildEstate()
{
    Estate e = estate();
    // Parents come before children. Staircase codes run on across condominiums, but the order
    // number, the last argument of unit, restarts in each staircase: units 0001, 0004 and 0005 all
    // have order 0001.
    e.supercondominium(QStringLiteral("01"), QStringLiteral("GRANDE"))
        .condominium(QStringLiteral("001"), QStringLiteral("ROSSI"), QStringLiteral("01"))
        .condominium(QStringLiteral("002"), QStringLiteral("VERDI"), QStringLiteral("01"))
        .staircase(QStringLiteral("001"), QStringLiteral("001"), QStringLiteral("A"))
        .staircase(QStringLiteral("002"), QStringLiteral("001"), QStringLiteral("B"))
        .staircase(QStringLiteral("003"), QStringLiteral("002"), QStringLiteral("UNICA"))
        .unit(QStringLiteral("0001"), QStringLiteral("001"), QStringLiteral("001"), QStringLiteral("0001"))
        .unit(QStringLiteral("0002"), QStringLiteral("001"), QStringLiteral("001"), QStringLiteral("0002"))
        .unit(QStringLiteral("0003"), QStringLiteral("001"), QStringLiteral("001"), QStringLiteral("0003"))
        .unit(QStringLiteral("0004"), QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("0001"))
        .unit(QStringLiteral("0005"), QStringLiteral("002"), QStringLiteral("003"), QStringLiteral("0001"));
    const char *owners[][3] = {{"00001", "BIANCHI", "ANNA"}, {"00002", "NERI", "LUCA"}, {"00003", "ALBERTI", "PIA"},
                               {"00004", "CONTI", "UGO"}, {"00005", "DONATI", "EVA"}};
    // Units and owners pair up by position: i = 0 links unit 0001 to person 00001, i = 4 links
    // unit 0005 to 00005. The fixed 000 prefix gives four-character codes only up to unit 9.
    for (int i = 0; i < 5; ++i)
        e.person(QLatin1String(owners[i][0]), QLatin1String(owners[i][1]), QLatin1String(owners[i][2]))
            .ownership(QStringLiteral("000%1").arg(i + 1), QLatin1String(owners[i][0]));
}
