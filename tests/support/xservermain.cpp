#include "testrun.h"
#include "xserver.h"

// The window manager's tests run on an X server of their own, started before the application; where it
// cannot start they run offscreen and say why they are skipped.
int main(int argc, char **argv)
{
    const XServer server;
    if (!server.running())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return runTests(argc, argv);
}
