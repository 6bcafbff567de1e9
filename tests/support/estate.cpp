#include "estate.h"

namespace {
QVariant orNull(const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); }
QString orEmpty(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }
}  // namespace

Estate &Estate::supercondominium(const QString &code, const QString &descrb)
{
    db_.exec(QStringLiteral("INSERT INTO ANSUPER (ASU_CODSUP, ASU_DESCRB, ASU_DESCR1, ASU_CITTA) VALUES (?, ?, ?, ?)"),
             {code, descrb, QStringLiteral("SUPERCONDOMINIO ") + descrb, QStringLiteral("TORINO")});
    return *this;
}

Estate &Estate::condominium(const QString &code, const QString &descrb, const QString &codsup)
{
    db_.exec(QStringLiteral("INSERT INTO ANCONDO (ACO_CODCON, ACO_CODSUP, ACO_DESCRB, ACO_DESCR1, ACO_CITTA)"
                            " VALUES (?, ?, ?, ?, ?)"),
             {code, orEmpty(codsup), descrb, QStringLiteral("CONDOMINIO ") + descrb, QStringLiteral("TORINO")});
    return *this;
}

Estate &Estate::staircase(const QString &code, const QString &codcon, const QString &descr)
{
    db_.exec(QStringLiteral("INSERT INTO ANSCALE (ASC_CODSCA, ASC_CODCON, ASC_DESCR) VALUES (?, ?, ?)"),
             {code, codcon, descr});
    return *this;
}

Estate &Estate::person(const QString &code, const QString &surname, const QString &name)
{
    db_.exec(QStringLiteral("INSERT INTO ANPERS (APE_CODPER, APE_COGNOME, APE_NOME) VALUES (?, ?, ?)"),
             {code, surname, orNull(name)});
    return *this;
}

Estate &Estate::supplier(const QString &code, const QString &surname)
{
    db_.exec(QStringLiteral("INSERT INTO ANFORN (AFO_CODFOR, AFO_COGNOME) VALUES (?, ?)"), {code, surname});
    return *this;
}

QString Estate::codsupOf(const QString &codcon) const
{
    return db_.scalar(QStringLiteral("SELECT ACO_CODSUP FROM ANCONDO WHERE ACO_CODCON = ?"), {codcon}, QString())
        .toString();
}

Estate &Estate::unit(const QString &codint, const QString &codcon, const QString &codsca, const QString &ordinal,
                     const QString &descr)
{
    db_.exec(QStringLiteral("INSERT INTO ANINTER (AIN_CODINT, AIN_CODCON, AIN_CODSCA, AIN_CODSUP, AIN_CODINTORD,"
                            " AIN_DESCB, AIN_DESCR) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {codint, codcon, codsca, orEmpty(codsupOf(codcon)), ordinal, QStringLiteral("INT ") + ordinal,
              descr.isEmpty() ? QStringLiteral("APPARTAMENTO ") + codint : descr});
    return *this;
}

Estate &Estate::ownership(const QString &codint, const QString &codper, const QString &prisec,
                          const QString &locacond, const QString &dtacq, const QString &dtven)
{
    db_.exec(QStringLiteral("INSERT INTO ANPROP (APR_CODINT, APR_CODCON, APR_CODSCA, APR_CODSUP, APR_CODPER,"
                            " APR_PRISEC, APR_LOCACOND, APR_DTACQ, APR_DTVEN)"
                            " SELECT AIN_CODINT, AIN_CODCON, AIN_CODSCA, AIN_CODSUP, ?, ?, ?, ?, ? FROM ANINTER"
                            " WHERE AIN_CODINT = ?"),
             {orNull(codper), prisec, orNull(locacond), orNull(dtacq), orNull(dtven), codint});
    return *this;
}

Estate &Estate::table(const QString &code, const QString &codcon, const QString &codsup, const QString &descr,
                      double tot, const QString &mis)
{
    db_.exec(QStringLiteral("INSERT INTO ANTBMILL (ATB_CODTBM, ATB_CODCON, ATB_CODSUP, ATB_DESCR, ATB_MIS, ATB_DECIM,"
                            " ATB_TOT, ATB_CONTATORE, ATB_SEL) VALUES (?, ?, ?, ?, ?, 0, ?, 'N', '')"),
             {code, orEmpty(codcon), orEmpty(codsup), descr, orNull(mis), tot});
    return *this;
}

Estate &Estate::value(const QString &table, const QString &codint, double value)
{
    db_.exec(QStringLiteral("INSERT INTO ANMILL (AMI_CODSUP, AMI_CODCON, AMI_CODTBM, AMI_CODSCA, AMI_CODINT, AMI_VALORE)"
                            " SELECT AIN_CODSUP, AIN_CODCON, ?, AIN_CODSCA, AIN_CODINT, ? FROM ANINTER"
                            " WHERE AIN_CODINT = ?"),
             {table, value, codint});
    return *this;
}

Estate &Estate::year(const QString &code, const QString &codcon, const QString &codsup, const QString &descr,
                     const QString &dtini, const QString &dtfin, int rate)
{
    db_.exec(QStringLiteral("INSERT INTO ANGEST (AGE_CODGES, AGE_CODCON, AGE_CODSUP, AGE_DESCR, AGE_DTINI, AGE_DTFIN,"
                            " AGE_RATE) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {code, orEmpty(codcon), orEmpty(codsup), descr, orNull(dtini), orNull(dtfin), rate});
    return *this;
}

QVariant Estate::ownerOfYear(const QString &codges, const char *field) const
{
    return db_.scalar(QStringLiteral("SELECT %1 FROM ANGEST WHERE AGE_CODGES = ?").arg(QLatin1String(field)), {codges},
                      QStringLiteral(""));
}

Estate &Estate::cause(const QString &code, const QString &codges, const QString &number, double quota,
                      const QString &due, const QString &pers)
{
    const QVariant codcon = ownerOfYear(codges, "AGE_CODCON");
    const QVariant codsup = ownerOfYear(codges, "AGE_CODSUP");
    db_.exec(QStringLiteral("INSERT INTO ANCAUS (ACA_CODCAU, ACA_CODCON, ACA_CODSUP, ACA_CODGES, ACA_DESCR, ACA_DTSCAD,"
                            " ACA_QUOTA, ACA_PERS, ACA_CODCAU1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {code, codcon, codsup, codges, QStringLiteral("rata ") + number, orNull(due), quota, pers, number});
    return finalRow(codges, QStringLiteral("ZZ"), number, QStringLiteral("rata ") + number, QStringLiteral("A"));
}

Estate &Estate::budgetRow(const QString &codges, const QString &conto, const QString &sotto, const QString &descr,
                          const QString &daav, double importo, const QString &codtbm)
{
    db_.exec(QStringLiteral("INSERT INTO ANPREV (APV_CODSUP, APV_CODCON, APV_CODGES, APV_CONTO, APV_SOTTO, APV_DESCR,"
                            " APV_DAAV, APV_IMPORTO, APV_CODTBM) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {ownerOfYear(codges, "AGE_CODSUP"), ownerOfYear(codges, "AGE_CODCON"), codges, conto, orEmpty(sotto),
              descr, daav, importo, orEmpty(codtbm)});
    return *this;
}

Estate &Estate::finalRow(const QString &codges, const QString &conto, const QString &sotto, const QString &descr,
                         const QString &daav, const QString &codtbm, double importod, double importoa)
{
    db_.exec(QStringLiteral("INSERT INTO ANCONS (ACN_CODSUP, ACN_CODCON, ACN_CODGES, ACN_CONTO, ACN_SOTTO, ACN_DESCR,"
                            " ACN_DAAV, ACN_CODTBM, ACN_FLAG, ACN_DETTAGLIO, ACN_PCONDUT, ACN_CONTOF, ACN_SOTTOF,"
                            " ACN_IMPORTOD, ACN_IMPORTOA, ACN_SALDO)"
                            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'S', 'S', 100, '', '', ?, ?, ?)"),
             {ownerOfYear(codges, "AGE_CODSUP"), ownerOfYear(codges, "AGE_CODCON"), codges, conto, orEmpty(sotto),
              descr, daav, orEmpty(codtbm), importod, importoa, importod - importoa});
    return *this;
}

Estate &Estate::standard()
{
    supercondominium(QStringLiteral("01"), QStringLiteral("GRANDE"));
    condominium(QStringLiteral("001"), QStringLiteral("ROSSI"), QStringLiteral("01"));
    condominium(QStringLiteral("002"), QStringLiteral("VERDI"), QStringLiteral("01"));
    staircase(QStringLiteral("001"), QStringLiteral("001"), QStringLiteral("A"));
    staircase(QStringLiteral("002"), QStringLiteral("001"), QStringLiteral("B"));
    staircase(QStringLiteral("003"), QStringLiteral("002"), QStringLiteral("UNICA"));
    unit(QStringLiteral("0001"), QStringLiteral("001"), QStringLiteral("001"), QStringLiteral("0001"));
    unit(QStringLiteral("0002"), QStringLiteral("001"), QStringLiteral("001"), QStringLiteral("0002"));
    unit(QStringLiteral("0003"), QStringLiteral("001"), QStringLiteral("001"), QStringLiteral("0003"));
    unit(QStringLiteral("0004"), QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("0001"));
    unit(QStringLiteral("0005"), QStringLiteral("002"), QStringLiteral("003"), QStringLiteral("0001"));
    const char *owners[][3] = {{"00001", "BIANCHI", "ANNA"}, {"00002", "NERI", "LUCA"}, {"00003", "ALBERTI", "PIA"},
                               {"00004", "CONTI", "UGO"}, {"00005", "DONATI", "EVA"}};
    for (int i = 0; i < 5; ++i) {
        person(QLatin1String(owners[i][0]), QLatin1String(owners[i][1]), QLatin1String(owners[i][2]));
        ownership(QStringLiteral("000%1").arg(i + 1), QLatin1String(owners[i][0]));
    }
    table(QStringLiteral("0001"), QStringLiteral("001"), {}, QStringLiteral("PROPRIETA"));
    for (int i = 1; i <= 4; ++i)
        value(QStringLiteral("0001"), QStringLiteral("000%1").arg(i), 250);
    year(QStringLiteral("0001"), QStringLiteral("001"), QStringLiteral("01"), QStringLiteral("2026"),
         QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"));
    return *this;
}
