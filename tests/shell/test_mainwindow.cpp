#include "shell/archivio.h"
#include "shell/fMDIMain.h"
#include "shell/frmPARSTAMPA.h"
#include "shell/globals.h"
#include "shell/windows.h"

#include "platform/database.h"
#include "platform/msgbox.h"
#include "platform/settings.h"
#include "platform/units.h"
#include "schema/schema.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::Settings;

namespace {

// The group the program itself uses: tests seed values here before the start and read back here
// what the windows saved, so it has to match the program's own name for it.
const QString kSection = QStringLiteral("Settings");

// A program folder, a user settings file and an installation file of the test's own.
class MainWindowTest : public ::testing::Test {
protected:
    // Redirects the program folder and both settings files before any window is built, so that
    // start() finds only what the test put there. If the temporary folder can't be made, the fatal
    // assertion ends the set-up and the test body doesn't run.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        program = dir.filePath(QStringLiteral("prog"));
        QDir().mkpath(program);
        setProgramFolder(program);
        Settings::setFile(dir.filePath(QStringLiteral("user.ini")));
        platform::InstallationSettings::setFile(dir.filePath(QStringLiteral("tessaro.ini")));
        resetGlobals();
    }

    void TearDown() override
    {
        // The window goes first, while the archive and the window registrations it may still use
        // exist. After a test that never called start() the pointer is null and this does nothing.
        main.reset();
        closeArchive();
        // Registrations live outside the fixture, so names left behind would enable menu items in
        // later tests that expect them disabled.
        for (const QString &name : registered)
            unregisterWindow(name);
        setProgramFolder({});
        Settings::setFile({});
        platform::InstallationSettings::setFile({});
    }

    // Must run before start(), which reads the edition from this file.
    void setEdition(bool olmeto)
    {
        QSettings ini(platform::InstallationSettings::file(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Installazione/Olmeto"), olmeto ? QStringLiteral("1") : QStringLiteral("0"));
        // Writes the value to disk now; otherwise QSettings could hold it back until its
        // destructor, after the next line has handed the path over again.
        ini.sync();
        platform::InstallationSettings::setFile(platform::InstallationSettings::file());
    }

    // The reference returned is good until the next start() or the end of the test. On a second
    // call the new window is constructed while the old one still exists; the assignment then
    // destroys the old one, before load() runs.
    fMDIMain &start()
    {
        main = std::make_unique<fMDIMain>();
        main->load();
        return *main;
    }

    // A modal window that notes it was shown and closes itself at once.
    void registerModal(const QString &name, QStringList *shown)
    {
        registered << name;
        // The opener keeps a copy of the name but only a pointer to the list, so the list must
        // still exist whenever the window is opened.
        registerWindow(name, OpenRule::Modal, [name, shown](QWidget *parent) {
            auto *d = new QDialog(parent);
            // A zero timer fires once an event loop runs, which for a modal window is its own
            // loop. Without it the call that opens the dialog would never return. With d as
            // context, the timer is dropped if the dialog is destroyed first.
            QTimer::singleShot(0, d, [d, name, shown] {
                *shown << name;
                d->accept();
            });
            return d;
        });
    }

    // Declared first, hence destroyed last: the folder is removed only after the other members are
    // gone.
    QTemporaryDir dir;
    QString program;
    // Records each message box and supplies the answers queued with answer(). It is new for each
    // test, so shown() starts empty.
    platform::MsgBoxScript boxes;
    std::unique_ptr<fMDIMain> main;
    // Names for TearDown to unregister. A test that calls registerWindow directly has to add its
    // name here itself.
    QStringList registered;
};

TEST_F(MainWindowTest, FirstStartCreatesTheDefaultDatabaseAndOpensIt)
{
    fMDIMain &w = start();

    // No folder has been saved in the settings, so the default applies: "dati" under the program
    // folder, with a closing separator.
    const QString folder = program + QStringLiteral("/dati/");
    EXPECT_EQ(PercorsoDati, folder);
    EXPECT_EQ(PercorsoBackup, QDir::cleanPath(program));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("stabiarc.mdb")));
    EXPECT_TRUE(DbArchivio.isOpen());
    EXPECT_TRUE(DbArchivio.tableExists(QStringLiteral("ANCONDO")));
    EXPECT_TRUE(boxes.shown().empty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(w.isMaximized());
    EXPECT_FALSE(w.archiveMissing());
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuArc"))->isEnabled());
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuUtiCom"))->isEnabled());
    EXPECT_TRUE(w.toolbar()->isEnabled());
    // The comparison is exact and includes the blank after the file name.
    EXPECT_EQ(w.statusPanel(7)->text(), folder + QStringLiteral("stabiarc.mdb "));
    EXPECT_EQ(w.findChild<QStatusBar *>(QStringLiteral("StatusBar1"))->findChildren<QLabel *>().size(), 7);

    // The key of the installation opens it; nothing else does.
    platform::Database other;
    EXPECT_THROW(other.open(folder + QStringLiteral("stabiarc.mdb"), QStringLiteral("sbagliata")),
                 platform::DbError);
}

TEST_F(MainWindowTest, MissingDatabaseInAChosenFolderLeavesOnlyTheFolderChoice)
{
    const QString chosen = dir.filePath(QStringLiteral("altrove")) + QLatin1Char('/');
    QDir().mkpath(chosen);
    // A saved folder changes the rule of the first start: here a missing database is reported and
    // not created, so a mistyped path can't silently yield an empty archive.
    Settings::set(kSection, QStringLiteral("Percorso"), chosen);
    // Windows are registered before the start because an item without a registered window is
    // disabled in any case, and would prove nothing about the missing archive.
    QStringList shown;
    registerModal(QStringLiteral("frmSELARCH"), &shown);
    registerModal(QStringLiteral("frmDEL"), &shown);
    registerModal(QStringLiteral("frmCITTA"), &shown);

    fMDIMain &w = start();

    EXPECT_FALSE(QFile::exists(chosen + QStringLiteral("stabiarc.mdb")));
    EXPECT_FALSE(DbArchivio.isOpen());
    // Fatal, because the lines below index the first box.
    ASSERT_GE(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("Impossibile trovare archivio dati ") + chosen +
                  QStringLiteral("stabiarc.mdb , controllare il percorso!"));
    EXPECT_EQ(boxes.shown()[0].icon, Icon::Critical);

    for (const char *name : {"mnuArc", "mnuCont", "mnuChi", "mnuMod", "mnuFin", "mnuUtiPar", "mnuUtiImp",
                             "mnuUtiCom", "mnuUtiRes", "mnuUtiCan", "mnuUtiAgg", "mnuUtiCop"})
        EXPECT_FALSE(w.menuItem(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuUtiSel"))->isEnabled());
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuUti"))->isEnabled());
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuHelp"))->isEnabled());
    EXPECT_FALSE(w.toolbar()->isEnabled());

    // A window registered later does not bring the rest back.
    registerModal(QStringLiteral("frmCOPYBAK"), &shown);
    EXPECT_FALSE(w.menuItem(QStringLiteral("mnuUtiCop"))->isEnabled());

    // trigger() does nothing on a disabled action, so the name in the list proves both that the
    // item works and that it opens the right window. The list also shows that no other window was
    // opened along the way.
    w.menuItem(QStringLiteral("mnuUtiSel"))->trigger();
    EXPECT_EQ(shown, QStringList{QStringLiteral("frmSELARCH")});
}

TEST_F(MainWindowTest, AChosenFolderSavedWithoutItsSeparatorStillOpens)
{
    const QString chosen = dir.filePath(QStringLiteral("studio"));
    QDir().mkpath(chosen);
    {
        platform::Database db;
        db.open(chosen + QStringLiteral("/stabiarc.mdb"), archiveKey(), platform::Database::OpenMode::CreateIfMissing);
        schema::createDatabase(db);
    }
    Settings::set(kSection, QStringLiteral("Percorso"), chosen);
    start();
    // The separator is added on reading: a saved ".../studio" becomes ".../studio/", so that
    // appending the file name gives a valid path.
    EXPECT_EQ(PercorsoDati, chosen + QLatin1Char('/'));
    EXPECT_TRUE(DbArchivio.isOpen());
    EXPECT_TRUE(boxes.shown().empty());
}

// The program writes and reads its dates itself: whatever the workstation's short date format (Qt's
// Italian "dd/MM/yy", the C locale's "M/d/yy"), the start says nothing of it.
TEST_F(MainWindowTest, StartSaysNothingOfTheSystemsDateFormat)
{
    fMDIMain &w = start();
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(DbArchivio.isOpen());
    EXPECT_TRUE(w.isVisible());
}

TEST_F(MainWindowTest, ClosingSavesTheSettingsUnlessMinimised)
{
    {
        fMDIMain &w = start();
        // The window starts maximised; it has to be back to normal before a size of its own can be
        // set and saved.
        w.showNormal();
        w.setGeometry(30, 45, 600, 450);
        CondominioCorrente = QStringLiteral("VIA ROMA 1");
        w.close();
    }
    EXPECT_FALSE(DbArchivio.isOpen());
    EXPECT_EQ(Settings::get(kSection, QStringLiteral("defCondominio")), QStringLiteral("VIA ROMA 1"));
    // Sizes are stored as pixels times 15, so 600 by 450 is saved as 9000 by 6750. The second
    // start below has to divide again to get back to 600 by 450.
    EXPECT_EQ(Settings::get(kSection, QStringLiteral("MainWidth")), QString::number(600 * 15));
    EXPECT_EQ(Settings::get(kSection, QStringLiteral("MainHeight")), QString::number(450 * 15));

    {
        fMDIMain &w = start();
        EXPECT_EQ(CondominioCorrente, QStringLiteral("VIA ROMA 1"));
        EXPECT_FALSE(w.isMaximized());
        EXPECT_EQ(w.geometry().size(), QSize(600, 450));
        // Changed so that a save would show: closing while minimised skips the condominium too,
        // not just the sizes, and the earlier "VIA ROMA 1" stays.
        CondominioCorrente = QStringLiteral("ALTRO");
        w.showMinimized();
        w.close();
    }
    EXPECT_EQ(Settings::get(kSection, QStringLiteral("defCondominio")), QStringLiteral("VIA ROMA 1"));
}

TEST_F(MainWindowTest, MenuTreeCaptionsAndNames)
{
    fMDIMain &w = start();

    QStringList top;
    for (QAction *a : w.menuBar()->actions())
        top << a->text();
    // Compares whole lists, so the order of the menus counts as well as their captions.
    EXPECT_EQ(top, (QStringList{QStringLiteral("&Archivi"), QStringLiteral("&Contabilità"),
                                QStringLiteral("C&hiusure"), QStringLiteral("&Moduli fiscali"),
                                QStringLiteral("&Utility"), QStringLiteral("&Finestra"), QStringLiteral("&?")}));

    // One menu item: its object name, its exact caption with mnemonic and any trailing blank, and
    // the object name of the menu holding it. The name doesn't always tell the place: mnuArcRGC2
    // sits under mnuChiPre.
    struct Case {
        const char *name;
        const char *caption;
        const char *parent;
    };
    const Case cases[] = {
        {"mnuArcAnaPro", "&Proprietari", "mnuArcAna"},
        {"mnuArcuninsa", "&Automatico", "mnuArcunins"},
        {"mnuArcCit", "C&ittà/provincie", "mnuArc"},
        {"mnuArcPCPIS", "&Sottoconti", "mnuArcPCPI"},
        {"mnuArcPCCCCS", "C&opiatura conti e sottoconti", "mnuArcPCCG"},
        {"mnuContMovRieF", "Ri&epilogo finanziario", "mnuContMov"},
        {"mnuContRieVerGlo", "Globali", "mnuContRieVerP"},
        {"mnuMC", "Modulo continuo", "mnuContModCC"},
        {"mnuChiPreSts", "Stampa \"su&bito\"", "mnuChiPre"},
        {"mnuArcRGC2", "&Modifica importi rate", "mnuChiPre"},
        {"mnuArcRGC1", "&Saldi gestione chiusa", "mnuChiCon"},
        {"mnuChiConRisSccl", "Suddivisione spese locatore/conduttore ", "mnuChiConRis"},
        {"mnuChiConConProAsstb", "A&ssegnazione tariffa base", "mnuChiConConPro"},
        {"mnuModDCAE", "&Comunicazioni all'Agenzia delle Entrate", "mnuModD36"},
        {"mnuModAC", "Mod. &UNICO Quadro AC", "mnuMod"},
        {"mnuUtiRes", "&Reset dimensioni finestre ", "mnuUti"},
        {"mnuUtiSel", "&Selezione archivio", "mnuUti"},
        {"mnuHelpInfo", "&Informazioni su Tessaro", "mnuHelp"},
    };
    for (const Case &c : cases) {
        QAction *a = w.menuItem(QString::fromLatin1(c.name));
        // Fatal, since the pointer is used next; the name in the message tells which row failed.
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(c.caption)) << c.name;
        auto *parent = w.findChild<QMenu *>(QString::fromLatin1(c.parent));
        ASSERT_NE(parent, nullptr) << c.parent;
        EXPECT_TRUE(parent->actions().contains(a)) << c.name << " under " << c.parent;
    }

    // An item whose window nobody registered yet is there but disabled; the shell's own are enabled.
    EXPECT_FALSE(w.menuItem(QStringLiteral("mnuArcCon"))->isEnabled());
    EXPECT_FALSE(w.toolButton(QStringLiteral("Movins"))->isEnabled());
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuUtiPar"))->isEnabled());
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuUtiAgg"))->isEnabled());
    EXPECT_EQ(w.toolButton(QStringLiteral("Movins"))->toolTip(), QStringLiteral("Inserimento movimenti contabili"));
}

// Runs the same checks for both editions; the parameter is true for Olmeto.
class MainWindowEditionTest : public MainWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MainWindowEditionTest, EditionShowsRegistersAndPicksTheInterestWindow)
{
    const bool olmeto = GetParam();
    setEdition(olmeto);
    QStringList shown;
    // Both candidates are registered, so the one that opens is chosen by the edition and not by
    // what happens to be available.
    registerModal(QStringLiteral("frmINMORA"), &shown);
    registerModal(QStringLiteral("frmINMORAP"), &shown);

    fMDIMain &w = start();

    EXPECT_EQ(ModoOlmeto, olmeto);
    EXPECT_EQ(w.menuItem(QStringLiteral("mnuArcTar"))->isVisible(), olmeto);
    EXPECT_EQ(w.menuItem(QStringLiteral("mnuArcCat"))->isVisible(), olmeto);
    EXPECT_EQ(w.menuItem(QStringLiteral("mnuArcSep1"))->isVisible(), olmeto);
    EXPECT_EQ(w.toolButton(QStringLiteral("Permessi"))->isVisible(), olmeto);
    EXPECT_EQ(w.toolButton(QStringLiteral("Permessi"))->toolTip(), QStringLiteral("Targhe / permessi / bus"));
    EXPECT_TRUE(w.menuItem(QStringLiteral("mnuArcTar"))->text().startsWith(QStringLiteral("&Targhe / permessi")));

    w.menuItem(QStringLiteral("mnuChiConMor"))->trigger();
    EXPECT_EQ(shown, QStringList{olmeto ? QStringLiteral("frmINMORAP") : QStringLiteral("frmINMORA")});
}

INSTANTIATE_TEST_SUITE_P(MainWindowEditions, MainWindowEditionTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Olmeto" : "Standard"; });

TEST_F(MainWindowTest, ResetDeletesOnlyWindowSizesAndColumnWidths)
{
    // LeftST and TopST are the printer offsets. They contain "Left" and "Top" but don't end in
    // them, so a reset that matched those words anywhere in a name would wrongly delete them.
    const QStringList kept = {QStringLiteral("Percorso"), QStringLiteral("PercorsoBak"),
                              QStringLiteral("defCondominio"), QStringLiteral("LeftST"), QStringLiteral("TopST"),
                              QStringLiteral("ImpMinF24"), QStringLiteral("MainToolbar")};
    // Each of these ends in Left, Top, Width, Height or Col. The column names come with and
    // without a blank before the number, and once with no number at all.
    const QStringList dropped = {QStringLiteral("MainLeft"), QStringLiteral("PropTop"),
                                 QStringLiteral("StsubitoWidth"), QStringLiteral("CosogridHeight"),
                                 QStringLiteral("ProgridCol 0Height"), QStringLiteral("TpbgridCol3Height"),
                                 QStringLiteral("VerpropCol 4Width"), QStringLiteral("SalgridCol")};
    fMDIMain &w = start();
    // Only the presence of a key matters, so the value is a plain "1", except that Percorso keeps
    // the folder in use. It runs after start(), which sets PercorsoDati.
    auto fill = [&] {
        for (const QString &k : kept + dropped)
            Settings::set(kSection, k, k == QLatin1String("Percorso") ? PercorsoDati : QStringLiteral("1"));
        // Lies in another group, which the reset must leave alone.
        Settings::set(QStringLiteral("DefaultValue"), QStringLiteral("bStaRic"), QStringLiteral("1"));
    };
    fill();

    boxes.answer(Answer::No);
    w.menuItem(QStringLiteral("mnuUtiRes"))->trigger();
    for (const QString &k : dropped)
        EXPECT_TRUE(Settings::contains(kSection, k)) << k.toStdString();

    // Forgets the box answered with No, so that the count below covers the second attempt alone.
    boxes.clear();
    boxes.answer(Answer::Yes);
    w.menuItem(QStringLiteral("mnuUtiRes"))->trigger();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Confermi reset dimensioni finestre e colonne ?"));
    EXPECT_EQ(boxes.shown()[0].buttons, platform::Buttons::YesNo);
    EXPECT_NE(boxes.shown()[0].helpContext, platform::kNoHelp);
    for (const QString &k : kept)
        EXPECT_TRUE(Settings::contains(kSection, k)) << k.toStdString();
    for (const QString &k : dropped)
        EXPECT_FALSE(Settings::contains(kSection, k)) << k.toStdString();
    EXPECT_TRUE(Settings::contains(QStringLiteral("DefaultValue"), QStringLiteral("bStaRic")));
}

TEST_F(MainWindowTest, PrinterOffsetsAreReadAtStartAndSavedByTheirWindow)
{
    Settings::set(kSection, QStringLiteral("LeftST"), 150);
    Settings::set(kSection, QStringLiteral("TopST"), -20);
    start();
    EXPECT_EQ(OffsetStampaX, 150);
    EXPECT_EQ(OffsetStampaY, -20);

    // Built directly, without the menu: its constructor alone has to fill the two boxes with the
    // current offsets.
    frmPARSTAMPA window;
    auto *left = window.findChild<QSpinBox *>(QStringLiteral("txtLeft"));
    auto *top = window.findChild<QSpinBox *>(QStringLiteral("txtTop"));
    ASSERT_TRUE(left && top);
    EXPECT_EQ(left->value(), 150);
    EXPECT_EQ(top->value(), -20);
    left->setValue(75);
    top->setValue(40);
    // Saving has to update both the global used in this session and the setting read at the next
    // start.
    window.salva();
    EXPECT_EQ(OffsetStampaX, 75);
    EXPECT_EQ(Settings::get(kSection, QStringLiteral("LeftST")), QStringLiteral("75"));
    EXPECT_EQ(Settings::get(kSection, QStringLiteral("TopST")), QStringLiteral("40"));
}

// The offsets' window opens with the focus in "Spostamento orizzontale", its value selected: what is typed at once
// replaces it and is the offset saved.
TEST_F(MainWindowTest, PrinterOffsetsTypedAtOnceAreSavedAsTyped)
{
    Settings::set(kSection, QStringLiteral("LeftST"), 0);
    start();
    main->activateWindow();
    // Keyboard focus exists only in the active window, and some desktops activate slowly, hence
    // the long limit.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get(), 60000));
    // The second round finds 1000 in the box, so -25 comes out only if typing replaces the old
    // value.
    for (const char *typed : {"1000", "-25"}) {
        QString focused;
        // trigger() below returns only when the modal dialog has closed, so the typing must come
        // from a timer that fires inside the dialog's own event loop.
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            QWidget *focus = QApplication::focusWidget();
            // Until the right dialog is up and holds the focus, the tick does nothing and the next
            // one, 10 ms later, tries again.
            if (!dialog || dialog->objectName() != QLatin1String("frmPARSTAMPA") || !focus || !dialog->isAncestorOf(focus))
                return;
            // Stopped before typing, so that a further tick can't type a second time while the
            // keys are handled.
            watch.stop();
            // If the focus is in an unnamed inner widget, the name of its parent is taken instead.
            focused = focus->objectName().isEmpty() ? focus->parentWidget()->objectName() : focus->objectName();
            QTest::keyClicks(focus, QLatin1String(typed));
            // The click must close the dialog as well as save, or trigger() would not return.
            dialog->findChild<QPushButton *>(QStringLiteral("Cmd_salva"))->click();
        });
        watch.start();
        main->menuItem(QStringLiteral("mnuUtiPar"))->trigger();
        EXPECT_EQ(focused, QStringLiteral("txtLeft")) << typed;
        EXPECT_EQ(OffsetStampaX, QString::fromLatin1(typed).toInt()) << typed;
        EXPECT_EQ(Settings::get(kSection, QStringLiteral("LeftST")), QLatin1String(typed));
    }
}

TEST_F(MainWindowTest, OlderDatabaseOpensAndTheUpgradeBringsItCurrent)
{
    // An older database in a folder the user chose.
    const QString chosen = dir.filePath(QStringLiteral("vecchio")) + QLatin1Char('/');
    QDir().mkpath(chosen);
    {
        platform::Database old;
        old.open(chosen + QStringLiteral("stabiarc.mdb"), archiveKey(), platform::Database::OpenMode::CreateIfMissing);
        schema::createOlderDatabase(old);
    }
    Settings::set(kSection, QStringLiteral("Percorso"), chosen);
    fMDIMain &w = start();
    ASSERT_TRUE(DbArchivio.isOpen());
    EXPECT_TRUE(boxes.shown().empty());
    // This column tells the two structures apart: absent in the older one, present after the
    // upgrade.
    EXPECT_FALSE(DbArchivio.columnExists(QStringLiteral("ANGEST"), QStringLiteral("AGE_TIPINT")));
    // Open windows hold record sets on the connection the upgrade closes: they go first.
    registered << QStringLiteral("frmCONGRID");
    // Registered by hand, because registerModal makes windows that close themselves and this one
    // has to stay open until the upgrade closes it.
    registerWindow(QStringLiteral("frmCONGRID"), OpenRule::Exclusive, [](QWidget *p) { return new QWidget(p); });
    ASSERT_NE(openWindow(QStringLiteral("frmCONGRID")), nullptr);

    // The item asks first, No being the default: a click by mistake changes nothing.
    w.menuItem(QStringLiteral("mnuUtiAgg"))->trigger();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Confermi aggiornamento struttura dati ?"));
    EXPECT_EQ(boxes.shown()[0].buttons, Buttons::YesNo);
    EXPECT_EQ(boxes.shown()[0].defaultButton, 2);
    EXPECT_TRUE(FormAperta(QStringLiteral("frmCONGRID")));
    EXPECT_FALSE(DbArchivio.columnExists(QStringLiteral("ANGEST"), QStringLiteral("AGE_TIPINT")));

    boxes.clear();
    boxes.answer(Answer::Yes);
    w.menuItem(QStringLiteral("mnuUtiAgg"))->trigger();
    EXPECT_FALSE(FormAperta(QStringLiteral("frmCONGRID")));
    // The upgrade has to open the archive again after closing it; the column check below needs the
    // connection.
    ASSERT_TRUE(DbArchivio.isOpen());
    EXPECT_TRUE(DbArchivio.columnExists(QStringLiteral("ANGEST"), QStringLiteral("AGE_TIPINT")));
    // Box 0 is the question, box 1 the outcome.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].icon, Icon::Information);
    EXPECT_TRUE(boxes.shown()[1].text.startsWith(QStringLiteral("Aggiornamento struttura dati eseguito")));

    // A repeated upgrade still asks first, then reports that there is nothing to do.
    boxes.clear();
    boxes.answer(Answer::Yes);
    w.menuItem(QStringLiteral("mnuUtiAgg"))->trigger();
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].text, QStringLiteral("La struttura dati è già aggiornata."));
}

}  // namespace
