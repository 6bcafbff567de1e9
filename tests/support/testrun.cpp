#include "testrun.h"

#include "sqlcapture.h"

#include "platform/focusstyle.h"
#include "platform/interfacefont.h"
#include "platform/progress.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Test mode keeps QSettings and friends away from the user's own files. Long work shows its progress
// dialog only to the tests that ask for it.
int runTests(int argc, char **argv)
{
    // Every test runs in a process of its own, many at once: each gets a home of its own, so that the
    // settings one test writes (test mode keeps them under the home) are never read by another meanwhile.
    const QTemporaryDir home(QDir::tempPath() + QStringLiteral("/tessaro-test-home-XXXXXX"));
    if (home.isValid())
        qputenv("HOME", QFile::encodeName(home.path()));
    QStandardPaths::setTestModeEnabled(true);
    // The windows speak the program's locale, are drawn in its style and measured in its font (the fit check
    // insists on it).
    platform::useInterfaceLocale();
    QApplication app(argc, argv);
    platform::showKeyboardFocus();
    platform::useInterfaceFont();
    platform::Progress::setShowAfter(-1);
    SqlCapture::startFromEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
