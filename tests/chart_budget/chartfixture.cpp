/*
 * Fills the database shared by the chart tests and gives them short helpers for adding and reading
 * rows. SetUp lets AppTest prepare the database first, then adds the supercondominium, the
 * condominiums and their years; the tests add the chart rows they need. The helpers pass through
 * estate() and finish with a list of column values that replaces its defaults, so a row holds
 * exactly the codes the test gave.
 */
#include "chartfixture.h"

void ChartTest::SetUp()
{
    AppTest::SetUp();
    estate().supercondominium(QStringLiteral("03"), QStringLiteral("SUPER"),
                              {{"ASU_DESCR1", "Super uno"}, {"ASU_CITTA", QVariant()}});
    addCondominium(QStringLiteral("001"), QStringLiteral("ALFA"), QStringLiteral("03"), QStringLiteral("Condominio L'Aquila"));
    addCondominium(QStringLiteral("002"), QStringLiteral("BETA"));
    // ALFA has two years, so a test can put a row in 0007 and check that work on 0012 leaves it
    // out. Year 0020 belongs to the supercondominium itself and names no condominium.
    addYear(QStringLiteral("0007"), QStringLiteral("2025"), QStringLiteral("001"), QStringLiteral("03"), QStringLiteral("2025-01-01"));
    addYear(QStringLiteral("0012"), QStringLiteral("2026"), QStringLiteral("001"), QStringLiteral("03"), QStringLiteral("2026-01-01"));
    addYear(QStringLiteral("0013"), QStringLiteral("2026 B"), QStringLiteral("002"), QString(), QStringLiteral("2026-01-01"));
    addYear(QStringLiteral("0020"), QStringLiteral("S2026"), QString(), QStringLiteral("03"), QStringLiteral("2026-01-01"));
}

void ChartTest::addCondominium(const QString &code, const QString &descrb, const QString &codsup, const QString &descr1)
{
    // An empty first description is stored as null, not as empty text.
    estate().condominium(code, descrb, codsup,
                         {{"ACO_CODSUP", codsup},
                          {"ACO_DESCR1", descr1.isEmpty() ? QVariant() : QVariant(descr1)},
                          {"ACO_CITTA", QVariant()}});
}

// A year with its start only.
void ChartTest::addYear(const QString &code, const QString &descr, const QString &codcon, const QString &codsup,
                        const QString &start)
{
    estate().year(code, codcon, codsup, descr, start, {}, 0, {{"AGE_RATE", QVariant()}});
}

// The row carries the codes given, whatever the year's owner.
void ChartTest::addRow(const QString &codges, const QString &conto, const QString &sotto, const QString &daav,
                       double importo, const QString &descr, const QString &codcon, const QString &codsup,
                       const QString &codtbm)
{
    // The side comes before the amount and description in addRow, but after the description in
    // budgetRow; take care when changing either call.
    estate().budgetRow(codges, conto, sotto, descr, daav, importo, codtbm,
                       {{"APV_CODCON", codcon}, {"APV_CODSUP", codsup}, {"APV_SOTTO", sotto}, {"APV_CODTBM", codtbm}});
}

void ChartTest::addFinalRow(const QString &codges, const QString &conto, const QString &sotto, double saldo,
                            const QString &codcon)
{
    const QVariant none;
    // Only the balance is set, with both totals at 0, so the row does not add up by itself. The
    // supercondominium is 03 whatever the year.
    estate().finalRow(codges, conto, sotto, "F", "D", "0001", 0, 0,
                      {{"ACN_CODSUP", "03"}, {"ACN_CODCON", codcon}, {"ACN_SOTTO", sotto}, {"ACN_SALDO", saldo},
                       {"ACN_FLAG", none}, {"ACN_DETTAGLIO", none}, {"ACN_PCONDUT", none}, {"ACN_CONTOF", none},
                       {"ACN_SOTTOF", none}});
}

// Gives -999 when there is no such row, which keeps a deleted row apart from one that holds 0. A
// null sub-account becomes empty text, because in SQL nothing equals null and the account row
// would not be found.
double ChartTest::amount(const QString &codges, const QString &conto, const QString &sotto)
{
    return value(QStringLiteral("SELECT APV_IMPORTO FROM ANPREV WHERE APV_CODGES = ? AND APV_CONTO = ? "
                                "AND APV_SOTTO = ?"),
                 {codges, conto, sotto.isNull() ? QStringLiteral("") : sotto}, -999.0)
        .toDouble();
}

// Counts account rows and sub-account rows together.
int ChartTest::rowCount(const QString &codges)
{
    return count(QStringLiteral("SELECT COUNT(*) FROM ANPREV WHERE APV_CODGES = ?"), {codges});
}
