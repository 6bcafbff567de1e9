/*
 * Adds condominiums, supercondominiums and staircases through the estate builder for the window
 * tests, and reads query results back as a list of texts to compare.
 */
#include "condofixture.h"

// The rows carry only their codes and short descriptions: the windows under test fill the rest.
void CondoTest::addCondominium(const QString &code, const QString &descrb, const QString &codsup)
{
    estate().condominium(code, descrb, codsup,
                         {{"ACO_CODSUP", codsup}, {"ACO_DESCR1", QVariant()}, {"ACO_CITTA", QVariant()}});
}

void CondoTest::addSupercondominium(const QString &code, const QString &descrb)
{
    estate().supercondominium(code, descrb, {{"ASU_DESCR1", QVariant()}, {"ASU_CITTA", QVariant()}});
}

void CondoTest::addStaircase(const QString &code, const QString &codcon, const QString &descr)
{
    estate().staircase(code, codcon, descr);
}

QStringList CondoTest::column(const QString &sql, const QVariantList &params)
{
    // Columns after the first are dropped, and a null value comes back as an empty string.
    QStringList out;
    for (const QVariantList &row : db().rows(sql, params))
        out << row.value(0).toString();
    return out;
}
