#include "shell/fMDIMain.h"

#include "platform/msgbox.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(platform::applicationTitle());
    QApplication::setApplicationDisplayName(platform::applicationTitle());
    QApplication::setApplicationVersion(QStringLiteral(TESSARO_VERSION));

    fMDIMain main;
    QObject::connect(&main, &fMDIMain::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    main.load();
    return app.exec();
}
