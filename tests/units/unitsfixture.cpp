#include "unitsfixture.h"

#include "platform/report.h"
#include "platform/settings.h"
#include "shell/globals.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QPushButton>

void UnitsTest::SetUp()
{
    platform::Settings::setFile(settingsDir_.filePath(QStringLiteral("utente.ini")));
    platform::setTemplateProgramFolder(QStringLiteral(TESSARO_SOURCE_DIR));
    ModoOlmeto = false;
    CondominioCorrente.clear();
}

void UnitsTest::TearDown()
{
    platform::Settings::setFile({});
    platform::setTemplateProgramFolder({});
    ModoOlmeto = false;
    CondominioCorrente.clear();
}

void UnitsTest::addCondo(const QString &codcon, const QString &descrb, const QString &codsup)
{
    db().exec(QStringLiteral("INSERT INTO ANCONDO (ACO_CODCON, ACO_DESCRB, ACO_CODSUP) VALUES (?, ?, ?)"),
              {codcon, descrb, codsup.isEmpty() ? QVariant() : QVariant(codsup)});
}

void UnitsTest::addStair(const QString &codcon, const QString &codsca, const QString &descr, const QString &foglio)
{
    db().exec(QStringLiteral("INSERT INTO ANSCALE (ASC_CODSCA, ASC_CODCON, ASC_DESCR, ASC_SEZURB, ASC_FOGLIO, "
                             "ASC_PARTIC1, ASC_PARTIC2) VALUES (?, ?, ?, 'S1', ?, 'P1', 'P2')"),
              {codsca, codcon, descr, foglio});
}

void UnitsTest::addTable(const QString &codtbm, const QString &codcon, const QString &codsup)
{
    db().exec(QStringLiteral("INSERT INTO ANTBMILL (ATB_CODTBM, ATB_CODCON, ATB_CODSUP) VALUES (?, ?, ?)"),
              {codtbm, codcon, codsup});
}

void UnitsTest::addPerson(const QString &codper, const QString &surname, const QString &name)
{
    db().exec(QStringLiteral("INSERT INTO ANPERS (APE_CODPER, APE_COGNOME, APE_NOME, APE_TEL1) VALUES (?, ?, ?, ?)"),
              {codper, surname, name, QStringLiteral("tel-") + codper});
}

void UnitsTest::addUnit(const QString &codint, const QString &codcon, const QString &codsca, const QString &ord,
                        const QString &descr)
{
    db().exec(QStringLiteral("INSERT INTO ANINTER (AIN_CODINT, AIN_CODCON, AIN_CODSCA, AIN_CODINTORD, AIN_DESCB, "
                             "AIN_DESCR) VALUES (?, ?, ?, ?, ?, ?)"),
              {codint, codcon, codsca, ord, ord.right(1), descr.isEmpty() ? QStringLiteral("interno ") + ord : descr});
}

void UnitsTest::addProp(const QString &codint, const QString &codcon, const QString &codsca, const QString &codper,
                        const QString &prisec, const QString &locacond, const QString &dtacq, const QString &dtven)
{
    auto orNull = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    db().exec(QStringLiteral("INSERT INTO ANPROP (APR_CODINT, APR_CODCON, APR_CODSCA, APR_CODPER, APR_PRISEC, "
                             "APR_RESID, APR_LOCACOND, APR_DTACQ, APR_DTVEN) VALUES (?, ?, ?, ?, ?, 'S', ?, ?, ?)"),
              {codint, codcon, codsca, orNull(codper), prisec, locacond, orNull(dtacq), orNull(dtven)});
}

int UnitsTest::count(const QString &sql, const QVariantList &params) { return db().scalar(sql, params, 0).toInt(); }

QVariant UnitsTest::value(const QString &sql, const QVariantList &params) { return db().scalar(sql, params); }

void clickButton(QWidget *window, const QString &name)
{
    auto *b = window->findChild<QPushButton *>(name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    b->click();
}

void choose(QWidget *window, const QString &combo, int index)
{
    auto *c = window->findChild<QComboBox *>(combo);
    ASSERT_NE(c, nullptr) << combo.toStdString();
    c->setCurrentIndex(index);
    emit c->activated(index);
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
