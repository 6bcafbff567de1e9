#include "mainwindowfixture.h"

#include "app/allwindows.h"
#include "years/years.h"

#include "platform/settings.h"
#include "shell/archivio.h"
#include "shell/globals.h"
#include "shell/windows.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTest>
#include <QTimer>

void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

bool onModalOpenedBy(const std::function<void()> &trigger, const std::function<void(QWidget *)> &action)
{
    QWidget *before = QApplication::activeModalWidget();
    bool shown = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == before)
            return;
        watch.stop();
        shown = true;
        action(modal);
    });
    watch.start();
    trigger();
    watch.stop();
    return shown;
}

const QStringList kCommands = {
    QStringLiteral("mnuUtiImp"), QStringLiteral("mnuUtiCom"),    QStringLiteral("mnuUtiRes"),
    QStringLiteral("mnuUtiAgg"), QStringLiteral("mnuFinAff"),    QStringLiteral("mnuFinSov"),
    QStringLiteral("mnuHelpGuida"), QStringLiteral("mnuHelpInfo"),
};

void collectItems(const QMenu *menu, QList<QAction *> &items)
{
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (a->menu())
            collectItems(a->menu(), items);
        else
            items << a;
    }
}

QList<QAction *> windowItems(fMDIMain &main)
{
    QList<QAction *> all;
    for (QAction *menu : main.menuBar()->actions())
        collectItems(menu->menu(), all);
    QList<QAction *> items;
    for (QAction *item : std::as_const(all))
        if (item->isEnabled() && item->isVisible() && !kCommands.contains(item->objectName()))
            items << item;
    return items;
}

void MainWindowTest::SetUp()
{
    MillTest::SetUp();
    buildEstate();
    addTable(QStringLiteral("001"), QStringLiteral("001"), {}, QStringLiteral("GENERALE"));
    for (const char *unit : {"0001", "0002", "0003", "0004"})
        addValue(QStringLiteral("001"), QLatin1String(unit), 250);
    Years::insertYearWithPlan(db(), YearOwner{true, QStringLiteral("001")},
                              YearFields{QStringLiteral("GESTIONE 2025"), QDate(2025, 1, 1), QDate(2025, 12, 31),
                                         {}, {}, {}},
                              2);

    ASSERT_TRUE(program.isValid());
    setProgramFolder(program.path());
    const QString installation = program.filePath(QStringLiteral("tessaro.ini"));
    {
        QSettings ini(installation, QSettings::IniFormat);
        ini.setValue(QStringLiteral("Installazione/Olmeto"), GetParam() ? QStringLiteral("1") : QStringLiteral("0"));
        ini.setValue(QStringLiteral("Installazione/ChiaveArchivio"), TestDb::kKey);
    }
    platform::InstallationSettings::setFile(installation);
    platform::Settings::set(QStringLiteral("Settings"), QStringLiteral("Percorso"),
                            QFileInfo(db().path()).absolutePath() + QLatin1Char('/'));
    platform::Settings::set(QStringLiteral("Settings"), QStringLiteral("defCondominio"), QStringLiteral("ROSSI"));

    registerAllWindows();

    main = std::make_unique<fMDIMain>();
    main->load();
    ASSERT_TRUE(DbArchivio.isOpen()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(ModoOlmeto, GetParam());
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
}

void MainWindowTest::TearDown()
{
    main.reset();
    settle();
    closeArchive();
    platform::InstallationSettings::setFile({});
    setProgramFolder({});
    MillTest::TearDown();
}

std::string editionName(const ::testing::TestParamInfo<bool> &info)
{
    return info.param ? std::string("Olmeto") : std::string("Standard");
}
