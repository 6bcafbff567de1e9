#include "testrun.h"

#include <QtGlobal>

// Window tests need a QApplication; the offscreen platform keeps them off any display (with the options
// the test's folder gives it, a screen's size).
int main(int argc, char **argv)
{
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return runTests(argc, argv);
}
