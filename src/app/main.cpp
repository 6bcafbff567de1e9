#include "condominiums/registration.h"
#include "millesimal/registration.h"
#include "units/registration.h"
#include "chart_budget/registration.h"
#include "years/registration.h"
#include "chart_final/registration.h"
#include "registry/lookups_registration.h"
#include "registry/registration.h"
#include "registry/suppliers_registration.h"
#include "shell/fMDIMain.h"
#include "shell/fieldtext.h"

#include "platform/msgbox.h"
#include "platform/translations.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // No display name: the platform would add it to the caption of every window.
    QApplication::setApplicationName(platform::applicationTitle());
    QApplication::setApplicationVersion(QStringLiteral(TESSARO_VERSION));
    platform::loadQtTranslations(app);
    // Without an icon of its own every child window would show Qt's logo.
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    QApplication::setWindowIcon(QIcon(blank));

    // Static libraries cannot announce their windows by themselves: each subsystem does it here.
    registerRegistryWindows();
    registerLookupWindows();
    registerSupplierWindows();
    registerCondominiumWindows();
    registerFinalChartWindows();
    registerYearWindows();
    registerBudgetChartWindows();
    registerUnitWindows();
    registerMillesimalWindows();

    keepWholeCharactersInFields();
    fMDIMain main;
    QObject::connect(&main, &fMDIMain::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    main.load();
    return app.exec();
}
