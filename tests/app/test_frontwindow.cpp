// A window in front of others holds the keyboard until it closes: the window behind it, activated as a click on
// it activates it, takes none of the keys typed then, and the window in front has its own keys at once.
#include "frontwindows.h"

#include "platform/help.h"
#include "shell/globals.h"

#include <QAbstractItemView>
#include <QMdiArea>
#include <QMessageBox>
#include <QTest>
#include <QToolBar>
#include <QWindow>

namespace {

// The platform activates WINDOW as the window manager does when the user clicks it; returns once Qt has taken
// the activation in.
void activateAsAClickDoes(QWidget *window)
{
    QWindow *handle = window->windowHandle();
    bool activated = false;
    const QMetaObject::Connection seen = QObject::connect(
        qApp, &QGuiApplication::focusWindowChanged, [&](QWindow *focus) { activated = activated || focus == handle; });
    window->activateWindow();
    EXPECT_TRUE(waitUntil([&] { return activated; }));
    QObject::disconnect(seen);
}

// Whether PREVIEW holds the keyboard: Qt's active window, and the platform's.
bool holdsTheKeyboard(const QPointer<QWidget> &preview)
{
    return waitUntil([&] { return preview && preview->isActiveWindow() && preview->windowHandle()->isActive(); });
}

class FrontWindowTest : public MainWindowTest {};

// The owners' list's "Stampa ricerca nominativi" in both editions, the letter of the Olmeto device list.
TEST_P(FrontWindowTest, APreviewOverAListTakesTheKeysTypedAfterAClickOnTheList)
{
    estate().row("ANTPB", {{"ATP_COD", "AB123"}, {"ATP_FLAG", "T"}, {"ATP_CODPER", "00001"}});
    const struct {
        const char *item;
        const char *button;
        const char *answer;  // to the search it asks for
        bool olmetoOnly;
    } lists[] = {{"mnuArcAnaPro", "Cmd_ric1", "B", false}, {"mnuArcTar", "Cmd_let", "", true}};
    for (const auto &c : lists) {
        if (c.olmetoOnly && !ModoOlmeto)
            continue;
        SCOPED_TRACE(c.item);
        InputBoxScript input;
        input.answer(QLatin1String(c.answer));
        const PreviewOverList shown = openPreviewOverList(*main, c.item, c.button);
        ASSERT_TRUE(shown.preview);
        auto *grid = shown.list->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"));
        ASSERT_TRUE(grid);
        boxes.clear();
        {
            const OpenedBehind opened;
            activateAsAClickDoes(main.get());
            EXPECT_EQ(QApplication::activeWindow(), shown.preview.data());
            // Typed at once, where the click left the keyboard: Inserimento, Elimina, Lettera, a plain key.
            for (const QKeyCombination key : {Qt::ALT | Qt::Key_I, Qt::ALT | Qt::Key_L, Qt::ALT | Qt::Key_T,
                                              QKeyCombination(Qt::Key_Delete)})
                QTest::keyClick(main->windowHandle(), key.key(), key.keyboardModifiers());
            // Whatever hands a key to a control behind while its window is the active one: an access key that the
            // menu bar has too, which the main window presses itself, the grid's own Delete.
            QApplication::setActiveWindow(main.get());
            QTest::keyClick(grid, Qt::Key_M, Qt::AltModifier);
            QTest::keyClick(grid, Qt::Key_Delete);
            EXPECT_TRUE(holdsTheKeyboard(shown.preview));
            showSettled();
            EXPECT_EQ(opened.names.join(QStringLiteral(", ")).toStdString(), "");
            EXPECT_EQ(boxes.texts().join(QStringLiteral(" | ")).toStdString(), "");
        }
        // Its own access key closes it, even handed to the grid behind.
        QApplication::setActiveWindow(main.get());
        QTest::keyClick(grid, Qt::Key_C, Qt::AltModifier);
        EXPECT_TRUE(waitUntil([&] { return !shown.preview || !shown.preview->isVisible(); }));
        EXPECT_TRUE(main->closeChildWindows());
        settle();
    }
}

// A dialog's preview ("Stampa piano dei conti preventivo"): the dialog behind it, clicked, is neither left by
// its "Esci" nor previews again; Esc closes the preview.
TEST_P(FrontWindowTest, APreviewOverADialogTakesTheKeysTypedAfterAClickOnTheDialog)
{
    ButtonWalk walk(*main, boxes, {}, supercondominiums());
    bool previewed = false;
    openMenuWindow(walk, main->findChild<QAction *>(QStringLiteral("mnuArcPCPST")), [&](QWidget *dialog, const QString &) {
        walk.chooseFirstEntries(dialog);
        click(dialog, QStringLiteral("Cmd_sta"));
        QPointer<QWidget> preview = QApplication::activeModalWidget();
        ASSERT_TRUE(preview && preview != dialog);
        ASSERT_TRUE(holdsTheKeyboard(preview));
        {
            const OpenedBehind opened;
            activateAsAClickDoes(dialog);
            for (const Qt::Key key : {Qt::Key_E, Qt::Key_N, Qt::Key_A})
                QTest::keyClick(dialog->windowHandle(), key, Qt::AltModifier);
            EXPECT_TRUE(holdsTheKeyboard(preview));
            showSettled();
            EXPECT_EQ(opened.names.join(QStringLiteral(", ")).toStdString(), "");
            EXPECT_TRUE(dialog->isVisible());
        }
        QTest::keyClick(preview->windowHandle(), Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !preview || !preview->isVisible(); }));
        previewed = true;
    });
    EXPECT_TRUE(previewed);
}

// The previews of "Stampa circolari/etichette", a window of its own beside the main window, hold the main window
// behind them too: a click on its toolbar's "Fornitori", then the menu's access key and the suppliers list's
// "Inserimento", open nothing; Esc closes the preview.
TEST_P(FrontWindowTest, APreviewOverAWindowOfItsOwnHoldsTheMainWindowBehindIt)
{
    auto *toolbar = main->findChild<QToolBar *>(QStringLiteral("Toolbar1"));
    ASSERT_TRUE(toolbar);
    QWidget *suppliers = toolbar->widgetForAction(main->findChild<QAction *>(QStringLiteral("Forn")));
    ASSERT_TRUE(suppliers);
    for (const char *button : {"Cmd_staeti", "Cmd_stadist"}) {
        SCOPED_TRACE(button);
        CondominioCorrente = QStringLiteral("ROSSI");
        const PreviewOverList shown = openPreviewOverCirculars(*main, button);
        ASSERT_TRUE(shown.preview);
        {
            const OpenedBehind opened;
            // Through the platform, as the user's click comes; the main window then active, as the click makes it.
            QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, suppliers->mapTo(main.get(), suppliers->rect().center()));
            activateAsAClickDoes(main.get());
            for (const Qt::Key key : {Qt::Key_A, Qt::Key_I, Qt::Key_F})
                QTest::keyClick(main->windowHandle(), key, Qt::AltModifier);
            EXPECT_TRUE(holdsTheKeyboard(shown.preview));
            showSettled();
            EXPECT_EQ(opened.names.join(QStringLiteral(", ")).toStdString(), "");
            EXPECT_TRUE(main->mdiArea()->subWindowList().isEmpty());
            EXPECT_FALSE(QApplication::activePopupWidget());
        }
        QTest::keyClick(shown.preview->windowHandle(), Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !shown.preview; }));
        if (shown.list)
            shown.list->close();
        settle();
    }
}

// A question that a preview asks stands in front of it, and the help opened from the question in front of both:
// each click behind gives the keyboard to the innermost. The help, opened beside the program before the preview,
// is held behind it as every other window is; opened from the preview, it stands in front of it.
TEST_P(FrontWindowTest, TheInnermostWindowInFrontHasTheKeys)
{
    platform::Help::setFolder(QStringLiteral(TESSARO_SOURCE_DIR "/help"));
    platform::Help::show(platform::kHelpIndex);
    const QPointer<QWidget> help = platform::Help::window();
    ASSERT_TRUE(help && holdsTheKeyboard(help));
    InputBoxScript input;
    input.answer(QStringLiteral("B"));
    const PreviewOverList shown = openPreviewOverList(*main, "mnuArcAnaPro", "Cmd_ric1");
    ASSERT_TRUE(shown.preview);
    activateAsAClickDoes(help);
    EXPECT_TRUE(holdsTheKeyboard(shown.preview));
    platform::Help::show(platform::kHelpIndex);
    ASSERT_TRUE(holdsTheKeyboard(help));
    activateAsAClickDoes(main.get());
    EXPECT_TRUE(holdsTheKeyboard(help));
    QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());

    QMessageBox question(QMessageBox::Question, platform::applicationTitle(), QStringLiteral("Confermi ?"),
                         QMessageBox::Yes | QMessageBox::No, shown.preview);
    question.setWindowModality(Qt::ApplicationModal);
    question.show();
    ASSERT_TRUE(holdsTheKeyboard(&question));
    for (QWidget *behind : {static_cast<QWidget *>(main.get()), shown.preview.data()}) {
        activateAsAClickDoes(behind);
        EXPECT_TRUE(holdsTheKeyboard(&question)) << windowName(behind).toStdString();
    }
    platform::Help::show(platform::kHelpIndex);
    ASSERT_TRUE(holdsTheKeyboard(help));
    activateAsAClickDoes(&question);
    EXPECT_TRUE(holdsTheKeyboard(help));
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
    question.close();
    shown.preview->close();
    platform::Help::setFolder({});
}

INSTANTIATE_TEST_SUITE_P(Editions, FrontWindowTest, ::testing::Values(false, true), editionName);

}  // namespace
