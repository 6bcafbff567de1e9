#include "chartfixture.h"

#include "platform/report.h"
#include "platform/settings.h"
#include "shell/globals.h"

void ChartTest::SetUp()
{
    platform::Settings::setFile(settingsDir_.filePath(QStringLiteral("utente.ini")));
    platform::setTemplateProgramFolder(QStringLiteral(TESSARO_SOURCE_DIR));
    resetGlobals();
    db().exec(QStringLiteral("INSERT INTO ANSUPER (ASU_CODSUP, ASU_DESCRB, ASU_DESCR1) VALUES ('03', 'SUPER', 'Super uno')"));
    addCondominium(QStringLiteral("001"), QStringLiteral("ALFA"), QStringLiteral("03"), QStringLiteral("Condominio L'Aquila"));
    addCondominium(QStringLiteral("002"), QStringLiteral("BETA"));
    addYear(QStringLiteral("0007"), QStringLiteral("2025"), QStringLiteral("001"), QStringLiteral("03"), QStringLiteral("2025-01-01"));
    addYear(QStringLiteral("0012"), QStringLiteral("2026"), QStringLiteral("001"), QStringLiteral("03"), QStringLiteral("2026-01-01"));
    addYear(QStringLiteral("0013"), QStringLiteral("2026 B"), QStringLiteral("002"), QString(), QStringLiteral("2026-01-01"));
    addYear(QStringLiteral("0020"), QStringLiteral("S2026"), QString(), QStringLiteral("03"), QStringLiteral("2026-01-01"));
}

void ChartTest::TearDown()
{
    platform::Settings::setFile({});
    platform::setTemplateProgramFolder({});
    resetGlobals();
}

void ChartTest::addCondominium(const QString &code, const QString &descrb, const QString &codsup, const QString &descr1)
{
    db().exec(QStringLiteral("INSERT INTO ANCONDO (ACO_CODCON, ACO_DESCRB, ACO_CODSUP, ACO_DESCR1) VALUES (?, ?, ?, ?)"),
              {code, descrb, codsup, descr1.isEmpty() ? QVariant() : QVariant(descr1)});
}

void ChartTest::addYear(const QString &code, const QString &descr, const QString &codcon, const QString &codsup,
                        const QString &start)
{
    db().exec(QStringLiteral("INSERT INTO ANGEST (AGE_CODGES, AGE_DESCR, AGE_CODCON, AGE_CODSUP, AGE_DTINI) "
                             "VALUES (?, ?, ?, ?, ?)"),
              {code, descr, codcon.isNull() ? QStringLiteral("") : codcon, codsup.isNull() ? QStringLiteral("") : codsup, start});
}

void ChartTest::addRow(const QString &codges, const QString &conto, const QString &sotto, const QString &daav,
                       double importo, const QString &descr, const QString &codcon, const QString &codsup,
                       const QString &codtbm)
{
    db().exec(QStringLiteral("INSERT INTO ANPREV (APV_CODSUP, APV_CODCON, APV_CODGES, APV_CONTO, APV_SOTTO, APV_DESCR, "
                             "APV_DAAV, APV_IMPORTO, APV_CODTBM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {codsup, codcon, codges, conto, sotto, descr, daav, importo, codtbm});
}

void ChartTest::addFinalRow(const QString &codges, const QString &conto, const QString &sotto, double saldo,
                            const QString &codcon)
{
    db().exec(QStringLiteral("INSERT INTO ANCONS (ACN_CODSUP, ACN_CODCON, ACN_CODGES, ACN_CONTO, ACN_SOTTO, ACN_DESCR, "
                             "ACN_DAAV, ACN_CODTBM, ACN_SALDO) VALUES ('03', ?, ?, ?, ?, 'F', 'D', '0001', ?)"),
              {codcon, codges, conto, sotto, saldo});
}

double ChartTest::amount(const QString &codges, const QString &conto, const QString &sotto)
{
    return db().scalar(QStringLiteral("SELECT APV_IMPORTO FROM ANPREV WHERE APV_CODGES = ? AND APV_CONTO = ? "
                                      "AND APV_SOTTO = ?"),
                       {codges, conto, sotto.isNull() ? QStringLiteral("") : sotto}, -999.0)
        .toDouble();
}

int ChartTest::rowCount(const QString &codges)
{
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ANPREV WHERE APV_CODGES = ?"), {codges}).toInt();
}
