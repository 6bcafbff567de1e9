/*
 * Tests the help window against small HTML pages written to a temporary folder. The fixture points
 * the static Help state at that folder before a test and resets it afterwards, since the folder
 * and the window outlive a single test. Tests call Help::show with a context number, then check
 * the page path, the text the browser really displays, and the window's reuse, closing and
 * placement. The last test runs without the fixture and checks the paths used when no folder is
 * set.
 */
#include "platform/help.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QWidget>

#include <gtest/gtest.h>

using platform::Help;

namespace {

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        write(QStringLiteral("index.html"), "<html><body><h1>Indice</h1></body></html>");
        write(QStringLiteral("52.html"), "<html><body><h1>Cancellazione</h1></body></html>");
        Help::setFolder(dir.path());
    }
    void TearDown() override
    {
        if (Help::window())
            Help::window()->close();
        Help::setFolder({});
    }
    void write(const QString &name, const QByteArray &html)
    {
        QFile f(dir.filePath(name));
        // A fatal assertion leaves only this helper: SetUp would carry on after a failed open,
        // with the test already marked as failed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html);
    }
    QString shownText() const
    {
        // Gives an empty string when there is no window or browser, so a heading check fails
        // instead of crashing.
        auto *browser = Help::window() ? Help::window()->findChild<QTextBrowser *>() : nullptr;
        return browser ? browser->toPlainText() : QString();
    }
    // Made anew for each test and removed with the fixture, which is after TearDown has closed the
    // window and reset the folder.
    QTemporaryDir dir;
};

}  // namespace

TEST_F(HelpTest, OpensThePageOfTheContextOrTheIndex)
{
    struct Case {
        int context;
        const char *page;
        const char *heading;
    };
    const Case cases[] = {
        {52, "52.html", "Cancellazione"},
        {97, "index.html", "Indice"},  // no page of its own
        {0, "index.html", "Indice"},   // help button without a context
        {-5, "index.html", "Indice"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.context);
        Help::show(c.context);
        EXPECT_EQ(Help::currentPage(), dir.filePath(QString::fromLatin1(c.page)));
        EXPECT_TRUE(shownText().contains(QString::fromLatin1(c.heading)));
    }
}

TEST_F(HelpTest, OneWindowReusedAndBroughtBack)
{
    Help::show(52);
    QWidget *first = Help::window();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isWindow());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Guida di Tessaro"));

    first->close();
    Help::show(97);
    // The same pointer is expected, so closing may hide the window but must not delete it.
    EXPECT_EQ(Help::window(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(Help::currentPage(), dir.filePath(QStringLiteral("index.html")));
}

TEST_F(HelpTest, ClosesWithEsc)
{
    Help::show(52);
    QWidget *help = Help::window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    // The key goes to the focused widget, as a user's would, so Esc must work from inside the page
    // too.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : help, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
}

// Beside the window it helps, or the question asked, so that none of it (its buttons) is covered: an
// ordinary window and a modal question, each on the left, on the right and in the middle of the screen.
TEST_F(HelpTest, OpensBesideWhatItHelps)
{
    // On a screen 1920 wide the left edges below are 0, 810 and 1620.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const bool modal : {false, true})
        for (const int left : {0, screen.width() / 2 - 150, screen.width() - 300}) {
            SCOPED_TRACE(::testing::Message() << (modal ? "question" : "window") << " at " << left);
            QDialog helped;
            helped.setGeometry(left, 100, 300, 200);
            // open() is modal but returns at once, where exec() would block the loop.
            if (modal)
                helped.open();
            else
                helped.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&helped));
            Help::show(52);
            QWidget *help = Help::window();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
            EXPECT_FALSE(help->frameGeometry().intersects(helped.frameGeometry()))
                << help->frameGeometry().x() << "," << help->frameGeometry().y() << " " << help->width();
            EXPECT_TRUE(screen.contains(help->frameGeometry()));
            help->close();
            helped.close();
        }
}

TEST(Help, DefaultFolderIsBesideTheProgram)
{
    Help::setFolder({});
    EXPECT_EQ(Help::folder(), QCoreApplication::applicationDirPath() + QStringLiteral("/help"));
    EXPECT_EQ(Help::pageFor(12345), QCoreApplication::applicationDirPath() + QStringLiteral("/help/index.html"));
}
