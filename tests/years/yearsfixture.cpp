#include "yearsfixture.h"

#include "platform/settings.h"
#include "shell/globals.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

void YearsTest::SetUp()
{
    platform::Settings::setFile(settingsDir_.filePath(QStringLiteral("utente.ini")));
    resetGlobals();
    ModoOlmeto = false;
}

void YearsTest::TearDown()
{
    platform::Settings::setFile({});
    resetGlobals();
}

int YearsTest::count(const QString &sql, const QVariantList &params) { return db().scalar(sql, params, 0).toInt(); }

QVariant YearsTest::value(const QString &sql, const QVariantList &params) { return db().scalar(sql, params); }

QStringList YearsTest::rows(const QString &sql, const QVariantList &params)
{
    QStringList out;
    for (const QVariantList &row : db().rows(sql, params)) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << v.toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

void YearsTest::addCondo(const QString &code, const QString &descrb)
{
    db().exec(QStringLiteral("INSERT INTO ANCONDO (ACO_CODCON, ACO_DESCRB) VALUES (?, ?)"), {code, descrb});
}

void YearsTest::addSuper(const QString &code, const QString &descrb)
{
    db().exec(QStringLiteral("INSERT INTO ANSUPER (ASU_CODSUP, ASU_DESCRB) VALUES (?, ?)"), {code, descrb});
}

void YearsTest::addYear(const QString &code, const QString &con, const QString &sup, const QString &descr,
                        const QString &dtini, int rate)
{
    db().exec(QStringLiteral("INSERT INTO ANGEST (AGE_CODGES, AGE_CODCON, AGE_CODSUP, AGE_DESCR, AGE_DTINI, "
                             "AGE_DTFIN, AGE_RATE) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {code, con, sup, descr, dtini, dtini, rate});
}

void YearsTest::addCause(const QString &code, const QString &year, const QString &number, double quota,
                         const QString &due, const QString &pers, const QString &con)
{
    db().exec(QStringLiteral("INSERT INTO ANCAUS (ACA_CODCAU, ACA_CODCON, ACA_CODSUP, ACA_CODGES, ACA_DESCR, "
                             "ACA_DTSCAD, ACA_QUOTA, ACA_PERS, ACA_CODCAU1) VALUES (?, ?, '  ', ?, ?, ?, ?, ?, ?)"),
              {code, con, year, QStringLiteral("rata ") + number, due.isEmpty() ? QVariant() : QVariant(due), quota,
               pers, number});
    db().exec(QStringLiteral("INSERT INTO ANCONS (ACN_CODCON, ACN_CODSUP, ACN_CODGES, ACN_CONTO, ACN_SOTTO, ACN_DAAV) "
                             "VALUES (?, '  ', ?, 'ZZ', ?, 'A')"),
              {con, year, number});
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

void click(QWidget *window, const char *button)
{
    auto *b = window->findChild<QPushButton *>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
}
