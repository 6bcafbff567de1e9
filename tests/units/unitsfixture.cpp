/*
 * Turns the short arguments of the unit tests into rows by handing them to the estate() builder of
 * the base class, with further columns listed by name. Rows are tied together only by their codes,
 * and nothing here checks that a code passed in exists.
 */
#include "unitsfixture.h"

namespace {
// An invalid QVariant is bound as SQL NULL, which a query tells apart from an empty text.
QVariant orNull(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }
}  // namespace

// The rows carry the codes as given (a missing supercondominium is Null) and the cadastral data the
// windows under test show.
void UnitsTest::addCondo(const QString &codcon, const QString &descrb, const QString &codsup)
{
    estate().condominium(codcon, descrb, codsup,
                         {{"ACO_CODSUP", orNull(codsup)}, {"ACO_DESCR1", QVariant()}, {"ACO_CITTA", QVariant()}});
}

void UnitsTest::addStair(const QString &codcon, const QString &codsca, const QString &descr, const QString &foglio)
{
    estate().staircase(codsca, codcon, descr,
                       {{"ASC_SEZURB", "S1"}, {"ASC_FOGLIO", foglio}, {"ASC_PARTIC1", "P1"}, {"ASC_PARTIC2", "P2"}});
}

void UnitsTest::addTable(const QString &codtbm, const QString &codcon, const QString &codsup)
{
    estate().table(codtbm, codcon, codsup, {}, 0, {},
                   {{"ATB_CODCON", codcon}, {"ATB_CODSUP", codsup}, {"ATB_DECIM", QVariant()}, {"ATB_TOT", QVariant()},
                    {"ATB_CONTATORE", QVariant()}, {"ATB_SEL", QVariant()}});
}

void UnitsTest::addPerson(const QString &codper, const QString &surname, const QString &name)
{
    // The telephone is made from the code, "tel-0001" for person 0001, so a test can see whose
    // number is shown.
    estate().person(codper, surname, name, {{"APE_NOME", name}, {"APE_TEL1", QStringLiteral("tel-") + codper}});
}

void UnitsTest::addUnit(const QString &codint, const QString &codcon, const QString &codsca, const QString &ord,
                        const QString &descr)
{
    // Without a description the unit is named after its order number: "0003" gives "interno 0003".
    // The short description is the last digit alone, so units 0003 and 0013 both get "3".
    estate().unit(codint, codcon, codsca, ord, descr.isEmpty() ? QStringLiteral("interno ") + ord : descr,
                  {{"AIN_CODSUP", ""}, {"AIN_DESCB", ord.right(1)}});
}

void UnitsTest::addProp(const QString &codint, const QString &codcon, const QString &codsca, const QString &codper,
                        const QString &prisec, const QString &locacond, const QString &dtacq, const QString &dtven)
{
    // Each owner is marked as resident; a test that needs another value has to change the row
    // afterwards.
    estate().ownership(codint, codper, prisec, locacond, dtacq, dtven,
                       {{"APR_CODCON", codcon}, {"APR_CODSCA", codsca}, {"APR_CODSUP", ""}, {"APR_RESID", "S"},
                        {"APR_LOCACOND", locacond}});
}
