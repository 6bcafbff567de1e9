#include "testrun.h"
#include "xserver.h"

// On a real X server Qt's xcb platform opens the session bus, and libdbus keeps one buffer of its own to the
// end of the process: the leak checker of the sanitizer build is told it is the library's, not the program's.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

// The window manager's tests run on an X server of their own, started before the application; where it
// cannot start they run offscreen and say why they are skipped.
int main(int argc, char **argv)
{
    const XServer server;
    if (!server.running())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return runTests(argc, argv);
}
