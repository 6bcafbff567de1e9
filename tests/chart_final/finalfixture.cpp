/*
 * Seeds the estate that the final chart tests start from and gives them short helpers to add rows
 * and read them back. SetUp writes owners, years and tables through estate(); account rows come
 * from the tests, by way of addRow. The reading helpers query ANCONS directly, so they show what
 * was stored and not what a chart function returns.
 */
#include "finalfixture.h"

void FinalChartTest::SetUp()
{
    AppTest::SetUp();
    // An invalid QVariant stores NULL, so the tests also meet columns that were left unfilled.
    const QVariant none;
    const QString start25 = QStringLiteral("2025-01-01"), end25 = QStringLiteral("2025-12-31");
    const QString start26 = QStringLiteral("2026-01-01"), end26 = QStringLiteral("2026-12-31");
    const Estate::Fields noRate{{"AGE_RATE", none}};
    const Estate::Fields table{{"ATB_MIS", none},  {"ATB_DECIM", none}, {"ATB_TOT", none},
                               {"ATB_SEL", none}};
    // Copies the NULL columns and adds a NULL meter flag, for table 0002 only.
    Estate::Fields noFlag = table;
    noFlag.insert("ATB_CONTATORE", none);
    estate()
        .supercondominium("03", "SUPER", {{"ASU_DESCR1", "Super uno"}, {"ASU_CITTA", none}})
        .condominium("001", "ALFA", "03", {{"ACO_DESCR1", "Condominio Alfa"}, {"ACO_CITTA", none}})
        .condominium("002", "BETA", "", {{"ACO_DESCR1", "Condominio Beta"}, {"ACO_CITTA", none}})
        .year("0007", "001", "03", "2025", start25, end25, 0, noRate)
        .year("0012", "001", "03", "2026", start26, end26, 0, noRate)
        .year("0013", "002", "", "2026", start26, end26, 0, noRate)
        .year("0020", "", "03", "S2026", start26, end26, 0, noRate)
        .table("0001", "001", "03", "ACQUA", 0, {}, table)
        .table("0002", "001", "03", "PROPRIETA", 0, {}, noFlag);
}

// Every row belongs to supercondominium 03, to condominium 002 for its year 0013 and 001 otherwise.
void FinalChartTest::addRow(const QString &codges, const QString &conto, const QString &sotto, const QString &codtbm,
                            double importod, double importoa, const QString &contof, const QString &sottof,
                            int quotaf)
{
    const QString codcon = codges == QLatin1String("0013") ? QStringLiteral("002") : QStringLiteral("001");
    // A left-out contof or sottof arrives as a null QString, which Qt would bind as NULL, so an
    // empty string is written instead.
    estate().finalRow(codges, conto, sotto, QStringLiteral("R ") + conto + sotto, QStringLiteral("D"), codtbm, importod,
                      importoa,
                      {{"ACN_CODSUP", "03"},
                       {"ACN_CODCON", codcon},
                       {"ACN_CONTOF", contof.isNull() ? QStringLiteral("") : contof},
                       {"ACN_SOTTOF", sottof.isNull() ? QStringLiteral("") : sottof},
                       {"ACN_QUOTAF", quotaf}});
}

void FinalChartTest::addMovement(const QString &codges, const QString &conto, const QString &sotto)
{
    estate().movement(codges, conto, sotto);
}

void FinalChartTest::addSupply(const QString &codges, const QString &conto, const QString &sotto)
{
    estate().supply(codges, conto, sotto);
}

QVariant FinalChartTest::field(const QString &codges, const QString &conto, const QString &sotto, const QString &name)
{
    // A column name cannot be bound as a parameter, so it is joined into the text. A null sotto
    // becomes an empty string, because a comparison with NULL matches no row and the account row
    // would not be found.
    return value(QStringLiteral("SELECT ") + name
                     + QStringLiteral(" FROM ANCONS WHERE ACN_CODGES = ? AND ACN_CONTO = ? AND ACN_SOTTO = ?"),
                 {codges, conto, QString(sotto.isNull() ? QStringLiteral("") : sotto)});
}

int FinalChartTest::rowCount(const QString &codges)
{
    return count(QStringLiteral("SELECT COUNT(*) FROM ANCONS WHERE ACN_CODGES = ?"), {codges});
}
