#include "finalfixture.h"

#include "platform/settings.h"
#include "shell/globals.h"

void FinalChartTest::SetUp()
{
    platform::Settings::setFile(settingsDir_.filePath(QStringLiteral("utente.ini")));
    resetGlobals();
    db().exec("INSERT INTO ANSUPER (ASU_CODSUP, ASU_DESCRB, ASU_DESCR1) VALUES ('03', 'SUPER', 'Super uno')");
    db().exec("INSERT INTO ANCONDO (ACO_CODCON, ACO_DESCRB, ACO_CODSUP, ACO_DESCR1) VALUES "
              "('001', 'ALFA', '03', 'Condominio Alfa'), ('002', 'BETA', '', 'Condominio Beta')");
    db().exec("INSERT INTO ANGEST (AGE_CODGES, AGE_DESCR, AGE_CODCON, AGE_CODSUP, AGE_DTINI, AGE_DTFIN) VALUES "
              "('0007', '2025', '001', '03', '2025-01-01', '2025-12-31'), "
              "('0012', '2026', '001', '03', '2026-01-01', '2026-12-31'), "
              "('0013', '2026', '002', '', '2026-01-01', '2026-12-31'), "
              "('0020', 'S2026', '', '03', '2026-01-01', '2026-12-31')");
    db().exec("INSERT INTO ANTBMILL (ATB_CODTBM, ATB_DESCR, ATB_CODCON, ATB_CODSUP, ATB_CONTATORE) VALUES "
              "('0001', 'ACQUA', '001', '03', 'N'), ('0002', 'PROPRIETA', '001', '03', NULL)");
}

void FinalChartTest::TearDown()
{
    platform::Settings::setFile({});
    resetGlobals();
}

void FinalChartTest::addRow(const QString &codges, const QString &conto, const QString &sotto, const QString &codtbm,
                            double importod, double importoa, const QString &contof, const QString &sottof,
                            int quotaf)
{
    const QString codcon = codges == QLatin1String("0013") ? QStringLiteral("002") : QStringLiteral("001");
    db().exec("INSERT INTO ANCONS (ACN_CODSUP, ACN_CODCON, ACN_CODGES, ACN_CONTO, ACN_SOTTO, ACN_DESCR, ACN_DAAV, "
              "ACN_CODTBM, ACN_FLAG, ACN_DETTAGLIO, ACN_PCONDUT, ACN_IMPORTOD, ACN_IMPORTOA, ACN_SALDO, ACN_CONTOF, "
              "ACN_SOTTOF, ACN_QUOTAF) VALUES ('03', ?, ?, ?, ?, ?, 'D', ?, 'S', 'S', 100, ?, ?, ?, ?, ?, ?)",
              {codcon, codges, conto, QString(sotto.isNull() ? QStringLiteral("") : sotto),
               QStringLiteral("R ") + conto + sotto, QString(codtbm.isNull() ? QStringLiteral("") : codtbm), importod,
               importoa, importod - importoa, QString(contof.isNull() ? QStringLiteral("") : contof),
               QString(sottof.isNull() ? QStringLiteral("") : sottof), quotaf});
}

void FinalChartTest::addMovement(const QString &codges, const QString &conto, const QString &sotto)
{
    db().exec("INSERT INTO ANMOVIME (AMO_CODMOV, AMO_CODGES, AMO_CONTO, AMO_SOTTO, AMO_RIP) VALUES "
              "((SELECT COUNT(*) + 1 FROM ANMOVIME), ?, ?, ?, '')",
              {codges, conto, sotto});
}

void FinalChartTest::addSupply(const QString &codges, const QString &conto, const QString &sotto)
{
    db().exec("INSERT INTO TBENEL (TEN_CODENE, TEN_CODGES, TEN_CONTO, TEN_SOTTO) VALUES "
              "((SELECT COUNT(*) + 1 FROM TBENEL), ?, ?, ?)",
              {codges, conto, sotto});
}

QVariant FinalChartTest::field(const QString &codges, const QString &conto, const QString &sotto, const QString &name)
{
    return db().scalar(QStringLiteral("SELECT ") + name
                           + QStringLiteral(" FROM ANCONS WHERE ACN_CODGES = ? AND ACN_CONTO = ? AND ACN_SOTTO = ?"),
                       {codges, conto, QString(sotto.isNull() ? QStringLiteral("") : sotto)});
}

int FinalChartTest::rowCount(const QString &codges)
{
    return db().scalar("SELECT COUNT(*) FROM ANCONS WHERE ACN_CODGES = ?", {codges}).toInt();
}
