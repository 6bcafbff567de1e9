#include "condofixture.h"

#include "platform/settings.h"
#include "shell/globals.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

void CondoTest::SetUp()
{
    platform::Settings::setFile(settingsDir_.filePath(QStringLiteral("utente.ini")));
    ModoOlmeto = false;
    CondominioCorrente.clear();
}

void CondoTest::TearDown()
{
    platform::Settings::setFile({});
    ModoOlmeto = false;
    CondominioCorrente.clear();
}

void CondoTest::addCondominium(const QString &code, const QString &descrb, const QString &codsup)
{
    db().exec(QStringLiteral("INSERT INTO ANCONDO (ACO_CODCON, ACO_DESCRB, ACO_CODSUP) VALUES (?, ?, ?)"),
              {code, descrb, codsup});
}

void CondoTest::addSupercondominium(const QString &code, const QString &descrb)
{
    db().exec(QStringLiteral("INSERT INTO ANSUPER (ASU_CODSUP, ASU_DESCRB) VALUES (?, ?)"), {code, descrb});
}

void CondoTest::addStaircase(const QString &code, const QString &codcon, const QString &descr)
{
    db().exec(QStringLiteral("INSERT INTO ANSCALE (ASC_CODSCA, ASC_CODCON, ASC_DESCR) VALUES (?, ?, ?)"),
              {code, codcon, descr});
}

int CondoTest::count(const QString &sql, const QVariantList &params) { return db().scalar(sql, params, 0).toInt(); }

QStringList CondoTest::column(const QString &sql, const QVariantList &params)
{
    QStringList out;
    for (const QVariantList &row : db().rows(sql, params))
        out << row.value(0).toString();
    return out;
}

void onModal(const QString &name, std::function<void(QWidget *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, name, action] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != name || !modal->isVisible())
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
