#pragma once

// Sets up what every test process needs (a home of its own, test mode, the program's locale, style and
// font) on the platform QT_QPA_PLATFORM names, and runs the tests.
int runTests(int argc, char **argv);
