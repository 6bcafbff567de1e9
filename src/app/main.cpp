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

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(platform::applicationTitle());
    QApplication::setApplicationDisplayName(platform::applicationTitle());
    QApplication::setApplicationVersion(QStringLiteral(TESSARO_VERSION));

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
