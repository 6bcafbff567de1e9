#include "registryfixture.h"

#include "platform/report.h"
#include "platform/settings.h"
#include "shell/globals.h"

#include <QApplication>
#include <QTimer>

void RegistryTest::SetUp()
{
    platform::Settings::setFile(settingsDir_.filePath(QStringLiteral("utente.ini")));
    platform::setTemplateProgramFolder(QStringLiteral(TESSARO_SOURCE_DIR));
    ModoOlmeto = false;
}

void RegistryTest::TearDown()
{
    platform::Settings::setFile({});
    platform::setTemplateProgramFolder({});
    ModoOlmeto = false;
}

void RegistryTest::addPerson(const QString &code, const QString &surname, const QString &name,
                             const QVariantMap &more)
{
    QStringList fields{QStringLiteral("APE_CODPER"), QStringLiteral("APE_COGNOME"), QStringLiteral("APE_NOME")};
    QVariantList values{code, surname, name.isEmpty() ? QVariant() : QVariant(name)};
    for (auto it = more.cbegin(); it != more.cend(); ++it) {
        fields << it.key();
        values << it.value();
    }
    QStringList marks;
    for (int i = 0; i < fields.size(); ++i)
        marks << QStringLiteral("?");
    db().exec(QStringLiteral("INSERT INTO ANPERS (%1) VALUES (%2)").arg(fields.join(','), marks.join(',')), values);
}

QVariant RegistryTest::personField(const QString &code, const QString &field)
{
    return db().scalar(QStringLiteral("SELECT %1 FROM ANPERS WHERE APE_CODPER = ?").arg(field), {code});
}

int RegistryTest::count(const QString &sql, const QVariantList &params)
{
    return db().scalar(sql, params, 0).toInt();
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
