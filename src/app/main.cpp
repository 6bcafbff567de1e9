#include "allwindows.h"

#include "shell/fMDIMain.h"
#include "shell/fieldtext.h"

#include "platform/focusstyle.h"
#include "platform/interfacefont.h"
#include "platform/msgbox.h"
#include "platform/translations.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

int main(int argc, char *argv[])
{
    platform::useInterfaceLocale();
    QApplication app(argc, argv);
    // No display name: the platform would add it to the caption of every window.
    QApplication::setApplicationName(platform::applicationTitle());
    QApplication::setApplicationVersion(QStringLiteral(TESSARO_VERSION));
    platform::loadQtTranslations(app);
    platform::showKeyboardFocus();
    if (!platform::useInterfaceFont())
        qWarning("Font %s not installed: the windows' captions may not fit", qPrintable(platform::interfaceFontFamily()));
    // Without an icon of its own every child window would show Qt's logo.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    QApplication::setWindowIcon(QIcon(blank));

    registerAllWindows();

    keepWholeCharactersInFields();
    fMDIMain main;
    QObject::connect(&main, &fMDIMain::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    main.load();
    return app.exec();
}
