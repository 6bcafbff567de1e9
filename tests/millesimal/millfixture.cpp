#include "millfixture.h"

#include "platform/report.h"
#include "platform/settings.h"
#include "shell/globals.h"

#include <QApplication>
#include <QTimer>

void MillTest::SetUp()
{
    platform::Settings::setFile(settingsDir_.filePath(QStringLiteral("utente.ini")));
    platform::setTemplateProgramFolder(QStringLiteral(TESSARO_SOURCE_DIR));
    ModoOlmeto = false;
    ModoMinimo = false;
    CondominioCorrente.clear();
}

void MillTest::TearDown()
{
    platform::Settings::setFile({});
    platform::setTemplateProgramFolder({});
    ModoOlmeto = false;
    ModoMinimo = false;
    CondominioCorrente.clear();
}

void MillTest::addSuper(const QString &code, const QString &descrb)
{
    db().exec(QStringLiteral("insert into ANSUPER (ASU_CODSUP, ASU_DESCRB, ASU_DESCR1, ASU_CITTA) values (?, ?, ?, ?)"),
              {code, descrb, QStringLiteral("SUPERCONDOMINIO ") + descrb, QStringLiteral("TORINO")});
}

void MillTest::addCondo(const QString &code, const QString &descrb, const QString &codsup)
{
    db().exec(QStringLiteral("insert into ANCONDO (ACO_CODCON, ACO_CODSUP, ACO_DESCRB, ACO_DESCR1, ACO_CITTA)"
                             " values (?, ?, ?, ?, ?)"),
              {code, codsup, descrb, QStringLiteral("CONDOMINIO ") + descrb, QStringLiteral("TORINO")});
}

void MillTest::addStaircase(const QString &code, const QString &codcon, const QString &descr)
{
    db().exec(QStringLiteral("insert into ANSCALE (ASC_CODSCA, ASC_CODCON, ASC_DESCR) values (?, ?, ?)"),
              {code, codcon, descr});
}

void MillTest::addUnit(const QString &codint, const QString &codcon, const QString &codsca, const QString &ordinal,
                       const QString &descr)
{
    const QString codsup = db().scalar(QStringLiteral("select ACO_CODSUP from ANCONDO where ACO_CODCON = ?"), {codcon},
                                       QString()).toString();
    db().exec(QStringLiteral("insert into ANINTER (AIN_CODINT, AIN_CODCON, AIN_CODSCA, AIN_CODSUP, AIN_CODINTORD,"
                             " AIN_DESCB, AIN_DESCR) values (?, ?, ?, ?, ?, ?, ?)"),
              {codint, codcon, codsca, codsup, ordinal, QStringLiteral("INT ") + ordinal,
               descr.isEmpty() ? QStringLiteral("APPARTAMENTO ") + codint : descr});
}

void MillTest::addPerson(const QString &code, const QString &surname, const QString &name)
{
    db().exec(QStringLiteral("insert into ANPERS (APE_CODPER, APE_COGNOME, APE_NOME) values (?, ?, ?)"),
              {code, surname, name});
}

void MillTest::addOwnership(const QString &codint, const QString &codper, const QString &prisec)
{
    db().exec(QStringLiteral("insert into ANPROP (APR_CODINT, APR_CODCON, APR_CODSCA, APR_CODSUP, APR_CODPER, APR_PRISEC)"
                             " select AIN_CODINT, AIN_CODCON, AIN_CODSCA, AIN_CODSUP, ?, ? from ANINTER"
                             " where AIN_CODINT = ?"),
              {codper, prisec, codint});
}

void MillTest::addTable(const QString &code, const QString &codcon, const QString &codsup, const QString &descr,
                        double tot, const QString &mis)
{
    db().exec(QStringLiteral("insert into ANTBMILL (ATB_CODTBM, ATB_CODCON, ATB_CODSUP, ATB_DESCR, ATB_MIS, ATB_DECIM,"
                             " ATB_TOT, ATB_CONTATORE, ATB_SEL) values (?, ?, ?, ?, ?, 0, ?, 'N', '')"),
              {code, codcon.isEmpty() ? QStringLiteral("   ") : codcon, codsup.isEmpty() ? QStringLiteral("  ") : codsup,
               descr, mis, tot});
}

void MillTest::addValue(const QString &table, const QString &codint, double value)
{
    db().exec(QStringLiteral("insert into ANMILL (AMI_CODSUP, AMI_CODCON, AMI_CODTBM, AMI_CODSCA, AMI_CODINT, AMI_VALORE)"
                             " select AIN_CODSUP, AIN_CODCON, ?, AIN_CODSCA, AIN_CODINT, ? from ANINTER"
                             " where AIN_CODINT = ?"),
              {table, value, codint});
}

double MillTest::value(const QString &table, const QString &codint)
{
    return db().scalar(QStringLiteral("select AMI_VALORE from ANMILL where AMI_CODTBM = ? and AMI_CODINT = ?"),
                       {table, codint}, -999.0).toDouble();
}

int MillTest::count(const QString &sql, const QVariantList &params) { return db().scalar(sql, params, 0).toInt(); }

void MillTest::buildEstate()
{
    addSuper(QStringLiteral("01"), QStringLiteral("GRANDE"));
    addCondo(QStringLiteral("001"), QStringLiteral("ROSSI"), QStringLiteral("01"));
    addCondo(QStringLiteral("002"), QStringLiteral("VERDI"), QStringLiteral("01"));
    addStaircase(QStringLiteral("001"), QStringLiteral("001"), QStringLiteral("A"));
    addStaircase(QStringLiteral("002"), QStringLiteral("001"), QStringLiteral("B"));
    addStaircase(QStringLiteral("003"), QStringLiteral("002"), QStringLiteral("UNICA"));
    addUnit(QStringLiteral("0001"), QStringLiteral("001"), QStringLiteral("001"), QStringLiteral("0001"));
    addUnit(QStringLiteral("0002"), QStringLiteral("001"), QStringLiteral("001"), QStringLiteral("0002"));
    addUnit(QStringLiteral("0003"), QStringLiteral("001"), QStringLiteral("001"), QStringLiteral("0003"));
    addUnit(QStringLiteral("0004"), QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("0001"));
    addUnit(QStringLiteral("0005"), QStringLiteral("002"), QStringLiteral("003"), QStringLiteral("0001"));
    const char *owners[][3] = {{"00001", "BIANCHI", "ANNA"}, {"00002", "NERI", "LUCA"}, {"00003", "ALBERTI", "PIA"},
                               {"00004", "CONTI", "UGO"}, {"00005", "DONATI", "EVA"}};
    for (int i = 0; i < 5; ++i) {
        addPerson(QLatin1String(owners[i][0]), QLatin1String(owners[i][1]), QLatin1String(owners[i][2]));
        addOwnership(QStringLiteral("000%1").arg(i + 1), QLatin1String(owners[i][0]));
    }
}

void onNextModal(std::function<void(QWidget *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}
